// The texts of the formula language are sequences of 16-bit units (UTF-16):
// positions and lengths count units. A text is held in one of two ways,
// both standing for the same units: as UTF-16, or, when every unit is below
// 0x80, as ASCII bytes, one byte a unit. A statement file in UTF-8 is mostly
// ASCII, so its values reach the formulas as the file's own bytes, without
// being widened first.
//
// FieldText is how a row source hands a value to the compiled evaluation:
// such a TextUnits, or UTF-8 bytes that are not all ASCII, which the
// evaluation decodes to UTF-16 when it reads them.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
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

class TextUnits {
public:
    TextUnits() = default;
    /// UTF-16 units.
    TextUnits(std::u16string_view wide) : data_(wide.data()), size_(wide.size()), ascii_(false) {}
    /// ASCII bytes (each below 0x80), one byte a unit.
    static TextUnits ascii(std::string_view bytes) {
        assert(formula::isAscii(bytes.data(), bytes.size()));
        TextUnits t;
        t.data_ = bytes.data();
        t.size_ = bytes.size();
        t.ascii_ = true;
        return t;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// Held as ASCII bytes (an empty text may be either).
    bool isAscii() const { return ascii_; }
    std::string_view asciiBytes() const {
        assert(ascii_);
        return {static_cast<const char*>(data_), size_};
    }
    std::u16string_view wide() const {
        assert(!ascii_);
        return {static_cast<const char16_t*>(data_), size_};
    }
    /// Where the text's first byte or unit lies.
    const void* data() const { return data_; }

    char16_t operator[](std::size_t i) const {
        return ascii_ ? static_cast<char16_t>(static_cast<const char*>(data_)[i])
                      : static_cast<const char16_t*>(data_)[i];
    }
    /// Units [pos, pos + n) (clipped to the text), held as this text is.
    TextUnits substr(std::size_t pos, std::size_t n = std::u16string_view::npos) const {
        if (pos > size_) pos = size_;
        if (n > size_ - pos) n = size_ - pos;
        TextUnits t = *this;
        t.data_ = ascii_ ? static_cast<const void*>(static_cast<const char*>(data_) + pos)
                         : static_cast<const void*>(static_cast<const char16_t*>(data_) + pos);
        t.size_ = n;
        return t;
    }
    /// Writes the size() units to out.
    void copyTo(char16_t* out) const {
        if (ascii_) {
            const auto* p = static_cast<const unsigned char*>(data_);
            for (std::size_t i = 0; i < size_; ++i) out[i] = p[i];
        } else {
            std::char_traits<char16_t>::copy(out, static_cast<const char16_t*>(data_), size_);
        }
    }
    std::u16string toU16String() const {
        std::u16string s(size_, u'\0');
        copyTo(s.data());
        return s;
    }

    /// The same units, however each is held.
    friend bool operator==(const TextUnits& a, const TextUnits& b) {
        if (a.size_ != b.size_) return false;
        if (a.ascii_ == b.ascii_)
            return __builtin_memcmp(a.data_, b.data_, a.ascii_ ? a.size_ : a.size_ * 2) == 0;
        for (std::size_t i = 0; i < a.size_; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

private:
    const void* data_ = nullptr;
    std::size_t size_ = 0;
    bool ascii_ = true;
};

/// A value as a row source gives it: TextUnits, or UTF-8 bytes with at least
/// one byte of 0x80 or above, to be decoded to UTF-16 (valid UTF-8: the
/// source has checked it). A null value is the empty text.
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
