// Decoding of statement files into UTF-16: the byte-order mark, a fast UTF-8
// path (sixteen ASCII bytes at a time with SSE2, else eight; one branch per
// multi-byte sequence) and GB18030 through glibc's iconv, with U+FFFD for
// whatever does not decode.
#include "statement/StatementText.h"

#include "statement/ReaderError.h"
#include "statement/StatementError.h"
#include "statement/detail/Utf8Check.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brevantor::statement {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

#if !defined(__SSE2__)
// Widens eight ASCII bytes to eight UTF-16 units (little-endian hosts
// without SSE2): spreads each four bytes over the four 16-bit lanes of a
// 64-bit word.
inline void widenEight(const unsigned char* in, char16_t* out) {
    for (int half = 0; half < 2; ++half) {
        std::uint32_t four;
        std::memcpy(&four, in + 4 * half, 4);
        std::uint64_t v = four;
        v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
        v = (v | (v << 8)) & 0x00FF00FF00FF00FFull;
        std::memcpy(out + 4 * half, &v, 8);
    }
}
#endif

// Decodes UTF-8 from s[0..n) into out; returns the number of units written.
// With replace false it stops at the first malformed sequence and returns
// false in ok; with replace true each maximal malformed subpart becomes one
// U+FFFD. out must hold n units.
std::size_t decodeUtf8(const unsigned char* s, std::size_t n, char16_t* out, bool replace, bool& ok) {
    std::size_t i = 0, o = 0;
    ok = true;
    while (i < n) {
        // A run of ASCII, found and widened a block of bytes a step. Whole
        // runs instead of one byte a turn keep the branches to one or two per
        // run, which matters on real statements where short ASCII and
        // Chinese runs alternate in no fixed pattern.
        if (s[i] < 0x80) {
#if defined(__SSE2__)
            // Sixteen bytes a step, always widened in full: the units past
            // the run's end lie before the end of out (o <= i, i + 16 <= n)
            // and are overwritten by what follows.
            const __m128i zero = _mm_setzero_si128();
            bool ended = false;
            while (i + 16 <= n) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 8), _mm_unpackhi_epi8(bytes, zero));
                const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
                if (high) {
                    const auto ascii = static_cast<std::size_t>(std::countr_zero(high));
                    i += ascii;
                    o += ascii;
                    ended = true;
                    break;
                }
                i += 16;
                o += 16;
            }
            if (ended) continue;
            while (i < n && s[i] < 0x80) out[o++] = s[i++];
            continue;
#else
            std::size_t j = i;
            for (;;) {
                if (j + 8 > n) {
                    while (j < n && s[j] < 0x80) ++j;
                    break;
                }
                std::uint64_t block;
                std::memcpy(&block, s + j, 8);
                const std::uint64_t high = block & 0x8080808080808080ull;
                if (high) {
                    j += (std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high)) >> 3;
                    break;
                }
                j += 8;
            }
            // Widening may write up to seven units past the run; they lie
            // before the end of out (o <= i, and i + 8 <= n) and are
            // overwritten by what follows.
            std::size_t k = i;
            if constexpr (std::endian::native == std::endian::little) {
                for (; k < j && k + 8 <= n; k += 8) widenEight(s + k, out + o + (k - i));
            }
            for (; k < j; ++k) out[o + (k - i)] = s[k];
            o += j - i;
            i = j;
            continue;
