// The state machine that splits the text of the delimited layouts into rows
// and fields. It runs over UTF-16 or over UTF-8 bytes, never over the bytes
// of another encoding, so a separator byte inside a GBK character cannot
// split a field. On UTF-8 it is sound because the characters that change its
// state (an ASCII separator, the quote, CR, LF, space, tab) are single bytes
// that never occur inside a multi-byte sequence; a separator that is not
// ASCII is matched by the UTF-16 scan only (separatorFitsBytes).
//
// Rules (the states are the positions in scanDelimited):
//  - a line of blanks only (spaces, and tabs unless tab separates) yields no
//    row; every other line is one row, however few fields it has;
//  - line ends are CR LF, LF or CR;
//  - a field whose first non-blank character is a double quote is quoted:
//    the blanks before the quote and the quotes themselves are dropped, a
//    doubled quote inside stands for one quote, separators and line breaks
//    inside belong to the value; text after the closing quote up to the
//    separator is kept, except blanks at its end;
//  - a quote anywhere else is an ordinary character; so is everything in an
//    unquoted field, blanks included;
//  - a quoted field that is never closed is an error (its start is
//    reported), not a value that swallows the rest of the file.
// Between the special characters nothing can change state, so the loops skip
// such runs in one go; a value is handed over as its extent in the text,
// never copied.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brevantor::statement {

namespace detail {

// Bulk search over UTF-16, four units per step in one 64-bit word: the high
// bit of each 16-bit lane of the result is set exactly when that lane of v
// is zero.
inline std::uint64_t zeroLanes(std::uint64_t v) {
    constexpr std::uint64_t kLow15 = 0x7FFF7FFF7FFF7FFFull;
    constexpr std::uint64_t kHigh = 0x8000800080008000ull;
    return ~(((v & kLow15) + kLow15) | v) & kHigh;
}

inline std::uint64_t broadcast(char16_t c) { return 0x0001000100010001ull * c; }

// Index (0-3) of the first lane flagged in a zeroLanes mask.
inline std::size_t firstLane(std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(mask)) >> 4;
    else
        return static_cast<std::size_t>(std::countl_zero(mask)) >> 4;
}

// The first of a, b or c in [p, end), or end: eight units a step with
// SSE2, then four a step in a 64-bit word.
inline char16_t* findAny(char16_t* p, char16_t* end, char16_t a, char16_t b, char16_t c) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
    while (end - p >= 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(x, va), _mm_cmpeq_epi16(x, vb)),
                                         _mm_cmpeq_epi16(x, vc));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask) return p + (std::countr_zero(mask) >> 1);
        p += 8;
    }
#endif
    const std::uint64_t wa = broadcast(a), wb = broadcast(b), wc = broadcast(c);
    while (end - p >= 4) {
        std::uint64_t x;
        std::memcpy(&x, p, sizeof x);
        const std::uint64_t mask = zeroLanes(x ^ wa) | zeroLanes(x ^ wb) | zeroLanes(x ^ wc);
        if (mask) return p + firstLane(mask);
        p += 4;
    }
    while (p < end && *p != a && *p != b && *p != c) ++p;
    return p;
}

// The same over bytes: sixteen a step with SSE2, then eight a step in a
// 64-bit word (the high bit of each byte lane set exactly when it is zero).
inline char* findAny(char* p, char* end, char a, char b, char c) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)), _mm_cmpeq_epi8(x, vc));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask) return p + std::countr_zero(mask);
        p += 16;
    }
#endif
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
    auto zeroBytes = [](std::uint64_t v) { return ~(((v & kLow7) + kLow7) | v) & kHigh; };
    const std::uint64_t wa = kOnes * static_cast<unsigned char>(a), wb = kOnes * static_cast<unsigned char>(b),
                        wc = kOnes * static_cast<unsigned char>(c);
    while (end - p >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, sizeof x);
        const std::uint64_t mask = zeroBytes(x ^ wa) | zeroBytes(x ^ wb) | zeroBytes(x ^ wc);
        if (mask) {
            if constexpr (std::endian::native == std::endian::little)
                return p + (std::countr_zero(mask) >> 3);
            else
                return p + (std::countl_zero(mask) >> 3);
        }
        p += 8;
    }
    while (p < end && *p != a && *p != b && *p != c) ++p;
    return p;
}

}  // namespace detail

