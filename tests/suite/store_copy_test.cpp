// Copying a store into an empty one, SQLite into PostgreSQL and back (or
// SQLite into SQLite without a server): every row with its keys and values,
// automatic keys going on after the copied ones, and a target that holds
// data refused untouched.
#include "SuiteFixture.h"

#include "suite/AccountData.h"
#include "suite/DemoData.h"
#include "suite/LineData.h"
#include "suite/detail/SchemeData.h"
#include "suite/detail/SettingData.h"
#include "suite/detail/StoreCheck.h"
#include "suite/StoreCopy.h"
#include "suite/detail/SuiteError.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

namespace brevantor::suite {
namespace {

using testing::Engine;

// Everything a store holds, as texts, for comparing two stores.
QStringList contentOf(Store& store) {
    QStringList content;
    for (const PostedLine& p : LineData(store).lines({}))
        content << QString("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12")
                       .arg(p.posting).arg(p.account).arg(p.year).arg(p.period).arg(p.user, p.postedAt, p.line.date,
                                                                                        p.line.summary)
                       .arg(p.line.settleTypeId ? QString::number(*p.line.settleTypeId) : "null", p.line.settleCode,
                            currencyText(p.line.debit), currencyText(p.line.credit));
    core::RecordSet schemes = SchemeData(store).importSet();
    for (schemes.moveFirst(); !schemes.atEnd(); schemes.moveNext())
        content << QString("%1|%2|%3|%4").arg(schemes.field("FID").asInt32()).arg(schemes.field("FDesignname").asText(),
                                                                                   schemes.field("FColumnName").asText(),
                                                                                   schemes.field("FFormula").asText());
    ProfileData profile(store);
    content << profile.users() << profile.firstDay({2003, 13}).toString(Qt::ISODate)
            << SettingData(store).value("演示出纳", "Brevantor", "GA_Option_Setting", "k").value_or("none");
    core::RecordSet accounts = AccountData(store).accounts();
    for (accounts.moveFirst(); !accounts.atEnd(); accounts.moveNext()) content << accounts.field("FName").asText();
    return content;
}

class StoreCopying : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        BREVANTOR_SKIP_WITHOUT(target);
        Store store(StoreUrl::parse(source.url()));
        addDemoData(store);
        ProfileData(store).setPeriodDates({2003, 13}, QDate(2003, 12, 20), QDate(2003, 12, 31));
        SettingData(store).setValue("演示出纳", "Brevantor", "GA_Option_Setting", "k", "工行标准");
        SchemeData(store).saveAs("工行标准", "副本");
        SchemeData(store).remove("工行标准");  // a gap in the keys
        core::KeyedRecordList list;
        for (int i = 0; i < 250; ++i) {
            core::KeyedRecord record = testing::postedRecord(2003, 6, 1 + i % 30, QString("第%1行").arg(i),
                                                             i % 3 ? core::Variant::int32(1 + i % 3) : core::Variant(),
                                                             QString::number(i), i % 2 ? i : 0, i % 2 ? 0 : -i - 1);
            if (i == 7) record.set("FDate", core::Variant::date({core::dateOf(2003, 6, 8).days + 0.75}));
            list.add(record);
        }
        LineData(store).append(1001, {2003, 6}, "王五", list);
        LineData(store).append(1002, {2003, 6}, "赵六", list);
    }

    testing::TestStore source{Engine::SQLite};
    testing::TestStore target{GetParam()};
    testing::TestStore back{Engine::SQLite};
};

TEST_P(StoreCopying, CopiesEveryRowWithItsKeysAndBackAgain) {
    Store from(StoreUrl::parse(source.url()));
    Store to(StoreUrl::parse(target.url()));
    const CopyCounts counts = copyStore(from, to);
    EXPECT_EQ(counts.back(), (std::pair<QString, qint64>("statement_lines", 500)));
    EXPECT_EQ(contentOf(to), contentOf(from));
    EXPECT_EQ(integrityProblems(to), QStringList());

    Store again(StoreUrl::parse(back.url()));
    copyStore(to, again);
    EXPECT_EQ(contentOf(again), contentOf(from));

    // New keys follow the copied ones.
    SchemeData(to).insert("新方案");
    core::RecordSet schemes = SchemeData(to).importSet();
    int highest = 0, newest = 0;
    for (schemes.moveFirst(); !schemes.atEnd(); schemes.moveNext()) {
        const int fid = schemes.field("FID").asInt32();
        if (schemes.field("FDesignname").asText() == "新方案") newest = std::max(newest, fid);
        else highest = std::max(highest, fid);
    }
    EXPECT_EQ(newest, highest + 6);
    core::KeyedRecordList one;
    one.add(testing::postedRecord(2003, 6, 2, "新", core::Variant(), "", 1, 0));
    EXPECT_EQ(LineData(to).append(1001, {2003, 6}, "王五", one), 3);
}

TEST_P(StoreCopying, RefusesATargetThatHoldsData) {
    Store from(StoreUrl::parse(source.url()));
    Store to(StoreUrl::parse(target.url()));
    ProfileData(to).setCurrentUser("已有");
    try {
        copyStore(from, to);
        FAIL() << "copied into a store with data";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), kRefused);
        EXPECT_NE(e.description().find("已有数据"), std::string::npos) << e.description();
    }
    EXPECT_EQ(ProfileData(to).users(), QStringList{"已有"});
    EXPECT_TRUE(LineData(to).lines({}).empty());
    EXPECT_THROW(copyStore(from, from), core::RuntimeError);
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreCopying, testing::kEngines, testing::engineName);

}  // namespace
}  // namespace brevantor::suite
