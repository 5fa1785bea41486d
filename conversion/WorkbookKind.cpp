// The workbook kind on the workbook conversion.
#include "conversion/detail/WorkbookKind.h"

#include "conversion/WorkbookConversion.h"
#include "conversion/WorkbookReader.h"

namespace brevantor::conversion {

// By the name alone: a file named as a workbook whose bytes are not one is
// refused as a damaged workbook rather than read as text.
bool WorkbookKind::recognises(std::string_view fileName, std::string_view) const {
    return isWorkbookFileName(fileName);
}

std::vector<std::string> WorkbookKind::readTables(const std::string& path, const WorkbookLimits& limits) const {
    std::vector<std::string> names = readWorkbookSheetNames(path, limits);
    if (names.empty()) throwDamagedWorkbook(path);
    return names;
}

void WorkbookKind::writeTable(const std::string& path, const std::string& table, const WorkbookLimits& limits, int fd,
                              const std::string& directory) const {
    writeWorkbookText(path, table, limits, fd, directory);
}

}  // namespace brevantor::conversion
