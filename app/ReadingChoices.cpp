// The reading options of the command line, checked as the dialog checks them.
#include "ReadingChoices.h"

#include "Cli.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace brevantor::cli {

namespace {

// Turns the typed texts of --skip-lines and --encoding into reading options. The options are first
// bound to a caller's texts, which must therefore outlive the parsing; a command later has them
// checked and converted. The line count is checked before the encoding, so when both are wrong
// only the line count is reported. Encoding names match without regard to letter case, for example
// "GB18030" or its code page "54936".
std::optional<statement::CharacterSet> characterSetOf(std::string name) {
    using statement::CharacterSet;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::pair<const char*, CharacterSet> names[] = {
        {"auto", CharacterSet::Automatic},  {"utf-8", CharacterSet::Utf8},       {"65001", CharacterSet::Utf8},
        {"gb18030", CharacterSet::Gb18030}, {"54936", CharacterSet::Gb18030},    {"utf-16le", CharacterSet::Utf16Le},
        {"1200", CharacterSet::Utf16Le},    {"utf-16be", CharacterSet::Utf16Be}, {"1201", CharacterSet::Utf16Be},
    };
    for (const auto& [text, characterSet] : names)
        if (name == text) return characterSet;
    return std::nullopt;
}

}  // namespace

std::pair<CLI::Option*, CLI::Option*> addReadingOptions(CLI::App& cmd, ReadingChoiceTexts& texts) {
    auto* skip = cmd.add_option("--skip-lines", texts.skipLines, "标题行之前要跳过的行数，0 至 1000");
    auto* encoding =
        cmd.add_option("--encoding", texts.encoding, "auto（默认）、utf-8、gb18030、utf-16le 或 utf-16be");
    return {skip, encoding};
}

std::optional<statement::ReadingOptions> readingOptionsOf(Context& ctx, const ReadingChoiceTexts& texts) {
    statement::ReadingOptions options;
    const auto skip = statement::parseSkipLines(texts.skipLines);
    if (!skip) {
        usageError(ctx, std::string("选项 --skip-lines：") + statement::kSkipLinesRefusal);
        return std::nullopt;
    }
    options.skipLines = *skip;
    // An empty text leaves characterSet at the default of ReadingOptions, so leaving the option
    // out is no error.
    if (!texts.encoding.empty()) {
        const auto characterSet = characterSetOf(texts.encoding);
        if (!characterSet) {
            usageError(ctx, "选项 --encoding：值“" + texts.encoding + "”无效，应为 auto、utf-8、gb18030、utf-16le 或 utf-16be。");
            return std::nullopt;
        }
        options.characterSet = *characterSet;
    }
    return options;
}

}  // namespace brevantor::cli
