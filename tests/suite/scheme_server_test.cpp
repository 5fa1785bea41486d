// The import schemes through Ferrowind.ImportInfo and Ferrowind.ImportUpdate:
// a new scheme's six rows, names unique in any letter case, copies in FID
// order, each scheme's rows next to each other, and texts of every kind kept
// exactly as given, on both engines.
#include "SuiteFixture.h"

#include "suite/detail/SuiteError.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

namespace brevantor::suite {
namespace {

struct Row {
    int fid;
    QString name, column, formula;
};

class SchemeServer : public testing::EngineFixture {
protected:
    std::vector<Row> rows() {
        core::RecordSet set = create<suiteapi::ImportInfo>(suiteapi::progid::kImportInfo)->GetImportSet(props);
        std::vector<Row> result;
        for (set.moveFirst(); !set.atEnd(); set.moveNext())
            result.push_back({set.field("FID").asInt32(), set.field("FDesignname").asText(),
                              set.field("FColumnName").asText(), set.field("FFormula").asText()});
        return result;
    }
    std::shared_ptr<suiteapi::ImportUpdate> update() { return create<suiteapi::ImportUpdate>(suiteapi::progid::kImportUpdate); }

    void expectRefused(const std::function<void()>& call, int number, const char* part) {
        try {
            call();
            ADD_FAILURE() << "not refused";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), number);
            EXPECT_NE(e.description().find(part), std::string::npos) << e.description();
        }
    }
};

TEST_P(SchemeServer, ANewSchemeHasOneEmptyRowPerTargetFieldInOrder) {
    update()->InsertImportSet(props, "工行");
    const std::vector<Row> all = rows();
    ASSERT_EQ(all.size(), 6u);
    const QStringList expected{"日期", "结算方式", "结算号", "摘要", "借方金额", "贷方金额"};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].name, "工行");
        EXPECT_EQ(all[i].column, expected[static_cast<int>(i)]);
        EXPECT_EQ(all[i].formula, "");
        if (i) {
            EXPECT_LT(all[i - 1].fid, all[i].fid);
        }
    }
}

TEST_P(SchemeServer, RefusesANameThatExistsInAnyLetterCase) {
    update()->InsertImportSet(props, "Bank Standard");
    update()->InsertImportSet(props, "Ärger");
    for (const char* taken : {"Bank Standard", "bank standard", "BANK STANDARD", "ärger", "ÄRGER"})
        expectRefused([&] { update()->InsertImportSet(props, taken); }, kRefused, "已经存在");
    expectRefused([&] { update()->SaveAsImportSet(props, "Bank Standard", "BANK standard"); }, kRefused, "已经存在");
    expectRefused([&] { update()->InsertImportSet(props, ""); }, kRefused, "没有输入方案名");
    EXPECT_EQ(rows().size(), 12u);  // nothing added by the refusals
}

TEST_P(SchemeServer, CopiesInFidOrderAndKeepsEachSchemesRowsTogether) {
    update()->InsertImportSet(props, "A");
    update()->InsertImportSet(props, "B");
    update()->UpdateFormula(props, "A", "摘要", "trim(F1)");
    update()->UpdateFormula(props, "A", "日期", "F0");
    update()->SaveAsImportSet(props, "A", "A2");
    update()->DeleteImportSet(props, "B");
    update()->InsertImportSet(props, "C");
    update()->SaveAsImportSet(props, "A2", "A3");

    const std::vector<Row> all = rows();
    ASSERT_EQ(all.size(), 24u);
    QStringList order;
    for (const Row& row : all)
        if (order.isEmpty() || order.back() != row.name) order << row.name;
    EXPECT_EQ(order, (QStringList{"A", "A2", "C", "A3"}));
    for (const char* copy : {"A2", "A3"}) {
        std::vector<Row> copied;
        for (const Row& row : all)
            if (row.name == copy) copied.push_back(row);
        ASSERT_EQ(copied.size(), 6u);
        EXPECT_EQ(copied[0].column, "日期");
        EXPECT_EQ(copied[0].formula, "F0");
        EXPECT_EQ(copied[3].column, "摘要");
        EXPECT_EQ(copied[3].formula, "trim(F1)");
    }
    // The record set sorts by FID as the scheme manager does.
    core::RecordSet set = create<suiteapi::ImportInfo>(suiteapi::progid::kImportInfo)->GetImportSet(props);
    set.sort("FID");
    EXPECT_EQ(set.field("FDesignname").asText(), "A");
}

// A scheme is found by its name as typed, as the import finds it; a new name
// that differs from a scheme's only in letter case stays refused.
TEST_P(SchemeServer, FindsASchemeByItsExactName) {
    update()->InsertImportSet(props, "T1");
    expectRefused([&] { update()->DeleteImportSet(props, "t1"); }, kNotFound, "引入方案“t1”不存在！");
    expectRefused([&] { update()->SaveAsImportSet(props, "t1", "T2"); }, kNotFound, "引入方案“t1”不存在！");
    expectRefused([&] { update()->UpdateFormula(props, "t1", "摘要", "1"); }, kNotFound, "引入方案“t1”不存在！");
    expectRefused([&] { update()->InsertImportSet(props, "t1"); }, kRefused, "引入方案“T1”已经存在！");
    EXPECT_EQ(rows().size(), 6u);
    update()->UpdateFormula(props, "T1", "摘要", "trim(F1)");
    update()->DeleteImportSet(props, "T1");
    EXPECT_EQ(rows().size(), 0u);
}

TEST_P(SchemeServer, RefusesWhatIsNotThere) {
    update()->InsertImportSet(props, "A");
    expectRefused([&] { update()->DeleteImportSet(props, "Z"); }, kNotFound, "不存在");
    expectRefused([&] { update()->SaveAsImportSet(props, "Z", "Y"); }, kNotFound, "不存在");
    expectRefused([&] { update()->UpdateFormula(props, "Z", "摘要", "1"); }, kNotFound, "不存在");
    expectRefused([&] { update()->UpdateFormula(props, "A", "备注", "1"); }, kNotFound, "备注");
    EXPECT_EQ(rows().size(), 6u);
}

TEST_P(SchemeServer, NamesAndFormulasOfEveryKindComeBackUnchanged) {
    const QString texts[] = {
        "it's \"quoted\"",
        "x'); DROP TABLE import_schemes; --",
        "C:\\bank\\june\\",
        "工行标准（城东）",
        "mid(F0,1,4)&'-'&mid(F0,5,2)",
        QString(10000, QChar(u'长')),
        QString(10000, 'a') + "'\\\"%_",
        " leading and trailing blanks ",
        "tab\tand\nnewline",
    };
    int n = 0;
    for (const QString& text : texts) {
        const QString name = text + QString::number(n++);  // keeps the names apart
        update()->InsertImportSet(props, name);
        update()->UpdateFormula(props, name, "摘要", text);
        update()->SaveAsImportSet(props, name, name + "副本");
    }
    const std::vector<Row> all = rows();
    n = 0;
    for (const QString& text : texts) {
        const QString name = text + QString::number(n++);
        int found = 0;
        for (const Row& row : all)
            if ((row.name == name || row.name == name + "副本") && row.column == "摘要") {
                EXPECT_EQ(row.formula, text);
                ++found;
            }
        EXPECT_EQ(found, 2) << name.left(40).toStdString();
    }
    update()->DeleteImportSet(props, texts[1] + "1");
    EXPECT_EQ(rows().size(), all.size() - 6);
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemeServer, testing::kEngines, testing::engineName);

}  // namespace
}  // namespace brevantor::suite
