// An .xlsx workbook (Office Open XML: a zip archive of XML parts) read with
// libzip and expat, each part parsed as it is inflated (XmlStream.h), no
// document type declaration taken: its worksheets in workbook order, and
// the cells of one as the texts Excel shows. Shared and inline strings are
// taken as they are, numbers and dates through their cell's number format,
// booleans as True/False, formulas by their cached value, and of a merged
// range only its first cell keeps a value.
//
// Every part is read within WorkbookLimits: the sizes the archive declares
// and the bytes actually inflated both count, so a zip bomb is refused
// before or while it expands. An entry that cannot be inflated (a bad CRC,
// a cut-off archive) or XML that does not parse makes the workbook damaged;
// an encrypted entry makes it password-protected. Within a sheet, a value
// beyond the widest row a statement can use, merged ranges beyond
// kMostMergedCells in all, more than kMostSharedStrings shared strings, a
// NUL escaped in a text and a date cell that names no real time are
// refused. The shared strings are held in one buffer with their offsets.
#pragma once

#include "conversion/Workbook.h"

#include <memory>
#include <string>
#include <vector>

namespace brevantor::conversion {

class XlsxWorkbook {
public:
    /// Opens path and reads its workbook part, relationships, shared strings
    /// and styles; throws WorkbookError.
    XlsxWorkbook(const std::string& path, const WorkbookLimits& limits);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    std::vector<std::string> sheetNames() const;

    /// The bytes the archive declares its entries inflate to.
    std::uint64_t inflatedSize() const;

    /// The rows of sheet index (0-based, as sheetNames lists it); throws
    /// WorkbookError.
    void readSheet(std::size_t index, const WorkbookRowSink& sink);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace brevantor::conversion
