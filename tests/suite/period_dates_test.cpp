// Period dates given explicitly, on both engines: a period's dates replaced,
// days that another period holds refused (whatever its year), reversed dates
// refused, nothing changed by a refusal, and the list in order.
#include "SuiteFixture.h"

#include "suite/detail/SuiteError.h"

#include <QDate>

namespace brevantor::suite {
namespace {

using PeriodDates = testing::EngineFixture;

TEST_P(PeriodDates, OverlappingOrReversedDatesAreRefused) {
    ProfileData profile(store());
    profile.setPeriods({2003, 1}, 13, std::nullopt);
    profile.setPeriodDates({2003, 1}, QDate(2003, 1, 1), QDate(2003, 1, 28));
    profile.setPeriodDates({2003, 2}, QDate(2003, 1, 29), QDate(2003, 2, 25));
    profile.setPeriodDates({2002, 13}, QDate(2002, 12, 3), QDate(2002, 12, 31));
    profile.setPeriodDates({2003, 1}, QDate(2003, 1, 1), QDate(2003, 1, 27));  // its own dates replaced
    struct Case {
        YearPeriod period;
        QDate first, last;
        const char* message;
    };
    const Case cases[] = {
        {{2003, 3}, QDate(2003, 2, 25), QDate(2003, 3, 20), "与期间 2003年2期（2003-01-29 至 2003-02-25）重叠"},
        {{2003, 3}, QDate(2003, 1, 10), QDate(2003, 1, 12), "与期间 2003年1期"},
        {{2003, 3}, QDate(2002, 12, 31), QDate(2003, 3, 1), "与期间 2002年13期"},
        {{2003, 3}, QDate(2003, 3, 20), QDate(2003, 3, 19), "的起止日期无效"},
        {{2003, 3}, QDate(), QDate(2003, 3, 19), "的起止日期无效"},
    };
    for (const Case& c : cases) {
        try {
            profile.setPeriodDates(c.period, c.first, c.last);
            ADD_FAILURE() << c.message;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), kRefused);
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
        }
    }
    profile.setPeriodDates({2003, 3}, QDate(2003, 2, 26), QDate(2003, 3, 25));
    const auto given = profile.explicitPeriodDates();
    ASSERT_EQ(given.size(), 4u);
    EXPECT_EQ(given[0].first.year, 2002);
    EXPECT_EQ(given[1].second.second, QDate(2003, 1, 27));
    EXPECT_EQ(given[3].first.period, 3);
    EXPECT_EQ(profile.firstDay({2003, 3}), QDate(2003, 2, 26));
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodDates, testing::kEngines, testing::engineName);

}  // namespace
}  // namespace brevantor::suite
