// UTF-8 <-> UTF-16 conversion with U+FFFD for everything malformed.
#include "textforms/Utf.h"

namespace brevantor::textforms {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// cp must be a valid code point, which decodeUtf8 checks first. Beyond U+FFFF it splits into two
// units: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
char16_t* putCodePoint(char16_t* out, char32_t cp) {
    if (cp < 0x10000) {
        *out++ = static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

// Does not check for surrogates; toUtf8 joins or replaces them before calling.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// The buffer needs room for utf8.size() units, as nothing here checks it, and it gets no
// terminating zero.
std::size_t decodeUtf8(std::string_view utf8, char16_t* const begin) {
    char16_t* out = begin;
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            *out++ = lead;
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward only values past
        // U+10FFFF, so these and stray continuation bytes fall to the last branch.
        if (lead >= 0xC2 && lead <= 0xDF) { length = 2; cp = lead & 0x1F; minimum = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; cp = lead & 0x0F; minimum = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; cp = lead & 0x07; minimum = 0x10000; }
        else { *out++ = kReplacement; ++i; continue; }
        // Consume as many continuation bytes as belong to the sequence; a
        // broken sequence gives one U+FFFD and resumes at the first bad byte.
        // A sequence of k bytes gives at most k units (two for four bytes).
        int taken = 1;
        bool ok = true;
        while (taken < length) {
            if (i + taken >= n) { ok = false; break; }
            const auto next = static_cast<unsigned char>(utf8[i + taken]);
            // The bad byte is not counted in taken, so it is read again as a lead: E2 82 41 gives
            // U+FFFD and then A.
            if ((next & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (next & 0x3F);
            ++taken;
        }
        // minimum catches overlong forms whose lead byte looks valid: E0 80 80 decodes to 0, below
        // 0x800, and gives one U+FFFD for three bytes.
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) out = putCodePoint(out, cp); else *out++ = kReplacement;
        i += taken;
    }
    return static_cast<std::size_t>(out - begin);
}

std::u16string toUtf16(std::string_view utf8) {
    // Sized for the worst case, one unit per byte, then cut to what was written.
    std::u16string out(utf8.size(), u'\0');
    out.resize(decodeUtf8(utf8, out.data()));
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    // Three bytes per unit is the upper bound, since a surrogate pair takes four bytes for two
    // units.
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra ++i then skips the
            // low half.
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace brevantor::textforms
