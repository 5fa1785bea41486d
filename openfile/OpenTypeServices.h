// What the open options dialog needs from the component around it: the
// message service, the remembered options and the preparation of
// "Schema.ini", and the file kinds that become a text table. A plain struct,
// so that the formula editor can pass it on and tests can hand in their own
// pieces.
#pragma once

#include "core/MessageService.h"
#include "conversion/TextTableKinds.h"
#include "statement/StatementLayout.h"

#include <functional>
#include <string>
#include <vector>

namespace brevantor::openfile {

struct OpenTypeServices {
    core::MessageService* messages = nullptr;
    // GetOption(key, "", "") of the component's remembered options.
    std::function<std::string(const std::string& key)> getOption;
    // SaveOption(key, value, "").
    std::function<void(const std::string& key, const std::string& value)> saveOption;
    // PrepareStatementSchema(directory, file name, layout): shows its own
    // messages and tells whether it succeeded.
    std::function<bool(const std::string& directory, const std::string& fileName,
                       const statement::StatementLayout& layout)>
        prepare;
    // The kinds of file that are converted into the text beside them (a
    // workbook from one of its worksheets) before they are prepared.
    const conversion::TextTableKinds* kinds = &conversion::TextTableKinds::standard();
};

}  // namespace brevantor::openfile
