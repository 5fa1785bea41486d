// The result computation a run of lines at a time against loading the file
// and computing: the same grid (every text, the row count, the locks) and
// the same location stored, with runs small enough to cut the file into
// many; the same failure where the computation or the settings fail; and,
// where a line shows the file is not ordinary after all, no grid and nothing
// stored, so that the caller takes the loading road.
#include "core/RecordSet.h"
#include "core/RuntimeError.h"
#include "core/UserSettings.h"
#include "grid/GridModel.h"
#include "importrun/detail/ComputeFileResults.h"
#include "importrun/ComputeResults.h"
#include "importrun/ResultGrid.h"
#include "statement/StatementLoad.h"

#include "MemorySettings.h"
#include "StatementDirectory.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

using namespace brevantor;

namespace {

const std::array<QString, 6> kFields = {"日期", "结算方式", "结算号", "摘要", "借方金额", "贷方金额"};

core::RecordSet schemeRows(const std::array<QString, 6>& formulas) {
    core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
    for (int i = 0; i < 6; ++i)
        rows.appendRow({core::Variant::int32(i + 1), core::Variant::text("s"), core::Variant::text(kFields[i]),
                        core::Variant::text(formulas[static_cast<std::size_t>(i)])});
    return rows;
}

// The standard scheme over date, summary, account, counterparty, currency,
// settlement and amount columns.
const std::array<QString, 6> kStandard = {"mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)", "Left(F5,Instr(1,F5,'-')-1)",
                                          "Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))", "trim(F1)",
                                          "IIF(cdbl(F6)>=0,F6,0)", "IIF(cdbl(F6)<0,0-cdbl(F6),0)"};

using Settings = brevantor::importrun_test::MemorySettings;

class ComputeFileResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        importrun::setupResultGrid(streamed);
        importrun::setupResultGrid(loaded);
    }
    std::string directory() const { return files_.directory(); }
    const std::filesystem::path& root() const { return files_.root(); }
    // Writes the file with a section of 7 columns, headerless CSV.
    void prepare(const std::string& bytes) { files_.prepare(bytes, 7); }
    // Runs of runBytes computed on `threads` threads (0: as many as the
    // file's size asks for); the runs are read, computed and written at once
    // on more than one.
    bool computeInRuns(const std::array<QString, 6>& formulas, std::size_t runBytes, unsigned threads = 0) {
        auto rows = schemeRows(formulas);
        std::optional<importrun::FileRuns> runs = importrun::openFileRuns(directory(), "s.csv", runBytes);
        if (!runs) return false;
        if (threads) {
            runs->threads = threads;
            runs->reader->setPieces(threads, 64);
        }
        return importrun::computeFileResults(*runs, directory(), "s.csv", settings, rows, "s", streamed) ==
               importrun::RunsOutcome::Computed;
    }
    // The failure's text of a road, or "" when it did not fail.
    template <class Road>
    static std::string failureOf(const Road& road) {
        try {
            road();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "";
    }
    // The loading road into `loaded`.
    void loadAndCompute(const std::array<QString, 6>& formulas) {
        Settings loadSettings;
        std::unique_ptr<statement::StatementTable> table;
        statement::LoadStatementFile(directory(), "s.csv", table, loadSettings);
        auto rows = schemeRows(formulas);
        importrun::ComputeResults(rows, "s", *table, loaded);
        storedByLoad = loadSettings.values;
    }
    void expectSameGrids() {
        ASSERT_EQ(streamed.maxRows(), loaded.maxRows());
        for (int row = 1; row <= loaded.maxRows(); ++row)
            for (int col = 1; col <= importrun::kResultColumnCount; ++col) {
                ASSERT_EQ(streamed.cellText(col, row), loaded.cellText(col, row)) << "row " << row << ", column " << col;
                ASSERT_TRUE(streamed.isLocked(col, row));
            }
    }

    brevantor::testing::StatementDirectory files_{"runs"};
    Settings settings;
    std::map<std::string, std::string> storedByLoad;
    grid::GridModel streamed, loaded;
};

// A bank file with the odd line: blank lines, quoted values with line breaks
// and doubled quotes, short rows, texts where amounts belong.
std::string bankFile(int lines) {
    std::mt19937 random(7);
    std::string text;
    static const char* const kSummaries[] = {"  货款  ", "工资", " 房租 ", "", "\"水\n电\"", "\"说\"\"明\""};
    static const char* const kAmounts[] = {"1234.50", "-50", "0", "\"1,234.50\"", "abc", "", "-0.005", "99999.999"};
    for (int i = 0; i < lines; ++i) {
        if (i % 97 == 5) text += "\r\n   \n";
        text += "2003" + std::to_string(10 + i % 3) + std::to_string(10 + i % 19) + "," +
                kSummaries[random() % std::size(kSummaries)] + ",6222" + std::to_string(i) +
                ",\"北京华联商厦,朝阳店\",CNY,支票-" + std::to_string(i % 1000);
        if (i % 53 != 7) text += std::string(",") + kAmounts[random() % std::size(kAmounts)];
        text += i % 2 ? "\r\n" : "\n";
    }
    return text;
}

}  // namespace

