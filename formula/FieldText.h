// How a row source hands a value to the compiled evaluation: UTF-16 units
// it holds, ASCII bytes (one byte a unit), or UTF-8 bytes that are not all
// ASCII. A statement file in UTF-8 is kept as its own bytes, and only the
// values the formulas read are widened, once, as they are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brevantor::formula {

/// Whether every byte of [p, p + n) is below 0x80.
inline bool isAscii(const char* p, std::size_t n) {
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        __builtin_memcpy(&word, p + i, 8);
        any |= word;
    }
    for (; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
    return (any & 0x8080808080808080ull) == 0;
}

/// A value as a row source gives it: UTF-16, ASCII bytes, or UTF-8 bytes
/// (valid UTF-8: the source has checked it) that may be ASCII too where the
/// source did not look (fieldText looks; rowFields, the hot road, does not).
/// A null value is the empty text.
struct FieldText {
    enum class Form : std::uint8_t { Ascii, Wide, Utf8 };

    const void* data = nullptr;
    std::uint32_t size = 0;  // bytes for Ascii and Utf8, units for Wide
    Form form = Form::Ascii;

    static FieldText ofWide(std::u16string_view text) {
        return {text.data(), static_cast<std::uint32_t>(text.size()), Form::Wide};
    }
    static FieldText ofAscii(std::string_view bytes) {
        return {bytes.data(), static_cast<std::uint32_t>(bytes.size()), Form::Ascii};
    }
    /// Valid UTF-8 bytes: ASCII ones become an Ascii field, others Utf8.
    static FieldText ofUtf8(std::string_view bytes) {
        return {bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                formula::isAscii(bytes.data(), bytes.size()) ? Form::Ascii : Form::Utf8};
    }
    std::string_view bytes() const { return {static_cast<const char*>(data), size}; }
    std::u16string_view wide() const { return {static_cast<const char16_t*>(data), size}; }
};

}  // namespace brevantor::formula
