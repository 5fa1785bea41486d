// The profile and service classes through the host context, as the dialogs
// reach them: profile values, period dates, accounts, settlement types, the
// logged-on user, settings per user, and the error log beside the store, on
// both engines.
#include "SuiteFixture.h"

#include "core/ConsoleMessageService.h"
#include "core/UserSettings.h"
#include "host/HostContext.h"
#include "host/Options.h"
#include "host/Periods.h"
#include "suite/AccountData.h"
#include "suite/DemoData.h"
#include "suite/detail/ErrorLog.h"
#include "suite/detail/PropsText.h"
#include "suite/detail/SuiteError.h"
#include "suiteapi/ErrorReportService.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SettTypeInfo.h"
#include "suiteapi/SystemInfo.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>

#include <sys/stat.h>

namespace brevantor::suite {
namespace {

using core::Variant;

// Puts a host context over the fixture's registry. The order of the members matters: messages is
// given the address of console, and host is built from messages, so each must exist before the
// next and outlive it.
class ProfileServices : public testing::EngineFixture {
protected:
    std::ostringstream console;
    core::ConsoleMessageService messages{{}, &console};
    host::HostContext host{registry, messages};

    // Turns a count of days from 1899-12-30 into a QDate and drops the time of day: 37622 is
    // 2003-01-01.
    QDate dayOf(core::Date date) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(date.days)); }
};

TEST_P(ProfileServices, TheProfileGivesTheCurrentPeriodAndThePeriodCount) {
    addDemoData(store());
    auto profile = host.GetSystemProfile();
    EXPECT_EQ(profile->Item("CM", "IECurrentYear"), Variant::int32(2003));
    EXPECT_EQ(profile->Item("CM", "IECurrentPeriod"), Variant::int32(6));
    EXPECT_EQ(profile->Item("CM", "IEPeriodCount"), Variant::int32(12));
    EXPECT_EQ(profile->GLGetPeriodCount(), 12);
    EXPECT_NO_THROW(profile->Refresh());
    EXPECT_THROW(profile->Item("CM", "IENoSuchKey"), core::RuntimeError);

    // The cached profile reads the store anew: a change shows at once.
    ProfileData(store()).setPeriods({2003, 12}, 12, YearPeriod{2003, 11});
    EXPECT_EQ(profile->Item("CM", "IECurrentPeriod"), Variant::int32(12));
    std::int32_t year = 0, period = 0;
    // The current period is now 2003/12, the last of twelve, so the one after it is 2004/1. The
    // 2003/11 set along with it does not decide the answer: the period after that would be
    // 2003/12.
    host::GetLastPeriod(host, true, year, period);
    EXPECT_EQ(year, 2004);
    EXPECT_EQ(period, 1);
}

TEST_P(ProfileServices, PeriodDatesAreCalendarMonthsInAYearOfTwelveAndExplicitOtherwise) {
    ProfileData profile(store());
    profile.setPeriods({2004, 2}, 12, std::nullopt);
    auto cm = host.GetCMData();
    struct Case { std::int32_t year, period; QDate first, last; } months[] = {
        {2004, 2, {2004, 2, 1}, {2004, 2, 29}},
        {2003, 2, {2003, 2, 1}, {2003, 2, 28}},
        {2003, 12, {2003, 12, 1}, {2003, 12, 31}},
        {2003, 6, {2003, 6, 1}, {2003, 6, 30}}};
    for (const Case& c : months) {
        EXPECT_EQ(dayOf(cm->IEPeriodToDate(c.year, c.period)), c.first) << c.year << "/" << c.period;
        // Day 31 stands for the last day of the period whatever its length: 2004/2 gives the 29th.
        // Without a day the first one is returned.
        EXPECT_EQ(dayOf(cm->IEPeriodToDate(c.year, c.period, 31)), c.last) << c.year << "/" << c.period;
    }
    EXPECT_THROW(cm->IEPeriodToDate(2004, 13), core::RuntimeError);
    // The third argument picks an end of the period, so a day in between, such as 15, is refused.
    EXPECT_THROW(cm->IEPeriodToDate(2004, 1, 15), core::RuntimeError);

    // With 13 periods a period is no longer a calendar month, so its dates have to be set before
    // they can be asked for. cm was fetched earlier and still follows the change.
    profile.setPeriods({2004, 1}, 13, std::nullopt);
    EXPECT_THROW(cm->IEPeriodToDate(2004, 1), core::RuntimeError);  // no dates given for 13 periods
    profile.setPeriodDates({2004, 13}, QDate(2004, 12, 3), QDate(2004, 12, 31));
    EXPECT_EQ(dayOf(cm->IEPeriodToDate(2004, 13)), QDate(2004, 12, 3));
    EXPECT_EQ(dayOf(cm->IEPeriodToDate(2004, 13, 31)), QDate(2004, 12, 31));
}

