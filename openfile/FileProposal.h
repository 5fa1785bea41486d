// A scheme proposed from a statement file the cashier picked: a text file's
// bytes as they are, a file that becomes a text table (a workbook) from the
// text of the table whose proposal holds most formulas (a cover sheet may
// come first), converted into a folder of its own so that nothing is
// written beside the file.
#pragma once

#include "conversion/TextTableKinds.h"
#include "proposal/SchemeProposal.h"

#include <string>

namespace brevantor::openfile {

/// Proposes a scheme for directory + fileName (directory ends in "/").
/// Throws core::RuntimeError when the file cannot be read or converted, or
/// its bytes cannot be read as a table.
proposal::SchemeProposal proposeFromFile(const std::string& directory, const std::string& fileName,
                                         const conversion::TextTableKinds* kinds);

}  // namespace brevantor::openfile
