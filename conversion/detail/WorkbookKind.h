// Excel workbooks (.xlsx, and .xls of Excel 97–2003) as a file kind that
// becomes a text table: a workbook is told by its name, its tables are its
// worksheets, and its text is comma-separated UTF-8 (see WorkbookReader.h;
// which of the two readers takes it is told there by its first bytes).
#pragma once

#include "conversion/TextTableKind.h"

namespace brevantor::conversion {

class WorkbookKind : public TextTableKind {
public:
    bool recognises(std::string_view fileName, std::string_view firstBytes) const override;
    std::string_view noun() const override { return "工作簿"; }
    DecidedOptions decided() const override { return {}; }
    std::vector<std::string> tables(const std::string& path) const override;
    std::string convert(const std::string& directory, const std::string& fileName,
                        const std::string& table) const override;
    std::string textName(const std::string& fileName) const override;
};

}  // namespace brevantor::conversion
