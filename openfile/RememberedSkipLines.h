// Whether the number of lines to skip remembered from an earlier file was
// meant for this one. The number belongs to the bank whose file was opened
// last; carried into another bank's file it silently drops that file's
// first rows. It is kept only when this file's own first lines show a
// preamble of exactly that many lines: the guess of the file's options
// (proposal::sniffOptions) finds the lines before the first run of lines of
// the table's width to be that many, so the lines it skips are no rows and
// the line after them is the header or the first row.
#pragma once

#include <string_view>

namespace brevantor::openfile {

/// Whether skipLines (remembered) is meant for the file whose first lines
/// are firstBytes; always true for 0.
bool rememberedSkipMeant(std::string_view firstBytes, int skipLines);

}  // namespace brevantor::openfile
