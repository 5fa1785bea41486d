// The Excel 2003 XML kind on the spreadsheet reading.
#include "conversion/detail/XmlSpreadsheetKind.h"

#include "conversion/detail/WholeFile.h"
#include "conversion/detail/XmlSpreadsheet.h"
#include "conversion/TextTableWriter.h"

#include <algorithm>

namespace brevantor::conversion {

// Turns a spreadsheet stored as XML into a text table, parsing a document held whole in memory.
// Listing returns the sheet names; writing looks the wanted name up among them and streams that
// sheet's rows to the text writer by position. Both read the file through readWholeFile with the
// caller's limits. Recognition goes by the first bytes alone, whatever the file is called.
bool XmlSpreadsheetKind::recognises(std::string_view, std::string_view firstBytes) const {
    return looksLikeXmlSpreadsheet(firstBytes);
}

const ConverterRefusals& XmlSpreadsheetKind::refusals() const {
    static const ConverterRefusals refusals = ConverterRefusals::of("Excel 2003 XML工作簿");
    return refusals;
}

std::vector<std::string> XmlSpreadsheetKind::readTables(const std::string& path, const WorkbookLimits& limits) const {
    return xmlSpreadsheetSheets(readWholeFile(path, noun(), limits), path);
}

void XmlSpreadsheetKind::writeTable(const std::string& path, const std::string& table, const WorkbookLimits& limits,
                                    int fd, const std::string& directory) const {
    const std::string document = readWholeFile(path, noun(), limits);
    const std::vector<std::string> names = xmlSpreadsheetSheets(document, path);
    // An empty table name keeps index 0, the first sheet.
    std::size_t index = 0;
    if (!table.empty()) {
        // An unknown name gives names.size(), which is refused below; of equal names the first
        // wins.
        index = static_cast<std::size_t>(std::find(names.begin(), names.end(), table) - names.begin());
        if (index == names.size()) throw WorkbookError("工作簿" + path + "中没有工作表" + table + "!");
    }
    TextTableWriter text(fd, directory);
    text.limitTo(limits.mostExpandedBytes, [&] {
        throw WorkbookError("工作簿" + path + "转换后的文本超过" + std::to_string(limits.mostExpandedBytes >> 20) +
                            "MB,无法打开!");
    });
    std::uint32_t written = 0;  // rows written, as lines
    readXmlSpreadsheet(document, path, index, [&](std::uint32_t row, const std::vector<std::string>& cells) {
        // Keeps line n for row n: if row 5 follows row 2, written is 2 and two empty lines stand
        // for rows 3 and 4.
        for (; written + 1 < row; ++written) text.endLine();  // rows Excel shows empty
        for (const std::string& cell : cells) text.field(cell);
        text.endLine();
        written = row;
    });
    text.finish();
}

}  // namespace brevantor::conversion
