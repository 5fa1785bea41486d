// Strict decoding under a chosen character set: UTF-8 through the reader's
// own fast decoder, UTF-16 by its units, GB18030 through iconv without the
// replacement that the automatic decoding makes. The line of a refused byte
// is counted in the text decoded before it (CR LF, LF and CR each end one
// line), which is the line a cashier sees in an editor.
#include "statement/CharacterSet.h"

#include "statement/StatementError.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace brevantor::statement {

namespace {

struct CodePage {
    CharacterSet characterSet;
    int number;
    const char* name;
};

constexpr CodePage kCodePages[] = {
    {CharacterSet::Utf8, 65001, "UTF-8"},
    {CharacterSet::Gb18030, 54936, "GB18030"},
    {CharacterSet::Utf16Le, 1200, "UTF-16 LE"},
    {CharacterSet::Utf16Be, 1201, "UTF-16 BE"},
};

// 1-based line of the position just after units[0..count).
std::size_t lineAfter(const char16_t* units, std::size_t count) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < count; ++i) {
        if (units[i] == u'\n' || (units[i] == u'\r' && (i + 1 >= count || units[i + 1] != u'\n'))) ++line;
    }
    return line;
}

[[noreturn]] void throwInvalid(const std::string& label, CharacterSet characterSet, std::size_t line,
                              std::size_t offset) {
    throw InvalidTextError("文件" + label + "第" + std::to_string(line) + "行含有不是" +
                               characterSetName(characterSet) + "编码的字节,无法读入!",
                           ReaderPlace{line, offset});
}

// The offset of the first byte of text that does not begin a well-formed
// UTF-8 sequence (text holds one).
std::size_t firstInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        for (std::size_t n = 1; n <= 4 && i + n <= text.size() && !length; ++n)
            if (isValidUtf8(text.substr(i, n))) length = n;
        if (!length) return i;
        i += length;
    }
    return i;
}

std::string_view dropMark(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark ? bytes.substr(mark.size()) : bytes;
}

// UTF-8: the fast decoder decides; on a refusal the line is found by
// decoding line by line up to the first that fails (a line break byte is
// never part of a longer sequence).
std::size_t decodeUtf8Strict(std::string_view bytes, char16_t* out, const std::string& label) {
    if (const auto units = decodeUtf8Piece(bytes, out, false)) return *units;
    std::size_t line = 1, start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        if (!isValidUtf8(bytes.substr(start, end - start))) break;
        if (end == bytes.size()) break;
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
        ++line;
    }
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    throwInvalid(label, CharacterSet::Utf8, line, start + firstInvalidUtf8(bytes.substr(start, end - start)));
}

std::size_t decodeUtf16Strict(std::string_view bytes, bool bigEndian, char16_t* out, bool& nul,
                              const std::string& label, CharacterSet characterSet) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    auto unit = [&](std::size_t i) -> char16_t {
        return bigEndian ? static_cast<char16_t>((s[i] << 8) | s[i + 1])
                         : static_cast<char16_t>(s[i] | (s[i + 1] << 8));
    };
    std::size_t o = 0;
    for (std::size_t i = 0; i < n; i += 2) {
        if (i + 2 > n) throwInvalid(label, characterSet, lineAfter(out, o), i);  // an odd last byte
        const char16_t u = unit(i);
        if (u == 0) nul = true;
        if (u >= 0xDC00 && u <= 0xDFFF) throwInvalid(label, characterSet, lineAfter(out, o), i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            const bool paired = i + 4 <= n && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF;
            if (!paired) throwInvalid(label, characterSet, lineAfter(out, o), i);
            out[o++] = u;
            out[o++] = unit(i + 2);
            i += 2;
            continue;
        }
        out[o++] = u;
    }
    return o;
}

