// One case per fault that fuzzing or the sanitizers found in the formula
// language, named after what went wrong.
#include "TestSupport.h"

#include "textforms/NumberText.h"

#include <limits>

namespace brevantor::formula {
namespace {

TEST(Regression, LargestDoublesKeepATextFormThatReadsBack) {
    // The fifteen-digit text of the largest doubles rounded up past the range
    // of a double; read back as a stored number it became 0.
    constexpr double kMax = std::numeric_limits<double>::max();
    for (const double x : {kMax, -kMax, 1.797693134862315e308, 1.79769313486231e308, 1e308,
                           std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(x);
        const std::u16string text = textforms::numberText(x);
        const auto back = textforms::readNumber(text);
        ASSERT_TRUE(back.has_value()) << textforms::toUtf8(text);
        EXPECT_EQ(textforms::numberText(*back), text);
    }
    EXPECT_EQ(textforms::numberText(kMax), u"1.79769313486231E+308");
    EXPECT_EQ(textforms::numberText(-kMax), u"-1.79769313486231E+308");
    EXPECT_EQ(textforms::numberText(1.79769313486230e308), u"1.7976931348623E+308");

    const VectorRow row({u"1.7976931348623157e308"});
    FormulaEvaluator evaluator;
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"cdbl(f0)", row), value("Double", u"1.79769313486231E+308")));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"cstr(cdbl(f0))", row), value("String", u"1.79769313486231E+308")));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"(cdbl(f0))>1", row), value("Boolean", u"True")));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"0-cdbl(f0)-cdbl('1e300')", row), failure()));
}

}  // namespace
}  // namespace brevantor::formula
