// The conversion of statement messages into their entry table; see
// EntryMessageKind.h.
#include "conversion/EntryMessageKind.h"

#include "conversion/detail/WholeFile.h"

namespace brevantor::conversion {

std::vector<std::string> EntryMessageKind::tables(const std::string&) const { return {std::string(kTableName)}; }

std::string EntryMessageKind::convert(const std::string& directory, const std::string& fileName,
                                      const std::string& table) const {
    const std::string path = directory + fileName;
    if (!table.empty() && table != kTableName)
        throw ConversionError(std::string(noun()) + path + "中没有表" + table + "!");
    std::string bytes = readWholeFile(path, noun(), limits_);
    const std::string textName = textTableName(fileName);
    TextTableFile out(directory, textName);
    writeEntryHeader(out, columns());
    std::uint32_t rows = 0;
    readEntries(std::move(bytes), path, [&](const StatementEntry& entry) {
        if (++rows > kMostWorkbookRows)
            throw ConversionError(std::string(noun()) + path + "超过了" + std::to_string(kMostWorkbookRows) +
                                  "笔交易,无法打开!");
        writeEntry(out, entry, columns());
    });
    out.commit();
    return textName;
}

}  // namespace brevantor::conversion
