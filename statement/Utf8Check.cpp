// checkUtf8: ASCII runs a block a step, each multi-byte sequence checked
// against the ranges of well-formed UTF-8.
#include "statement/Utf8Check.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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

}  // namespace

Utf8Check checkUtf8(const char* text, std::size_t n) {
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
