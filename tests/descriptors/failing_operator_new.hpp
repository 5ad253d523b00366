// Replaces the throwing operator new of a test program so that a thread can
// make every allocation fail. Include it in exactly one file of a program.
#pragma once

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_fail_allocations = false;

}  // namespace

// While t_fail_allocations is set on a thread, every allocation through the
// throwing operator new on that thread fails. AddressSanitizer brings its own
// operators, so the sanitizer build leaves them alone and skips the test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOperatorsReplaced = false;
#else
constexpr bool kOperatorsReplaced = true;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (t_fail_allocations) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif
