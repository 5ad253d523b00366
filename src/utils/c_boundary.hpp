// What an entry point of the C interface answers when the C++ code below it
// throws: exceptions never cross into C callers. Entry points wrap their body
// in a function-try-block and translate in the handler.
#pragma once

#include "utils/text.hpp"
#include "vorel/status.h"

#include <cstddef>
#include <exception>
#include <new>
#include <stdexcept>

namespace vorel {

// VOREL_ERROR_MEMORY when memory ran out (also for a request larger than any
// container can hold), VOREL_ERROR_INVALID_INPUT for anything else. Call only
// from a handler.
inline vorel_status_t exception_status() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return VOREL_ERROR_MEMORY;
    } catch (const std::length_error&) {
        return VOREL_ERROR_MEMORY;
    } catch (...) {
        return VOREL_ERROR_INVALID_INPUT;
    }
}

// Writes the message of the exception being handled ("Out of memory", or
// "Internal error: " and its text) into the caller's buffer and returns its
// status. Call only from a handler.
inline vorel_status_t report_exception(char* buf, std::size_t size) noexcept {
    const vorel_status_t status = exception_status();
    if (status == VOREL_ERROR_MEMORY) {
        copy_message(buf, size, "Out of memory");
        return status;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        format_message(buf, size, "Internal error: %s", e.what());
    } catch (...) {
        copy_message(buf, size, "Internal error");
    }
    return status;
}

// Writes `what` into the caller's buffer, followed by ": out of memory" when
// that was the cause, and returns the status.
inline vorel_status_t report_failure(char* buf, std::size_t size, const char* what, vorel_status_t status) noexcept {
    if (status == VOREL_ERROR_MEMORY) {
        format_message(buf, size, "%s: out of memory", what);
    } else {
        copy_message(buf, size, what);
    }
    return status;
}

}  // namespace vorel