TEST_P(ProfileServices, AccountsSettlementTypesAndTheLatestPeriod) {
    AccountData data(store());
    // Accounts are stored in an order that is neither that of their numbers nor that of their ids,
    // so the sorted list expected below cannot be the order of storing.
    data.setAccount(2, "1002.09", "乙");
    data.setAccount(1, "1002.10", "甲");
    data.setAccount(3, "1002.01", "丙");
    data.setSettlementType(5, "支票");
    data.setSettlementType(4, "电汇");
    // A name belongs to one type: 支票 already stands for 5, so giving it to 6 fails.
    EXPECT_THROW(data.setSettlementType(6, "支票"), core::RuntimeError);

    core::RecordSet accounts = create<suiteapi::SystemInfo>(suiteapi::progid::kSystemInfo)->GetAcctList(props);
    QStringList numbers;
    for (accounts.moveFirst(); !accounts.atEnd(); accounts.moveNext()) numbers << accounts.field("FNumber").asText();
    EXPECT_EQ(numbers, (QStringList{"1002.01", "1002.09", "1002.10"}));
    // The loop left the set past its last row, so it is moved back before the search.
    accounts.moveFirst();
    ASSERT_TRUE(accounts.find("FItemID=1"));
    EXPECT_EQ(accounts.field("FName").asText(), "甲");

    core::RecordSet types = create<suiteapi::SettTypeInfo>(suiteapi::progid::kSettTypeInfo)->GetList(props);
    types.moveFirst();
    EXPECT_EQ(types.field("FName").asText(), "电汇");
    EXPECT_EQ(types.field("FItemID").asInt32(), 4);

    ProfileData(store()).setPeriods({2003, 6}, 12, std::nullopt);
    core::KeyedRecord max = create<suiteapi::SystemInfo>(suiteapi::progid::kSystemInfo)->GetMaxPeriod(props);
    EXPECT_EQ(max.get("Year"), Variant::int32(2003));  // none set: the current period
    EXPECT_EQ(max.get("Period"), Variant::int32(6));
}

TEST_P(ProfileServices, TheUserIsTheOneOfThePropertiesTextElseTheStoresDefault) {
    // Three stages follow: with no name anywhere the call fails, then the store's default answers,
    // then the name given to logOn goes before that default.
    EXPECT_THROW(host.GetSystemData()->CurrentUserName(), core::RuntimeError);  // nobody logged on yet
    ProfileData(store()).setCurrentUser("演示出纳");
    EXPECT_EQ(host.GetSystemData()->CurrentUserName(), "演示出纳");
    suite->logOn(storeUrl(), "赵六");
    EXPECT_EQ(host.GetSystemData()->CurrentUserName(), "赵六");
    EXPECT_EQ(PropsText::parse(host.GetPropsString()).user, "赵六");
    EXPECT_EQ(PropsText::parse(host.GetPropsString()).store, canonicalUrl());
}

TEST_P(ProfileServices, SettingsAreKeptPerUser) {
    suite->logOn(storeUrl(), "甲");
    host::SaveOption(host, "t_cm_Tessiver_Design", "工行标准");
    // One settings object serves the whole test: it goes by the user logged on at the time of each
    // call, as the two logOn calls further down show.
    auto settings = registry.userSettings();
    ASSERT_TRUE(settings);
    settings->storeUserSetting("CM", "Oskavel", "Path", "/home/甲/");
    EXPECT_EQ(host::GetOption(host, "t_cm_Tessiver_Design", "无"), "工行标准");

    suite->logOn(storeUrl(), "乙");
    EXPECT_EQ(host::GetOption(host, "t_cm_Tessiver_Design", "无"), "无");
    EXPECT_EQ(settings->loadUserSetting("CM", "Oskavel", "Path", "默认"), "默认");
    suite->logOn(storeUrl(), "甲");
    EXPECT_EQ(settings->loadUserSetting("CM", "Oskavel", "Path", "默认"), "/home/甲/");
    EXPECT_TRUE(messages.reportedErrors().empty());
}

TEST_P(ProfileServices, WithoutAPropertiesTextTheServicesFailClearly) {
    // Takes away the text kept under this process's id, so that the next call finds nobody logged
    // on.
    suite->sharedProperties().remove(static_cast<std::int32_t>(QCoreApplication::applicationPid()), "PropsString");
    try {
        host.GetSystemProfile()->Item("CM", "IECurrentYear");
        FAIL() << "no failure";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), kNotLoggedOn);
    }
    EXPECT_THROW(create<suiteapi::SystemInfo>(suiteapi::progid::kSystemInfo)->GetAcctList("not a properties text"),
                 core::RuntimeError);
}

