// The import schemes through Ferrowind.ImportInfo and Ferrowind.ImportUpdate:
// a new scheme's six rows, names unique in any letter case, copies in FID
// order, each scheme's rows next to each other, and texts of every kind kept
// exactly as given, on both engines; a row condition kept as a seventh row
// only while the scheme has one.
#include "SuiteFixture.h"

#include "suite/detail/StoreCheck.h"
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

// The row condition is a row of its own under "行条件": added by its first
// formula, changed in place, gone with a blank formula (the scheme then
// holds its six rows as before, whatever the formula), carried by a copy and
// deleted with its scheme; a store holding it passes the integrity checks.
TEST_P(SchemeServer, ARowConditionIsASeventhRowOnlyWhileThereIsOne) {
    update()->InsertImportSet(props, "A");
    update()->InsertImportSet(props, "B");
    const std::vector<Row> before = rows();
    const auto conditionOf = [this](const QString& scheme) {
        QStringList found;
        for (const Row& row : rows())
            if (row.name == scheme && row.column == "行条件") found << row.formula;
        return found;
    };
    struct Step {
        const char* formula;
        QStringList stored;
    };
    const Step steps[] = {
        {"len(F0)=8", {"len(F0)=8"}},
        {"left(F0,1)<>'#'", {"left(F0,1)<>'#'"}},
        {"  ", {}},
        {"", {}},
        {"F3<>'合计'", {"F3<>'合计'"}},
    };
    for (const Step& step : steps) {
        update()->UpdateFormula(props, "A", "行条件", step.formula);
        EXPECT_EQ(conditionOf("A"), step.stored) << step.formula;
        EXPECT_EQ(rows().size(), before.size() + static_cast<std::size_t>(step.stored.size())) << step.formula;
        EXPECT_EQ(integrityProblems(store()), QStringList()) << step.formula;
    }
    EXPECT_TRUE(conditionOf("B").isEmpty());
    update()->SaveAsImportSet(props, "A", "A2");
    EXPECT_EQ(conditionOf("A2"), QStringList{"F3<>'合计'"});
    update()->UpdateFormula(props, "A", "行条件", "");
    update()->UpdateFormula(props, "A2", "行条件", "");
    update()->DeleteImportSet(props, "A2");
    // Back to the rows of before, each as it was.
    const std::vector<Row> after = rows();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].fid, before[i].fid);
        EXPECT_EQ(after[i].column, before[i].column);
        EXPECT_EQ(after[i].formula, before[i].formula);
    }
    expectRefused([&] { update()->UpdateFormula(props, "Z", "行条件", "1=1"); }, kNotFound, "不存在");
    update()->UpdateFormula(props, "B", "行条件", "1=1");
    update()->DeleteImportSet(props, "B");
    EXPECT_EQ(rows().size(), 6u);
}

// The integrity check counts a scheme's rows without its condition: six
// target fields each once, and the condition at most once.
TEST_P(SchemeServer, TheIntegrityCheckTakesOneConditionAndNoMore) {
    update()->InsertImportSet(props, "A");
    update()->UpdateFormula(props, "A", "行条件", "1=1");
    EXPECT_EQ(integrityProblems(store()), QStringList());
    store().run("INSERT INTO import_schemes (FDesignname, FColumnName, FFormula) VALUES ('A', '行条件', '1=2')");
    EXPECT_EQ(integrityProblems(store()), QStringList{"引入方案不是每个目标字段恰好一行：A"});
    store().run("DELETE FROM import_schemes WHERE FColumnName = '行条件'");
    store().run("DELETE FROM import_schemes WHERE FColumnName = '摘要'");
    store().run("INSERT INTO import_schemes (FDesignname, FColumnName, FFormula) VALUES ('A', '行条件', '1=2')");
    EXPECT_EQ(integrityProblems(store()), QStringList{"引入方案不是每个目标字段恰好一行：A"});
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemeServer, testing::kEngines, testing::engineName);

}  // namespace
}  // namespace brevantor::suite
