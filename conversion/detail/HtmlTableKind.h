// Web pages saved as ".xls" (or named ".htm", ".html") as a file kind that
// becomes a text table: a ".xls" is one when its first bytes are markup
// (HtmlTables.h). Its tables are the page's tables, listed by number and
// caption ("表2 交易明细"); without a choice the largest by cells is the
// statement (a title table and a summary table come before it in many
// banks' pages), and --sheet takes a listed name or a table's number. The
// text is the comma-separated UTF-8 the workbooks become, line n for row n.
#pragma once

#include "conversion/TextTableFile.h"
#include "conversion/TextTableKind.h"
#include "conversion/Workbook.h"

namespace brevantor::conversion {

class HtmlTableKind : public TextTableKind {
public:
    explicit HtmlTableKind(WorkbookLimits limits = {}) : limits_(limits) {}
    bool recognises(std::string_view fileName, std::string_view firstBytes) const override;
    std::string_view noun() const override { return "网页"; }
    DecidedOptions decided() const override { return {}; }
    std::vector<std::string> tables(const std::string& path) const override;
    std::size_t defaultTable(const std::string& path) const override;
    std::string convert(const std::string& directory, const std::string& fileName,
                        const std::string& table) const override;
    std::string textName(const std::string& fileName) const override { return textTableName(fileName); }

private:
    WorkbookLimits limits_;
};

}  // namespace brevantor::conversion
