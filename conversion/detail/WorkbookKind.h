// Excel workbooks (.xlsx, and .xls of Excel 97–2003) as a file kind that
// becomes a text table: a workbook is told by its name, its tables are its
// worksheets, and its text is comma-separated UTF-8 (see WorkbookReader.h;
// which of the two readers takes it is told there by its first bytes). Its
// readers run in the converting process as the reader "workbook".
#pragma once

#include "conversion/ConvertedKind.h"

namespace brevantor::conversion {

class WorkbookKind : public ConvertedKind {
public:
    using ConvertedKind::ConvertedKind;
    bool recognises(std::string_view fileName, std::string_view firstBytes) const override;
    std::string_view noun() const override { return "工作簿"; }
    DecidedOptions decided() const override { return {}; }

    std::string_view readerName() const override { return "workbook"; }
    const ConverterRefusals& refusals() const override { return workbookRefusals(); }
    std::vector<std::string> readTables(const std::string& path, const WorkbookLimits& limits) const override;
    void writeTable(const std::string& path, const std::string& table, const WorkbookLimits& limits, int fd,
                    const std::string& directory) const override;
};

}  // namespace brevantor::conversion