// $XDG_STATE_HOME pointed at a directory of the test's own for its span.
class StateHome {
public:
    // A variable set to nothing and one not set both read as an empty QByteArray, so hadPrevious_
    // keeps them apart. Both members are filled before the body changes the variable.
    StateHome() : previous_(qgetenv("XDG_STATE_HOME")), hadPrevious_(qEnvironmentVariableIsSet("XDG_STATE_HOME")) {
        qputenv("XDG_STATE_HOME", directory_.path().toUtf8());
    }
    // The body runs before directory_ is destroyed, so the variable no longer names the directory
    // when that is removed.
    ~StateHome() {
        if (hadPrevious_)
            qputenv("XDG_STATE_HOME", previous_);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    QString brevantor() const { return directory_.path() + "/brevantor"; }

private:
    QTemporaryDir directory_;
    QByteArray previous_;
    bool hadPrevious_;
};

TEST_P(ProfileServices, TheErrorReportGoesToTheLogOfItsStore) {
    // Has to come before the report: for a store on a server the log goes to the state directory,
    // which would otherwise be the one of whoever runs the test.
    const StateHome state;
    auto service = registry.errorReportService();
    ASSERT_TRUE(service);
    service->ReportError(core::RuntimeError(91, "dlgImport", "对象变量未设置"), {Variant::text("附加")});
    const QString path = ErrorLog::logPathOf(storeUrl());
    if (GetParam() == testing::Engine::SQLite)
        EXPECT_EQ(path, StoreUrl::parse(storeUrl()).path + "-errors.log");
    else
        EXPECT_TRUE(path.startsWith(state.brevantor() + "/")) << path.toStdString();
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("91")) << text.toStdString();
    EXPECT_TRUE(text.contains("dlgImport"));
    EXPECT_TRUE(text.contains("对象变量未设置"));
    EXPECT_TRUE(text.contains("附加"));
}

// The log beside an SQLite store has the store's permissions whatever the
// umask, a log made before included: it quotes statement lines, and a store
// that only its owner reads must not have a log that anyone reads.
TEST(ErrorLogMode, TheLogBesideAStoreHasTheStoresPermissions) {
    const StateHome state;
    QTemporaryDir dir;
    // Under umask 022 a new log would typically be 0644, and under 0 even 0666, wider than a 0600
    // store; under 077 it would be 0600, narrower than a 0640 one. In the second case a 0644 log
    // already there has to be narrowed to 0600.
    const struct {
        mode_t store;
        mode_t umask;
        bool logBefore;  // a log of mode 0644 was there
    } cases[] = {{0600, 022, false}, {0600, 022, true}, {0640, 077, false}, {0644, 077, true}, {0600, 0, false}};
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString("suite%1.db").arg(n++));
        { Store made(StoreUrl::parse(path)); }
        // Set outright, because the mode the file got when Store made it depends on the umask of
        // the test run.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.store), 0);
        const QString log = ErrorLog::logPathOf(path);
        if (c.logBefore) {
            QFile(log).open(QIODevice::WriteOnly);
            ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0644), 0);
        }
        // The umask holds for the whole process, so the old one is put back once the block below
        // has ended and its suite is gone.
        const mode_t old = ::umask(c.umask);
        {
            auto suite = EmbeddedSuite::create();
            suiteapi::ComponentRegistry registry;
            suite->registerWith(registry);
            suite->logOn(path);
            registry.errorReportService()->ReportError(core::RuntimeError(91, "dlgImport", "对象变量未设置"), {});
        }
        ::umask(old);
        struct stat written {};
        ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &written), 0) << log.toStdString();
        // The mask drops the file type bits of st_mode: 0100600 & 0777 is 0600.
        EXPECT_EQ(written.st_mode & 0777, c.store) << log.toStdString() << " umask 0" << std::oct << c.umask;
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("对象变量未设置"));
    }
}

// Two stores never share a log: not two files of one directory (/tmp), not
// two databases of one server; a name from a URL stays one file name.
TEST(ErrorLogPath, EachStoreHasItsOwnLog) {
    const StateHome state;
    struct Case {
        const char* url;
        QString path;
    };
    // An SQLite log takes the store's path with a suffix; a server's is named database@host, with
    // the port if the URL gives one. Slashes of a socket directory become underscores, a missing
    // host reads local, and a service name stands in for a missing database. The user is not part
    // of the name.
    const Case cases[] = {
        {"sqlite:/tmp/suite.db", "/tmp/suite.db-errors.log"},
        {"/tmp/other.db", "/tmp/other.db-errors.log"},
        {"postgresql://cash@db.example.com:5432/brevantor",
         state.brevantor() + "/brevantor@db.example.com-5432-errors.log"},
        {"postgresql://cash@db.example.com/ledger", state.brevantor() + "/ledger@db.example.com-errors.log"},
        {"postgresql://cash@/brevantor?host=/var/run/postgresql",
         state.brevantor() + "/brevantor@_var_run_postgresql-errors.log"},
        {"postgresql:///?service=cash", state.brevantor() + "/cash@local-errors.log"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorLog::logPathOf(c.url), c.path) << c.url;

    // Without a store the process logs to the state directory.
    auto suite = EmbeddedSuite::create();
    // This suite was created without a logOn, so there is no store to name the log after.
    EXPECT_EQ(ErrorLog(suite).logPath(), state.brevantor() + "/brevantor-errors.log");
}

// The ErrorLogMode and ErrorLogPath tests are plain TESTs and run once, outside this list: they
// make SQLite files of their own or just compare paths.
INSTANTIATE_TEST_SUITE_P(Engines, ProfileServices, testing::kEngines, testing::engineName);

}  // namespace
}  // namespace brevantor::suite
