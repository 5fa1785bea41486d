// Wrong usage of every command, as a script meets it: a wrong option, a
// missing argument and a wrong value each give exactly one JSON document on
// stdout, {"ok":false,"message":M,"check":"usage"}, and exit 2; M says in Chinese what is
// wrong, naming the option, argument, command or value, and which --help to
// read.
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

// One row of the table below. The rows fill the members by position, so a new member belongs at
// the end, where existing rows leave it value-initialized; one put in the middle would shift the
// values of every row. The two pointers refer to string literals, which live as long as the
// program, so the copies GoogleTest makes of a row stay valid.
struct UsageCase {
    const char* name;
    // The words of the command line after the --store pair that the test body puts in front. Each
    // element stands for one argument, blanks included: {"suite", "user", "set", "  "} gives a
    // user name of two spaces. An empty list is a case too: the program then gets a store and no
    // command.
    std::vector<std::string> args;
    // Compared as a whole, so a changed word, punctuation mark or blank in the program's text
    // fails the row. A new top-level command, for instance, changes the list in both
    // program_without_command and program_wrong_command. Where a message is split over several
    // literals the compiler joins them with nothing between, so the blank before "--help" has to
    // stand inside one of the pieces.
    const char* message;  // what is wrong, then the --help of the command it was given to
};

