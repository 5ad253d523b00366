// The 32-bit xxHash (XXH32) of a byte string: the published algorithm, with
// little-endian lane reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorel::desc {

namespace xxh32_detail {

constexpr uint32_t kPrime1 = 2654435761U;
constexpr uint32_t kPrime2 = 2246822519U;
constexpr uint32_t kPrime3 = 3266489917U;
constexpr uint32_t kPrime4 = 668265263U;
constexpr uint32_t kPrime5 = 374761393U;

// r must lie in 1..31 so that neither shift reaches 32; the calls here use 1 to 18.
constexpr uint32_t rotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

constexpr uint32_t read32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Unsigned arithmetic wraps modulo 2^32, which every step of the hash relies on.
constexpr uint32_t round(uint32_t acc, uint32_t lane) {
    acc += lane * kPrime2;
    acc = rotl(acc, 13);
    return acc * kPrime1;
}

}  // namespace xxh32_detail

constexpr uint32_t xxhash32(const unsigned char* data, std::size_t length, uint32_t seed) {
    using namespace xxh32_detail;
    const unsigned char* p = data;
    const unsigned char* const end = data + length;
    uint32_t h = 0;
    // Four accumulators consume 16-byte stripes; 37 bytes give two stripes and a 5-byte tail,
    // handled as one 4-byte step and one byte step.
    if (length >= 16) {
        uint32_t v1 = seed + kPrime1 + kPrime2;
        uint32_t v2 = seed + kPrime2;
        uint32_t v3 = seed;
        uint32_t v4 = seed - kPrime1;
        const unsigned char* const limit = end - 16;
        do {
            v1 = round(v1, read32(p));
            v2 = round(v2, read32(p + 4));
            v3 = round(v3, read32(p + 8));
            v4 = round(v4, read32(p + 12));
            p += 16;
        } while (p <= limit);
        h = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
    } else {
        h = seed + kPrime5;
    }
    // The whole input length is added, not only the tail's.
    h += static_cast<uint32_t>(length);
    while (end - p >= 4) {
        h += read32(p) * kPrime3;
        h = rotl(h, 17) * kPrime4;
        p += 4;
    }
    // The leftover bytes, 0 to 3 of them, mix in one at a time.
    while (p < end) {
        h += static_cast<uint32_t>(*p) * kPrime5;
        h = rotl(h, 11) * kPrime1;
        ++p;
    }
    // The final shifts and multiplies spread the bits of h across the word.
    h ^= h >> 15;
    h *= kPrime2;
    h ^= h >> 13;
    h *= kPrime3;
    h ^= h >> 16;
    return h;
}

// Casting to unsigned char keeps bytes above 127 from sign-extending in read32; the cast stops
// this overload from being constexpr.
inline uint32_t xxhash32(const char* data, std::size_t length, uint32_t seed) {
    return xxhash32(reinterpret_cast<const unsigned char*>(data), length, seed);
}

}  // namespace vorel::desc