TEST_F(ComputeFileResultsTest, RunsGiveTheLoadedGrid) {
    for (const int lines : {0, 1, 300, 20000}) {
        prepare(bankFile(lines));
        loadAndCompute(kStandard);
        for (const std::size_t runBytes : {std::size_t(16), std::size_t(1000), std::size_t(0)})
            for (const unsigned threads : {0u, 3u}) {
                settings.values.clear();
                ASSERT_TRUE(computeInRuns(kStandard, runBytes, threads))
                    << lines << " lines, runs of " << runBytes << ", " << threads << " threads";
                expectSameGrids();
                EXPECT_EQ(settings.values, storedByLoad);
                EXPECT_EQ(settings.values.at("FileName"), "s.csv");
            }
    }
}

// A run of very short lines holds more rows than a block takes: its rows
// go in blocks, each at its place, on one thread and on three.
TEST_F(ComputeFileResultsTest, ARunOfMoreRowsThanABlockGoesInBlocks) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += i % 7 == 3 ? "2003061" + std::to_string(i % 10) + ",x,,,,a-b,1\n" : std::to_string(i % 10) + "\n";
    prepare(text);
    loadAndCompute(kStandard);
    for (const unsigned threads : {1u, 3u}) {
        settings.values.clear();
        ASSERT_TRUE(computeInRuns(kStandard, std::size_t(1) << 20, threads)) << threads << " threads";
        expectSameGrids();
        EXPECT_EQ(settings.values, storedByLoad);
    }
}

TEST_F(ComputeFileResultsTest, BlankFormulasAndAGridFilledBefore) {
    const std::array<QString, 6> someBlank = {"", "F1", "", "F0", "", "F6"};
    prepare(bankFile(500));
    loadAndCompute(someBlank);
    streamed.setMaxRows(3);
    streamed.setCellText(1, 1, u"left over");
    ASSERT_TRUE(computeInRuns(someBlank, 200));
    expectSameGrids();
}

TEST_F(ComputeFileResultsTest, WhereALineShowsTheFileIsNotOrdinaryNothingIsLeft) {
    std::array<QString, 6> amountsAsIs{};
    amountsAsIs[4] = "F6";
    const std::string good = "20030619,a,b,c,d,支票-1,5\n";
    const std::pair<const char*, std::string> cases[] = {
        {"a file not UTF-8", good + "20030619,\xBB\xF5,b,c,d,e,1\n"},
        {"a NUL", good + "a," + std::string(1, '\0') + "\n"},
        {"an unclosed quote after a bad number", good + "x,y,z,w,v,u,1E+13\n" + good + "\"never closed\n"},
    };
    for (const auto& [label, bytes] : cases) {
        prepare(bytes);
        for (const unsigned threads : {0u, 3u}) {
            settings.values.clear();
            streamed.setMaxRows(2);
            EXPECT_FALSE(computeInRuns(amountsAsIs, 8, threads)) << label << ", " << threads << " threads";
            EXPECT_EQ(streamed.maxRows(), 0) << label;
            EXPECT_TRUE(settings.values.empty()) << label;
        }
    }
}

// A failure of the computation or of the settings leaves the runs as it
// leaves the loading road: the same text, the same location stored, whatever
// the size of the runs. With two refused amounts the first in line order
// counts, though a later line's is in an earlier column.
// A failure the grid raises (a text column given a number kind that cannot
// hold a value) and one of the settings travel as the loading road gives
// them, the grid left empty.
TEST_F(ComputeFileResultsTest, FailuresTravelAsTheLoadingRoadGivesThem) {
    std::array<QString, 6> numbers{};
    numbers[3] = "F6";  // the summary
    numbers[2] = "F4";  // the settlement number
    for (grid::GridModel* grid : {&streamed, &loaded})
        for (int col : {importrun::kSummaryColumn, importrun::kSettleCodeColumn})
            grid->setColumnKind(col, grid::GridCellKind::resultAmount());
    const std::string good = "20030619,a,b,c,0,支票-1,5\n";
    std::string twoBad;
    for (int i = 0; i < 40; ++i) twoBad += i == 7 ? "x,y,z,w,1E+13,u,0\n" : i == 30 ? "x,y,z,w,0,u,1E+13\n" : good;
    struct Case {
        const char* label;
        std::string bytes;
        bool failStores;
        const char* names;  // what the failure's text names
    };
    const Case cases[] = {
        {"a number its column cannot hold", good + "x,y,z,w,0,u,1E+13\n" + good, false, "第 2 行第 2 列"},
        {"two, the later in the earlier column", twoBad, false, "第 8 行第 4 列"},
        {"settings that cannot be stored", good + good, true, "设置无法保存"},
    };
    for (const Case& c : cases) {
        prepare(c.bytes);
        Settings loadSettings;
        loadSettings.failStores = c.failStores;
        const std::string loading = failureOf([&] {
            std::unique_ptr<statement::StatementTable> table;
            statement::LoadStatementFile(directory(), "s.csv", table, loadSettings);
            auto rows = schemeRows(numbers);
            importrun::ComputeResults(rows, "s", *table, loaded);
        });
        EXPECT_NE(loading.find(c.names), std::string::npos) << c.label << ": " << loading;
        for (std::size_t runBytes : {std::size_t(8), std::size_t(100), std::size_t(0)})
            for (const unsigned threads : {0u, 3u}) {
                settings.values.clear();
                settings.failStores = c.failStores;
                EXPECT_EQ(failureOf([&] { computeInRuns(numbers, runBytes, threads); }), loading)
                    << c.label << ", runs of " << runBytes << ", " << threads << " threads";
                EXPECT_EQ(settings.values, loadSettings.values) << c.label;
                EXPECT_EQ(streamed.maxRows(), 0) << c.label;
            }
    }
}
