// The reader that stands in for the platform's text driver: reads a statement
// file as a table of text columns under the layout of its section of the
// "Schema.ini" beside it. It reads from a path or from bytes in memory.
//
// Decided here:
//  - the whole file is read; without a header line and without col lines the
//    column count is the largest field count of any line of the file, so no
//    field is ever dropped; with a header line it is the header's field
//    count; once col lines are written, exactly that many columns are read;
//  - a header text is taken without blanks around it; an empty one, or one
//    holding a line break (which a col line cannot carry), is named "F" + its
//    1-based position;
//  - at most kMostColumns columns (the platform driver's limit); a line with
//    more fields is refused with its line number rather than cut;
//  - blank lines yield no row (see DelimitedScanner.h and
//    FixedWidthColumns.h); a Ctrl-Z at the very end (an old DOS end-of-file
//    mark) is not part of the text;
//  - a value may be as long as the file; the whole table holds at most
//    2^32 - 1 UTF-16 units or bytes, which a file under 4 GB never exceeds;
//  - a delimited file of valid UTF-8 whose separator is ASCII, its encoding
//    guessed, keeps its own bytes (StatementTable.h); every other file is
//    decoded to UTF-16; both give the same table and the same messages;
//  - a file containing a NUL character is not a text file and is refused;
//  - every value keeps the characters of the file; an empty field is null.
#pragma once

#include "statement/ReaderLimits.h"
#include "statement/StatementLayout.h"
#include "statement/StatementTable.h"
#include "statement/TextPieces.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::statement {

/// Reads bytes under layout. label names the file in messages. Throws
/// core::RuntimeError with a message naming the file (and the line) when the
/// text cannot be read as a table. An ordinary file is read in the pieces of
/// split at once (StatementPieces.h), anything else in turn; both give the
/// same table. split.pieces == 1 always reads in turn.
StatementTable readStatementBytes(std::string_view bytes, const StatementLayout& layout, const std::string& label,
                                  PieceSplit split = PieceSplit::perThread());

/// The column names the first preparation pass learns: from the header line,
/// or "F1" … "Fn" for the widest line. No row is kept. Throws like
/// readStatementBytes.
std::vector<std::u16string> discoverStatementColumns(std::string_view bytes, const StatementLayout& layout,
                                                     const std::string& label,
                                                     PieceSplit split = PieceSplit::perThread());

/// Reads directory + fileName under its own section of directory's
/// "Schema.ini"; throws core::RuntimeError on any failure (a directory, a
/// file that cannot be opened or read, no section, bad text).
StatementTable readStatementFile(const std::string& directory, const std::string& fileName,
                                 PieceSplit split = PieceSplit::perThread());

/// The read in pieces of a file opened for readStatementFile: its descriptor,
/// its size at the open and its layout; std::nullopt leaves the file to the
/// read in turn, anything it throws goes to the caller.
using TableInPieces =
    std::function<std::optional<StatementTable>(int fd, std::uint64_t size, const StatementLayout& layout)>;

/// readStatementFile with the read in pieces given: "Schema.ini" is read and
/// the file opened once, for both reads.
StatementTable readStatementFile(const std::string& directory, const std::string& fileName,
                                 const TableInPieces& inPieces);

/// The first preparation pass on directory + fileName under its section:
/// the column names, no row kept. Throws like readStatementFile.
std::vector<std::u16string> discoverStatementFileColumns(const std::string& directory, const std::string& fileName,
                                                         PieceSplit split = PieceSplit::perThread());

}  // namespace brevantor::statement
