// checkUtf8: on x86 CPUs with SSSE3, sixteen bytes a step by table lookups
// on the nibbles of each byte and the byte before it (a bank file's text
// mixes short ASCII runs with Chinese, where a check one sequence at a time
// mispredicts a branch at every turn); elsewhere ASCII runs a block a step
// and each multi-byte sequence checked against the ranges of well-formed
// UTF-8.
#include "statement/detail/Utf8Check.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define BREVANTOR_UTF8_BLOCKS 1
#endif

namespace brevantor::statement {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed sequence at s[0 .. n), or 0.
std::size_t sequenceLength(const unsigned char* s, std::size_t n) {
    const unsigned char c = s[0];
    if (c >= 0xC2 && c <= 0xDF) return n >= 2 && isContinuation(s[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (n < 3 || !isContinuation(s[2])) return 0;
        const unsigned char c1 = s[1];
        const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        const unsigned char high = c == 0xED ? 0x9F : 0xBF;  // no surrogate
        return c1 >= low && c1 <= high ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (n < 4 || !isContinuation(s[2]) || !isContinuation(s[3])) return 0;
        const unsigned char c1 = s[1];
        const unsigned char low = c == 0xF0 ? 0x90 : 0x80;   // no overlong form
        const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;  // at most U+10FFFF
        return c1 >= low && c1 <= high ? 4 : 0;
    }
    return 0;
}

#if defined(BREVANTOR_UTF8_BLOCKS)
// The error classes of a byte pair (the byte before, the byte): each table
// gives the classes its nibble allows, and a pair is malformed when the
// three agree on one. A continuation byte that no lead byte two or three
// back calls for (or a lead byte that is followed by too few) shows where
// the pairs' verdict and the leads' disagree.
constexpr std::uint8_t kTooShort = 1 << 0;     // a lead byte followed by a lead or ASCII
constexpr std::uint8_t kTooLong = 1 << 1;      // ASCII followed by a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;    // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;     // F4 90..BF, F5..FF
constexpr std::uint8_t kSurrogate = 1 << 4;    // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;    // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6; // F5..FF 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;    // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;     // a continuation followed by one
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("ssse3"))) inline __m128i table(std::uint8_t (&&t)[16]) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
}

__attribute__((target("ssse3"))) inline __m128i highNibbles(__m128i v) {
    return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

// The errors of block against the 16 bytes before it.
__attribute__((target("ssse3"))) inline __m128i blockErrors(__m128i block, __m128i before) {
    const __m128i byte1High = table({kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
                                     kTwoConts, kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
                                     kTooShort | kOverlong3 | kSurrogate,
                                     kTooShort | kTooLarge | kTooLarge1000 | kOverlong4});
    constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m128i byte1Low = table({kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                                    kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                                    kLarge | kSurrogate, kLarge, kLarge});
    constexpr std::uint8_t kCont8 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4;
    constexpr std::uint8_t kCont9 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge;
    constexpr std::uint8_t kContAB = kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge;
    const __m128i byte2High = table({kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                                     kTooShort, kCont8, kCont9, kContAB, kContAB, kTooShort, kTooShort, kTooShort,
                                     kTooShort});
    const __m128i previous1 = _mm_alignr_epi8(block, before, 15);
    const __m128i special = _mm_and_si128(
        _mm_and_si128(_mm_shuffle_epi8(byte1High, highNibbles(previous1)),
                      _mm_shuffle_epi8(byte1Low, _mm_and_si128(previous1, _mm_set1_epi8(0x0F)))),
        _mm_shuffle_epi8(byte2High, highNibbles(block)));
    // A byte two back of E0 or above, or three back of F0 or above, calls
    // for this one to be a continuation: exactly then the pair says
    // "two continuations".
    const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(block, before, 14), _mm_set1_epi8(static_cast<char>(0xDF)));
    const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(block, before, 13), _mm_set1_epi8(static_cast<char>(0xEF)));
    const __m128i calledFor = _mm_and_si128(_mm_cmpgt_epi8(_mm_or_si128(third, fourth), _mm_setzero_si128()),
                                            _mm_set1_epi8(static_cast<char>(0x80)));
    // cmpgt is signed: a difference of 0x80 or more reads as negative, but
    // no such difference arises (at most 0xFF - 0xDF).
    return _mm_xor_si128(calledFor, special);
}

// Nonzero where block ends inside a sequence: a lead byte too near its end.
__attribute__((target("ssse3"))) inline __m128i incompleteAtEnd(__m128i block) {
    const __m128i most = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                       static_cast<char>(0xF0 - 1), static_cast<char>(0xE0 - 1),
                                       static_cast<char>(0xC0 - 1));
    return _mm_subs_epu8(block, most);
}

__attribute__((target("ssse3"))) Utf8Check checkBlocks(const unsigned char* s, std::size_t n) {
    __m128i before = _mm_setzero_si128();
    __m128i errors = _mm_setzero_si128();
    __m128i incomplete = _mm_setzero_si128();
    __m128i any = _mm_setzero_si128();
    unsigned char last[16] = {};  // the end, padded with NULs, which are ASCII
    for (std::size_t i = 0; i < n; i += 16) {
        const unsigned char* from = s + i;
        if (n - i < 16) {
            std::memcpy(last, s + i, n - i);
            from = last;
        }
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        any = _mm_or_si128(any, block);
        if (_mm_movemask_epi8(block) == 0) {
            errors = _mm_or_si128(errors, incomplete);  // ASCII after a sequence cut short
            incomplete = _mm_setzero_si128();
        } else {
            errors = _mm_or_si128(errors, blockErrors(block, before));
            incomplete = incompleteAtEnd(block);
        }
        before = block;
    }
    errors = _mm_or_si128(errors, incomplete);
    const bool valid = _mm_movemask_epi8(_mm_cmpeq_epi8(errors, _mm_setzero_si128())) == 0xFFFF;
    return {valid, valid && _mm_movemask_epi8(any) == 0};
}

const bool kHasBlocks = __builtin_cpu_supports("ssse3");
#endif

}  // namespace

Utf8Check checkUtf8(const char* text, std::size_t n) {
#if defined(BREVANTOR_UTF8_BLOCKS)
    if (kHasBlocks) return checkBlocks(reinterpret_cast<const unsigned char*>(text), n);
#endif
    return checkUtf8Sequences(text, n);
}

Utf8Check checkUtf8Sequences(const char* text, std::size_t n) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    Utf8Check check;
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        while (n - i >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(x));
            if (high) {
                i += static_cast<std::size_t>(std::countr_zero(high));
                break;
            }
            i += 16;
        }
#endif
        while (i < n && s[i] < 0x80) ++i;
        if (i == n) break;
        check.ascii = false;
        // A run of multi-byte sequences (Chinese text, say) checked in one go.
        while (i < n && s[i] >= 0x80) {
            const std::size_t length = sequenceLength(s + i, n - i);
            if (length == 0) return {false, false};
            i += length;
        }
    }
    return check;
}

std::size_t incompleteUtf8Tail(const char* text, std::size_t n) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    // The lead byte of the last sequence lies at most three bytes back.
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char c = s[n - back];
        if (isContinuation(c)) continue;
        std::size_t need = 0;
        if (c >= 0xC0 && c <= 0xDF) need = 2;
        else if (c >= 0xE0 && c <= 0xEF) need = 3;
        else if (c >= 0xF0 && c <= 0xF7) need = 4;
        return need > back ? back : 0;
    }
    return 0;
}

}  // namespace brevantor::statement
