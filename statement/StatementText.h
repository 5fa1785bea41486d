// The text of a statement file: one buffer that the reader splits (closing
// up quoted values in place) and that then becomes the value buffer of the
// StatementTable, so a file's characters are held once and never per cell.
// The buffer is the decoded UTF-16 text, or, for a file that is valid UTF-8,
// the file's own bytes without the byte-order mark.
#pragma once

#include "core/LargeArray.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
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
using StatementText = core::LargeArray<char16_t>;

/// A UTF-8 file's bytes, kept as they are (the byte-order mark dropped).
using StatementBytes = core::LargeArray<char>;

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

/// Decodes an open file under the same rules, reading it in chunks so that
/// only the decoded text is held: UTF-8 (with or without mark) streams
/// straight into the text; any other encoding, and a file that turns out not
/// to be UTF-8, is read again from its start as a whole. sizeHint is the
/// file's size as known beforehand; chunkSize (at least 4) is for tests. The
/// default chunk is small enough that each chunk and its decoded text stay in
/// the core's own cache between the copy from the file and the decoding.
/// Returns std::nullopt on a read error.
std::optional<DecodedText> decodeStatementFile(std::FILE* file, std::size_t sizeHint,
                                               std::size_t chunkSize = std::size_t(1) << 16);

/// A UTF-8 file's bytes kept as they are: valid UTF-8 without a NUL, the
/// byte-order mark dropped; ascii when every byte is below 0x80.
struct KeptBytes {
    StatementBytes bytes;
    bool ascii = true;
};

/// The bytes of a statement in memory kept when they are valid UTF-8 with
/// or without the UTF-8 mark and hold no NUL, as decodeStatementBytes would
/// read them as UTF-8 without replacing anything; std::nullopt for anything
/// else (another mark, malformed bytes, a NUL), which is decoded instead.
std::optional<KeptBytes> keepUtf8Bytes(std::string_view bytes);

/// The same for an open file from its start, read in chunks and each
/// checked as it arrives. read is false on a read error; kept is empty when
/// the file is not kept (then it is decoded from its start again).
struct KeptFile {
    bool read = true;
    std::optional<KeptBytes> kept;
};
KeptFile keepUtf8File(std::FILE* file, std::size_t sizeHint, std::size_t chunkSize = std::size_t(1) << 16);

/// Decodes a piece of a UTF-8 file that ends on a whole sequence (cut after
/// a line break, say) into out, which must hold bytes.size() units; returns
/// the units written. A malformed sequence gives std::nullopt, unless
/// replace, where each maximal malformed subpart becomes U+FFFD as in
/// decodeStatementBytes (a file with the UTF-8 mark).
std::optional<std::size_t> decodeUtf8Piece(std::string_view bytes, char16_t* out, bool replace);

/// Decodes a piece of a text that has no byte-order mark of its own (a
/// value of a "Schema.ini" line): valid UTF-8 as UTF-8, anything else as
/// GB18030. Bytes that look like a mark at its start are characters like
/// any other, so that a text written in UTF-8 reads back the same.
std::u16string decodeUnmarkedText(std::string_view bytes);

/// The UTF-16 text of [begin, end): UTF-16 units as they are, or valid
/// UTF-8 bytes decoded.
std::u16string unitsText(const char16_t* begin, const char16_t* end);
std::u16string unitsText(const char* begin, const char* end);

/// Strict UTF-8 check (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace brevantor::statement
