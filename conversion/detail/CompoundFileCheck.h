// A look at the directory of an OLE2 compound file (the container of an
// .xls workbook) before FreeXL reads it: the header's sector size, the
// sector allocation table and the chain of directory sectors must lie within
// the file, and each directory entry's name must fit in its 64 bytes. FreeXL
// trusts the name's length and copies as many bytes as it says, so a damaged
// entry made it read far beyond its buffer.
#pragma once

#include <string_view>

namespace brevantor::conversion {

/// Whether the compound file in bytes has a directory FreeXL can read
/// within its buffers.
bool compoundDirectoryIsSound(std::string_view bytes);

}  // namespace brevantor::conversion
