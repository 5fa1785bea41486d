// Excel 2003 XML spreadsheets (SpreadsheetML: Workbook / Worksheet / Table
// / Row / Cell / Data), which online banking often saves under a ".xls"
// name: each worksheet a sheet, its rows handed on as the workbook readers
// hand theirs (Workbook.h), the cells as Excel shows them. ss:Index on a
// row or a cell skips positions; a cell's ss:MergeAcross and ss:MergeDown
// cover the cells right of it and below it, which take its value (as a
// merged cell is filled in the converted text of any workbook), and the
// cells written after it in the same row or below start after the covered
// ones. A Data element's text is taken whole, rich text (<B>, <Font>, …)
// included; a Number as the shortest text Excel's fifteen digits show
// (15432.099999999999 is 15432.1), a DateTime as yyyy-MM-dd, with
// " H:mm:ss" when it has a time of day, a Boolean as True or False.
// Read through expat by local names; a document type or entity declaration
// is refused.
#pragma once

#include "conversion/Workbook.h"

#include <string>
#include <string_view>
#include <vector>

namespace brevantor::conversion {

/// Whether a file's first bytes look like an Excel 2003 XML spreadsheet:
/// an XML document naming Excel.Sheet or the spreadsheet namespace.
bool looksLikeXmlSpreadsheet(std::string_view firstBytes);

/// The worksheets' names (ss:Name, else "Sheet" and its number), in order;
/// throws WorkbookError naming path.
std::vector<std::string> xmlSpreadsheetSheets(std::string_view document, const std::string& path);

/// Hands the rows of worksheet index (from 0) to sink; throws WorkbookError:
/// a document that is not well-formed, a declaration, a row or column
/// beyond Excel's bounds.
void readXmlSpreadsheet(std::string_view document, const std::string& path, std::size_t index, const TextRowSink& sink);

}  // namespace brevantor::conversion
