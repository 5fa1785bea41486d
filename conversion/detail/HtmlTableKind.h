// Web pages saved as ".xls" (or named ".htm", ".html") as a file kind that
// becomes a text table: a ".xls" is one when its first bytes are markup
// (HtmlTables.h). Its tables are the page's tables, listed by number and
// caption ("表2 交易明细"); without a choice the largest by cells is the
// statement (a title table and a summary table come before it in many
// banks' pages), and --sheet takes a listed name or a table's number. The
// text is the comma-separated UTF-8 the workbooks become, line n for row n,
// written by the converting process's reader "html".
#pragma once

#include "conversion/ConvertedKind.h"

namespace brevantor::conversion {

class HtmlTableKind : public ConvertedKind {
public:
    using ConvertedKind::ConvertedKind;
    bool recognises(std::string_view fileName, std::string_view firstBytes) const override;
    std::string_view noun() const override { return "网页"; }
    DecidedOptions decided() const override { return {}; }

    std::string_view readerName() const override { return "html"; }
    const ConverterRefusals& refusals() const override;
    std::vector<std::string> readTables(const std::string& path, const WorkbookLimits& limits) const override;
    std::size_t readDefaultTable(const std::string& path, const WorkbookLimits& limits) const override;
    void writeTable(const std::string& path, const std::string& table, const WorkbookLimits& limits, int fd,
                    const std::string& directory) const override;
};

}  // namespace brevantor::conversion
