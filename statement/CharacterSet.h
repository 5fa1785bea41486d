// The encoding a user may choose for a statement file when the automatic
// guess (byte-order mark, else UTF-8 when valid, else GB18030) is wrong, and
// the strict decoding under it: bytes that are not valid in the chosen
// encoding are refused with the line they stand in, never replaced.
#pragma once

#include "statement/ReaderError.h"
#include "statement/StatementText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevantor::statement {

enum class CharacterSet {
    Automatic,  // as the reader guesses; no CharacterSet line is written
    Utf8,       // code page 65001
    Gb18030,    // code page 54936
    Utf16Le,    // code page 1200
    Utf16Be,    // code page 1201
};

/// The code page written as "CharacterSet=" + number; 0 for Automatic.
int codePageOf(CharacterSet characterSet);

/// The character set of a code page number; std::nullopt for any other.
std::optional<CharacterSet> characterSetOfCodePage(int codePage);

/// The name shown in the open options dialog and in messages: "自动",
/// "UTF-8", "GB18030", "UTF-16 LE", "UTF-16 BE".
std::string characterSetName(CharacterSet characterSet);

/// The refusal of bytes that are not valid in the chosen encoding: a
/// run-time error of the reader like the others, told apart so that the
/// preparation can show it rather than "无法打开文件!".
class InvalidTextError : public ReaderError {
public:
    InvalidTextError(std::string description, ReaderPlace place)
        : ReaderError(ReaderErrorKind::InvalidBytes, std::move(description), place) {}
};

/// How many bytes text takes in encoding (a byte-order mark not counted): the
/// byte offset in a file of a place in its decoded text. For GB18030 text a
/// character that did not decode counts as the replacement character.
std::uint64_t encodedLength(std::u16string_view text, TextEncoding encoding);

/// Decodes bytes under a chosen character set (not Automatic). A byte-order
/// mark of that encoding at the start is dropped; a NUL is reported in
/// containsNul as the automatic decoding does. Throws InvalidTextError
/// naming label and the 1-based line of the first byte that is not valid in
/// the encoding (a sequence cut off at the end included), with that line and
/// the byte's offset after the mark.
DecodedText decodeInCharacterSet(std::string_view bytes, CharacterSet characterSet, const std::string& label);

}  // namespace brevantor::statement
