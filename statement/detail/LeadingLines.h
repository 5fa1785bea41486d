// Passing over the lines before a statement's header: the text (UTF-16 or
// a UTF-8 file's bytes) loses
// its first lines before anything splits it, so they are neither rows nor
// the header, and the column count is learnt from the lines after them.
// Lines are physical lines here (CR LF, LF and CR each end one; a quote in a
// preamble line opens nothing), because a bank's preamble is free text.
#pragma once

#include "statement/StatementText.h"

#include <cstddef>

namespace brevantor::statement {

/// Moves the text after the first count lines to the start of text and
/// shortens it; a text of fewer lines becomes empty. Returns the lines taken
/// out, so that messages can name lines as the file numbers them.
std::size_t skipLeadingLines(StatementText& text, int count);
std::size_t skipLeadingLines(StatementBytes& text, int count);

}  // namespace brevantor::statement
