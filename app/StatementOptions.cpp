// Statement paths, format lines and collected messages for the commands.
#include "StatementOptions.h"

#include "statement/SchemaFile.h"
#include "statement/SchemaIni.h"
#include "statement/StatementError.h"
#include "statement/StatementSchema.h"
#include "Cli.h"

#include "textforms/Utf.h"

#include <filesystem>

namespace brevantor::cli {

std::pair<std::string, std::string> splitStatementPath(const std::string& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    return {absolute.parent_path().string() + "/", absolute.filename().string()};
}

namespace {

// The ASCII letters of text in lower case: the layout names are chosen in any
// case (CSV, Tab), the separator after "delimited:" is kept as it is.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::optional<FormatChoice> formatLineOf(const std::string& format) {
    const std::string name = lowerAscii(format);
    if (name == "csv") return FormatChoice{"Format=CSVDelimited", {}};
    if (name == "tab") return FormatChoice{"Format=TabDelimited", {}};
    if (name == "fixed") return FormatChoice{"Format=FixedLength", {}};
    const std::string prefix = "delimited:";
    if (name.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string separator = format.substr(prefix.size());
    if (separator.empty()) return FormatChoice{std::nullopt, "请输入自定义分隔符!"};
    if (textforms::toUtf16(separator).size() != 1) return std::nullopt;  // the box holds one character
    return FormatChoice{"Format=Delimited(" + separator + ")", {}};
}

void requirePreparedStatement(const std::string& path) {
    const auto [directory, fileName] = splitStatementPath(path);
    const auto ini = statement::readWholeFile(statement::schemaPathOf(directory));
    if (ini && statement::findSchemaSection(*ini, fileName)) return;
    statement::throwStatementError("Schema.ini 中没有文件" + fileName +
                                   "的打开方式，请先运行：brevantor file prepare " + path +
                                   " --format csv|tab|fixed|delimited:C [--header]");
}

int CollectedMessages::showMessage(const std::string& prompt, int, const std::string&) {
    if (first.empty()) first = prompt;
    return core::kButtonOk;
}

void CollectedMessages::reportError(const core::RuntimeError& error) {
    if (first.empty()) first = error.description();
}

std::optional<int> prepareStatement(Context& ctx, const std::string& path, const std::string& format, bool header,
                                    const statement::ReadingOptions& reading) {
    const auto choice = formatLineOf(format);
    if (!choice) {
        usageError(ctx, "--format must be csv, tab, fixed or delimited:C with one character C");
        return std::nullopt;
    }
    if (!choice->line) {
        fail(ctx, choice->refusal);
        return std::nullopt;
    }
    const auto [directory, fileName] = splitStatementPath(path);
    CollectedMessages messages;
    const auto columns = statement::PrepareStatementSchema(
        directory, fileName, header ? "ColNameHeader=True" : "ColNameHeader=False", *choice->line, reading, messages);
    if (!columns) fail(ctx, messages.first);
    return columns;
}

}  // namespace brevantor::cli
