/*
 * Looks for a byte string by testing many starting places at once for its first and last byte,
 * then comparing the middle of the few that pass. containsBytes picks the widest search the
 * processor offers, and each vector loop hands its remainder to the scalar search. The vector
 * paths need a needle of at least two bytes, which containsBytes ensures.
 */
#include "common/ByteSearch.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PW_BYTE_SEARCH_X86 1
#endif

namespace pw {
namespace {

// The end of a search that the vector loops leave: fewer bytes than a block.
bool containsScalar(const char* haystack, std::size_t size, std::string_view needle) {
    return std::string_view(haystack, size).find(needle) != std::string_view::npos;
}

#ifdef PW_BYTE_SEARCH_X86

// Whether one of the candidates in `mask` (bit b: a match of the first and last
// bytes at offset b of `block`) is the whole needle.
bool anyCandidate(std::uint64_t mask, const char* block, std::string_view needle) {
    // Takes the candidates from the lowest offset up. For mask 1100 in binary, bit is 2, and
    // clearing the lowest set bit leaves 1000 for the next round.
    while (mask != 0) {
        const int bit = __builtin_ctzll(mask);
        // First and last byte are known to match, so only those between are compared. A two-byte
        // needle compares zero bytes and counts as found.
        if (std::memcmp(block + bit + 1, needle.data() + 1, needle.size() - 2) == 0)
            return true;
        mask &= mask - 1;
    }
    return false;
}

__attribute__((target("avx2"))) inline __m256i load32(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Compiled for AVX2 whatever the build's own target is, so it may run only after hasAvx2 has said
// yes.
__attribute__((target("avx2"))) bool containsAvx2(const char* haystack, std::size_t size,
                                                  std::string_view needle) {
    // Distance from a match's first byte to its last. The furthest byte a round reads is i + 63 +
    // lastAt, hence the loop's bound: a five-byte needle needs 68 bytes left.
    const std::size_t lastAt = needle.size() - 1;
    const __m256i first = _mm256_set1_epi8(needle.front());
    const __m256i last = _mm256_set1_epi8(needle.back());
    std::size_t i = 0;
    // 64 starting places a round: two blocks of 32, their masks tested together.
    for (; i + 64 + lastAt <= size; i += 64) {
        const char* at = haystack + i;
        const __m256i low = _mm256_and_si256(_mm256_cmpeq_epi8(load32(at), first),
                                             _mm256_cmpeq_epi8(load32(at + lastAt), last));
        const __m256i high = _mm256_and_si256(_mm256_cmpeq_epi8(load32(at + 32), first),
                                              _mm256_cmpeq_epi8(load32(at + 32 + lastAt), last));
        const __m256i either = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(either, either))
            continue;
        // Bits 0-31 stand for the low block and 32-63 for the high one, so a match at offset 40 is
        // bit 8 of `high` and bit 40 here. The casts to 32 bits unsigned keep a set top bit from
        // being sign-extended over the upper half.
        const std::uint64_t mask =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high)))
             << 32);
        if (anyCandidate(mask, at, needle))
            return true;
    }
    // Every start below i has been ruled out, including those whose match would run past i, so the
    // rest can begin exactly at i.
    return containsScalar(haystack + i, size - i, needle);
}

inline __m128i load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

bool containsSse2(const char* haystack, std::size_t size, std::string_view needle) {
    const std::size_t lastAt = needle.size() - 1;
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    std::size_t i = 0;
    for (; i + 32 + lastAt <= size; i += 32) {
        const char* at = haystack + i;
        const __m128i low = _mm_and_si128(_mm_cmpeq_epi8(load16(at), first),
                                          _mm_cmpeq_epi8(load16(at + lastAt), last));
        const __m128i high = _mm_and_si128(_mm_cmpeq_epi8(load16(at + 16), first),
                                           _mm_cmpeq_epi8(load16(at + 16 + lastAt), last));
        const int mask = _mm_movemask_epi8(low) | (_mm_movemask_epi8(high) << 16);
        // Offset 31 sets the sign bit of `mask`; without the cast, widening it would add false
        // candidates at offsets 32 to 63.
        if (mask != 0 && anyCandidate(static_cast<std::uint32_t>(mask), at, needle))
            return true;
    }
    return containsScalar(haystack + i, size - i, needle);
}

bool hasAvx2() {
    // The processor is asked on the first call only.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

} // namespace

bool containsBytes(std::string_view haystack, std::string_view needle) {
    // An empty needle has no front or back, and a one-byte needle would make the middle length in
    // anyCandidate wrap around.
    if (needle.size() < 2 || needle.size() > haystack.size())
        return containsScalar(haystack.data(), haystack.size(), needle);
#ifdef PW_BYTE_SEARCH_X86
    if (hasAvx2())
        return containsAvx2(haystack.data(), haystack.size(), needle);
    return containsSse2(haystack.data(), haystack.size(), needle);
#else
    return containsScalar(haystack.data(), haystack.size(), needle);
#endif
}

} // namespace pw
