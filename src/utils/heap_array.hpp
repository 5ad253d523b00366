// An owned, fixed-length array that reports allocation failure instead of
// throwing, for the scratch buffers of large molecules.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace vorel {

template <typename T>
class HeapArray {
public:
    HeapArray() = default;
    // Allocates n default-initialised elements; ok() tells whether it worked.
    explicit HeapArray(std::size_t n) : data_(new (std::nothrow) T[n > 0 ? n : 1]), size_(data_ ? n : 0) {}

    bool ok() const { return data_ != nullptr; }
    T* get() { return data_.get(); }
    const T* get() const { return data_.get(); }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
};

}  // namespace vorel
