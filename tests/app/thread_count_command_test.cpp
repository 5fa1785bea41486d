// "brevantor compute" gives the same output whatever BREVANTOR_THREADS says:
// every line of a generated statement, read in runs or whole, with amounts
// no cell holds among them or not, the same for 1, 2, 3, 7 and 16 threads
// and for settings that are not a positive count (ignored).
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brevantor::apptest::quoted;
using ThreadCountCommand = brevantor::apptest::ProgramFixture;

// 70,000 lines: ranges of a few thousand for 16 threads and a rest. Lines
// `refused` (1-based, 0: none) get an amount no cell can hold; with
// `gb18030` one summary is not UTF-8, so the file is read whole.
std::string generatedStatement(int refusedDebit, int refusedCredit, bool gb18030) {
    static const char* const kAmounts[] = {"100.00", "-0.01", "1234.5", "abc", "", "-88.885", "0",
                                           "\"1,234.50\"", "1000000000000000", "-3"};
    std::string text;
    for (int line = 1; line <= 70000; ++line) {
        const std::string amount = line == refusedDebit    ? "1E+13"
                                   : line == refusedCredit ? "-1E+13"
                                                           : kAmounts[(line * 7) % std::size(kAmounts)];
        const std::string summary = gb18030 && line == 69999 ? "\xBB\xF5\xBF\xEE" : " 货款" + std::to_string(line % 13);
        text += "200306" + std::to_string(10 + line % 20) + "," + summary + ",1001,\"甲,乙\",CNY," +
                (line % 9 ? "支票-" + std::to_string(line) : std::string("现金")) + "," + amount + "\r\n";
    }
    return text;
}

}  // namespace

TEST_F(ThreadCountCommand, OutputIsTheSameForEveryThreadCount) {
    const struct {
        const char* label;
        std::string text;
    } statements[] = {
        {"read in runs", generatedStatement(0, 0, false)},
        {"read whole", generatedStatement(0, 0, true)},
        {"amounts no cell holds, read in runs", generatedStatement(61000, 40000, false)},
        {"amounts no cell holds, read whole", generatedStatement(9000, 52000, true)},
    };
    for (const auto& s : statements) {
        const std::string path = statement("s.csv", s.text);
        ASSERT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0) << s.label;
        auto compute = [&](const std::string& threads) {
            return brevantor::testing::runShell("BREVANTOR_THREADS=" + quoted(threads) + " " +
                                                quoted(BREVANTOR_PROGRAM) + " --store " + quoted(storeUrl()) +
                                                " compute " + quoted(path) + " --scheme 工行标准 2>&1");
        };
        const brevantor::testing::ShellRun one = compute("1");
        EXPECT_EQ(one.status, 0) << s.label;
        EXPECT_GT(one.output.size(), 70000u * 40) << s.label;
        for (const char* threads : {"2", "3", "7", "16", "0", "-4", "many", ""}) {
            const brevantor::testing::ShellRun many = compute(threads);
            EXPECT_EQ(many.status, one.status) << s.label << ", BREVANTOR_THREADS=" << threads;
            EXPECT_TRUE(many.output == one.output) << s.label << ", BREVANTOR_THREADS=" << threads;
        }
    }
}
