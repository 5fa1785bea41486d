// Statement paths, layouts and collected messages for the commands.
#include "StatementOptions.h"

#include "Cli.h"
#include "Refusal.h"
#include "statement/ReaderError.h"
#include "statement/SchemaFile.h"
#include "statement/SchemaIni.h"
#include "statement/StatementError.h"
#include "statement/StatementSchema.h"

#include "core/SplitPath.h"
#include "textforms/Utf.h"

#include <filesystem>

namespace brevantor::cli {

std::pair<std::string, std::string> splitStatementPath(const std::string& path) {
    auto [directory, fileName] = core::SplitPath(std::filesystem::absolute(path).string());
    return {std::move(directory), std::move(fileName)};
}

namespace {

// The ASCII letters of text in lower case: the layout names are chosen in any
// case (CSV, Tab), the separator after "delimited:" is kept as it is.
std::string lowerAscii(std::string text) {
    // Only A to Z change, so the bytes of UTF-8 characters stay intact and the length stays the
    // same, which formatOf relies on when it cuts the prefix off the original text.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::optional<statement::StatementLayout> formatOf(const std::string& format) {
    using statement::FieldLayout;
    const std::string name = lowerAscii(format);
    if (name == "csv") return statement::layoutOf(FieldLayout::CsvDelimited, false);
    if (name == "tab") return statement::layoutOf(FieldLayout::TabDelimited, false);
    if (name == "fixed") return statement::layoutOf(FieldLayout::FixedLength, false);
    const std::string prefix = "delimited:";
    if (name.rfind(prefix, 0) != 0) return std::nullopt;
    // Cut from format, not from the lowered name: "DELIMITED:X" matches the prefix yet keeps "X"
    // as its separator. "delimited:" leaves nothing and is refused, as is a character outside the
    // basic plane, which takes two UTF-16 units.
    const std::u16string character = textforms::toUtf16(format.substr(prefix.size()));
    if (character.size() != 1) return std::nullopt;  // the box holds one character
    return statement::layoutOf(FieldLayout::Delimited, false, character[0]);
}

std::string formatRefusal(const std::string& format) {
    return "值“" + format + "”无效，应为 csv、tab、fixed 或 delimited:C（C 为一个字符）。";
}

bool isPreparedStatement(const std::string& path) {
    const auto [directory, fileName] = splitStatementPath(path);
    const auto ini = statement::readWholeFile(statement::schemaPathOf(directory));
    // A Schema.ini that cannot be read counts as not prepared, the same as one without a section
    // for the file.
    return ini && statement::findSchemaSection(*ini, fileName);
}

void requirePreparedStatement(const std::string& path) {
    if (isPreparedStatement(path)) return;
    const auto [directory, fileName] = splitStatementPath(path);
    throw Refusal("not prepared", "Schema.ini 中没有文件" + fileName + "的打开方式，请先运行：brevantor file prepare " +
                                      path + " --format csv|tab|fixed|delimited:C [--header]");
}

int CollectedMessages::showMessage(const std::string& prompt, int, const std::string&) {
    // Later messages are dropped, so the user sees the one that came first; OK is returned at once
    // because nobody is there to press a button.
    if (first.empty()) first = prompt;
    return core::kButtonOk;
}

void CollectedMessages::reportError(const core::RuntimeError& error) {
    if (first.empty()) first = error.description();
}

std::optional<int> prepareStatement(Context& ctx, const std::string& path, const std::string& format, bool header,
                                    const statement::ReadingOptions& reading) {
    const auto chosen = formatOf(format);
    if (!chosen) {
        usageError(ctx, "选项 --format：" + formatRefusal(format));
        return std::nullopt;
    }
    const auto [directory, fileName] = splitStatementPath(path);
    CollectedMessages messages;
    statement::StatementLayout layout = *chosen;
    layout.header = header;
    layout.reading = reading;
    std::optional<statement::ReaderError> cause;
    const auto columns = statement::PrepareStatementSchema(directory, fileName, layout, messages, &cause);
    // A cause set by the reader is reported with its own details; without one the failure gets the
    // check "prepare". Either way the empty result tells the caller that reporting is done.
    if (!columns && cause) failWithReaderRefusal(ctx, messages.first, *cause);
    else if (!columns) fail(ctx, messages.first, "prepare");
    return columns;
}

}  // namespace brevantor::cli
