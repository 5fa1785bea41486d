// The period count of the system profile as the suite may hand it over: a
// whole number, a double, currency or the text of any number. GetLastPeriod
// compares it with the current period as numbers, so each form steps over
// the year end the same way; a value that is no number is reported.
#include "HostFakes.h"

#include "host/Periods.h"

#include <gtest/gtest.h>

namespace brevantor::host {
namespace {

using testing::FakeHost;

struct PeriodCountCase {
    const char* name;
    core::Variant periodCount;
    std::int32_t currentPeriod;
    std::int32_t year, period;  // expected with look ahead, suite latest 2003/1
    bool reported;
};

class PeriodCountForms : public ::testing::TestWithParam<PeriodCountCase> {};

TEST_P(PeriodCountForms, AreComparedWithTheCurrentPeriodAsNumbers) {
    const PeriodCountCase& c = GetParam();
    FakeHost fake;
    fake.glData->profile->values = {{"IECurrentYear", core::Variant::int32(2003)},
                                    {"IECurrentPeriod", core::Variant::int32(c.currentPeriod)},
                                    {"IEPeriodCount", c.periodCount}};
    fake.systemInfo->year = 2003;
    fake.systemInfo->period = 1;
    std::int32_t year = 0, period = 0;
    GetLastPeriod(fake.host, true, year, period);
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(period, c.period);
    EXPECT_EQ(fake.messages.reportedErrors().size(), c.reported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PeriodCountForms,
    ::testing::Values(
        PeriodCountCase{"Double", core::Variant::real(12.0), 12, 2004, 1, false},
        PeriodCountCase{"Currency", core::Variant::currency({120000}), 12, 2004, 1, false},
        PeriodCountCase{"TextWithDecimals", core::Variant::text("12.0"), 12, 2004, 1, false},
        PeriodCountCase{"TextWithBlanks", core::Variant::text(" 12 "), 12, 2004, 1, false},
        PeriodCountCase{"TextNotEqual", core::Variant::text("12.0"), 11, 2003, 12, false},
        PeriodCountCase{"FractionNeverEqual", core::Variant::real(12.5), 12, 2003, 13, false},
        // Not a number: the failure is reported, the suite's latest stays.
        PeriodCountCase{"NoNumber", core::Variant::text("十二"), 12, 2003, 1, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace brevantor::host
