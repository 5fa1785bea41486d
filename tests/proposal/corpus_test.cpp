// Every layout of the generated corpus proposed, then computed as the
// import computes it: the proposed formulas through the result computation
// into the result grid, the rows the condition leaves out (the reference
// evaluator decides) taken out, and the grid's texts compared with the true
// values of every line. A field the proposal names unsure and leaves empty
// is not wrong; any other difference is.
#include "CorpusLayouts.h"
#include "CorpusScore.h"

#include <gtest/gtest.h>

using brevantor::testing::scoreLayout;

namespace {

class CorpusLayoutTest : public ::testing::TestWithParam<std::size_t> {};

}  // namespace

TEST_P(CorpusLayoutTest, NoLineReadWrong) {
    const auto layouts = brevantor::testing::corpusLayouts();
    const brevantor::testing::CorpusLayout& layout = layouts[GetParam()];
    SCOPED_TRACE(layout.name);
    const brevantor::testing::LayoutScore score = scoreLayout(layout);
    EXPECT_EQ(score.wrong, 0u) << score.firstWrong;
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, CorpusLayoutTest,
                         ::testing::Range<std::size_t>(0, brevantor::testing::corpusShapes().size()));

TEST(CorpusTest, NineInTenLayoutsProposedExactly) {
    const auto layouts = brevantor::testing::corpusLayouts();
    std::size_t exact = 0;
    std::vector<std::string> inexact;
    for (const auto& layout : layouts) {
        if (scoreLayout(layout).exact) ++exact;
        else inexact.push_back(layout.name);
    }
    std::string names;
    for (const auto& n : inexact) names += "\n  " + n;
    EXPECT_GE(exact * 10, layouts.size() * 9) << exact << " of " << layouts.size() << " exact; not exact:" << names;
}
