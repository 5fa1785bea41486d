// The tables of a web page, as online banking saves its "Excel" download:
// an HTML page under a ".xls" name (or ".htm", ".html"). The page is parsed
// by libxml2's HTML parser, in the encoding it declares (a <meta> charset
// in its first bytes; gb2312 and GBK read as GB18030, which holds both) or,
// without one, UTF-8 when its bytes are valid UTF-8 and GB18030 otherwise.
// Its tables are listed in the page's order, a table nested in a cell as a
// table of its own; each table's rows are its <tr> (in thead, tbody and
// tfoot too) and their cells <td> and <th>, as the page shows them:
// entities decoded, a <br> as a blank, runs of blanks (&nbsp; among them)
// as one and none at the ends, a cell's colspan and rowspan filling every
// position it covers with its text, as merged cells are, and moving the
// cells after it. A cell's text is kept as written (an account number
// formatted as text stays whole).
#pragma once

#include "conversion/Workbook.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::conversion {

/// Whether a file's first bytes are markup: "<" first (after a byte-order
/// mark and blanks) and an HTML element among them.
bool looksLikeHtml(std::string_view firstBytes);

class HtmlPage {
public:
    /// Parses the page's bytes; path names it in refusals.
    HtmlPage(std::string_view bytes, const std::string& path);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    struct Table {
        std::string caption;    // its <caption>, empty without one
        std::size_t cells = 0;  // its td and th, nested tables' not counted
    };
    const std::vector<Table>& tables() const { return tables_; }

    /// Hands the rows of table index (from 0) to sink, numbered from 1;
    /// throws WorkbookError for a table beyond Excel's rows or columns.
    void readTable(std::size_t index, const TextRowSink& sink) const;

private:
    struct Document;
    std::unique_ptr<Document> document_;
    std::string path_;
    std::vector<Table> tables_;
};

}  // namespace brevantor::conversion
