// Grouping of the server's scheme rows into list entries, the rows of one
// scheme, and the entry chosen after a delete.
#include "schemes/SchemeList.h"

#include <gtest/gtest.h>

namespace brevantor::schemes {
namespace {

SchemeRow row(qint64 id, const char* name, const char* column = "日期", const char* formula = "") {
    return {id, QString::fromUtf8(name), QString::fromUtf8(column), QString::fromUtf8(formula)};
}

TEST(SchemeNames, NeighboursDifferingOnlyInCaseMakeOneEntry) {
    const std::vector<SchemeRow> rows = {row(1, "Bank"), row(2, "BANK"), row(3, "bank"), row(4, "工行")};
    EXPECT_EQ(schemeNames(rows), (QStringList{"Bank", QString::fromUtf8("工行")}));
}

TEST(SchemeNames, OnlyAChangeBetweenNeighboursStartsAnEntry) {
    // The server delivers a scheme's rows together; if it did not, a name
    // would show twice rather than rows being lost.
    const std::vector<SchemeRow> rows = {row(1, "A"), row(2, "B"), row(3, "a")};
    EXPECT_EQ(schemeNames(rows), (QStringList{"A", "B", "a"}));
}

TEST(SchemeNames, NoRowsNoEntries) { EXPECT_TRUE(schemeNames({}).isEmpty()); }

TEST(SchemeRows, PicksTheSchemeIgnoringCaseInAscendingFid) {
    const std::vector<SchemeRow> rows = {row(12, "abc", "摘要", "F3"), row(3, "Other", "日期", "x"),
                                         row(10, "ABC", "日期", "F0"), row(11, "Abc", "结算方式", "''")};
    const std::vector<SchemeRow> picked = schemeRows(rows, "aBc");
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(picked[0].id, 10);
    EXPECT_EQ(picked[0].formula, "F0");
    EXPECT_EQ(picked[1].id, 11);
    EXPECT_EQ(picked[2].id, 12);
    EXPECT_EQ(picked[2].columnName, QString::fromUtf8("摘要"));
}

TEST(EntryAfterDelete, BelowElseAboveElseNone) {
    const QStringList three = {"a", "b", "c"};
    EXPECT_EQ(entryAfterDelete(three, 0), "b");
    EXPECT_EQ(entryAfterDelete(three, 1), "c");
    EXPECT_EQ(entryAfterDelete(three, 2), "b");  // the last: the one above
    EXPECT_EQ(entryAfterDelete({"only"}, 0), "");
    EXPECT_EQ(entryAfterDelete(three, -1), "");  // nothing selected
}

}  // namespace
}  // namespace brevantor::schemes
