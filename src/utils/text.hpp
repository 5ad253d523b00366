// Small text helpers shared by the units that report messages.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace vorel {

// Formats into a fixed buffer, truncating; the buffer always ends with NUL.
// A null buffer or a zero size writes nothing.
[[gnu::format(printf, 3, 4)]] inline void format_message(char* buf, std::size_t size, const char* fmt, ...) {
    if (buf == nullptr || size == 0) return;
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, size, fmt, args);
    va_end(args);
}

// Copies a NUL-terminated message into a caller's buffer, truncating.
inline void copy_message(char* buf, std::size_t size, const char* msg) {
    format_message(buf, size, "%s", msg != nullptr ? msg : "");
}

}  // namespace vorel