std::size_t decodeGb18030Strict(std::string_view bytes, char16_t* out, std::size_t capacity, const std::string& label) {
    iconv_t cd = iconv_open(std::endian::native == std::endian::big ? "UTF-16BE" : "UTF-16LE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throwReaderError(ReaderErrorKind::NoConverter, "系统没有 GB18030 编码转换,无法读入文件!");
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outBytes = reinterpret_cast<char*>(out);
    std::size_t outLeft = capacity * sizeof(char16_t);
    const bool ok = iconv(cd, &in, &inLeft, &outBytes, &outLeft) != static_cast<std::size_t>(-1);
    const int error = errno;
    iconv_close(cd);
    const std::size_t units = (capacity * sizeof(char16_t) - outLeft) / sizeof(char16_t);
    if (!ok) {
        if (error == E2BIG) throwReaderError(ReaderErrorKind::DecodingFailed, "文件解码失败,无法读入!");
        // EILSEQ, or EINVAL: cut off at the end.
        throwInvalid(label, CharacterSet::Gb18030, lineAfter(out, units), bytes.size() - inLeft);
    }
    return units;
}

}  // namespace

int codePageOf(CharacterSet characterSet) {
    for (const CodePage& page : kCodePages)
        if (page.characterSet == characterSet) return page.number;
    return 0;
}

std::optional<CharacterSet> characterSetOfCodePage(int codePage) {
    for (const CodePage& page : kCodePages)
        if (page.number == codePage) return page.characterSet;
    return std::nullopt;
}

std::string characterSetName(CharacterSet characterSet) {
    for (const CodePage& page : kCodePages)
        if (page.characterSet == characterSet) return page.name;
    return "自动";
}

std::uint64_t encodedLength(std::u16string_view text, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be: return std::uint64_t(text.size()) * 2;
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom: {
            std::uint64_t bytes = 0;
            for (const char16_t unit : text)
                bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : unit >= 0xD800 && unit <= 0xDFFF ? 2 : 3;
            return bytes;  // a surrogate pair is four bytes, two a unit
        }
        case TextEncoding::Gb18030: break;
    }
    iconv_t cd = iconv_open("GB18030", std::endian::native == std::endian::big ? "UTF-16BE" : "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    std::uint64_t bytes = 0;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(char16_t);
    char buffer[4096];
    while (inLeft) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
        bytes += sizeof buffer - outLeft;
        if (!ok && errno != E2BIG) break;  // a lone surrogate: no place past it
    }
    iconv_close(cd);
    return bytes;
}

DecodedText decodeInCharacterSet(std::string_view bytes, CharacterSet characterSet, const std::string& label) {
    DecodedText result;
    // One unit a byte at most, in every encoding here.
    result.text = StatementText(bytes.size() + 1);
    char16_t* out = result.text.data();
    switch (characterSet) {
        case CharacterSet::Automatic:
        case CharacterSet::Utf8: {
            result.encoding = TextEncoding::Utf8;
            const std::string_view body = dropMark(bytes, "\xEF\xBB\xBF");
            if (body.size() != bytes.size()) result.encoding = TextEncoding::Utf8Bom;
            result.containsNul = !body.empty() && std::memchr(body.data(), 0, body.size()) != nullptr;
            result.text.setSize(decodeUtf8Strict(body, out, label));
            break;
        }
        case CharacterSet::Gb18030: {
            result.encoding = TextEncoding::Gb18030;
            const std::string_view body = dropMark(bytes, "\x84\x31\x95\x33");
            result.containsNul = !body.empty() && std::memchr(body.data(), 0, body.size()) != nullptr;
            result.text.setSize(decodeGb18030Strict(body, out, result.text.capacity(), label));
            break;
        }
        case CharacterSet::Utf16Le:
        case CharacterSet::Utf16Be: {
            const bool bigEndian = characterSet == CharacterSet::Utf16Be;
            result.encoding = bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le;
            const std::string_view body = dropMark(bytes, bigEndian ? "\xFE\xFF" : "\xFF\xFE");
            result.text.setSize(decodeUtf16Strict(body, bigEndian, out, result.containsNul, label, characterSet));
            break;
        }
    }
    return result;
}

}  // namespace brevantor::statement
