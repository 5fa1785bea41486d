// The conversion of a workbook to comma-separated text; see WorkbookReader.h.
// The readers run in the converting process (ConverterProcess.h), which
// writes the text file this side makes and puts in place.
#include "conversion/WorkbookReader.h"

#include "conversion/detail/ConverterProcess.h"
#include "conversion/detail/FileNames.h"
#include "conversion/detail/WorkbookKind.h"

namespace brevantor::conversion {

bool isWorkbookFileName(std::string_view fileName) {
    return endsWithIgnoringCase(fileName, ".xlsx") || endsWithIgnoringCase(fileName, ".xls");
}

std::string workbookTextName(const std::string& fileName) { return textTableName(fileName); }

std::vector<std::string> workbookSheetNames(const std::string& path, const WorkbookLimits& limits) {
    return tablesInConverter(WorkbookKind(), path, limits);
}

std::string convertWorkbook(const std::string& directory, const std::string& fileName, const std::string& sheet,
                            const WorkbookLimits& limits) {
    const std::string textName = workbookTextName(fileName);
    convertInConverter(WorkbookKind(), directory, fileName, textName, sheet, limits);
    return textName;
}

}  // namespace brevantor::conversion
