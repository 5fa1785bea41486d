// Excel workbooks as statement files: a workbook (.xlsx, or .xls of Excel
// 97–2003) becomes a UTF-8 comma-separated text file beside it, named as the
// workbook with ".csv" after its whole name ("june.xlsx.csv", so that the
// cashier's own "june.csv" is never overwritten), from its first worksheet
// or the one the user picks;
// the ordinary road then goes on with that file. Line n of the text is row
// n of the sheet (a row Excel shows empty is an empty line, which yields no
// row but counts for the lines to skip), and each line holds the row's
// cells from column A as Excel shows them (see WorkbookCells.h).
//
// The kind is told by the file's first bytes, not its name: a zip archive is
// read as .xlsx, an OLE2 compound file holding an encrypted package is a
// password-protected .xlsx, any other compound file is read as .xls. A
// workbook that is refused (damaged, password-protected, past the bounds, a
// sheet beyond 1,048,576 rows, a reader that crashed or passed the bounds of
// the converting process) leaves nothing behind: the text is written to a
// temporary file, with at most the workbook's permissions, that is renamed
// into place only when the whole sheet was converted. The readers run in a
// process of their own (ConverterProcess.h).
#pragma once

#include "conversion/Workbook.h"

#include <string>
#include <string_view>
#include <vector>

namespace brevantor::conversion {

/// Whether a file name ends in ".xlsx" or ".xls" (letter case ignored).
bool isWorkbookFileName(std::string_view fileName);

/// The name of the text file a workbook becomes: "june.xlsx" → "june.xlsx.csv".
std::string workbookTextName(const std::string& fileName);

/// The worksheets of the workbook at path, in workbook order; throws
/// WorkbookError.
std::vector<std::string> workbookSheetNames(const std::string& path, const WorkbookLimits& limits = {});

/// Converts directory + fileName (directory ends in "/") from the sheet
/// named sheet (empty: the first) into directory + workbookTextName(fileName)
/// and returns that name. Throws WorkbookError: the workbook's refusals, a
/// sheet it does not have, and the directory message of "Schema.ini" when
/// the text cannot be written.
std::string convertWorkbook(const std::string& directory, const std::string& fileName, const std::string& sheet,
                            const WorkbookLimits& limits = {});

}  // namespace brevantor::conversion
