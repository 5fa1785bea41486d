// Finding the text a command reads for a converted file.
#include "ConvertedText.h"

#include "Refusal.h"
#include "StatementOptions.h"

#include "conversion/TextTableKinds.h"

#include <filesystem>
#include <system_error>

namespace brevantor::cli {

namespace {

namespace fs = std::filesystem;

const conversion::TextTableKind* kindOfPath(const std::string& path) {
    const auto [directory, fileName] = splitStatementPath(path);
    return conversion::TextTableKinds::standard().kindOfFile(directory, fileName);
}

// The command that converts and prepares a workbook, as a refusal names it.
std::string prepareCommand(const std::string& path) {
    return "brevantor file prepare " + path + " --format csv [--header] [--skip-lines N] [--sheet NAME]";
}

// The text beside PATH that its conversion writes, beside the file as the
// user named it, so that messages keep the user's own directory; PATH itself
// for a file read as text.
std::string textBeside(const std::string& path) {
    const conversion::TextTableKind* kind = kindOfPath(path);
    if (!kind) return path;
    const fs::path named(path);
    return (named.parent_path() / kind->textName(named.filename().string())).string();
}

}  // namespace

bool hasPreparedText(const std::string& path) {
    const std::string text = textBeside(path);
    std::error_code error;
    return fs::exists(text, error) && isPreparedStatement(text);
}

std::string preparedTextOf(const std::string& path) {
    const conversion::TextTableKind* kind = kindOfPath(path);
    if (!kind) {
        requirePreparedStatement(path);
        return path;
    }
    const std::string text = textBeside(path);
    const std::string textName = fs::path(text).filename().string();
    if (!hasPreparedText(path))
        throw Refusal("not prepared", std::string(kind->noun()) + fs::path(path).filename().string() + "还没有转换为文本" +
                                          textName + "，请先运行：" + prepareCommand(path));
    std::error_code error;
    const auto changed = fs::last_write_time(path, error);
    if (!error && changed > fs::last_write_time(text, error) && !error)
        throw Refusal("converted text old",
                      std::string(kind->noun()) + fs::path(path).filename().string() + "在它的文本" + textName +
                          "写出之后改过，请重新运行：" + prepareCommand(path));
    return text;
}

}  // namespace brevantor::cli
