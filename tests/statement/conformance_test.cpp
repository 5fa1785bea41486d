// The whole road of a statement file on disk, one table row per layout and
// case: the bytes of "Schema.ini" after both preparation passes, then the
// table the loader reads under that section (names, rows in file order,
// nulls, exact values) and the cursor walking it from row 1.
#include "statement/StatementLoad.h"
#include "statement/StatementSchema.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

namespace brevantor::statement {
namespace {

using testing::Cell;
using testing::namesOf;
using testing::Rows;
using testing::rowsOf;

// A field that must come back as null. The statement.txt case "20030502,," needs two of them,
// since nothing between separators is read as null and not as an empty string.
const Cell null = std::nullopt;

// One layout with its input and everything expected of it. The names serve twice: their number
// must equal the count the preparation returns, and the loaded table must carry them. The case
// name becomes part of the test name, so it has to be unique and made of letters, digits or
// underscores.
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

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one that ScratchDirectory already supplies.
class PreparedAndLoaded : public testing::ScratchDirectory,
                          public ::testing::WithParamInterface<RoadCase> {};

TEST_P(PreparedAndLoaded, WritesTheSectionAndReadsUnderIt) {
    const RoadCase& c = GetParam();
    write(c.file, c.bytes);
    testing::RecordingMessages messages;
    // The statement file has to be on disk before this call, because the col lines are worked out
    // from its content: three fields in the first line of statement.txt give F1 to F3.
    const auto columns = PrepareStatementSchema(path(), c.file, c.header, c.format, messages);
    ASSERT_TRUE(columns);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(*columns, static_cast<int>(c.names.size()));
    // Compared byte for byte, so the order of the keys and the CR LF ends count too. The load
    // below reads under this same section, so a mismatch here can also explain failures further
    // down.
    EXPECT_EQ(read("Schema.ini"), c.schemaIni);

    testing::MapSettings settings;
    std::unique_ptr<StatementTable> table;
    LoadStatementFile(path(), c.file, table, settings);
    ASSERT_TRUE(table);
    EXPECT_EQ(namesOf(*table), c.names);
    EXPECT_EQ(rowsOf(*table), c.rows);

    // The cursor walks the rows in file order, numbered from 1.
    std::size_t expected = 1;
    // An empty table must be at its end right after moveFirst; then the body never runs and
    // expected stays 1.
    for (table->moveFirst(); !table->atEnd(); table->moveNext()) EXPECT_EQ(table->position(), expected++);
    // The counter stops one past the last position: two rows leave it at 3, and bar.csv with no
    // data lines leaves it at 1, which gives 0.
    EXPECT_EQ(expected - 1, c.rows.size());
}

// In wide.csv the header fixes two columns, so "1,2,3,4" is cut to 1 and 2 while "5" is filled
// with a null. In fixed.txt the col lines carry no widths, so the load has to find the split again
// from the blank that both lines share after the eighth character.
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
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brevantor::statement
