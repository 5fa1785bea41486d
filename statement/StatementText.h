// The decoded text of a statement file: one UTF-16 buffer that the reader
// splits in place and that then becomes the value buffer of the
// StatementTable, so a file's characters are held once and never per cell.
#pragma once

#include "statement/LargeArray.h"

#include <cstddef>
#include <string_view>

namespace brevantor::statement {

/// How the bytes of a statement file were decoded.
enum class TextEncoding {
    Utf8,      // no byte-order mark, valid UTF-8 (plain ASCII included)
    Utf8Bom,   // EF BB BF
    Utf16Le,   // FF FE
    Utf16Be,   // FE FF
    Gb18030,   // no mark and not valid UTF-8, or the GB18030 mark 84 31 95 33
};

/// The decoded text: allocated once at the largest size the decoder can
/// need (pages never written cost no memory).
using StatementText = LargeArray<char16_t>;

struct DecodedText {
    StatementText text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool containsNul = false;  // a U+0000 character: the file is not text
};

/// Decodes a statement file. A byte-order mark decides the encoding (and is
/// dropped); otherwise valid UTF-8 is read as UTF-8 and anything else as
/// GB18030 through iconv. Bytes that do not decode become U+FFFD; this never
/// fails on any input except when iconv has no GB18030 converter.
DecodedText decodeStatementBytes(std::string_view bytes);

/// Strict UTF-8 check (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace brevantor::statement
