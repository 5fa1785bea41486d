// The brevantor program's "formula" commands end to end: the JSON they
// print and their exit statuses.
#include "ShellCommand.h"
#include "TestSupport.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#ifdef BREVANTOR_PROGRAM

namespace brevantor::formula {
namespace {

// Runs the built program through a shell and compares its exit status and JSON output with what is
// expected. Each test calls run(), which quotes the arguments, puts the input in a temporary file,
// redirects it to the program and parses each output line into one JSON value. Status and lines
// come back together, so a test can tell a failed formula, reported in JSON with status 0, from
// wrong usage with status 2. The tests are compiled only when BREVANTOR_PROGRAM is defined, and
// are skipped when that path cannot be opened.
struct ProgramRun {
    int status;
    std::vector<nlohmann::json> lines;
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // The program is built with everything else ("make build"); the
        // formula tests do not wait for it, so that a broken program elsewhere
        // does not stop them from building.
        if (!std::ifstream(BREVANTOR_PROGRAM)) GTEST_SKIP() << "program not built: " << BREVANTOR_PROGRAM;
    }
};

// Runs the program with arguments (each shell-quoted) and optional stdin.
ProgramRun run(const std::vector<std::string>& args, const std::string& input = "") {
    std::string command = brevantor::testing::shellQuoted(BREVANTOR_PROGRAM);
    for (const auto& a : args) command += " " + brevantor::testing::shellQuoted(a);
    // One input file per test: CTest runs the tests as parallel processes.
    const std::string inputPath = ::testing::TempDir() + "formula_program_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it. A second run() in the same test overwrites the file, which
    // works because the runs follow one another.
    std::ofstream(inputPath) << input;
    // Error output is dropped so that diagnostics cannot get between the JSON lines parsed below.
    command += " < " + brevantor::testing::shellQuoted(inputPath) + " 2>/dev/null";
    const brevantor::testing::ShellRun ran = brevantor::testing::runShell(command);
    const std::string& output = ran.output;
    ProgramRun result{ran.status, {}};
    std::size_t start = 0;
    // A final newline adds no empty entry, since start then equals the output size. Without one,
    // end is npos and substr takes the rest. An empty line in between would reach parse() and
    // throw.
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        result.lines.push_back(nlohmann::json::parse(output.substr(start, end - start)));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return result;
}

TEST_F(Program, EvalPrintsKindAndText) {
    // left(f0,2) gives 20 and f1 & 'x' gives abx, which join to 20abx.
    const ProgramRun r = run({"formula", "eval", "--row", R"(["20030619","ab"])", "left(f0,2) & (f1 & 'x')"});
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], nlohmann::json({{"ok", true}, {"kind", "String"}, {"text", "20abx"}}));
}

TEST_F(Program, FailingFormulaIsAResult) {
    const ProgramRun r = run({"formula", "eval", "--row", R"(["120",null])", "f0>100"});
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], nlohmann::json({{"ok", false}, {"message", "'100'和'120'的类型不匹配!"}}));
    // The -- keeps -5 from being read as an option. This failure carries an empty message, so
    // callers must look at "ok" and not at the text.
    EXPECT_EQ(run({"formula", "eval", "--", "-5"}).lines.at(0),
              nlohmann::json({{"ok", false}, {"message", ""}}));
}

TEST_F(Program, BatchAnswersEveryLineInOrder) {
    const ProgramRun r = run({"formula", "eval", "--batch"},
                      "{\"formula\":\"(1<2)+(1<2)\",\"row\":[]}\n"
                      "{\"formula\":\"cdate(f0)\",\"row\":[\"2003/6/19 13:05\"]}\n"
                      "{\"formula\":\"f1&'x'\",\"row\":[\"a\",null]}\n");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0], nlohmann::json({{"ok", true}, {"kind", "Integer"}, {"text", "-2"}}));
    EXPECT_EQ(r.lines[1], nlohmann::json({{"ok", true}, {"kind", "Date"}, {"text", "2003-6-19 13:05:00"}}));
    EXPECT_EQ(r.lines[2], nlohmann::json({{"ok", true}, {"kind", "String"}, {"text", "x"}}));
}

TEST_F(Program, BadRequestsAreWrongUsage) {
    // The first row holds a number where only text or null is accepted. The second request has no
    // row at all and is still evaluated, but one bad line is enough to make the status 2.
    const ProgramRun batch = run({"formula", "eval", "--batch"}, "{\"formula\":\"1\",\"row\":[1]}\n{\"formula\":\"2\"}\n");
    EXPECT_EQ(batch.status, 2);
    ASSERT_EQ(batch.lines.size(), 2u);  // the bad line still has its place
    EXPECT_EQ(batch.lines[0]["ok"], false);
    EXPECT_EQ(batch.lines[0]["message"],
              "第 1 行无效：应为 {\"formula\":公式,\"row\":[文本和 null]}。请运行 brevantor formula eval --help 查看用法。");
    EXPECT_EQ(batch.lines[1], nlohmann::json({{"ok", true}, {"kind", "Double"}, {"text", "2"}}));
    EXPECT_EQ(run({"formula", "eval", "--row", "{}", "1"}).status, 2);
    EXPECT_EQ(run({"formula", "eval", "--row", "[]", "--file", "a.txt", "f0"}).status, 2);
    EXPECT_EQ(run({"formula", "tokens", "f0"}).status, 2);  // --columns is required
}

TEST_F(Program, EvaluatesOnARowOfAPreparedFile) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brevantor-eval-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "june.csv").string();
    std::ofstream(file) << "20030619,  货款  \r\n20030620,\"a,b\"\r\n";
    ASSERT_EQ(run({"file", "prepare", file, "--format", "csv"}).status, 0);
    // Row numbers start at 1, so 2 is the second line, whose quoted a,b stays one column.
    const ProgramRun second = run({"formula", "eval", "--file", file, "--row-number", "2", "F0&'|'&F1"});
    EXPECT_EQ(second.status, 0);
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_EQ(second.lines[0], nlohmann::json({{"ok", true}, {"kind", "String"}, {"text", "20030620|a,b"}}));
    // The file has two rows. A row or file that is not there gives status 1, apart from the 2 of
    // wrong usage.
    const ProgramRun beyond = run({"formula", "eval", "--file", file, "--row-number", "3", "F0"});
    EXPECT_EQ(beyond.status, 1);
    const ProgramRun missing = run({"formula", "eval", "--file", (dir / "none.csv").string(), "F0"});
    EXPECT_EQ(missing.status, 1);
    std::filesystem::remove_all(dir);
}

TEST_F(Program, TokensListsTheTable) {
    // The eight tokens are mid ( F0 , 1 , 2 ), so index 7 is the closing parenthesis.
    const ProgramRun r = run({"formula", "tokens", "--columns", "1", "MID(F0,1,2)"});
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    ASSERT_EQ(r.lines[0]["tokens"].size(), 8u);
    EXPECT_EQ(r.lines[0]["tokens"][0], nlohmann::json({{"seq", 1}, {"category", 2}, {"value", "mid"}, {"level", 0}}));
    EXPECT_EQ(r.lines[0]["tokens"][7], nlohmann::json({{"seq", 8}, {"category", 3003}, {"value", ")"}, {"level", 1}}));
    EXPECT_EQ(run({"formula", "tokens", "--columns", "3", "f3"}).lines.at(0),
              nlohmann::json({{"ok", false}, {"message", "f3非法,标识符只能为域名!"}}));
}

}  // namespace
}  // namespace brevantor::formula

#endif
