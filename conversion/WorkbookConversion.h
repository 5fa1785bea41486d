// The conversion itself, as the converting process runs it (ConverterMain):
// a workbook opened by its first bytes (.xlsx or .xls), its sheet names
// listed, or one sheet written as comma-separated text to a descriptor the
// process was handed. Nothing here creates a file; the caller owns the text
// file and its name (WorkbookReader.h).
#pragma once

#include "conversion/Workbook.h"

#include <string>
#include <vector>

namespace brevantor::conversion {

/// The worksheets of the workbook at path, in workbook order; throws
/// WorkbookError.
std::vector<std::string> readWorkbookSheetNames(const std::string& path, const WorkbookLimits& limits);

/// Writes the sheet named sheet (empty: the first) of the workbook at path
/// to the descriptor fd as UTF-8 comma-separated text, line n holding row n,
/// within workbookTextBound. directory names the text's directory in the
/// messages of a failed write. Throws WorkbookError.
void writeWorkbookText(const std::string& path, const std::string& sheet, const WorkbookLimits& limits, int fd,
                       const std::string& directory);

}  // namespace brevantor::conversion
