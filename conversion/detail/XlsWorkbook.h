// An .xls workbook (the binary format of Excel 97–2003) read with Debian's
// FreeXL: its worksheets and the cells of one as texts. FreeXL gives dates
// and times as texts of its own ("2003-06-01 09:30:00"), which are put in
// the system's form; a password-protected workbook is refused, and so is a
// value beyond the widest row a statement can use. Its container's directory
// is checked before FreeXL opens it (CompoundFileCheck.h).
#pragma once

#include "conversion/Workbook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brevantor::conversion {

class XlsWorkbook {
public:
    /// Opens path; throws WorkbookError.
    explicit XlsWorkbook(const std::string& path);
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    std::vector<std::string> sheetNames() const { return names_; }
    /// The workbook's size on disk: its records are not packed.
    std::uint64_t inflatedSize() const { return size_; }
    void readSheet(std::size_t index, const WorkbookRowSink& sink);

private:
    std::string path_;
    const void* handle_ = nullptr;
    std::vector<std::string> names_;
    std::uint64_t size_ = 0;
};

}  // namespace brevantor::conversion
