// The shared routines the dialogs use without a window: period labels and
// order, the last period to offer, SplitPath, and remembered options with
// their failures reported rather than passed on.
#include "HostFakes.h"

#include "core/SplitPath.h"
#include "host/Options.h"
#include "host/Periods.h"

#include <gtest/gtest.h>

namespace brevantor::host {
namespace {

using testing::FakeHost;

TEST(PeriodLabel, ReadsYearAndPeriod) {
    // Year 0 together with period 0 gives the empty label. A zero on one side alone is printed as
    // it stands, so 0 and 3 read "0年3期".
    struct Case { std::int32_t year, period; const char* label; } cases[] = {
        {0, 0, ""}, {2004, 1, "2004年1期"}, {0, 3, "0年3期"}, {2003, 0, "2003年0期"}, {-1, 12, "-1年12期"}};
    for (const Case& c : cases) EXPECT_EQ(PeriodLabel(c.year, c.period), QString(c.label)) << c.year << "/" << c.period;
}

TEST(ComparePeriods, AYearDecidesBeforeThePeriod) {
    // The rows with INT32_MIN and INT32_MAX rule out comparing by subtraction, whose difference
    // would overflow. The result must be exactly -1, 0 or 1, not just carry the right sign.
    struct Case { std::int32_t y1, p1, y2, p2; int expected; } cases[] = {
        {2003, 12, 2004, 1, -1}, {2004, 2, 2004, 2, 0}, {2004, 1, 2003, 12, 1},
        {2004, 3, 2004, 2, 1},   {2004, 2, 2004, 3, -1}, {INT32_MIN, 0, INT32_MAX, 0, -1},
        {2004, INT32_MIN, 2004, INT32_MAX, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ComparePeriods(c.y1, c.p1, c.y2, c.p2), c.expected) << c.y1 << "/" << c.p1 << " " << c.y2 << "/" << c.p2;
}

TEST(SplitPath, SplitsAtTheLastSlash) {
    // The directory keeps its closing slash, so directory and file name put together give the path
    // back. A path without a slash is all file name.
    struct Case { const char* path; const char* directory; const char* file; } cases[] = {
        {"/bank/june.txt", "/bank/", "june.txt"},
        {"june.txt", "", "june.txt"},
        {"/bank/", "/bank/", ""},
        {"/home/出纳/银行 对账单/6月.csv", "/home/出纳/银行 对账单/", "6月.csv"},
        {"", "", ""},
        {"a\\b.txt", "", "a\\b.txt"},  // a backslash is part of a name here
    };
    for (const Case& c : cases) {
        const core::PathParts parts = core::SplitPath(QString::fromUtf8(c.path));
        EXPECT_EQ(parts.directory, QString::fromUtf8(c.directory)) << c.path;
        EXPECT_EQ(parts.fileName, QString::fromUtf8(c.file)) << c.path;
        // A UTF-8 path splits the same way.
        const core::BasicPathParts<std::string> bytes = core::SplitPath(std::string(c.path));
        // No byte of a multi-byte UTF-8 character equals '/', so a split by bytes cannot cut 出纳 in
        // two and must agree with the QString result.
        EXPECT_EQ(bytes.directory, c.directory) << c.path;
        EXPECT_EQ(bytes.fileName, c.file) << c.path;
    }
}

// The current period goes into the profile and maxYear with maxPeriod into the system info, as the
// suite's latest; year and period are the expected answer. periodCount is a Variant so that a case
// can give the count as text.
struct LastPeriodCase {
    const char* name;
    std::int32_t currentYear, currentPeriod;
    core::Variant periodCount;
    std::int32_t maxYear, maxPeriod;
    bool lookAhead;
    std::int32_t year, period;
};

class GetLastPeriodTest : public ::testing::TestWithParam<LastPeriodCase> {};

// Looking ahead moves the current period on by one: 2003/12 of 12 becomes 2004/1, with 13 periods
// 2003/13. The answer is the later of that and the suite's: in SuiteIsLater 2003/7 still comes
// before 2003/9, so 2003/9 stands.
TEST_P(GetLastPeriodTest, TakesTheLaterOfTheSuitesLatestAndTheCurrentPeriod) {
    const LastPeriodCase& c = GetParam();
    FakeHost fake;
    fake.glData->profile->values = {{"IECurrentYear", core::Variant::int32(c.currentYear)},
                                    {"IECurrentPeriod", core::Variant::int32(c.currentPeriod)},
                                    {"IEPeriodCount", c.periodCount}};
    fake.systemInfo->year = c.maxYear;
    fake.systemInfo->period = c.maxPeriod;
    // No case expects -9, so an argument left unwritten fails the checks below.
    std::int32_t year = -9, period = -9;
    GetLastPeriod(fake.host, c.lookAhead, year, period);
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(period, c.period);
    EXPECT_TRUE(fake.messages.reportedErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Periods, GetLastPeriodTest,
    ::testing::Values(
        LastPeriodCase{"AheadOverTheYearEnd", 2003, 12, core::Variant::int32(12), 2003, 11, true, 2004, 1},
        LastPeriodCase{"NotAhead", 2003, 12, core::Variant::int32(12), 2003, 11, false, 2003, 12},
        LastPeriodCase{"CountAsText", 2003, 12, core::Variant::text("12"), 2003, 11, true, 2004, 1},
        LastPeriodCase{"AheadWithinTheYear", 2003, 6, core::Variant::int32(12), 2003, 1, true, 2003, 7},
        LastPeriodCase{"SuiteIsLater", 2003, 6, core::Variant::int32(12), 2003, 9, true, 2003, 9},
        LastPeriodCase{"SuiteInALaterYear", 2003, 12, core::Variant::int32(12), 2004, 1, true, 2004, 1},
        LastPeriodCase{"ThirteenPeriods", 2003, 12, core::Variant::int32(13), 2003, 1, true, 2003, 13}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GetLastPeriod, AFailureIsReportedAndKeepsWhatWasSetBefore) {
    FakeHost fake;
    fake.systemInfo->year = 2003;
    fake.systemInfo->period = 4;
    // The profile lacks the current period: step 2 fails after step 1 set the suite's latest.
    std::int32_t year = 0, period = 0;
    // Both arguments start at 0, so 2003/4 can only come from the suite's figures, written before
    // the failure.
    GetLastPeriod(fake.host, true, year, period);
    EXPECT_EQ(year, 2003);
    EXPECT_EQ(period, 4);
    ASSERT_EQ(fake.messages.reportedErrors().size(), 1u);
}

TEST(Options, TheEmptyApplicationStandsForBrevantorAndTheSectionIsFixed) {
    FakeHost fake;
    SaveOption(fake.host, "t_cm_Tessiver_Design", "工行标准", "");
    SaveOption(fake.host, "Oskavel", "x", "CM");
    ASSERT_EQ(fake.appPub->saved.size(), 2u);
    EXPECT_EQ(fake.appPub->saved[0],
              std::make_tuple(QString("Brevantor"), QString("GA_Option_Setting"), QString("t_cm_Tessiver_Design"),
                              QString("工行标准")));
    EXPECT_EQ(std::get<0>(fake.appPub->saved[1]), "CM");
    // The empty application must mean the same when reading as when saving, or the saved text
    // would not be found. A key never saved gives the caller's default.
    EXPECT_EQ(GetOption(fake.host, "t_cm_Tessiver_Design", "默认", ""), "工行标准");
    EXPECT_EQ(GetOption(fake.host, "CN_Tessiver_Format", "默认", ""), "默认");
}

TEST(Options, FailuresGoToReportErrorAndGetOptionThenGivesTheEmptyText) {
    FakeHost fake;
    fake.appPub->failing = true;
    EXPECT_NO_THROW(SaveOption(fake.host, "k", "v"));
    // A failed read gives the empty text, not the default passed in; the default is for a key that
    // is merely absent.
    EXPECT_EQ(GetOption(fake.host, "k", "默认"), "");
    ASSERT_EQ(fake.messages.reportedErrors().size(), 2u);
    EXPECT_EQ(fake.messages.reportedErrors()[0].number(), 70);

    // A second host starts with an empty error list. Here the class itself is not registered,
    // where above the object's calls failed; the outcome for the caller is the same.
    FakeHost missing;
    missing.registry.unregisterClass(suiteapi::progid::kAppPub);
    EXPECT_EQ(GetOption(missing.host, "k", "默认"), "");
    EXPECT_EQ(missing.messages.reportedErrors().size(), 1u);
}

}  // namespace
}  // namespace brevantor::host
