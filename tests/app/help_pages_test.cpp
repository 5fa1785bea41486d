// The --help page of every command, as a person reads it: exit 0, the usage
// line naming the whole command, and every argument, option and command
// described in Chinese, the descriptions in one column on a terminal, with
// none of the parser's own English words left.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using brevantor::testing::runProgram;

// The command paths below the program, every level of them.
const std::vector<std::string> kCommands[] = {
    {},
    {"suite"},
    {"suite", "init"},
    {"suite", "account"},
    {"suite", "account", "add"},
    {"suite", "account", "list"},
    {"suite", "settlement-type"},
    {"suite", "settlement-type", "add"},
    {"suite", "settlement-type", "list"},
    {"suite", "period"},
    {"suite", "period", "set"},
    {"suite", "period", "dates"},
    {"suite", "user"},
    {"suite", "user", "set"},
    {"suite", "copy"},
    {"scheme"},
    {"scheme", "list"},
    {"scheme", "add"},
    {"scheme", "copy"},
    {"scheme", "delete"},
    {"scheme", "set"},
    {"lines"},
    {"lines", "list"},
    {"formula"},
    {"formula", "eval"},
    {"formula", "tokens"},
    {"gui"},
    {"file"},
    {"file", "prepare"},
    {"file", "read"},
    {"compute"},
    {"import"},
    {"posting"},
    {"posting", "list"},
    {"posting", "undo"},
};

bool holdsChinese(const std::string& text) {
    // The UTF-8 lead bytes of U+4E00 to U+9FFF.
    for (unsigned char c : text)
        if (c >= 0xE4 && c <= 0xE9) return true;
    return false;
}

// The columns a terminal gives text: two for the wide characters of Chinese
// text (U+2E80 on, the full-width forms among them), one for the others.
std::size_t columnsOf(const std::string& utf8) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        columns += c >= 0x2E80 ? 2 : 1;
        i += length;
    }
    return columns;
}

std::string pathOf(const std::vector<std::string>& command) {
    std::string path = "brevantor";
    for (const auto& word : command) path += " " + word;
    return path;
}

class HelpPages : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HelpPages, AreChineseAndNameTheCommand) {
    std::vector<std::string> args = GetParam();
    args.push_back("--help");
    const auto run = runProgram(args);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string path = pathOf(GetParam());
    EXPECT_NE(run.output.find("用法：" + path + " "), std::string::npos) << run.output;
    for (const char* english : {"Usage", "Options", "OPTIONS", "Positionals", "Subcommand", "SUBCOMMAND", "REQUIRED",
                                "TEXT", "INT", "Needs", "Excludes", "Print this help", "help message"})
        EXPECT_EQ(run.output.find(english), std::string::npos) << english << " in\n" << run.output;
    // Each row of a table (an argument, option or command) is described in
    // Chinese, on its own line or on the next when its name is long.
    std::istringstream lines(run.output);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    std::vector<std::size_t> descriptionColumns;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& line = all[i];
        if (line.rfind("  ", 0) != 0 || line.rfind("   ", 0) == 0) continue;
        // The description follows the name after a gap of two spaces or more.
        const std::size_t gap = line.find("  ", 2);
        const std::string description = gap != std::string::npos                                ? line.substr(gap)
                                        : i + 1 < all.size() && all[i + 1].rfind("   ", 0) == 0 ? all[i + 1]
                                                                                                : std::string();
        const bool described = holdsChinese(description);
        // Descriptions beside their names all start in one column.
        if (gap != std::string::npos)
            descriptionColumns.push_back(columnsOf(line.substr(0, line.find_first_not_of(' ', gap))));
        EXPECT_TRUE(described) << "row without a Chinese description: " << line;
    }
    ASSERT_FALSE(descriptionColumns.empty()) << run.output;
    for (std::size_t columns : descriptionColumns) EXPECT_EQ(columns, descriptionColumns.front()) << run.output;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, HelpPages, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& testCase) {
                             std::string name = "program";
                             for (const auto& word : testCase.param) name += "_" + word;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
