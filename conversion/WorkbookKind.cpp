// The workbook kind on the workbook conversion.
#include "conversion/detail/WorkbookKind.h"

#include "conversion/WorkbookReader.h"

namespace brevantor::conversion {

// By the name alone: a file named as a workbook whose bytes are not one is
// refused as a damaged workbook rather than read as text.
bool WorkbookKind::recognises(std::string_view fileName, std::string_view) const {
    return isWorkbookFileName(fileName);
}

std::vector<std::string> WorkbookKind::tables(const std::string& path) const { return workbookSheetNames(path); }

std::string WorkbookKind::convert(const std::string& directory, const std::string& fileName,
                                  const std::string& table) const {
    return convertWorkbook(directory, fileName, table);
}

std::string WorkbookKind::textName(const std::string& fileName) const { return workbookTextName(fileName); }

}  // namespace brevantor::conversion
