// Record sets and keyed records as the dialogs read them: cursor, fields by
// name, stable sorting by FID, finding "FItemID=" + id, and copies in records.
#include "core/KeyedRecordList.h"
#include "core/RecordSet.h"
#include "core/RuntimeError.h"

#include <gtest/gtest.h>

namespace brevantor::core {
namespace {

using V = core::Variant;

// Checks the cursor-driven RecordSet and the KeyedRecord and KeyedRecordList that hold values
// taken from it. Sorting, finding and reading a field all work with the set's one cursor, so most
// tests place it with moveFirst before they look and then check where it ended up. The record
// tests check the opposite quality: a value or record once copied no longer follows its source.
// schemeRows supplies unsorted rows with a repeated and a negative FID for the sorting and failure
// tests.
core::RecordSet schemeRows() {
    core::RecordSet set({"FID", "FDesignname", "FColumnName"});
    set.appendRow({V::int32(12), V::text("b"), V::text("摘要")});
    set.appendRow({V::int32(3), V::text("a"), V::text("日期")});
    set.appendRow({V::int32(12), V::text("b2"), V::text("结算号")});  // equal FID: keeps its place after "b"
    set.appendRow({V::int32(-1), V::text("c"), V::text("借方金额")});
    return set;
}

// Takes the set by reference and moves its cursor, leaving it at the end; a caller that reads on
// must call moveFirst again.
QStringList namesInOrder(core::RecordSet& set) {
    QStringList names;
    for (set.moveFirst(); !set.atEnd(); set.moveNext()) names << set.field("FDesignname").asText();
    return names;
}

// Numeric order puts -1, 3, 12, 12 as c, a, b, b2; compared as text, 12 would come before 3 and a
// would be last.
TEST(RecordSet, SortsByANumericFieldStablyAndMovesToTheFirstRow) {
    core::RecordSet set = schemeRows();
    // Moves off the first row, so that position 0 after the sort shows the sort itself reset the
    // cursor.
    set.moveNext();
    set.moveNext();
    set.sort("FID");
    EXPECT_EQ(set.position(), 0u);
    EXPECT_EQ(namesInOrder(set), (QStringList{"c", "a", "b", "b2"}));
}

// Exact comparison goes by character code, so "B" (66) comes before "a" (97); an order that
// ignores case would start with "a".
TEST(RecordSet, SortsTextsExactlyWithNullsFirst) {
    core::RecordSet set({"FName"});
    for (const char* name : {"b", "B", "a"}) set.appendRow({V::text(name)});
    // The null is appended last, so it can reach the front only by being sorted there.
    set.appendRow({V()});
    set.sort("FName");
    QStringList order;
    // Nulls get a visible marker, so the comparison tells a null from an empty text.
    for (set.moveFirst(); !set.atEnd(); set.moveNext())
        order << (set.field("FName").isNull() ? QString("<null>") : set.field("FName").asText());
    EXPECT_EQ(order, (QStringList{"<null>", "B", "a", "b"}));
}

TEST(RecordSet, FindsTheFirstMatchingRowFromTheCurrentOne) {
    core::RecordSet accounts({"FItemID", "FNumber", "FName"});
    accounts.appendRow({V::int32(1001), V::text("1002.01"), V::text("工行城东支行")});
    accounts.appendRow({V::int32(1002), V::text("1002.02"), V::text("建行河西支行")});
    accounts.appendRow({V::int32(1001), V::text("1002.09"), V::text("重复")});

    accounts.moveFirst();
    ASSERT_TRUE(accounts.find("FItemID=1001"));
    EXPECT_EQ(accounts.field("FNumber").asText(), "1002.01");
    // find tests the current row as well, so without this step the second search would stop on
    // 1002.01 again.
    accounts.moveNext();
    ASSERT_TRUE(accounts.find("FItemID=1001"));  // searches on from the current row
    EXPECT_EQ(accounts.field("FName").asText(), "重复");

    accounts.moveFirst();
    // A search without a match runs the cursor off the rows, which is why moveFirst has to come
    // before the next one.
    EXPECT_FALSE(accounts.find("FItemID=7"));
    EXPECT_TRUE(accounts.atEnd());
    accounts.moveFirst();
    // Text values stand in single quotes in the criterion, numbers without them.
    EXPECT_TRUE(accounts.find("FNumber='1002.02'"));
    EXPECT_EQ(accounts.field("FItemID").asInt32(), 1002);
}

// Standing at the end is allowed; reading a field there or moving on from there fails, both with
// the same number. The criterion without = uses a real field name, so the missing sign is all that
// is wrong with it.
TEST(RecordSet, FailsLikeTheSuiteOnBadFieldsAndPastTheEnd) {
    struct Case {
        const char* what;
        int number;
        std::function<void(core::RecordSet&)> act;
    } cases[] = {
        {"unknown field", 3265, [](core::RecordSet& s) { s.field("FNope"); }},
        {"sort by unknown field", 3265, [](core::RecordSet& s) { s.sort("FNope"); }},
        {"field past the end", 3021, [](core::RecordSet& s) { while (!s.atEnd()) s.moveNext(); s.field("FID"); }},
        {"next past the end", 3021, [](core::RecordSet& s) { while (!s.atEnd()) s.moveNext(); s.moveNext(); }},
        {"criterion without =", 3001, [](core::RecordSet& s) { s.find("FID"); }},
        {"row of the wrong width", 5, [](core::RecordSet& s) { s.appendRow({V::int32(1)}); }},
    };
    for (const Case& c : cases) {
        // Fresh rows for each case, because some actions run the cursor to the end.
        core::RecordSet set = schemeRows();
        try {
            c.act(set);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
        }
    }
}

// moveFirst on an empty set does not fail, so a loop like the one in namesInOrder simply runs zero
// times.
TEST(RecordSet, AnEmptySetIsAtItsEndAtOnce) {
    core::RecordSet set({"FID"});
    set.moveFirst();
    EXPECT_TRUE(set.atEnd());
    EXPECT_EQ(set.rowCount(), 0u);
}

TEST(KeyedRecord, KeepsACopyOfTheValueSetAndTheOrderOfNames) {
    core::RecordSet set({"FName"});
    set.appendRow({V::text("支票")});
    set.appendRow({V::text("电汇")});
    set.moveFirst();

    core::KeyedRecord record;
    record.set("FExp", set.field("FName"));
    record.set("FDate", V::date(core::Date{37791}));
    set.moveNext();
    EXPECT_EQ(record.get("FExp").asText(), "支票");  // not the row the set moved to
    // Setting a name that is already there replaces its value in place: the size stays 2 and FExp
    // stays the first name.
    record.set("FExp", V::text("改"));
    EXPECT_EQ(record.get("FExp").asText(), "改");
    // A missing name reads as null here, while RecordSet::field fails on an unknown one.
    EXPECT_TRUE(record.get("FMissing").isNull());
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record.name(0), "FExp");

