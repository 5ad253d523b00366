// Fault injection for the library's non-throwing allocations.
//
// The library allocates its scratch and owned arrays with the nothrow forms
// of new. This header replaces those two operators for the whole test
// program, so include it from exactly one source file of a test binary.
// While a FailAllocations guard lives on the current thread, every such
// allocation after the first `allow` ones returns null.
#pragma once

#include <cstddef>
#include <new>

namespace vorel_test {

struct AllocationFaults {
    bool active = false;
    int allow = 0;
};

inline AllocationFaults& allocation_faults() {
    thread_local AllocationFaults faults;
    return faults;
}

inline bool allocation_should_fail() {
    AllocationFaults& f = allocation_faults();
    if (!f.active) return false;
    if (f.allow > 0) {
        --f.allow;
        return false;
    }
    return true;
}

class FailAllocations {
public:
    explicit FailAllocations(int allow = 0) { allocation_faults() = {true, allow}; }
    ~FailAllocations() { allocation_faults() = {}; }
    FailAllocations(const FailAllocations&) = delete;
    FailAllocations& operator=(const FailAllocations&) = delete;
};

}  // namespace vorel_test

// Forward to the ordinary operators so that the matching delete releases the
// memory (and sanitizers see matching pairs).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (vorel_test::allocation_should_fail()) return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (vorel_test::allocation_should_fail()) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
