// What the open options dialog needs from the component around it: the
// message service, the remembered options and the preparation of
// "Schema.ini". A plain struct, so that the formula editor can pass it on and
// tests can hand in their own pieces.
#pragma once

#include "core/MessageService.h"
#include "statement/ReadingOptions.h"
#include "statement/WorkbookReader.h"

#include <functional>
#include <string>
#include <vector>

namespace brevantor::statement {

struct OpenTypeServices {
    core::MessageService* messages = nullptr;
    // GetOption(key, "", "") of the component's remembered options.
    std::function<std::string(const std::string& key)> getOption;
    // SaveOption(key, value, "").
    std::function<void(const std::string& key, const std::string& value)> saveOption;
    // PrepareStatementSchema(directory, file name, header line, format line,
    // reading options): shows its own messages and tells whether it
    // succeeded.
    std::function<bool(const std::string& directory, const std::string& fileName, const std::string& headerLine,
                       const std::string& formatLine, const ReadingOptions& reading)>
        prepare;
    // The worksheets of a workbook, and its conversion into the text file
    // beside it (the sheet's name, empty for the first), which returns the
    // text file's name; both throw WorkbookError.
    std::function<std::vector<std::string>(const std::string& path)> workbookSheets =
        [](const std::string& path) { return workbookSheetNames(path); };
    std::function<std::string(const std::string& directory, const std::string& fileName, const std::string& sheet)>
        convertWorkbook = [](const std::string& directory, const std::string& fileName, const std::string& sheet) {
            return statement::convertWorkbook(directory, fileName, sheet);
        };
};

}  // namespace brevantor::statement