#endif
        }
        // A run of three-byte sequences (all of Chinese): E0..EF, two
        // continuation bytes, no overlong form, no surrogate.
        bool decoded = false;
        if constexpr (std::endian::native == std::endian::little) {
            // Eight bytes loaded a step for two sequences, or four for one
            // (the last byte belongs to what follows): the leads and the
            // continuation bytes checked in one mask.
            auto codePoint = [](std::uint64_t v) {
                return static_cast<unsigned>(((v & 0x0Fu) << 12) | ((v & 0x3F00u) >> 2) | ((v >> 16) & 0x3Fu));
            };
            auto overlongOrSurrogate = [](unsigned cp) { return cp < 0x800 || (cp & 0xF800) == 0xD800; };
            while (i + 8 <= n) {
                std::uint64_t v;
                std::memcpy(&v, s + i, 8);
                if ((v & 0x0000C0C0F0C0C0F0ull) != 0x00008080E08080E0ull) break;
                // Only the leads E0 (overlong forms) and ED (surrogates) need
                // a closer look, which the loop below takes.
                const unsigned leads = (1u << (v & 0x0F)) | (1u << ((v >> 24) & 0x0F));
                if (leads & ((1u << 0x0) | (1u << 0xD))) break;
                const unsigned first = codePoint(v), second = codePoint(v >> 24);
                out[o] = static_cast<char16_t>(first);
                out[o + 1] = static_cast<char16_t>(second);
                o += 2;
                i += 6;
                decoded = true;
            }
            while (i + 4 <= n) {
                std::uint32_t v;
                std::memcpy(&v, s + i, 4);
                if ((v & 0x00C0C0F0u) != 0x008080E0u) break;
                const unsigned cp = codePoint(v);
                if (overlongOrSurrogate(cp)) break;
                out[o++] = static_cast<char16_t>(cp);
                i += 3;
                decoded = true;
            }
        }
        while (i + 2 < n && (s[i] & 0xF0) == 0xE0) {
            const unsigned c = s[i], c1 = s[i + 1], c2 = s[i + 2];
            const unsigned cp = ((c & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
            if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80 || cp < 0x800 || (cp & 0xF800) == 0xD800) break;
            out[o++] = static_cast<char16_t>(cp);
            i += 3;
            decoded = true;
        }
        if (decoded || i >= n) continue;
        const unsigned c = s[i];
        // Length of the sequence and the range its second byte must lie in.
        std::size_t length = 0;
        unsigned low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // no overlong forms
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;  // at most U+10FFFF
        }
        std::size_t valid = 1;  // bytes of the sequence that are well-formed so far
        if (length && i + 1 < n && s[i + 1] >= low && s[i + 1] <= high) {
            valid = 2;
            while (valid < length && i + valid < n && isContinuation(s[i + valid])) ++valid;
        }
        if (length == 0 || valid < length) {
            if (!replace) {
                ok = false;
                return o;
            }
            out[o++] = kReplacement;
            i += valid;
            continue;
        }
        std::uint32_t cp;
        if (length == 2) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
        } else if (length == 3) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
        } else {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[o++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[o++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out[o++] = static_cast<char16_t>(cp);
        }
        i += length;
    }
    return o;
}

// UTF-16 of either byte order; lone surrogates and an odd last byte become
// U+FFFD.
std::size_t decodeUtf16(const unsigned char* s, std::size_t n, bool bigEndian, char16_t* out, bool& nul) {
    std::size_t o = 0;
    auto unit = [&](std::size_t i) -> char16_t {
        return bigEndian ? static_cast<char16_t>((s[i] << 8) | s[i + 1]) : static_cast<char16_t>(s[i] | (s[i + 1] << 8));
    };
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const char16_t u = unit(i);
        if (u == 0) nul = true;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 4 <= n) {
                const char16_t next = unit(i + 2);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    out[o++] = u;
                    out[o++] = next;
                    i += 2;
                    continue;
                }
            }
            out[o++] = kReplacement;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            out[o++] = kReplacement;
        } else {
            out[o++] = u;
        }
    }
    if (i < n) out[o++] = kReplacement;
    return o;
}

// GB18030 through iconv; each byte iconv rejects becomes U+FFFD, a sequence
// cut off at the end of the file one U+FFFD.
std::size_t decodeGb18030(const unsigned char* s, std::size_t n, char16_t* out, std::size_t capacity) {
    // Native byte order, so iconv's units and the replacement agree.
    iconv_t cd = iconv_open(std::endian::native == std::endian::big ? "UTF-16BE" : "UTF-16LE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throwReaderError(ReaderErrorKind::NoConverter, "系统没有 GB18030 编码转换,无法读入文件!");
    char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(s));
    std::size_t inLeft = n;
    char* outBytes = reinterpret_cast<char*>(out);
    std::size_t outLeft = capacity * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outBytes, &outLeft) != static_cast<std::size_t>(-1)) break;
        const int error = errno;
        if (outLeft < sizeof(char16_t) || error == E2BIG) {
            iconv_close(cd);
            throwReaderError(ReaderErrorKind::DecodingFailed, "文件解码失败,无法读入!");
        }
        const char16_t replacement = kReplacement;
        std::memcpy(outBytes, &replacement, sizeof replacement);
        outBytes += sizeof(char16_t);
        outLeft -= sizeof(char16_t);
        if (error == EINVAL) break;  // incomplete sequence at the end
        ++in;                        // EILSEQ: skip the byte that does not decode
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    }
    iconv_close(cd);
    const std::size_t units = (capacity * sizeof(char16_t) - outLeft) / sizeof(char16_t);
    return units;
}

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

std::u16string unitsText(const char16_t* begin, const char16_t* end) { return std::u16string(begin, end); }

std::u16string unitsText(const char* begin, const char* end) {
    const std::string_view bytes(begin, static_cast<std::size_t>(end - begin));
    std::u16string text(bytes.size(), u'\0');
    bool ok;
    text.resize(decodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text.data(), true, ok));
    return text;
}

