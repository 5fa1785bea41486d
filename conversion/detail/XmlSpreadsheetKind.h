// Excel 2003 XML spreadsheets as a file kind that becomes a text table:
// told by their first bytes (XmlSpreadsheet.h), whatever the name (".xls"
// as often as ".xml"); its tables are its worksheets, its text the
// comma-separated UTF-8 the workbooks become, line n for row n.
#pragma once

#include "conversion/TextTableFile.h"
#include "conversion/TextTableKind.h"
#include "conversion/Workbook.h"

namespace brevantor::conversion {

class XmlSpreadsheetKind : public TextTableKind {
public:
    explicit XmlSpreadsheetKind(WorkbookLimits limits = {}) : limits_(limits) {}
    bool recognises(std::string_view fileName, std::string_view firstBytes) const override;
    std::string_view noun() const override { return "Excel 2003 XML工作簿"; }
    DecidedOptions decided() const override { return {}; }
    std::vector<std::string> tables(const std::string& path) const override;
    std::string convert(const std::string& directory, const std::string& fileName,
                        const std::string& table) const override;
    std::string textName(const std::string& fileName) const override { return textTableName(fileName); }

private:
    WorkbookLimits limits_;
};

}  // namespace brevantor::conversion
