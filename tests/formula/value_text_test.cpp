// The text form of every value kind and the names of the kinds.
#include "TestSupport.h"

namespace brevantor::formula {
namespace {

TEST(ValueText, EveryKindHasItsTextForm) {
    EXPECT_EQ(valueText(FormulaValue::number(2.5)), u"2.5");
    EXPECT_EQ(valueText(FormulaValue::integer(-2)), u"-2");
    EXPECT_EQ(valueText(FormulaValue::text(u"支票")), u"支票");
    EXPECT_EQ(valueText(FormulaValue::boolean(true)), u"True");
    EXPECT_EQ(valueText(FormulaValue::boolean(false)), u"False");
    EXPECT_EQ(valueText(FormulaValue::date(37791.5)), u"2003-6-19 12:00:00");
    EXPECT_EQ(typeName(FormulaValue::integer(1).kind()), "Integer");
    EXPECT_EQ(typeName(FormulaValue::date(1).kind()), "Date");
    EXPECT_TRUE(FormulaValue::error().isError());
    EXPECT_EQ(ErrorMarker::code, 10);
}

}  // namespace
}  // namespace brevantor::formula
