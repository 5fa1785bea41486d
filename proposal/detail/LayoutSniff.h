// The open options of a statement file guessed from its bytes, each by
// evidence over many lines rather than the first: the encoding by strict
// decoding (a byte-order mark, valid UTF-8, UTF-16 without a mark from its
// zero bytes, else GB18030); the separator by the field count most lines
// share; the lines to skip as the lines before the first run of lines of
// that width (a bank's preamble: account, period, blank and "#" lines); the
// header as a first line of words where the lines below hold dates and
// amounts. A file no separator splits into three columns or more is taken
// as fixed width.
#pragma once

#include "proposal/ProposedOptions.h"

#include <string_view>

namespace brevantor::proposal {

/// Reads at most the first kSniffBytes of the file.
inline constexpr std::size_t kSniffBytes = std::size_t(1) << 18;

ProposedOptions sniffLayout(std::string_view bytes);

}  // namespace brevantor::proposal
