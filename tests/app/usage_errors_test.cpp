// Wrong usage of every command, as a script meets it: a wrong option, a
// missing argument and a wrong value each give exactly one JSON document on
// stdout, {"ok":false,"message":M}, and exit 2.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using brevantor::testing::runProgram;

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

// Per command: a wrong option, a missing argument, a wrong value (a choice
// out of its list, a number that is none, an argument the command does not
// take). The file paths need not exist: nothing gets that far.
const UsageCase kCases[] = {
    {"program_without_command", {}},
    {"program_wrong_command", {"frobnicate"}},
    {"program_store_without_url", {"scheme", "list", "--store"}},

    {"suite_wrong_command", {"suite", "frobnicate"}},
    {"suite_init_wrong_option", {"suite", "init", "--bogus"}},
    {"suite_init_missing_argument", {"suite", "init", "--store"}},
    {"suite_init_wrong_value", {"suite", "init", "extra"}},
    {"suite_account_wrong_command", {"suite", "account", "frobnicate"}},
    {"suite_account_add_wrong_option",
     {"suite", "account", "add", "--id", "7", "--number", "1", "--name", "x", "--bogus"}},
    {"suite_account_add_missing_argument", {"suite", "account", "add", "--id", "7", "--number", "1"}},
    {"suite_account_add_wrong_value", {"suite", "account", "add", "--id", "seven", "--number", "1", "--name", "x"}},
    {"suite_account_list_wrong_option", {"suite", "account", "list", "--bogus"}},
    {"suite_account_list_missing_argument", {"suite", "account", "list", "--store"}},
    {"suite_account_list_wrong_value", {"suite", "account", "list", "extra"}},
    {"suite_settlement_type_add_wrong_option",
     {"suite", "settlement-type", "add", "--id", "1", "--name", "x", "--bogus"}},
    {"suite_settlement_type_add_missing_argument", {"suite", "settlement-type", "add", "--id", "1"}},
    {"suite_settlement_type_add_wrong_value", {"suite", "settlement-type", "add", "--id", "one", "--name", "x"}},
    {"suite_settlement_type_list_wrong_option", {"suite", "settlement-type", "list", "--bogus"}},
    {"suite_settlement_type_list_missing_argument", {"suite", "settlement-type", "list", "--store"}},
    {"suite_settlement_type_list_wrong_value", {"suite", "settlement-type", "list", "extra"}},
    {"suite_period_set_wrong_option", {"suite", "period", "set", "--year", "2003", "--period", "6", "--bogus"}},
    {"suite_period_set_missing_argument", {"suite", "period", "set", "--year", "2003"}},
    {"suite_period_set_wrong_value",
     {"suite", "period", "set", "--year", "2003", "--period", "6", "--max-year", "2003"}},
    {"suite_user_set_wrong_option", {"suite", "user", "set", "张三", "--bogus"}},
    {"suite_user_set_missing_argument", {"suite", "user", "set"}},
    {"suite_user_set_wrong_value", {"suite", "user", "set", "张三", "李四"}},
    {"suite_copy_wrong_option", {"suite", "copy", "--from", "a.db", "--to", "b.db", "--bogus"}},
    {"suite_copy_missing_argument", {"suite", "copy", "--from", "a.db"}},
    {"suite_copy_wrong_value", {"suite", "copy", "--from", "a.db", "--to", "b.db", "c.db"}},

    {"scheme_wrong_command", {"scheme", "frobnicate"}},
    {"scheme_list_wrong_option", {"scheme", "list", "--bogus"}},
    {"scheme_list_missing_argument", {"scheme", "list", "--store"}},
    {"scheme_list_wrong_value", {"scheme", "list", "extra"}},
    {"scheme_add_wrong_option", {"scheme", "add", "甲", "--bogus"}},
    {"scheme_add_missing_argument", {"scheme", "add"}},
    {"scheme_add_wrong_value", {"scheme", "add", "甲", "乙"}},
    {"scheme_copy_wrong_option", {"scheme", "copy", "甲", "乙", "--bogus"}},
    {"scheme_copy_missing_argument", {"scheme", "copy", "甲"}},
    {"scheme_copy_wrong_value", {"scheme", "copy", "甲", "乙", "丙"}},
    {"scheme_delete_wrong_option", {"scheme", "delete", "甲", "--bogus"}},
    {"scheme_delete_missing_argument", {"scheme", "delete"}},
    {"scheme_delete_wrong_value", {"scheme", "delete", "甲", "乙"}},
    {"scheme_set_wrong_option", {"scheme", "set", "甲", "日期", "F0", "--bogus"}},
    {"scheme_set_missing_argument", {"scheme", "set", "甲", "日期"}},
    {"scheme_set_wrong_value", {"scheme", "set", "甲", "日期", "F0", "F1"}},

    {"lines_wrong_command", {"lines", "frobnicate"}},
    {"lines_list_wrong_option", {"lines", "list", "--bogus"}},
    {"lines_list_missing_argument", {"lines", "list", "--account"}},
    {"lines_list_wrong_value", {"lines", "list", "--year", "twenty"}},

    {"formula_wrong_command", {"formula", "frobnicate"}},
    {"formula_eval_wrong_option", {"formula", "eval", "F0", "--bogus"}},
    {"formula_eval_missing_argument", {"formula", "eval", "--row", "[\"a\"]"}},
    {"formula_eval_wrong_value", {"formula", "eval", "--row", "{\"a\":1}", "F0"}},
    {"formula_eval_batch_wrong_value", {"formula", "eval", "--batch", "F0"}},
    {"formula_eval_row_number_wrong_value", {"formula", "eval", "--file", "x.csv", "--row-number", "0", "F0"}},
    {"formula_tokens_wrong_option", {"formula", "tokens", "--columns", "2", "F0", "--bogus"}},
    {"formula_tokens_missing_argument", {"formula", "tokens", "F0"}},
    {"formula_tokens_wrong_value", {"formula", "tokens", "--columns", "-1", "F0"}},

    {"file_wrong_command", {"file", "frobnicate"}},
    {"file_prepare_wrong_option", {"file", "prepare", "x.csv", "--format", "csv", "--bogus"}},
    {"file_prepare_missing_argument", {"file", "prepare", "x.csv"}},
    {"file_prepare_wrong_choice", {"file", "prepare", "x.csv", "--format", "excel"}},
    {"file_prepare_wrong_separator", {"file", "prepare", "x.csv", "--format", "delimited:ab"}},
    {"file_read_wrong_option", {"file", "read", "x.csv", "--bogus"}},
    {"file_read_missing_argument", {"file", "read"}},
    {"file_read_wrong_value", {"file", "read", "x.csv", "y.csv"}},

    {"compute_wrong_option", {"compute", "x.csv", "--scheme", "甲", "--bogus"}},
    {"compute_missing_argument", {"compute", "x.csv"}},
    {"compute_wrong_value", {"compute", "x.csv", "y.csv", "--scheme", "甲"}},

    {"import_wrong_option",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--bogus"}},
    {"import_missing_argument", {"import", "x.csv", "--scheme", "甲", "--year", "2003", "--period", "6"}},
    {"import_wrong_choice",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--format", "excel"}},
    {"import_header_without_format",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--header"}},

    {"import_wrong_duplicates",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--duplicates", "keep"}},
    {"import_wrong_ragged",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--ragged", "yes"}},
    {"import_skip_lines_not_a_number",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--format", "csv",
      "--skip-lines", "three"}},
    {"import_wrong_encoding",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--format", "csv",
      "--encoding", "latin1"}},
    {"file_prepare_skip_lines_beyond_range", {"file", "prepare", "x.csv", "--format", "csv", "--skip-lines", "1001"}},
    {"file_prepare_wrong_encoding", {"file", "prepare", "x.csv", "--format", "csv", "--encoding", "ebcdic"}},

    {"posting_wrong_command", {"posting", "frobnicate"}},
    {"posting_list_wrong_option", {"posting", "list", "--bogus"}},
    {"posting_list_missing_argument", {"posting", "list", "--account"}},
    {"posting_list_wrong_value", {"posting", "list", "--year", "two"}},
    {"posting_undo_wrong_option", {"posting", "undo", "1", "--bogus"}},
    {"posting_undo_missing_argument", {"posting", "undo"}},
    {"posting_undo_wrong_value", {"posting", "undo", "first"}},
    {"suite_period_dates_wrong_option", {"suite", "period", "dates", "--bogus"}},
    {"suite_period_dates_missing_argument", {"suite", "period", "dates", "--year", "2003", "--period", "13"}},
    {"suite_period_dates_wrong_value", {"suite", "period", "dates", "--year", "twenty"}},

    {"gui_wrong_option", {"gui", "--bogus"}},
    {"gui_missing_argument", {"gui", "--account"}},
    {"gui_wrong_value", {"gui", "--account", "first"}},
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageErrors : public ::testing::TestWithParam<UsageCase> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("brevantor-usage-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(UsageErrors, PrintOneJsonDocumentAndExitTwo) {
    // A store of the test's own, so that no case can reach the user's; the
    // case's own --store (without a URL) comes after and wins.
    std::vector<std::string> args{"--store", (dir_ / "suite.db").string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const auto run = runProgram(args);
    EXPECT_EQ(run.status, 2) << run.output;
    // One document, on one line.
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    const auto document = nlohmann::json::parse(run.output, nullptr, false);
    ASSERT_TRUE(document.is_object()) << run.output;
    EXPECT_EQ(document.value("ok", true), false) << run.output;
    ASSERT_TRUE(document.contains("message") && document["message"].is_string()) << run.output;
    EXPECT_FALSE(document["message"].get<std::string>().empty());
    EXPECT_EQ(document.size(), 2u) << run.output;
    // No store was created for a call that was refused before it ran.
    EXPECT_FALSE(fs::exists(dir_ / "suite.db"));
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, UsageErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UsageCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
