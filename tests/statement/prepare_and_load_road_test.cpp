// The whole road of a statement file on disk, one table row per layout and
// case: the bytes of "Schema.ini" after both preparation passes, then the
// table the loader reads under that section (names, rows in file order,
// nulls, exact values) and the cursor walking it from row 1.
#include "statement/StatementLoad.h"
#include "statement/StatementSchema.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace brevantor::statement {
namespace {

using testing::Cell;
using testing::namesOf;
using testing::Rows;
using testing::rowsOf;

const Cell null = std::nullopt;

struct RoadCase {
    const char* name;
    const char* file;
    std::string bytes;
    const char* header;
    const char* format;
    std::string schemaIni;
    std::vector<std::string> names;  // as the col lines name them
    Rows rows;
};

class PreparedAndLoaded : public testing::ScratchDirectory,
                          public ::testing::WithParamInterface<RoadCase> {};

TEST_P(PreparedAndLoaded, WritesTheSectionAndReadsUnderIt) {
    const RoadCase& c = GetParam();
    write(c.file, c.bytes);
    testing::RecordingMessages messages;
    const auto columns = PrepareStatementSchema(path(), c.file, testing::layoutFromLines(c.header, c.format), messages);
    ASSERT_TRUE(columns);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(*columns, static_cast<int>(c.names.size()));
    EXPECT_EQ(read("Schema.ini"), c.schemaIni);

    testing::MapSettings settings;
    std::unique_ptr<StatementTable> table;
    LoadStatementFile(path(), c.file, table, settings);
    ASSERT_TRUE(table);
    EXPECT_EQ(namesOf(*table), c.names);
    EXPECT_EQ(rowsOf(*table), c.rows);

    // The cursor walks the rows in file order, numbered from 1.
    std::size_t expected = 1;
    for (table->moveFirst(); !table->atEnd(); table->moveNext()) EXPECT_EQ(table->position(), expected++);
    EXPECT_EQ(expected - 1, c.rows.size());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PreparedAndLoaded,
    ::testing::Values(
        RoadCase{"CommaWithoutHeader", "statement.txt", "20030501,00123,货款\r\n20030502,,\r\n",
                 "ColNameHeader=False", "Format=CSVDelimited",
                 "[statement.txt]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\n"
                 "col1=F1 char\r\ncol2=F2 char\r\ncol3=F3 char\r\n",
                 {"F1", "F2", "F3"},
                 {{"20030501", "00123", "货款"}, {"20030502", null, null}}},
        RoadCase{"TabWithHeader", "tab.txt", "日期\t摘要\r\n2003.05.01\t\"a\tb\"\r\n2003.05.02\r\n",
                 "ColNameHeader=True", "Format=TabDelimited",
                 "[tab.txt]\r\nColNameHeader=True\r\nFormat=TabDelimited\r\ncol1=日期 char\r\ncol2=摘要 char\r\n",
                 {"日期", "摘要"},
                 {{"2003.05.01", "a\tb"}, {"2003.05.02", null}}},
        RoadCase{"CustomBarHeaderWithoutDataLines", "bar.csv", "a|b|c\r\n", "ColNameHeader=True",
                 "Format=Delimited(|)",
                 "[bar.csv]\r\nColNameHeader=True\r\nFormat=Delimited(|)\r\n"
                 "col1=a char\r\ncol2=b char\r\ncol3=c char\r\n",
                 {"a", "b", "c"},
                 {}},
        RoadCase{"HeaderDecidesFieldsBeyondAreNotRead", "wide.csv", "x,y\r\n1,2,3,4\r\n5\r\n",
                 "ColNameHeader=True", "Format=CSVDelimited",
                 "[wide.csv]\r\nColNameHeader=True\r\nFormat=CSVDelimited\r\ncol1=x char\r\ncol2=y char\r\n",
                 {"x", "y"},
                 {{"1", "2"}, {"5", null}}},
        RoadCase{"FixedLengthWritesNoWidths", "fixed.txt", "20030501 00123\r\n20030502 00456\r\n",
                 "ColNameHeader=False", "Format=FixedLength",
                 "[fixed.txt]\r\nColNameHeader=False\r\nFormat=FixedLength\r\ncol1=F1 char\r\ncol2=F2 char\r\n",
                 {"F1", "F2"},
                 {{"20030501", "00123"}, {"20030502", "00456"}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A "Schema.ini" that its user cannot open for writing is refused like a
// directory that cannot be written, and stays as it was, even where the
// directory would let it be replaced. Run as an unprivileged user in a child
// process, since the root user may write any file.
class ReadOnlySchemaIni : public testing::ScratchDirectory {};

TEST_F(ReadOnlySchemaIni, IsRefusedAndKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to switch to an unprivileged user";
    const std::string kept = "[s.csv]\r\nColNameHeader=True\r\nFormat=TabDelimited\r\n";
    write("s.csv", "1,2\n");
    write("Schema.ini", kept);
    ASSERT_EQ(::chmod(root_.c_str(), 0777), 0);
    ASSERT_EQ(::chmod((root_ / "Schema.ini").c_str(), 0444), 0);
    EXPECT_EXIT(
        {
            constexpr uid_t kNobody = 65534;
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(3);
            testing::RecordingMessages messages;
            const auto prepared =
                PrepareStatementSchema(path(), "s.csv", testing::layoutFromLines("ColNameHeader=False", "Format=CSVDelimited"), messages);
            const bool refused = !prepared && messages.shown.size() == 1 &&
                                 messages.shown[0].prompt == "目录" + path() + "不能写,请把文件拷贝到本地再打开!";
            std::_Exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read("Schema.ini"), kept);
}

}  // namespace
}  // namespace brevantor::statement
