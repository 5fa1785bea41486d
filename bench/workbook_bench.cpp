// Converting an Excel workbook against reading the same rows as text: a
// 100,000-row, seven-column .xlsx made with libxlsxwriter (dates with a date
// format, Chinese texts as shared strings, amounts as numbers), converted
// by convertWorkbook, and the text it becomes read by readStatementFile as
// a prepared comma-separated file. The two are run in turn, round after
// round, on whatever CPU the caller pins; the medians and their ratio are
// printed.
//   taskset -c 1 build/bench/workbook_bench [ROWS [ROUNDS]]   (100000 5)
//
// For a whole-process comparison, "once DIR" converts DIR/statement.xlsx a
// single time (making the 100,000-row workbook there first when it is
// missing), so that the conversion, its converting process included, can be
// timed against "unzip -p" of the same sheet (bench/README.md).
#include "statement/StatementReader.h"
#include "statement/StatementSchema.h"
#include "conversion/WorkbookReader.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The rows of bench/generate_statement's statement, in cells.
void writeWorkbook(const std::string& path, int rows) {
    lxw_workbook* workbook = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "明细");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "yyyy-mm-dd");
    const char* summaries[] = {"  货款  ", " 工资 ", "  手续费", "货款  ", "利息", "  房租  "};
    const char* parties[] = {"上海某某贸易有限公司,浦东分公司", "北京华联商厦,朝阳店", "中国工商银行,上海分行",
                             "广州某某餐饮有限公司,天河分店"};
    worksheet_write_string(sheet, 0, 0, "日期", nullptr);
    worksheet_write_string(sheet, 0, 1, "摘要", nullptr);
    worksheet_write_string(sheet, 0, 2, "账号", nullptr);
    worksheet_write_string(sheet, 0, 3, "户名", nullptr);
    worksheet_write_string(sheet, 0, 4, "币种", nullptr);
    worksheet_write_string(sheet, 0, 5, "结算", nullptr);
    worksheet_write_string(sheet, 0, 6, "金额", nullptr);
    // The fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same cell values
    // on every run with the same row count.
    unsigned seed = 20030619;
    // Row 0 holds the headings, so data starts at 1 and the last row index equals rows.
    for (int r = 1; r <= rows; ++r) {
        seed = seed * 1103515245u + 12345u;
        // The remainder 0 to 29 becomes day 1 to 30, all of which exist in June.
        lxw_datetime day = {2003, 6, 1 + static_cast<int>(seed % 30), 0, 0, 0};
        worksheet_write_datetime(sheet, static_cast<lxw_row_t>(r), 0, &day, date);
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 1, summaries[seed % 6], nullptr);
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 2, "1001234567890", nullptr);
        // The low bits of this generator repeat quickly: the lowest two cycle every 4 rows.
        // Shifting by 8 takes bits that repeat only after 1024 rows, so the parties are mixed
        // better.
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 3, parties[(seed >> 8) % 4], nullptr);
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 4, "CNY", nullptr);
        const std::string settlement = "支票-" + std::to_string(seed % 1000);
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 5, settlement.c_str(), nullptr);
        // The shift binds before the mask, leaving 20 bits, 0 to 1048575. Subtracting 524288
        // centres them on zero, and dividing by 100.0 gives amounts from -5242.88 to 5242.87.
        const double amount = (static_cast<int>(seed >> 4 & 0xFFFFF) - 0x80000) / 100.0;
        worksheet_write_number(sheet, static_cast<lxw_row_t>(r), 6, amount, nullptr);
    }
    // libxlsxwriter assembles and writes the file only on closing, so a path that cannot be
    // written shows up here.
    if (workbook_close(workbook) != LXW_NO_ERROR) {
        std::fprintf(stderr, "workbook_bench: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Takes a copy, so sorting leaves the caller's timings in round order. The list must not be empty;
// for an even count the upper middle is taken, as index 2 of 4 values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brevantor;
    using namespace brevantor::conversion;
    if (argc == 3 && std::string(argv[1]) == "once") {
        const std::string directory = std::string(argv[2]) + "/";
        std::filesystem::create_directories(directory);
        if (!std::filesystem::exists(directory + "statement.xlsx")) writeWorkbook(directory + "statement.xlsx", 100000);
        convertWorkbook(directory, "statement.xlsx", "");
        return 0;
    }
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = std::max(argc > 2 ? std::atoi(argv[2]) : 5, 1);
    const auto root = std::filesystem::temp_directory_path() / ("brevantor-workbook-bench-" + std::to_string(rows));
    std::filesystem::create_directories(root);
    const std::string directory = root.string() + "/";
    writeWorkbook(directory + "statement.xlsx", rows);
    // The text the workbook becomes, prepared as the open-file flow does.
    const std::string text = convertWorkbook(directory, "statement.xlsx", "");
    struct Quiet : brevantor::core::MessageService {
        int showMessage(const std::string& prompt, int, const std::string&) override {
            std::fprintf(stderr, "%s\n", prompt.c_str());
            return 0;
        }
        void reportError(const brevantor::core::RuntimeError&) override {}
    } messages;
    if (!statement::PrepareStatementSchema(directory, text, statement::layoutOf(statement::FieldLayout::CsvDelimited, true), messages)) return 1;

    std::vector<double> converting, reading;
    std::size_t rowsRead = 0;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        convertWorkbook(directory, "statement.xlsx", "");
        converting.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        rowsRead = statement::readStatementFile(directory, text).rowCount();
        reading.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double convert = median(converting), read = median(reading);
    std::printf("workbook %d rows, %ju bytes; its text %ju bytes, %zu rows read\n", rows,
                static_cast<std::uintmax_t>(std::filesystem::file_size(directory + "statement.xlsx")),
                static_cast<std::uintmax_t>(std::filesystem::file_size(directory + text)), rowsRead);
    std::printf("convertWorkbook   median of %d: %.3f s (best %.3f)\n", rounds, convert,
                *std::min_element(converting.begin(), converting.end()));
    std::printf("readStatementFile median of %d: %.3f s (best %.3f)\n", rounds, read,
                *std::min_element(reading.begin(), reading.end()));
    std::printf("ratio (convert / read, medians): %.2f\n", convert / read);
    if (!std::getenv("BREVANTOR_BENCH_KEEP")) std::filesystem::remove_all(root);
    return 0;
}
