// Excel 2003 XML spreadsheets as a file kind that becomes a text table:
// told by their first bytes (XmlSpreadsheet.h), whatever the name (".xls"
// as often as ".xml"); its tables are its worksheets, its text the
// comma-separated UTF-8 the workbooks become, line n for row n, written by
// the converting process's reader "xml-spreadsheet".
#pragma once

#include "conversion/ConvertedKind.h"

namespace brevantor::conversion {

class XmlSpreadsheetKind : public ConvertedKind {
public:
    using ConvertedKind::ConvertedKind;
    bool recognises(std::string_view fileName, std::string_view firstBytes) const override;
    std::string_view noun() const override { return "Excel 2003 XML工作簿"; }
    DecidedOptions decided() const override { return {}; }

    std::string_view readerName() const override { return "xml-spreadsheet"; }
    const ConverterRefusals& refusals() const override;
    std::vector<std::string> readTables(const std::string& path, const WorkbookLimits& limits) const override;
    void writeTable(const std::string& path, const std::string& table, const WorkbookLimits& limits, int fd,
                    const std::string& directory) const override;
};

}  // namespace brevantor::conversion
