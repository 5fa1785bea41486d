// UTF-8 <-> UTF-16 at the edges of the system. Inside, every text
// is UTF-16 and a character is one 16-bit unit. Invalid input never throws:
// malformed UTF-8 sequences and lone surrogates become U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brevantor::textforms {

/// Decodes UTF-8; every malformed, overlong or surrogate sequence gives U+FFFD.
std::u16string toUtf16(std::string_view utf8);

/// Decodes UTF-8 into out[0 ...] as toUtf16 does, giving the units written:
/// never more than utf8.size().
std::size_t decodeUtf8(std::string_view utf8, char16_t* out);

/// Encodes UTF-16 as UTF-8; a lone surrogate gives U+FFFD.
std::string toUtf8(std::u16string_view utf16);

}  // namespace brevantor::textforms
