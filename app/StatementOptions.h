// What the commands that prepare or read a statement file share: the path
// split as the dialogs split it, the layout of --format as the open options
// dialog chooses it, and a message service that keeps what a dialog would
// have shown.
#pragma once

#include "core/MessageService.h"
#include "statement/ReadingOptions.h"
#include "statement/StatementLayout.h"

#include <optional>
#include <string>
#include <utility>

namespace brevantor::cli {

// The directory (ending in "/") and the file name of PATH, made absolute so
// that messages name a real directory.
std::pair<std::string, std::string> splitStatementPath(const std::string& path);

// The layout of --format: csv, tab, fixed or delimited:C with one character
// C. Nothing for any other --format, an empty separator included: the dialog
// refuses that with a message, the command line as wrong usage.
std::optional<statement::StatementLayout> formatOf(const std::string& format);

// What is wrong with a --format that has no layout, naming it.
std::string formatRefusal(const std::string& format);

// Keeps the first message or failure that would have been shown.
class CollectedMessages : public core::MessageService {
public:
    int showMessage(const std::string& prompt, int code, const std::string& title) override;
    void reportError(const core::RuntimeError& error) override;
    std::string first;
};

// Whether the "Schema.ini" beside PATH has a section for it.
bool isPreparedStatement(const std::string& path);

// Refuses (check "not prepared") when the "Schema.ini" beside PATH has no
// section for it, naming the command that prepares it: the dialog's "请重新
// 打开文件!" means nothing on the command line.
void requirePreparedStatement(const std::string& path);

struct Context;

// What OK of the open options dialog does for PATH with --format, --header
// and the reading options: the column count, or nothing after reporting
// wrong usage or the dialog's message on ctx (check "prepare").
std::optional<int> prepareStatement(Context& ctx, const std::string& path, const std::string& format, bool header,
                                    const statement::ReadingOptions& reading = {});

}  // namespace brevantor::cli