// Per command: a wrong option, a missing argument, a wrong value (a choice
// out of its list, a number that is none, an argument the command does not
// take), each with the message that names it. The file paths need not exist:
// nothing gets that far.
const UsageCase kCases[] = {
    {"program_without_command",
     {},
     "缺少命令，可用的命令：suite、scheme、lines、formula、gui、file、compute、import、posting。请运行 brevantor "
     "--help 查看用法。"},
    {"program_wrong_command",
     {"frobnicate"},
     "brevantor "
     "没有命令“frobnicate”，可用的命令：suite、scheme、lines、formula、gui、file、compute、import、posting。请运行 "
     "brevantor --help 查看用法。"},
    {"program_store_without_url",
     {"scheme", "list", "--store"},
     "选项 --store 缺少值。请运行 brevantor scheme list --help 查看用法。"},

    {"suite_wrong_command",
     {"suite", "frobnicate"},
     "brevantor suite 没有命令“frobnicate”，可用的命令：init、account、settlement-type、period、user、copy。请运行 "
     "brevantor suite --help 查看用法。"},
    {"suite_init_wrong_option",
     {"suite", "init", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor suite init --help 查看用法。"},
    {"suite_init_missing_argument",
     {"suite", "init", "--store"},
     "选项 --store 缺少值。请运行 brevantor suite init --help 查看用法。"},
    {"suite_init_wrong_value",
     {"suite", "init", "extra"},
     "多余的参数“extra”。请运行 brevantor suite init --help 查看用法。"},
    {"suite_account_wrong_command",
     {"suite", "account", "frobnicate"},
     "brevantor suite account 没有命令“frobnicate”，可用的命令：add、list。请运行 brevantor suite account --help "
     "查看用法。"},
    {"suite_account_add_wrong_option",
     {"suite", "account", "add", "--id", "7", "--number", "1", "--name", "x", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor suite account add --help 查看用法。"},
    {"suite_account_add_missing_argument",
     {"suite", "account", "add", "--id", "7", "--number", "1"},
     "缺少选项 --name。请运行 brevantor suite account add --help 查看用法。"},
    {"suite_account_add_wrong_value",
     {"suite", "account", "add", "--id", "seven", "--number", "1", "--name", "x"},
     "选项 --id 的值“seven”不是有效的整数。请运行 brevantor suite account add --help 查看用法。"},
    {"suite_account_list_wrong_option",
     {"suite", "account", "list", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor suite account list --help 查看用法。"},
    {"suite_account_list_missing_argument",
     {"suite", "account", "list", "--store"},
     "选项 --store 缺少值。请运行 brevantor suite account list --help 查看用法。"},
    {"suite_account_list_wrong_value",
     {"suite", "account", "list", "extra"},
     "多余的参数“extra”。请运行 brevantor suite account list --help 查看用法。"},
    {"suite_settlement_type_add_wrong_option",
     {"suite", "settlement-type", "add", "--id", "1", "--name", "x", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor suite settlement-type add --help 查看用法。"},
    {"suite_settlement_type_add_missing_argument",
     {"suite", "settlement-type", "add", "--id", "1"},
     "缺少选项 --name。请运行 brevantor suite settlement-type add --help 查看用法。"},
    {"suite_settlement_type_add_wrong_value",
     {"suite", "settlement-type", "add", "--id", "one", "--name", "x"},
     "选项 --id 的值“one”不是有效的整数。请运行 brevantor suite settlement-type add --help 查看用法。"},
    {"suite_settlement_type_list_wrong_option",
     {"suite", "settlement-type", "list", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor suite settlement-type list --help 查看用法。"},
    {"suite_settlement_type_list_missing_argument",
     {"suite", "settlement-type", "list", "--store"},
     "选项 --store 缺少值。请运行 brevantor suite settlement-type list --help 查看用法。"},
    {"suite_settlement_type_list_wrong_value",
     {"suite", "settlement-type", "list", "extra"},
     "多余的参数“extra”。请运行 brevantor suite settlement-type list --help 查看用法。"},
    {"suite_period_set_wrong_option",
     {"suite", "period", "set", "--year", "2003", "--period", "6", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor suite period set --help 查看用法。"},
    {"suite_period_set_missing_argument",
     {"suite", "period", "set", "--year", "2003"},
     "缺少选项 --period。请运行 brevantor suite period set --help 查看用法。"},
    {"suite_period_set_wrong_value",
     {"suite", "period", "set", "--year", "2003", "--period", "6", "--max-year", "2003"},
     "选项 --max-year 要与 --max-period 一起给出。请运行 brevantor suite period set --help 查看用法。"},
    {"suite_user_set_wrong_option",
     {"suite", "user", "set", "张三", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor suite user set --help 查看用法。"},
    {"suite_user_set_missing_argument",
     {"suite", "user", "set"},
     "缺少参数 NAME。请运行 brevantor suite user set --help 查看用法。"},
    {"suite_user_set_wrong_value",
     {"suite", "user", "set", "张三", "李四"},
     "多余的参数“李四”。请运行 brevantor suite user set --help 查看用法。"},
    {"suite_copy_wrong_option",
     {"suite", "copy", "--from", "a.db", "--to", "b.db", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor suite copy --help 查看用法。"},
    {"suite_copy_missing_argument",
     {"suite", "copy", "--from", "a.db"},
     "缺少选项 --to。请运行 brevantor suite copy --help 查看用法。"},
    {"suite_copy_wrong_value",
     {"suite", "copy", "--from", "a.db", "--to", "b.db", "c.db"},
     "多余的参数“c.db”。请运行 brevantor suite copy --help 查看用法。"},

    {"scheme_wrong_command",
     {"scheme", "frobnicate"},
     "brevantor scheme 没有命令“frobnicate”，可用的命令：list、add、copy、delete、set、propose。请运行 brevantor scheme --help "
     "查看用法。"},
    {"scheme_list_wrong_option",
     {"scheme", "list", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor scheme list --help 查看用法。"},
    {"scheme_list_missing_argument",
     {"scheme", "list", "--store"},
     "选项 --store 缺少值。请运行 brevantor scheme list --help 查看用法。"},
    {"scheme_list_wrong_value",
     {"scheme", "list", "extra"},
     "多余的参数“extra”。请运行 brevantor scheme list --help 查看用法。"},
    {"scheme_add_wrong_option",
     {"scheme", "add", "甲", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor scheme add --help 查看用法。"},
    {"scheme_add_missing_argument", {"scheme", "add"}, "缺少参数 NAME。请运行 brevantor scheme add --help 查看用法。"},
    {"scheme_add_wrong_value",
     {"scheme", "add", "甲", "乙"},
     "多余的参数“乙”。请运行 brevantor scheme add --help 查看用法。"},
    {"scheme_copy_wrong_option",
     {"scheme", "copy", "甲", "乙", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor scheme copy --help 查看用法。"},
    {"scheme_copy_missing_argument",
     {"scheme", "copy", "甲"},
     "缺少参数 NEW。请运行 brevantor scheme copy --help 查看用法。"},
    {"scheme_copy_wrong_value",
     {"scheme", "copy", "甲", "乙", "丙"},
     "多余的参数“丙”。请运行 brevantor scheme copy --help 查看用法。"},
    {"scheme_delete_wrong_option",
     {"scheme", "delete", "甲", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor scheme delete --help 查看用法。"},
    {"scheme_delete_missing_argument",
     {"scheme", "delete"},
     "缺少参数 NAME。请运行 brevantor scheme delete --help 查看用法。"},
    {"scheme_delete_wrong_value",
     {"scheme", "delete", "甲", "乙"},
     "多余的参数“乙”。请运行 brevantor scheme delete --help 查看用法。"},
    {"scheme_set_wrong_option",
     {"scheme", "set", "甲", "日期", "F0", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor scheme set --help 查看用法。"},
    {"scheme_set_missing_argument",
     {"scheme", "set", "甲", "日期"},
     "缺少参数 FORMULA。请运行 brevantor scheme set --help 查看用法。"},
    {"scheme_set_wrong_value",
     {"scheme", "set", "甲", "日期", "F0", "F1"},
     "多余的参数“F1”。请运行 brevantor scheme set --help 查看用法。"},

    {"lines_wrong_command",
     {"lines", "frobnicate"},
     "brevantor lines 没有命令“frobnicate”，可用的命令：list。请运行 brevantor lines --help 查看用法。"},
    {"lines_list_wrong_option",
     {"lines", "list", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor lines list --help 查看用法。"},
    {"lines_list_missing_argument",
     {"lines", "list", "--account"},
     "选项 --account 缺少值。请运行 brevantor lines list --help 查看用法。"},
    {"lines_list_wrong_value",
     {"lines", "list", "--year", "twenty"},
     "选项 --year 的值“twenty”不是有效的整数。请运行 brevantor lines list --help 查看用法。"},

    {"formula_wrong_command",
     {"formula", "frobnicate"},
     "brevantor formula 没有命令“frobnicate”，可用的命令：eval、tokens。请运行 brevantor formula --help 查看用法。"},
    {"formula_eval_wrong_option",
     {"formula", "eval", "F0", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor formula eval --help 查看用法。"},
    {"formula_eval_missing_argument",
     {"formula", "eval", "--row", "[\"a\"]"},
     "缺少参数 FORMULA。请运行 brevantor formula eval --help 查看用法。"},
    {"formula_eval_wrong_value",
     {"formula", "eval", "--row", "{\"a\":1}", "F0"},
     "选项 --row：值“{\"a\":1}”无效，应为由文本和 null 组成的 JSON 数组。请运行 brevantor formula eval --help "
     "查看用法。"},
    {"formula_eval_batch_wrong_value",
     {"formula", "eval", "--batch", "F0"},
     "选项 --batch 从标准输入读取公式和行，不能再给出 FORMULA、--row 或 --file。请运行 brevantor formula eval --help "
     "查看用法。"},
    {"formula_eval_row_number_wrong_value",
     {"formula", "eval", "--file", "x.csv", "--row-number", "0", "F0"},
     "选项 --row-number：值“0”无效，应为从 1 起的整数。请运行 brevantor formula eval --help 查看用法。"},
    {"formula_tokens_wrong_option",
     {"formula", "tokens", "--columns", "2", "F0", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor formula tokens --help 查看用法。"},
    {"formula_tokens_missing_argument",
     {"formula", "tokens", "F0"},
     "缺少选项 --columns。请运行 brevantor formula tokens --help 查看用法。"},
    {"formula_tokens_wrong_value",
     {"formula", "tokens", "--columns", "-1", "F0"},
     "选项 --columns：值“-1”无效，列数不能为负。请运行 brevantor formula tokens --help 查看用法。"},

    {"file_wrong_command",
     {"file", "frobnicate"},
     "brevantor file 没有命令“frobnicate”，可用的命令：prepare、read。请运行 brevantor file --help 查看用法。"},
    {"file_prepare_wrong_option",
     {"file", "prepare", "x.csv", "--format", "csv", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor file prepare --help 查看用法。"},
    {"file_prepare_missing_argument",
     {"file", "prepare", "x.csv"},
     "缺少选项 --format。请运行 brevantor file prepare --help 查看用法。"},
    {"file_prepare_wrong_choice",
     {"file", "prepare", "x.csv", "--format", "excel"},
     "选项 --format：值“excel”无效，应为 csv、tab、fixed 或 delimited:C（C 为一个字符）。请运行 brevantor file prepare "
     "--help 查看用法。"},
    {"file_prepare_wrong_separator",
     {"file", "prepare", "x.csv", "--format", "delimited:ab"},
     "选项 --format：值“delimited:ab”无效，应为 csv、tab、fixed 或 delimited:C（C 为一个字符）。请运行 brevantor file "
     "prepare --help 查看用法。"},
    {"file_read_wrong_option",
     {"file", "read", "x.csv", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor file read --help 查看用法。"},
    {"file_read_missing_argument", {"file", "read"}, "缺少参数 PATH。请运行 brevantor file read --help 查看用法。"},
    {"file_read_wrong_value",
     {"file", "read", "x.csv", "y.csv"},
     "多余的参数“y.csv”。请运行 brevantor file read --help 查看用法。"},

    {"compute_wrong_option",
     {"compute", "x.csv", "--scheme", "甲", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor compute --help 查看用法。"},
    {"compute_missing_argument", {"compute", "x.csv"}, "缺少选项 --scheme。请运行 brevantor compute --help 查看用法。"},
    {"compute_wrong_value",
     {"compute", "x.csv", "y.csv", "--scheme", "甲"},
     "多余的参数“y.csv”。请运行 brevantor compute --help 查看用法。"},

    {"import_wrong_option",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor import --help 查看用法。"},
    {"import_missing_argument",
     {"import", "x.csv", "--scheme", "甲", "--year", "2003", "--period", "6"},
     "缺少选项 --account。请运行 brevantor import --help 查看用法。"},
    {"import_wrong_choice",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--format", "excel"},
     "选项 --format：值“excel”无效，应为 csv、tab、fixed 或 delimited:C（C 为一个字符）。请运行 brevantor import "
     "--help 查看用法。"},
    {"import_header_without_format",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--header"},
     "选项 --header 要与 --format 一起给出。请运行 brevantor import --help 查看用法。"},

    {"import_wrong_duplicates",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--duplicates", "keep"},
     "选项 --duplicates：值“keep”无效，应为 post 或 skip。请运行 brevantor import --help 查看用法。"},
    {"import_wrong_ragged",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--ragged", "yes"},
     "选项 --ragged：值“yes”无效，应为 allow。请运行 brevantor import --help 查看用法。"},
    {"import_skip_lines_not_a_number",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--format", "csv",
      "--skip-lines", "three"},
     "选项 --skip-lines：跳过开头行数必须是0到1000之间的整数!请运行 brevantor import --help 查看用法。"},
    {"import_wrong_encoding",
     {"import", "x.csv", "--scheme", "甲", "--account", "1", "--year", "2003", "--period", "6", "--format", "csv",
      "--encoding", "latin1"},
     "选项 --encoding：值“latin1”无效，应为 auto、utf-8、gb18030、utf-16le 或 utf-16be。请运行 brevantor import --help "
     "查看用法。"},
    {"file_prepare_skip_lines_beyond_range",
     {"file", "prepare", "x.csv", "--format", "csv", "--skip-lines", "1001"},
     "选项 --skip-lines：跳过开头行数必须是0到1000之间的整数!请运行 brevantor file prepare --help 查看用法。"},
    {"file_prepare_wrong_encoding",
     {"file", "prepare", "x.csv", "--format", "csv", "--encoding", "ebcdic"},
     "选项 --encoding：值“ebcdic”无效，应为 auto、utf-8、gb18030、utf-16le 或 utf-16be。请运行 brevantor file prepare "
     "--help 查看用法。"},

    {"posting_wrong_command",
     {"posting", "frobnicate"},
     "brevantor posting 没有命令“frobnicate”，可用的命令：list、undo。请运行 brevantor posting --help 查看用法。"},
    {"posting_list_wrong_option",
     {"posting", "list", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor posting list --help 查看用法。"},
    {"posting_list_missing_argument",
     {"posting", "list", "--account"},
     "选项 --account 缺少值。请运行 brevantor posting list --help 查看用法。"},
    {"posting_list_wrong_value",
     {"posting", "list", "--year", "two"},
     "选项 --year 的值“two”不是有效的整数。请运行 brevantor posting list --help 查看用法。"},
    {"posting_undo_wrong_option",
     {"posting", "undo", "1", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor posting undo --help 查看用法。"},
    {"posting_undo_missing_argument",
     {"posting", "undo"},
     "缺少参数 ID。请运行 brevantor posting undo --help 查看用法。"},
    {"posting_undo_wrong_value",
     {"posting", "undo", "first"},
     "参数 ID 的值“first”不是有效的整数。请运行 brevantor posting undo --help 查看用法。"},
    {"posting_undo_beyond_range",
     {"posting", "undo", "99999999999999999999"},
     "参数 ID：值“99999999999999999999”无效，应为从 1 起的整数。请运行 brevantor posting undo --help 查看用法。"},
    {"posting_undo_not_decimal",
     {"posting", "undo", "0x10"},
     "参数 ID：值“0x10”无效，应为从 1 起的整数。请运行 brevantor posting undo --help 查看用法。"},
    {"suite_account_blank_name",
     {"suite", "account", "add", "--id", "7", "--number", "1002.07", "--name", " "},
     "选项 --name：账户名称不能为空。请运行 brevantor suite account add --help 查看用法。"},
    {"suite_settlement_type_blank_name",
     {"suite", "settlement-type", "add", "--id", "9", "--name", "   "},
     "选项 --name：结算方式的名称不能为空。请运行 brevantor suite settlement-type add --help 查看用法。"},
    {"suite_user_blank_name",
     {"suite", "user", "set", "  "},
     "参数 NAME：用户名不能为空。请运行 brevantor suite user set --help 查看用法。"},
    {"suite_period_dates_wrong_option",
     {"suite", "period", "dates", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor suite period dates --help 查看用法。"},
    {"suite_period_dates_missing_argument",
     {"suite", "period", "dates", "--year", "2003", "--period", "13"},
     "选项 --period 要与 --first 一起给出。请运行 brevantor suite period dates --help 查看用法。"},
    {"suite_period_dates_wrong_value",
     {"suite", "period", "dates", "--year", "twenty"},
     "选项 --year 的值“twenty”不是有效的整数。请运行 brevantor suite period dates --help 查看用法。"},

    {"gui_wrong_option", {"gui", "--bogus"}, "没有选项“--bogus”。请运行 brevantor gui --help 查看用法。"},
    {"gui_missing_argument", {"gui", "--account"}, "选项 --account 缺少值。请运行 brevantor gui --help 查看用法。"},
    {"gui_wrong_value",
     {"gui", "--account", "first"},
     "选项 --account 的值“first”不是有效的整数。请运行 brevantor gui --help 查看用法。"},

    // Anything beside --version is wrong usage, not ignored.
    {"program_version_with_wrong_option",
     {"--version", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor --help 查看用法。"},
    {"program_version_with_command",
     {"--version", "scheme", "list"},
     "选项 --version 不能与 scheme 一起给出。请运行 brevantor scheme list --help 查看用法。"},
    {"scheme_wrong_option_before_command",
     {"scheme", "--bogus"},
     "没有选项“--bogus”。请运行 brevantor scheme --help 查看用法。"},
    {"suite_init_flag_with_value",
     {"suite", "init", "--demo=maybe"},
     "选项 --demo 是开关，不带值。请运行 brevantor suite init --help 查看用法。"},
    {"formula_eval_row_number_without_file",
     {"formula", "eval", "--row-number", "2", "F0"},
     "选项 --row-number 要与 --file 一起给出。请运行 brevantor formula eval --help 查看用法。"},
    {"file_prepare_empty_separator",
     {"file", "prepare", "x.csv", "--format", "delimited:"},
     "选项 --format：值“delimited:”无效，应为 csv、tab、fixed 或 delimited:C（C 为一个字符）。请运行 brevantor file "
     "prepare --help 查看用法。"},
    {"lines_list_option_twice",
     {"lines", "list", "--year", "2003", "--year", "2004"},
     "选项 --year 只能给出一次。请运行 brevantor lines list --help 查看用法。"},
    {"gui_number_beyond_range",
     {"gui", "--account", "99999999999"},
     "选项 --account 的值“99999999999”不是有效的整数。请运行 brevantor gui --help 查看用法。"},
    // A scheme name of spaces only is no name, as in the name prompt.
    {"scheme_add_blank_name",
     {"scheme", "add", "  "},
     "参数 NAME：没有输入方案名！请运行 brevantor scheme add --help 查看用法。"},
    {"scheme_copy_blank_new_name",
     {"scheme", "copy", "甲", " "},
     "参数 NEW：没有输入方案名！请运行 brevantor scheme copy --help 查看用法。"},
    {"compute_blank_scheme",
     {"compute", "x.csv", "--scheme", " "},
     "选项 --scheme：没有输入方案名！请运行 brevantor compute --help 查看用法。"},
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of UsageCase. Without it a failing row would be described by a dump of the struct's bytes,
// pointers among them, which says nothing to a reader and can differ from run to run. With it the
// failure reads "GetParam() = gui_wrong_value".
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest makes a new object of this class for each row and calls SetUp, the test body and
// TearDown on it, so the rows can run in any order or alone. It prepares an empty directory and no
// store in it, which the body's last check builds on: a suite.db found there afterwards can only
// come from the call under test.
class UsageErrors : public ::testing::TestWithParam<UsageCase> {
protected:
    // The directory is made before the program runs although no store should appear in it. If it
    // were missing, a call that wrongly went on to open its store could fail for want of the
    // directory, and the check that no suite.db exists would then pass for the wrong reason.
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory, as when a runner starts several rows in parallel: process 4321 uses
        // brevantor-usage-4321. Rows within one process share the same path one after another,
        // which works because TearDown removes it between them.
        dir_ = fs::temp_directory_path() / ("brevantor-usage-" + std::to_string(::getpid()));
        // A directory that is there already is no error for this call. A real failure, such as a
        // temporary directory that cannot be written, throws; GoogleTest reports that as a failure
        // of the row and does not run its body.
        fs::create_directories(dir_);
    }
    // Runs after a failed ASSERT as well, since that only leaves the test body. A suite.db created
    // by one row is therefore gone before the next row looks for it, and one failure does not
    // cause others. A path that does not exist is no error for remove_all.
    void TearDown() override { fs::remove_all(dir_); }
    // Only the path; the directory itself comes and goes with SetUp and TearDown. It is protected,
    // not private, because TEST_P turns the test body into a member of a derived class.
    fs::path dir_;
};

// Runs once per row: one call of the program, then its exit status, the form of the output, the
// content of the document and the absence of a store. ASSERT stands where a later step could not
// work on a wrong answer, EXPECT where the remaining checks still tell something. For
// suite_init_wrong_value the command line is "--store <dir_>/suite.db suite init extra", and the
// expected message names “extra”.
TEST_P(UsageErrors, PrintOneJsonDocumentAndExitTwo) {
    // A store of the test's own, so that no case can reach the user's; the
    // case's own --store (without a URL) comes after and wins.
    std::vector<std::string> args{"--store", (dir_ / "suite.db").string()};
    // The row's words have to follow the pair. With {"scheme", "list", "--store"} the line ends in
    // a --store that has nothing after it, which is the error that row is about; in the opposite
    // order that --store would be followed by another word. GetParam returns a reference to the
    // same row both times, so the two iterators belong to one vector.
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // The program is called once and every check below looks at this one result, so the status and
    // the document are those of the same call.
    const auto run = runProgram(args);
    // The status 2 is kept for wrong usage: other tests of the program expect 0 for success and 1
    // for a well-formed call that is refused, such as a scheme name that already exists. A row
    // whose stray argument was silently accepted would show here. The test goes on after a wrong
    // status, so the checks of the document are reported too.
    EXPECT_EQ(run.status, 2) << run.output;
    // One document, on one line.
    ASSERT_FALSE(run.output.empty());
    // The first line break has to be the last character, which allows exactly one: in
    // "{"ok":false}\n", 13 characters long, it is found at 12. A missing break gives npos and a
    // second line puts the first break earlier; both fail. The check for empty output has to come
    // before this one, because size() - 1 would wrap round to npos there, equal to what find
    // returns, and nothing would be noticed.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // the next check turns into a failure that shows the output. Text after the first document
    // makes the parse fail as well, so two documents on one line do not pass, while the closing
    // line break counts as white space.
    const auto document = nlohmann::json::parse(run.output, nullptr, false);
    // Stops the test for a discarded value and also for valid JSON of another kind, such as an
    // array or a bare string. The calls of value() below throw on anything that is not an object.
    ASSERT_TRUE(document.is_object()) << run.output;
    // The default is the wrong answer on purpose: a document without "ok" reads as true here and
    // fails, where a default of false would let it pass.
    EXPECT_EQ(document.value("ok", true), false) << run.output;
    // The order matters: the document is const, and operator[] on a const object must not be asked
    // for a key that is absent, so contains comes first. The test for a string keeps the get below
    // from throwing on a number or null.
    ASSERT_TRUE(document.contains("message") && document["message"].is_string()) << run.output;
    EXPECT_EQ(document["message"].get<std::string>(), GetParam().message);
    // A missing "check" reads as an empty string and so fails as an ordinary mismatch.
    EXPECT_EQ(document.value("check", ""), "usage") << run.output;
    // The checks above have shown "ok", "message" and "check" to be present, so a size of three
    // means there is no other key. A key added to the usage answer has to be allowed for here, or
    // every row fails.
    EXPECT_EQ(document.size(), 3u) << run.output;
    // No store was created for a call that was refused before it ran.
    EXPECT_FALSE(fs::exists(dir_ / "suite.db"));
}

// Makes one test of each row of kCases, so a new row needs no other registration. The function
// given last supplies the names, as in
// "EveryCommand/UsageErrors.PrintOneJsonDocumentAndExitTwo/suite_init_wrong_option". Without it
// the rows would be numbered 0, 1, 2 and so on, and a row inserted in the middle would rename all
// those after it.
INSTANTIATE_TEST_SUITE_P(EveryCommand, UsageErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UsageCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
