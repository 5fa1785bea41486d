// A converted file read whole into memory, within the bound of what a
// conversion reads (the workbooks' bound of expanded bytes): the message
// kinds (MT940, camt.053) are read in one piece. The bytes are handed on as
// UTF-8: a UTF-8 byte-order mark is dropped, and a file that is not valid
// UTF-8 is read as GB18030, as the statement reader guesses.
#pragma once

#include "conversion/Workbook.h"

#include <string>

namespace brevantor::conversion {

/// The bytes of path; throws ConversionError naming noun and path when the
/// file cannot be read, is a directory, or is larger than the bound.
std::string readWholeFile(const std::string& path, std::string_view noun, const WorkbookLimits& limits = {});

/// The bytes as UTF-8 (see above); returns bytes itself when they are.
std::string asUtf8Text(std::string bytes);

}  // namespace brevantor::conversion
