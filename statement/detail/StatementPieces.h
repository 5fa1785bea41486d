// The statement reader's fast way for an ordinary file: its text decoded and
// split in pieces at once on the thread pool (TextPieces.h), giving the same
// table, or the same columns, as the file read in turn.
//
// An ordinary file: a delimited layout whose separator is no line break, at
// most kMostColumns declared columns, no lines to skip and no chosen
// encoding, UTF-8 with or without the mark, no NUL, and every piece's scan
// ending outside quotes (so every quote closed). For anything else, and for
// anything that the read in turn reports (a row too wide), these give
// std::nullopt and leave it to the read in turn, which gives the outcome and
// its messages.
#pragma once

#include "statement/StatementLayout.h"
#include "statement/StatementTable.h"
#include "statement/TextPieces.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::statement {

/// The table of bytes under layout, read in pieces.
std::optional<StatementTable> readTableInPieces(std::string_view bytes, const StatementLayout& layout,
                                                PieceSplit split);

/// The columns the first preparation pass learns, read in pieces.
std::optional<std::vector<std::u16string>> discoverColumnsInPieces(std::string_view bytes,
                                                                   const StatementLayout& layout, PieceSplit split);

/// The same for an opened file (fd, its size when it was opened) under its
/// layout, its bytes read at once by the pieces' threads; std::nullopt also
/// when the file has another size at the end than at the start (the read in
/// turn then meets it again and reports what it finds). Nothing is caught:
/// what these throw (out of memory) is the caller's.
std::optional<StatementTable> readOpenedFileInPieces(int fd, std::uint64_t size, const StatementLayout& layout,
                                                     PieceSplit split);
std::optional<std::vector<std::u16string>> discoverOpenedFileColumnsInPieces(int fd, std::uint64_t size,
                                                                             const StatementLayout& layout,
                                                                             PieceSplit split);

/// The same for directory + fileName under its section of "Schema.ini";
/// std::nullopt also when the file cannot be opened.
std::optional<StatementTable> readFileInPieces(const std::string& directory, const std::string& fileName,
                                               PieceSplit split);
std::optional<std::vector<std::u16string>> discoverFileColumnsInPieces(const std::string& directory,
                                                                       const std::string& fileName,
                                                                       PieceSplit split);

}  // namespace brevantor::statement