    core::KeyedRecordList list;
    list.add(record);
    // The list holds its own copy, so this change shows only in the record added afterwards; item
    // 0 keeps the older value.
    record.set("FExp", V::text("later"));
    list.add(record);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list.item(0).get("FExp").asText(), "改");
    EXPECT_EQ(list.item(1).get("FExp").asText(), "later");
}

// Records copied from one template share its names until they differ; many
// names go beyond the values held inside the record.
TEST(KeyedRecord, CopiesOfATemplateStayApartWithManyNames) {
    core::KeyedRecord blank;
    for (int i = 0; i < 12; ++i) blank.set(QString("F%1").arg(i), V());
    core::KeyedRecord a = blank;
    core::KeyedRecord b = blank;
    // Sets existing names only, so a keeps the template's twelve names in their order while its
    // values part from blank's.
    for (int i = 0; i < 12; ++i) a.set(QString("F%1").arg(i), V::int32(i));
    b.set("F11", V::text("eleven"));
    // A new name goes to the end, at index 12, and must appear in b alone.
    b.set("FExtra", V::boolean(true));

    ASSERT_EQ(a.size(), 12u);
    ASSERT_EQ(b.size(), 13u);
    EXPECT_EQ(blank.size(), 12u);
    EXPECT_FALSE(blank.contains("FExtra"));
    EXPECT_TRUE(blank.get("F11").isNull());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(a.name(static_cast<std::size_t>(i)), QString("F%1").arg(i));
        EXPECT_EQ(a.get(QString("F%1").arg(i)), V::int32(i));
    }
    EXPECT_EQ(b.get("F11"), V::text("eleven"));
    EXPECT_EQ(b.value(12), V::boolean(true));
    EXPECT_EQ(b.name(12), "FExtra");
    // F3 was set to 3 in a, so a null here shows that the two copies do not share values.
    EXPECT_TRUE(b.get("F3").isNull());

    // Built at once from the names and values.
    QStringList names;
    std::vector<V> values;
    for (int i = 0; i < 10; ++i) {
        names << QString("G%1").arg(i);
        values.push_back(V::int32(100 + i));
    }
    // Names and values are matched by position: G0 gets 100 and G8 gets 108. Replacing G9
    // afterwards must find the name given here and not add an eleventh.
    KeyedRecord c(names, values);
    c.set("G9", V::text("nine"));
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c.get("G0"), V::int32(100));
    EXPECT_EQ(c.get("G8"), V::int32(108));
    EXPECT_EQ(c.get("G9"), V::text("nine"));
    EXPECT_EQ(c.name(9), "G9");
}

}  // namespace
}  // namespace brevantor::core