bool isValidUtf8(std::string_view bytes) {
    // Validation without output: decode into a small window at a time.
    char16_t window[4096];
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t chunk = std::min<std::size_t>(bytes.size() - i, 2048);
        // Do not cut a sequence: extend the chunk over continuation bytes.
        while (i + chunk < bytes.size() && chunk < 2052 && isContinuation(s[i + chunk])) ++chunk;
        bool ok;
        decodeUtf8(s + i, chunk, window, false, ok);
        if (!ok) return false;
        i += chunk;
    }
    return true;
}

std::optional<std::size_t> decodeUtf8Piece(std::string_view bytes, char16_t* out, bool replace) {
    bool ok;
    const std::size_t units =
        decodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, replace, ok);
    if (!ok) return std::nullopt;
    return units;
}

std::u16string decodeUnmarkedText(std::string_view bytes) {
    std::u16string text(bytes.size() + 1, u'\0');  // at most one unit a byte
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    bool ok;
    std::size_t units = decodeUtf8(s, bytes.size(), text.data(), false, ok);
    if (!ok) units = decodeGb18030(s, bytes.size(), text.data(), text.size());
    text.resize(units);
    return text;
}

DecodedText decodeStatementBytes(std::string_view bytes) {
    DecodedText result;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    // Every encoding here yields at most one UTF-16 unit per input byte (one
    // more for a cut-off UTF-16 unit), so one allocation suffices.
    result.text = StatementText(n + 1);
    char16_t* out = result.text.data();

    if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
        const bool bigEndian = s[0] == 0xFE;
        result.encoding = bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le;
        result.text.setSize(decodeUtf16(s + 2, n - 2, bigEndian, out, result.containsNul));
        return result;
    }
    result.containsNul = n && std::memchr(s, 0, n) != nullptr;
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        result.encoding = TextEncoding::Utf8Bom;
        bool ok;
        result.text.setSize(decodeUtf8(s + 3, n - 3, out, true, ok));
        return result;
    }
    if (startsWith(bytes, "\x84\x31\x95\x33")) {
        result.encoding = TextEncoding::Gb18030;
        result.text.setSize(decodeGb18030(s + 4, n - 4, out, result.text.capacity()));
        return result;
    }
    // No mark: try UTF-8 and fall back to GB18030 at the first malformed
    // sequence (the units written so far are simply overwritten).
    bool ok;
    const std::size_t units = decodeUtf8(s, n, out, false, ok);
    if (ok) {
        result.encoding = TextEncoding::Utf8;
        result.text.setSize(units);
        return result;
    }
    result.encoding = TextEncoding::Gb18030;
    result.text.setSize(decodeGb18030(s, n, out, result.text.capacity()));
    return result;
}

namespace {

// Bytes at the end of buffer that start a UTF-8 sequence the buffer does not
// complete (0 to 3): they wait for the next chunk.
std::size_t incompleteTail(const unsigned char* buffer, std::size_t size) {
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char b = buffer[size - back];
        if (isContinuation(b)) continue;
        const std::size_t length = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        return back < length ? back : 0;
    }
    return 0;
}

// The whole file from its start through decodeStatementBytes.
std::optional<DecodedText> decodeWholeFile(std::FILE* file, std::size_t sizeHint) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
    core::LargeArray<char> bytes(sizeHint + 1);
    std::size_t size = std::fread(bytes.data(), 1, bytes.capacity(), file);
    while (size == bytes.capacity() && !std::ferror(file)) {  // grew since its size was taken
        core::LargeArray<char> larger(bytes.capacity() * 2);
        std::memcpy(larger.data(), bytes.data(), size);
        bytes = std::move(larger);
        size += std::fread(bytes.data() + size, 1, bytes.capacity() - size, file);
    }
    if (std::ferror(file)) return std::nullopt;
    return decodeStatementBytes(std::string_view(bytes.data(), size));
}

}  // namespace

