// The conversion of statement messages into their entry table; see
// EntryMessageKind.h.
#include "conversion/EntryMessageKind.h"

#include "conversion/TextTableWriter.h"

namespace brevantor::conversion {

// Turns a statement message file into its one text table. The table's name is fixed, so listing it
// needs no file access; writeTable sends the header line first and then streams the entries from
// the subclass's readEntries straight into the writer, without holding a list of them.
std::vector<std::string> EntryMessageKind::tables(const std::string&) const { return {std::string(kTableName)}; }

std::vector<std::string> EntryMessageKind::readTables(const std::string& path, const WorkbookLimits&) const {
    return tables(path);
}

void EntryMessageKind::writeTable(const std::string& path, const std::string& table, const WorkbookLimits& limits,
                                  int fd, const std::string& directory) const {
    // An empty name stands for the one table.
    if (!table.empty() && table != kTableName)
        throw ConversionError(std::string(noun()) + path + "中没有表" + table + "!");
    TextTableWriter out(fd, directory);
    out.limitTo(limits.mostExpandedBytes, [&] {
        throw ConversionError(std::string(noun()) + path + "转换后的文本超过" +
                              std::to_string(limits.mostExpandedBytes >> 20) + "MB,无法打开!");
    });
    writeEntryHeader(out, columns());
    std::uint32_t rows = 0;
    readEntries(path, limits, [&](const StatementEntry& entry) {
        // Counted before writing, so exactly kMostWorkbookRows entries pass and the next one
        // throws.
        if (++rows > kMostWorkbookRows)
            throw ConversionError(std::string(noun()) + path + "超过了" + std::to_string(kMostWorkbookRows) +
                                  "笔交易,无法打开!");
        writeEntry(out, entry, columns());
    });
    out.finish();
}

}  // namespace brevantor::conversion
