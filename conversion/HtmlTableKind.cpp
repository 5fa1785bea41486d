// The web page kind on the page's tables.
#include "conversion/detail/HtmlTableKind.h"

#include "conversion/detail/FileNames.h"
#include "conversion/detail/HtmlTables.h"
#include "conversion/detail/WholeFile.h"
#include "conversion/TextTableWriter.h"

namespace brevantor::conversion {

namespace {

// Converts one table of a web page into comma-separated text. Listing, default choice and writing
// read and parse the page anew and share no state; they agree because names come from tableNames
// and choices from chosenTable. The names are numbered from 1 in page order, with the caption
// added where there is one, as in "表2 余额".
std::vector<std::string> tableNames(const HtmlPage& page) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < page.tables().size(); ++i) {
        const std::string& caption = page.tables()[i].caption;
        names.push_back("表" + std::to_string(i + 1) + (caption.empty() ? "" : " " + caption));
    }
    return names;
}

// The table chosen: by its listed name or its number; without a choice the
// largest by cells (the first of those as large).
std::size_t chosenTable(const HtmlPage& page, const std::string& table, const std::string& path) {
    const auto& tables = page.tables();
    if (tables.empty()) throw WorkbookError("网页" + path + "中没有表格,无法打开!");
    if (table.empty()) {
        std::size_t largest = 0;
        // Strictly greater, so a tie keeps the earlier table: cell counts 4, 9, 9 choose index 1.
        for (std::size_t i = 1; i < tables.size(); ++i)
            if (tables[i].cells > tables[largest].cells) largest = i;
        return largest;
    }
    const std::vector<std::string> names = tableNames(page);
    // The plain number works too: "2" finds the same table as "表2 余额".
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == table || std::to_string(i + 1) == table) return i;
    throw WorkbookError("网页" + path + "中没有表格" + table + "!");
}

}  // namespace

bool HtmlTableKind::recognises(std::string_view fileName, std::string_view firstBytes) const {
    if (endsWithIgnoringCase(fileName, ".htm") || endsWithIgnoringCase(fileName, ".html")) return true;
    // A web page can carry the name ".xls", so that name counts just when the bytes look like
    // HTML.
    return endsWithIgnoringCase(fileName, ".xls") && looksLikeHtml(firstBytes);
}

const ConverterRefusals& HtmlTableKind::refusals() const {
    static const ConverterRefusals refusals = ConverterRefusals::of("网页");
    return refusals;
}

std::vector<std::string> HtmlTableKind::readTables(const std::string& path, const WorkbookLimits& limits) const {
    // The page's bytes are a temporary, which is enough: the constructor parses them into its own
    // tree.
    const HtmlPage page(readWholeFile(path, noun(), limits), path);
    return tableNames(page);
}

std::size_t HtmlTableKind::readDefaultTable(const std::string& path, const WorkbookLimits& limits) const {
    const HtmlPage page(readWholeFile(path, noun(), limits), path);
    // A page without tables gives 0 here, where chosenTable would throw; writeTable does report
    // it.
    return page.tables().empty() ? 0 : chosenTable(page, "", path);
}

void HtmlTableKind::writeTable(const std::string& path, const std::string& table, const WorkbookLimits& limits, int fd,
                               const std::string& directory) const {
    const HtmlPage page(readWholeFile(path, noun(), limits), path);
    const std::size_t index = chosenTable(page, table, path);
    TextTableWriter text(fd, directory);
    // Set before the first field, so that the whole text counts. The shift by 20 turns bytes into
    // MB for the message.
    text.limitTo(limits.mostExpandedBytes, [&] {
        throw WorkbookError("网页" + path + "转换后的文本超过" + std::to_string(limits.mostExpandedBytes >> 20) +
                            "MB,无法打开!");
    });
    page.readTable(index, [&](std::uint32_t, const std::vector<std::string>& cells) {
        for (const std::string& cell : cells) text.field(cell);
        text.endLine();
    });
    text.finish();
}

}  // namespace brevantor::conversion
