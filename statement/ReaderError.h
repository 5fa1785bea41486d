// What the statement reader refuses, as a typed value: the kind of refusal,
// the line it names (as the reader numbers a file's lines, the lines before
// the header counted) and the byte offset where the fault lies, beside the
// message the dialogs show and the command line prints. Scripts tell the
// kinds apart by their short names, which stay as they are.
#pragma once

#include "core/RuntimeError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevantor::statement {

enum class ReaderErrorKind {
    UnclosedQuote,      // a quoted value runs to the end of the file
    TooManyColumns,     // more fields in a line, or more columns, than the reader takes
    InvalidBytes,       // bytes that are not valid in the chosen encoding
    NulCharacter,       // a NUL: the file is not text
    NotATextFile,       // a directory, not a file
    CannotOpen,         // the file cannot be opened
    CannotRead,         // a read error
    TooLarge,           // beyond what a table holds
    NoLayout,           // "Schema.ini" has no section for the file
    UnknownLayout,      // its section is none the reader knows
    NoConverter,        // the system has no GB18030 conversion
    DecodingFailed,     // the conversion failed
    OutOfMemory,        // no memory for the table
    Other,              // any other failure of a read
};

/// The stable short name of a kind: lower-case words ("unclosed quote").
std::string_view readerErrorName(ReaderErrorKind kind);

/// Where in the file a refusal lies: its 1-based line, and the offset of its
/// first byte counted from the start of the text (after a byte-order mark).
struct ReaderPlace {
    std::size_t line = 0;
    std::uint64_t byteOffset = 0;

    bool operator==(const ReaderPlace&) const = default;
};

class ReaderError : public core::RuntimeError {
public:
    ReaderError(ReaderErrorKind kind, std::string description, std::optional<ReaderPlace> place = std::nullopt);

    ReaderErrorKind kind() const { return kind_; }
    /// The line and offset, for the refusals of a place in the text.
    const std::optional<ReaderPlace>& place() const { return place_; }

private:
    ReaderErrorKind kind_;
    std::optional<ReaderPlace> place_;
};

[[noreturn]] void throwReaderError(ReaderErrorKind kind, std::string description,
                                   std::optional<ReaderPlace> place = std::nullopt);

}  // namespace brevantor::statement