struct DelimitedDialect {
    char16_t separator = u',';
    bool quoting = true;  // off when the separator itself is the double quote
};

struct ScanOutcome {
    bool ok = true;
    std::size_t errorOffset = 0;  // unit offset of the unclosed quote
};

/// Whether a text kept as UTF-8 bytes can be split under dialect: its
/// separator must be one byte, an ASCII character.
inline bool separatorFitsBytes(DelimitedDialect dialect) { return dialect.separator < 0x80; }

/// Splits text of Unit, char16_t (UTF-16) or char (UTF-8, the separator
/// ASCII: separatorFitsBytes). Calls sink.field(begin, end) for every field and sink.endRow(rowStart)
/// (which returns false to stop) for every row. A value is always one
/// contiguous run of the text: when Sink::kEditsText is true, a quoted value
/// that holds doubled quotes or text after its closing quote is closed up in
/// place within its own stretch of the text; otherwise (a pass that only
/// counts) the text is not touched and such values are reported with their
/// raw extent.
template <class Sink, class Unit>
ScanOutcome scanDelimited(Unit* text, std::size_t size, DelimitedDialect dialect, Sink& sink) {
    static_assert(std::is_same_v<Unit, char16_t> || std::is_same_v<Unit, char>);
    Unit* p = text;
    Unit* const end = text + size;
    assert(sizeof(Unit) == 2 || separatorFitsBytes(dialect));
    const Unit sep = static_cast<Unit>(dialect.separator);
    const bool quoting = dialect.quoting && sep != Unit('"');
    auto isBlank = [sep](Unit c) { return (c == Unit(' ') || c == Unit('\t')) && c != sep; };
    // The end of an unquoted stretch: the separator or a line break.
    auto fieldEnd = [sep, end](Unit* from) { return detail::findAny(from, end, sep, Unit('\n'), Unit('\r')); };
    auto skipLineBreak = [end](Unit* q) {
        if (*q == Unit('\r') && q + 1 < end && q[1] == Unit('\n')) return q + 2;
        return q + 1;
    };

    while (p < end) {
        // Row start: a line of blanks only is no row.
        Unit* q = p;
        while (q < end && isBlank(*q)) ++q;
        if (q == end) break;
        if (*q == Unit('\r') || *q == Unit('\n')) {
            p = skipLineBreak(q);
            continue;
        }
        const Unit* const rowStart = p;
        for (;;) {  // one field a turn
            q = p;
            while (q < end && isBlank(*q)) ++q;
            if (quoting && q < end && *q == Unit('"')) {
                Unit* const open = q;
                Unit* const valueBegin = q + 1;
                Unit* valueEnd = valueBegin;  // end of the value closed up so far
                p = valueBegin;
                for (;;) {  // inside the quotes: only a quote changes state
                    Unit* r = detail::findAny(p, end, Unit('"'), Unit('"'), Unit('"'));
                    if (r == end) return {false, static_cast<std::size_t>(open - text)};
                    if constexpr (Sink::kEditsText) {
                        if (valueEnd != p) std::copy(p, r, valueEnd);
                    }
                    valueEnd += r - p;
                    if (r + 1 < end && r[1] == Unit('"')) {  // a doubled quote is one quote
                        if constexpr (Sink::kEditsText) *valueEnd = Unit('"');
                        ++valueEnd;
                        p = r + 2;
                        continue;
                    }
                    p = r + 1;
                    break;
                }
                // After the closing quote, up to the separator; blanks at its
                // end are dropped.
                Unit* r = fieldEnd(p);
                Unit* t = r;
                while (t > p && isBlank(t[-1])) --t;
                if constexpr (Sink::kEditsText) {
                    if (valueEnd != p) std::copy(p, t, valueEnd);
                }
                valueEnd += t - p;
                sink.field(valueBegin, valueEnd);
                p = r;
            } else {
                Unit* r = fieldEnd(p);
                sink.field(p, r);
                p = r;
            }
            if (p < end && *p == sep) {
                ++p;
                continue;
            }
            break;  // line end or end of text
        }
        if (!sink.endRow(rowStart)) return {};
        if (p < end) p = skipLineBreak(p);
    }
    return {};
}

}  // namespace brevantor::statement