std::optional<DecodedText> decodeStatementFile(std::FILE* file, std::size_t sizeHint, std::size_t chunkSize) {
    // Room for a held-back sequence (three bytes) and one more byte.
    const std::size_t kChunk = std::max<std::size_t>(chunkSize, 4);
    std::unique_ptr<unsigned char[]> chunk(new unsigned char[kChunk]);
    std::size_t held = std::fread(chunk.get(), 1, kChunk, file);
    if (std::ferror(file)) return std::nullopt;

    const std::string_view start(reinterpret_cast<const char*>(chunk.get()), std::min<std::size_t>(held, 4));
    if (startsWith(start, "\xFF\xFE") || startsWith(start, "\xFE\xFF") || startsWith(start, "\x84\x31\x95\x33"))
        return decodeWholeFile(file, sizeHint);
    const bool marked = startsWith(start, "\xEF\xBB\xBF");

    DecodedText result;
    result.encoding = marked ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
    result.text = StatementText(sizeHint + 1);
    std::size_t units = 0, consumed = 0;  // units written, bytes decoded
    std::size_t skip = marked ? 3 : 0;
    for (;;) {
        const bool last = std::feof(file);  // fread met the end: nothing follows what is held
        const std::size_t tail = last ? 0 : incompleteTail(chunk.get() + skip, held - skip);
        const std::size_t take = held - tail - skip;
        // More bytes than the file had when its size was taken: the text
        // could overflow, so the file is read again as a whole.
        if (consumed + take + 1 > result.text.capacity()) return decodeWholeFile(file, 2 * (consumed + held));
        if (!result.containsNul && std::memchr(chunk.get() + skip, 0, take)) result.containsNul = true;
        bool ok;
        units += decodeUtf8(chunk.get() + skip, take, result.text.data() + units, marked, ok);
        if (!ok) return decodeWholeFile(file, sizeHint);  // not UTF-8: GB18030
        consumed += take;
        if (last) break;
        std::memmove(chunk.get(), chunk.get() + held - tail, tail);
        held = tail + std::fread(chunk.get() + tail, 1, kChunk - tail, file);
        skip = 0;
        if (std::ferror(file)) return std::nullopt;
    }
    result.text.setSize(units);
    return result;
}

}  // namespace brevantor::statement

namespace brevantor::statement {

namespace {

bool otherMark(std::string_view start) {
    return startsWith(start, "\xFF\xFE") || startsWith(start, "\xFE\xFF") || startsWith(start, "\x84\x31\x95\x33");
}

// Checks [from, to) of a text being kept; false when it is not kept.
bool keepable(const char* from, const char* to, bool& ascii) {
    const auto size = static_cast<std::size_t>(to - from);
    if (std::memchr(from, 0, size)) return false;
    const Utf8Check check = checkUtf8(from, size);
    ascii = ascii && check.ascii;
    return check.valid;
}

}  // namespace

std::optional<KeptBytes> keepUtf8Bytes(std::string_view bytes) {
    if (otherMark(bytes.substr(0, 4))) return std::nullopt;
    if (startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    KeptBytes kept{StatementBytes(bytes.size() + 1), true};
    // A chunk at a time, copied and checked while it is in the core's cache.
    constexpr std::size_t kChunk = std::size_t(1) << 16;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t take = std::min(kChunk, bytes.size() - at);
        if (at + take < bytes.size()) take -= incompleteUtf8Tail(bytes.data() + at, take);
        if (take == 0) take = bytes.size() - at;  // a sequence longer than a chunk is malformed anyway
        std::memcpy(kept.bytes.data() + at, bytes.data() + at, take);
        if (!keepable(kept.bytes.data() + at, kept.bytes.data() + at + take, kept.ascii)) return std::nullopt;
        at += take;
    }
    kept.bytes.setSize(bytes.size());
    return kept;
}

KeptFile keepUtf8File(std::FILE* file, std::size_t sizeHint, std::size_t chunkSize) {
    const std::size_t chunk = std::max<std::size_t>(chunkSize, 4);
    KeptBytes kept{StatementBytes(std::max(sizeHint, chunk) + 1), true};
    char* const buffer = kept.bytes.data();
    // One byte more than the file had when its size was taken tells that it
    // grew: it is then decoded from its start as a whole.
    const std::size_t capacity = kept.bytes.capacity();
    std::size_t held = std::fread(buffer, 1, std::min(chunk, capacity), file);
    if (std::ferror(file)) return {false, std::nullopt};
    if (otherMark(std::string_view(buffer, std::min<std::size_t>(held, 4)))) return {};
    if (startsWith(std::string_view(buffer, held), "\xEF\xBB\xBF")) {
        std::memmove(buffer, buffer + 3, held - 3);
        held -= 3;
    }
    std::size_t checked = 0;
    for (;;) {
        const bool last = std::feof(file);
        const std::size_t upTo = last ? held : held - incompleteUtf8Tail(buffer + checked, held - checked);
        if (!keepable(buffer + checked, buffer + upTo, kept.ascii)) return {};
        checked = upTo;
        if (last) break;
        if (held == capacity) return {};
        held += std::fread(buffer + held, 1, std::min(chunk, capacity - held), file);
        if (std::ferror(file)) return {false, std::nullopt};
    }
    kept.bytes.setSize(held);
    return {true, std::move(kept)};
}

}  // namespace brevantor::statement
