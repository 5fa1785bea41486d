// LoadStatementFile: the table is replaced only by a complete read, the
// remembered location is stored after success only, and a failed load
// leaves the caller without a table.
#include "statement/StatementLoad.h"

#include "statement/StatementError.h"
#include "statement/StatementSchema.h"
#include "StatementTestSupport.h"

#include <gtest/gtest.h>

namespace brevantor::statement {
namespace {

using testing::Rows;
using testing::rowsOf;

// GoogleTest builds a new fixture for each test, so each starts with empty settings and no table.
class LoadStatement : public testing::ScratchDirectory {
protected:
    // Writes the file together with its Schema.ini section, which a load needs before it accepts a
    // file. The defaults describe a comma-separated file without a header.
    void prepared(const std::string& name, const std::string& bytes, const std::string& format = "Format=CSVDelimited",
                  const std::string& header = "ColNameHeader=False") {
        write(name, bytes);
        testing::RecordingMessages messages;
        ASSERT_TRUE(PrepareStatementSchema(path(), name, testing::layoutFromLines(header, format), messages));
    }

    // Keeps the stored values and, in stores, the names in the order they were written; failStores
    // makes storing fail.
    testing::MapSettings settings;
    std::unique_ptr<StatementTable> table;
};

TEST_F(LoadStatement, ReadsTheFileAndRemembersWhereItIs) {
    prepared("s.csv", "20030619,  货款  ,00123\n20030620\n");
    int filled = 0;
    // The callback gets the very object that table already owns, so the table is in place before
    // the grid is filled. The counter shows that the callback ran exactly once.
    LoadStatementFile(path(), "s.csv", table, settings, [&](const StatementTable& t) {
        EXPECT_EQ(&t, table.get());
        EXPECT_TRUE(settings.stores.empty());  // the grid is filled before anything is stored
        ++filled;
    });
    ASSERT_TRUE(table);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(rowsOf(*table), (Rows{{"20030619", "  货款  ", "00123"}, {"20030620", std::nullopt, std::nullopt}}));
    EXPECT_EQ(settings.stores, (std::vector<std::string>{"Path", "FileName"}));
    EXPECT_EQ(settings.values.at({"CM", "Oskavel", "Path"}), path());
    EXPECT_EQ(settings.values.at({"CM", "Oskavel", "FileName"}), "s.csv");
}

TEST_F(LoadStatement, SecondFileReplacesTheFirstCompletely) {
    prepared("one.csv", "a,b,c\n1,2,3\n");
    // Preparing the second file must leave the first one's section intact, because one.csv is
    // loaded only afterwards.
    prepared("two.txt", "x\ty\n", "Format=TabDelimited", "ColNameHeader=True");
    LoadStatementFile(path(), "one.csv", table, settings);
    LoadStatementFile(path(), "two.txt", table, settings);
    // two.txt holds nothing but its header, so it gives 2 columns and no rows; a remainder of
    // one.csv would show as a third column or as rows.
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->rowCount(), 0u);
    EXPECT_EQ(settings.values.at({"CM", "Oskavel", "FileName"}), "two.txt");
}

TEST_F(LoadStatement, FailureLeavesNoTableAndStoresNothing) {
    prepared("good.csv", "1\n");
    LoadStatementFile(path(), "good.csv", table, settings);
    // Forgets the names stored by the good load, so the check at the end covers the failing loads
    // alone.
    settings.stores.clear();

    write("unprepared.csv", "1\n");
    write("broken.csv", "\"open\n");
    std::filesystem::create_directory(root_ / "dir.csv");
    // Neither missing.csv nor dir.csv has a section, yet their messages concern the file itself,
    // so those checks come before the section is looked up.
    const struct {
        const char* file;
        std::string message;
    } cases[] = {
        {"missing.csv", "无法打开文件" + path() + "missing.csv!"},
        {"unprepared.csv", "Schema.ini 中没有文件unprepared.csv的打开方式,请重新打开文件!"},
        {"broken.csv", "文件" + path() + "broken.csv第1行的引号没有结束,无法读入!"},
        {"dir.csv", path() + "dir.csv是一个目录,不是文本文件,无法打开!"},
    };
    for (const auto& c : cases) {
        // The section is appended by hand to keep the existing ones. The temporary stream closes
        // at the end of the statement, so the text is on disk before the load reads it.
        if (std::string(c.file) == "broken.csv") {
            // Prepared while it was still whole.
            std::ofstream(root_ / "Schema.ini", std::ios::app)
                << "[broken.csv]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\ncol1=F1 char\r\n";
        }
        // Each round starts with a table present; otherwise the check for none below would pass
        // merely because an earlier round had removed it.
        table = std::make_unique<StatementTable>();
        try {
            LoadStatementFile(path(), c.file, table, settings);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.description(), c.message);
            EXPECT_EQ(e.number(), kStatementErrorNumber);
        }
        EXPECT_FALSE(table) << c.file;
    }
    EXPECT_TRUE(settings.stores.empty());
}

TEST_F(LoadStatement, FailingGridOrSettingsIsARuntimeErrorAndDropsTheTable) {
    prepared("s.csv", "1\n");
    // The callback throws a plain std::runtime_error, and the load has to turn it into the error
    // type its callers catch.
    EXPECT_THROW(LoadStatementFile(path(), "s.csv", table, settings,
                                   [](const StatementTable&) { throw std::runtime_error("grid"); }),
                 core::RuntimeError);
    EXPECT_FALSE(table);
    EXPECT_TRUE(settings.stores.empty());

    // Now the file is read without trouble and only storing the location fails; even then the
    // caller must not keep the table.
    settings.failStores = true;
    try {
        LoadStatementFile(path(), "s.csv", table, settings);
        ADD_FAILURE() << "loaded";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.description(), "设置无法保存");
    }
    EXPECT_FALSE(table);
}

// The dialogs' form: the grid shares the table, is filled before anything is
// stored, and a failing fill stores nothing.
TEST_F(LoadStatement, SharedTableIsFilledBeforeTheLocationIsStored) {
    prepared("s.csv", "1\n2\n");
    std::shared_ptr<StatementTable> shared;
    std::shared_ptr<StatementTable> inGrid;
    // The callback receives the shared pointer itself, so the grid can keep a copy and own the
    // table jointly with the caller.
    LoadStatementFile(path(), "s.csv", shared, settings, [&](const std::shared_ptr<StatementTable>& t) {
        EXPECT_TRUE(settings.stores.empty());
        inGrid = t;
    });
    ASSERT_TRUE(shared);
    EXPECT_EQ(inGrid, shared);
    EXPECT_EQ(shared->rowCount(), 2u);
    EXPECT_EQ(settings.stores, (std::vector<std::string>{"Path", "FileName"}));

    settings.stores.clear();
    // shared still holds the table of the first load here, so finding it empty afterwards proves
    // that the failed fill released it.
    EXPECT_THROW(LoadStatementFile(path(), "s.csv", shared, settings,
                                   [](const std::shared_ptr<StatementTable>&) { throw std::runtime_error("grid"); }),
                 core::RuntimeError);
    EXPECT_FALSE(shared);
    EXPECT_TRUE(settings.stores.empty());
}

}  // namespace
}  // namespace brevantor::statement
