// The command line as a tool: --version, layout names in any letter case, a
// file that was never prepared, and the progress bar on a terminal.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using brevantor::testing::ProgramRun;
using brevantor::testing::runProgram;

// Runs the built program and checks its exit status and the JSON it prints. The fixture gives a
// test a directory of its own with a fresh demo store, and run() puts that store in front of the
// arguments. The progress bar test goes through runOnTerminal() instead, which gives the program a
// pseudo-terminal and returns the raw text. Several tests depend on order, since a prepared file
// stays prepared for the commands that follow.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("brevantor-cli-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process number can come round again, and copy_file() in sample() throws when its
        // target is already there, so leftovers go first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A fatal failure here makes gtest skip the test body, so no test runs against a store
        // that was not set up.
        ASSERT_EQ(run({"suite", "init", "--demo"}).status, 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    ProgramRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--store", (dir_ / "suite.db").string()});
        return runProgram(args);
    }
    // With exceptions off, text that is not JSON gives a discarded value instead of throwing here.
    static nlohmann::json json(const ProgramRun& r) { return nlohmann::json::parse(r.output, nullptr, false); }

    // Works on a copy because preparing a file writes Schema.ini beside it; a name can be used
    // once per test.
    std::string sample(const std::string& name) {
        fs::copy_file(fs::path(BREVANTOR_SAMPLES) / "bank-statement-2003-06.csv", dir_ / name);
        return (dir_ / name).string();
    }

    fs::path dir_;
};

TEST_F(CommandLine, VersionNamesTheProgramAndTheStoreSchema) {
    const auto r = runProgram({"--version"});
    EXPECT_EQ(r.status, 0);
    const auto document = json(r);
    EXPECT_EQ(document["ok"], true) << r.output;
    EXPECT_EQ(document["version"], BREVANTOR_VERSION);
    ASSERT_TRUE(document["storeSchema"].is_number_integer()) << r.output;
    EXPECT_GE(document["storeSchema"].get<int>(), 1);
}

// The layout names are chosen in any case; a custom separator keeps its own.
TEST_F(CommandLine, LayoutNamesInAnyLetterCase) {
    const std::string path = sample("june.csv");
    for (const char* format : {"CSV", "Csv", "csv"}) {
        const auto r = run({"file", "prepare", path, "--format", format});
        EXPECT_EQ(r.status, 0) << format << ": " << r.output;
        EXPECT_EQ(json(r)["columns"], 7) << format;
    }
    // The delimited form comes last, so its section is the one looked for below.
    for (const char* format : {"TAB", "Fixed", "DELIMITED:;"}) {
        const auto r = run({"file", "prepare", path, "--format", format});
        EXPECT_EQ(r.status, 0) << format << ": " << r.output;
    }
    std::ifstream ini(dir_ / "Schema.ini");
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Format=Delimited(;)"), std::string::npos) << text;

    // The file was last prepared for semicolons, so the import has to apply its own --format to
    // count 12 lines.
    const auto imported = run({"import", path, "--format", "CSV", "--scheme", "工行标准", "--account", "1001", "--year",
                               "2003", "--period", "6", "--dry-run"});
    EXPECT_EQ(imported.status, 0) << imported.output;
    EXPECT_EQ(json(imported)["checked"], 12);
}

// Every command that reads a file under its "Schema.ini" section says what to
// run when the file has none, instead of the dialog's "请重新打开文件!".
TEST_F(CommandLine, AnUnpreparedFileNamesTheCommandThatPreparesIt) {
    const std::string path = sample("june.csv");
    // None of these passes --format, which would prepare the file and hide the refusal.
    const std::vector<std::vector<std::string>> commands = {
        {"compute", path, "--scheme", "工行标准"},
        {"compute", path, "--scheme", "工行标准", "--summary"},
        {"import", path, "--scheme", "工行标准", "--account", "1001", "--year", "2003", "--period", "6"},
        {"file", "read", path},
        {"formula", "eval", "--file", path, "F0"},
    };
    for (const auto& command : commands) {
        const auto r = run(command);
        EXPECT_EQ(r.status, 1) << command[0] << ": " << r.output;
        const std::string message = json(r).value("message", "");
        EXPECT_NE(message.find("brevantor file prepare " + path + " --format"), std::string::npos) << message;
        EXPECT_EQ(message.find("请重新打开文件"), std::string::npos) << message;
    }
    // Following the advice must work: the summary command refused above now succeeds.
    ASSERT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0);
    EXPECT_EQ(run(commands[1]).status, 0);
}

// A failing formula is a result, and its exit status says so; --help says why.
TEST_F(CommandLine, AFailingFormulaExitsZeroAndTheHelpSaysWhy) {
    const auto r = run({"formula", "eval", "--row", "[\"a\"]", "cdbl(F0)"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(json(r)["ok"], false) << r.output;
    const auto help = run({"formula", "eval", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("退出码 0"), std::string::npos) << help.output;
}

// Runs the program with stdout and stderr on one terminal, as a person at
// the keyboard sees it; returns what the terminal received.
std::string runOnTerminal(const std::vector<std::string>& args) {
    int terminal = -1;
    // The child gets the terminal as its stdin, stdout and stderr; the parent keeps the other end.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return {};
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(BREVANTOR_PROGRAM)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(BREVANTOR_PROGRAM, argv.data());
        // Reached when execv fails; the child must not return and carry on as a second copy of the
        // tests.
        _exit(127);
    }
    std::string seen;
    char buffer[4096];
    // Reading comes before waitpid(), or a child blocked on a full terminal buffer would never
    // end. On Linux the loop normally ends with a read error once the child has closed its side.
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<std::size_t>(n));
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    return seen;
}

TEST_F(CommandLine, TheProgressBarEndsItsLineBeforeTheResult) {
    // Long enough for the bar (from 50000 lines).
    const fs::path path = dir_ / "long.csv";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 50001; ++i) out << "20030610,货款,1001,甲,CNY,支票-5,100.00\r\n";
    }
    const std::string store = (dir_ / "suite.db").string();
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The import must stay first: its --format prepares the file that compute then reads without
    // one.
    const Case cases[] = {
        {{"--store", store, "import", path.string(), "--format", "csv", "--scheme", "工行标准", "--account", "1001",
          "--year", "2003", "--period", "6", "--dry-run"},
         "\"checked\":50001"},
        {{"--store", store, "compute", path.string(), "--scheme", "工行标准", "--summary"}, "\"lines\":50001"},
    };
    for (const Case& c : cases) {
        const std::string seen = runOnTerminal(c.args);
        ASSERT_NE(seen.find('%'), std::string::npos) << c.args[2] << ": no progress bar drawn: " << seen;
        const std::size_t result = seen.find("{\"ok\"");
        ASSERT_NE(result, std::string::npos) << seen;
        // Guards the index below, where 0 - 1 would wrap round.
        ASSERT_GT(result, 0u);
        // On failure shows up to 80 bytes before the result: found at 500, the text starts at 420;
        // found at 30, at 0.
        EXPECT_EQ(seen[result - 1], '\n') << c.args[2] << ": " << seen.substr(result > 80 ? result - 80 : 0);
        EXPECT_NE(seen.find(c.expected), std::string::npos) << seen.substr(result);
    }
}

}  // namespace
