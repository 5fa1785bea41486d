// The import dialog driven as a cashier would: its form, the period, account
// and scheme lists of its load, the open-file road through the file dialog
// and the open options, computing, deleting lines with and without Shift,
// the refusals of "刷新计算结果(&R)" in their order, closing in its three ways,
// and ShowForm.Tessiver around it.
#include "component/brevantor.h"
#include "component/ShowForm.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "host/HostContext.h"
#include "host/ListServices.h"
#include "host/Messages.h"
#include "host/QtMessageService.h"
#include "importrun/FailedFormulaMarks.h"
#include "importrun/ImportDialog.h"
#include "importrun/detail/PostedLineMarks.h"
#include "importrun/detail/LeftOutRowMarks.h"
#include "importrun/detail/RaggedRowMarks.h"
#include "openfile/OpenStatementFlow.h"
#include "openfile/OpenTypeDialog.h"
#include "suiteapi/ProgIds.h"
#include "../conversion/WorkbookFixtures.h"
#include "FakeSuite.h"
#include "SchemeFakes.h"
#include "UiDriver.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeDatabase>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <memory>

using namespace brevantor;
using uitest::child;

namespace {

// One fake suite, its registry and a host context on it.
struct Suite {
    // Holds what the fake suite hands out and takes in: the calendar, the schemes, the settings,
    // the posted lines. The registered fakes work on it, so a test fills it before load() and
    // reads the postings from it afterwards, and it carries state from one dialog to the next
    // within a test.
    uitest::FakeSuiteData data;
    suiteapi::ComponentRegistry registry;
    host::QtMessageService messages;
    // Built from registry and messages, so it has to stay declared after them: members are
    // initialised in the order of their declaration. The tests declare Suite before the dialogs,
    // so it also outlives them.
    host::HostContext host{registry, messages};
    Suite() { uitest::registerFakeSuite(registry, data); }
};

// A scheme is six records under one name, one for each result column. The settlement type and
// number are left without a formula and the summary reads f1, so the callers choose just the date
// and the two amounts.
void addScheme(uitest::FakeSuiteData& data, const QString& name, const QString& date, const QString& debit,
               const QString& credit) {
    const char* columns[] = {"日期", "结算方式", "结算号", "摘要", "借方金额", "贷方金额"};
    const QString formulas[] = {date, "", "", "f1", debit, credit};
    for (int i = 0; i < 6; ++i) data.schemes.push_back({name, QString::fromUtf8(columns[i]), formulas[i]});
}

// Creates the file or replaces its content; the tests that write june.txt twice rely on that. The
// file is closed, and so flushed, when the QFile goes out of scope at the return. If it cannot be
// opened the result is an empty path.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& content) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(content);
    return path;
}

// Opens path through 打开文件(&O) as a user would: the file dialog, then OK in
// the open options with the layout as remembered.
void openThroughDialogs(importrun::ImportDialog& dialog, const QString& path) {
    // Both handlers are registered before the click, because the click does not return until the
    // two dialogs have been answered. path is copied into the first, so the handler does not
    // depend on the caller's string.
    auto chose = uitest::whenModal<QFileDialog>([path](QFileDialog* files) {
        QCOMPARE(files->objectName(), QString("dlgFile"));
        uitest::chooseInFileDialog(files, path);
    });
    auto confirmed = uitest::whenModal<openfile::OpenTypeDialog>(
        [](openfile::OpenTypeDialog* options) { child<QPushButton>(options, "cmdOk")->click(); });
    child<QPushButton>(&dialog, "cmdOpenFile")->click();
    // These flags tell that the handlers have run. QVERIFY leaves this helper alone, so a failure
    // here is recorded but the calling test goes on.
    QVERIFY(*chose);
    QVERIFY(*confirmed);
}

// Shows dialog for account 101 with its first scheme chosen, opens path
// through the dialogs and computes it.
void openAndCompute(importrun::ImportDialog& dialog, const QString& path) {
    // The order matters: load() fills the account and scheme lists that the next steps choose
    // from, and cmdRefresh stays disabled until a file with rows is open. A click on it before
    // that would do nothing.
    dialog.load();
    dialog.setItemID(101);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QListWidget>(&dialog, "lst")->setCurrentRow(0);
    openThroughDialogs(dialog, path);
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
}

}  // namespace

class tst_Import : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. Test mode has to be on before anything asks for a settings
    // path; entryPoints writes to the registry file and first looks for "qttest" in its path.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Times are shown in local time: the tests' local time is China's.
        qputenv("TZ", "CST-8");
        // tzset() makes the C library read TZ again. In this POSIX form the sign is reversed:
        // "CST-8" is eight hours ahead of UTC, so a posting stamped 01:00 UTC is expected as
        // 09:00:00 in the notes below.
        tzset();
    }
    void formAsDesigned();
    void failedLoadEnablesNothingThatCannotWork();
    void accessibleNames();
    void schemeToggledThroughAccessibility();
    void periodList_data();
    void periodList();
    void accountsAndItemID();
    void rememberedScheme();
    void refreshRefusalsInOrder();
    void openComputeDeleteAndClose();
    void openWorkbookThroughTheDialogs();
    void bankFilesImportThroughTheDialogs_data();
    void bankFilesImportThroughTheDialogs();
    void deletingKeepsTheActiveRow();
    void resultDatesShowWhole();
    void fileWithoutRowsIsRefused();
    void postingAndItsRefusals();
    void amountNoCellHoldsIsALineCheck();
    void noProgressOverAMessage();
    void linesAlreadyPostedAreMarkedAndAskedAbout_data();
    void linesAlreadyPostedAreMarkedAndAskedAbout();
    void raggedRowsAreMarkedInTheFileGrid_data();
    void raggedRowsAreMarkedInTheFileGrid();
    void postedMarksFollowTheAccountAndF8GoesToThem();
    void failedFormulasAreMarkedAtRefresh();
    void rowsLeftOutAreGreyedAndNotPosted();
    void closingInThreeWays();
    void hostToldOfAPostingHoweverClosed_data();
    void hostToldOfAPostingHoweverClosed();
    void undoFromTheCompletionBox_data();
    void undoFromTheCompletionBox();
    void tessiverReturnsTheResultText();
    void entryPoints();
    void qtTextsInChineseAndTheFileFilter();
    void totalsLineAndRowHeaderFit();
};

void tst_Import::formAsDesigned() {
    Suite suite;
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    QCOMPARE(dialog.objectName(), QString("dlgImport"));
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("从文件引入银行对账单"));
    // At 15 twips to the pixel, 9510 / 15 = 634 and 6855 / 15 = 457. The equal minimum and maximum
    // in the next check keep the user from resizing the form, so the fixed places of the buttons
    // stay right.
    QCOMPARE(dialog.size(), QSize(634, 457));  // 9510 × 6855 twips
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    struct Expected {
        const char* name;
        const char* caption;
        QRect place;
    } buttons[] = {
        {"cmdDesign", "定义引入方案(&F)", {8, 426, 102, 20}}, {"cmdNextMark", "下一个标记", {114, 426, 69, 20}},
        {"cmdOpenFile", "打开文件(&O)", {187, 426, 89, 20}},
        {"cmdRefresh", "刷新计算结果(&R)", {287, 426, 102, 20}}, {"cmdDelete", "删除行(&D)", {401, 426, 67, 20}},
        {"cmdImport", "引入(&I)", {479, 425, 67, 20}},          {"cmdCancel", "关闭(&C)", {557, 426, 67, 20}},
    };
    // Each button is found by its object name, and that name is the failure message when the
    // button is missing. The places are compared to the pixel: 引入(&I) sits at 425, one pixel above
    // the other six.
    for (const Expected& e : buttons) {
        auto* button = child<QPushButton>(&dialog, e.name);
        QVERIFY2(button, e.name);
        QCOMPARE(button->text(), QString::fromUtf8(e.caption));
        QCOMPARE(button->geometry(), e.place);
    }
    QCOMPARE(child<QLabel>(&dialog, "lblKm")->text(), QString::fromUtf8("账户："));
    QCOMPARE(child<QLabel>(&dialog, "lblPeriod")->text(), QString::fromUtf8("期间："));
    QCOMPARE(child<QGroupBox>(&dialog, "Frame1")->title(), QString::fromUtf8("方案名"));
    QCOMPARE(child<QGroupBox>(&dialog, "Frame2")->title(), QString::fromUtf8(" 银行对账单文件内容 "));
    QCOMPARE(child<QGroupBox>(&dialog, "Frame3")->title(), QString::fromUtf8(" 计算结果 "));
    QCOMPARE(child<QComboBox>(&dialog, "cmbAcct")->geometry(), QRect(48, 16, 390, 20));
    QCOMPARE(child<QComboBox>(&dialog, "cboPeriod")->geometry(), QRect(534, 16, 89, 20));
    QVERIFY(child<grid::GridView>(&dialog, "spdFile"));
    QVERIFY(child<grid::GridView>(&dialog, "spdResult"));
    QVERIFY(child<QListWidget>(&dialog, "lst"));
    // After load every button but the three always enabled ones is off.
    QVERIFY(!child<QPushButton>(&dialog, "cmdRefresh")->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "cmdDelete")->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "cmdImport")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "cmdDesign")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "cmdOpenFile")->isEnabled());
    // The six result columns are there after load(), before a file is opened, since they are the
    // target columns of a scheme and not the columns of the file.
    QCOMPARE(dialog.resultGrid().maxCols(), 6);
    QCOMPARE(dialog.resultGrid().caption(1), QString::fromUtf8("日期"));
    QCOMPARE(dialog.resultGrid().caption(6), QString::fromUtf8("贷方金额"));
}

// A load that fails at its first step (no system profile) is reported, and
// the dialog then offers only what works without a file: 刷新计算结果(&R),
// 删除行(&D) and 引入(&I) stay disabled.
void tst_Import::failedLoadEnablesNothingThatCannotWork() {
    Suite suite;
    // Takes the class away before the dialog is built, so the first step of load() fails. The
    // answer is arranged before load(), which shows its error box and returns after the box is
    // closed.
    suite.registry.unregisterClass(suiteapi::progid::kGLData);
    importrun::ImportDialog dialog(suite.host);
    auto error = uitest::answerMessage();
    dialog.load();
    QVERIFY(error->seen);
    QCOMPARE(error->icon, QMessageBox::Critical);
    for (const char* name : {"cmdRefresh", "cmdDelete", "cmdImport"})
        QVERIFY2(!child<QPushButton>(&dialog, name)->isEnabled(), name);
    QVERIFY(child<QPushButton>(&dialog, "cmdOpenFile")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "cmdCancel")->isEnabled());
}

// The two drop-down lists are announced by their entries, as a screen reader
// hears a drop-down list, with their labels (账户, 期间) as the description
// and the labelled-by relation; the scheme list and the grids by their
// frames. Down on the account list changes the entry heard, and the popup's
// entries say which one is selected.
void tst_Import::accessibleNames() {
    Suite suite;
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    // An account is chosen first, as nothing is selected after load() and the list would have no
    // entry to announce.
    dialog.setItemID(101);
    QVERIFY(!child<QComboBox>(&dialog, "cboPeriod")->currentText().isEmpty());
    uitest::verifyAccessibleNames(&dialog, {{"cmbAcct", QString::fromUtf8("账户")},
                                            {"cboPeriod", QString::fromUtf8("期间")},
                                            {"lst", QString::fromUtf8("方案名")},
                                            {"spdFile", QString::fromUtf8("银行对账单文件内容")},
                                            {"spdResult", QString::fromUtf8("计算结果")}});
    auto* box = child<QComboBox>(&dialog, "cmbAcct");
    QAccessibleInterface* account = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(account->text(QAccessible::Name), QString::fromUtf8("1002.01 工商银行基本户"));
    QCOMPARE(account->role(), QAccessible::ComboBox);
    // relations() returns pairs of an interface and its relation. One pair is expected, and its
    // object is lblKm: the label is tied to the list although the name heard is the current entry.
    const auto labels = account->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), child<QObject>(&dialog, "lblKm"));
    QCOMPARE(child<QLabel>(&dialog, "lblPeriod")->buddy(), child<QWidget>(&dialog, "cboPeriod"));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    box->setFocus();
    // Down moves from account 101 to 102. The interface obtained earlier is asked again, so its
    // name has to follow the current entry.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(account->text(QAccessible::Name), QString::fromUtf8("1002.02 建设银行一般户"));
    QAccessibleInterface* popup = account->child(0);
    QVERIFY(popup);
    QStringList selected;
    // Collects the name of each popup entry in the selected state. A single name in the list means
    // that the old entry lost the state when the new one got it.
    for (int i = 0; i < popup->childCount(); ++i)
        if (popup->child(i)->state().selected) selected.append(popup->child(i)->text(QAccessible::Name));
    QCOMPARE(selected, QStringList{QString::fromUtf8("1002.02 建设银行一般户")});
}

// A scheme chosen as a screen reader chooses it, by the list entry's Toggle
// action, is the selected scheme: 刷新计算结果(&R) computes with it.
void tst_Import::schemeToggledThroughAccessibility() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-30,手续费,0,2\n");
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    openThroughDialogs(dialog, path);
    auto* schemes = child<QListWidget>(&dialog, "lst");
    // No scheme is selected yet, though the entry is there. Without this check the test could pass
    // on a selection that load() had made, and the Toggle action would prove nothing.
    QVERIFY(schemes->selectedItems().isEmpty());
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(schemes)->child(0);
    QVERIFY(entry && entry->actionInterface());
    QCOMPARE(entry->text(QAccessible::Name), QString::fromUtf8("工行"));
    entry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(entry->state().selected);

    uitest::MessageAnswerer answerer;
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    // With no scheme selected the click would bring the box 没有选择引入方案！, as refreshRefusalsInOrder
    // shows. No box and two result lines mean that the dialog took the toggled entry as its
    // scheme.
    QVERIFY2(answerer.seen.empty(), qPrintable(answerer.lastText()));
    QCOMPARE(dialog.resultGrid().maxRows(), 2);
    QCOMPARE(dialog.resultGrid().cellText(2, 1), QString::fromUtf8("货款"));
    dialog.close();
}

void tst_Import::periodList_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maxYear");
    QTest::addColumn<int>("maxPeriod");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("data");
    // The item data is year × 10000 + period: 2003 and 12 give 20030012. The list begins at the
    // current period and runs to maxYear and maxPeriod, but at least to the next period. With 12
    // periods a year, the one after 2003/12 is 2004/1.
    QTest::newRow("year end looks ahead") << 2003 << 12 << 12 << 2003 << 12
                                          << QStringList{"2003年12期", "2004年1期"} << QList<int>{20030012, 20040001};
    QTest::newRow("latest three ahead") << 2003 << 6 << 12 << 2003 << 9
                                        << QStringList{"2003年6期", "2003年7期", "2003年8期", "2003年9期"}
                                        << QList<int>{20030006, 20030007, 20030008, 20030009};
    // The latest period, 2002/1, lies before the current one. It does not cut the list short: the
    // current period and the one after it are still offered.
    QTest::newRow("latest behind") << 2003 << 6 << 12 << 2002 << 1 << QStringList{"2003年6期", "2003年7期"}
                                   << QList<int>{20030006, 20030007};
    // A period count below the current period still reaches the next year.
    QTest::newRow("count below current") << 2003 << 13 << 12 << 2004 << 1 << QStringList{"2003年13期", "2004年1期"}
                                         << QList<int>{20030013, 20040001};
}

void tst_Import::periodList() {
    QFETCH(int, year);
    QFETCH(int, period);
    QFETCH(int, count);
    QFETCH(int, maxYear);
    QFETCH(int, maxPeriod);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, data);
    Suite suite;
    // load() reads the calendar from the fake suite, so the values are in place before it. The
    // list is then read back entry by entry, labels and data apart, so a mismatch shows which of
    // the two is off.
    suite.data.currentYear = year;
    suite.data.currentPeriod = period;
    suite.data.periodCount = count;
    suite.data.maxYear = maxYear;
    suite.data.maxPeriod = maxPeriod;
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    auto* periods = child<QComboBox>(&dialog, "cboPeriod");
    QStringList shown;
    QList<int> items;
    for (int i = 0; i < periods->count(); ++i) {
        shown << periods->itemText(i);
        items << periods->itemData(i).toInt();
    }
    QCOMPARE(shown, labels);
    QCOMPARE(items, data);
    // The current period is the first entry and is chosen from the start, unlike the account list,
    // where load() leaves nothing chosen.
    QCOMPARE(periods->currentIndex(), 0);
}

void tst_Import::accountsAndItemID() {
    Suite suite;
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    auto* accounts = child<QComboBox>(&dialog, "cmbAcct");
    QCOMPARE(accounts->count(), 2);
    QCOMPARE(accounts->itemText(0), QString::fromUtf8("1002.01 工商银行基本户"));
    QCOMPARE(accounts->itemData(1).toInt(), 102);
    QCOMPARE(accounts->currentIndex(), -1);
    // 999 belongs to neither account. An unknown ID leaves the list without a selection and does
    // not fall back to the first account, so nothing can be posted to an account nobody chose.
    dialog.setItemID(999);
    QCOMPARE(accounts->currentIndex(), -1);
    dialog.setItemID(102);
    QCOMPARE(accounts->currentText(), QString::fromUtf8("1002.02 建设银行一般户"));
}

void tst_Import::rememberedScheme() {
    Suite suite;
    addScheme(suite.data, "招行", "f0", "f2", "f3");
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    addScheme(suite.data, "工行", "f0", "f2", "f3");  // same name again next to it: one entry
    addScheme(suite.data, "Abc", "f0", "f2", "f3");
    addScheme(suite.data, "abc", "f0", "f2", "f3");  // differs in case: its own entry
    // The place where the dialog keeps the name of the last scheme. unload() writes it, and the
    // destructor does the same for a dialog that was not unloaded, which is why the first two
    // dialogs have scopes of their own and end before the value is read again.
    const auto key = std::make_tuple(QString("Brevantor"), QString("GA_Option_Setting"), QString("t_cm_Tessiver_Design"));
    {
        importrun::ImportDialog dialog(suite.host);
        dialog.load();
        auto* list = child<QListWidget>(&dialog, "lst");
        // Five schemes were added, but the two neighbouring 工行 make one entry, so there are four.
        // The last of them, item 3, is abc.
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(3)->text(), QString("abc"));
        QCOMPARE(host::SelectedListText(list), QString());  // nothing remembered: nothing selected
        dialog.unload();
        QCOMPARE(suite.data.appSettings[key], QString());
    }
    {
        importrun::ImportDialog dialog(suite.host);
        dialog.load();
        child<QListWidget>(&dialog, "lst")->setCurrentRow(3);
    }  // the destructor unloads
    QCOMPARE(suite.data.appSettings[key], QString("abc"));
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    // Abc was added before abc. Finding the second one shows that the remembered name is matched
    // with its case; a search that ignored case would stop at Abc.
    QCOMPARE(host::SelectedListText(child<QListWidget>(&dialog, "lst")), QString("abc"));
}

void tst_Import::refreshRefusalsInOrder() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt", "2003-6-1,a,1,0\n");
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.show();
    // cmdRefresh is disabled without a file; the handler itself still refuses.
    auto seen = uitest::answerMessage();
    // A mouse click does not reach a disabled button, so the signal is emitted by hand.
    // DirectConnection runs the handler within this call, and seen can be checked right after it.
    QMetaObject::invokeMethod(child<QPushButton>(&dialog, "cmdRefresh"), "clicked", Qt::DirectConnection,
                              Q_ARG(bool, false));
    QVERIFY(seen->seen);
    QCOMPARE(seen->text, QString::fromUtf8("没有打开文件！"));
    QCOMPARE(seen->icon, QMessageBox::Warning);
    QCOMPARE(seen->title, QString::fromUtf8("岚杉提示"));

    openThroughDialogs(dialog, path);
    QVERIFY(child<QPushButton>(&dialog, "cmdRefresh")->isEnabled());
    // With a file open the next check is the scheme. Each box needs a new answerMessage(),
    // registered before the click that shows it. The refused computation leaves 引入(&I) disabled.
    seen = uitest::answerMessage();
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    QVERIFY(seen->seen);
    QCOMPARE(seen->text, QString::fromUtf8("没有选择引入方案！"));
    QVERIFY(!child<QPushButton>(&dialog, "cmdImport")->isEnabled());
}

void tst_Import::openComputeDeleteAndClose() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt",
                                   "2003-6-1,货款,100.5,0\n2003-6-2,手续费,0,2\n2003-6-3,利息,00123,0\n");
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QListWidget>(&dialog, "lst")->setCurrentRow(0);
    openThroughDialogs(dialog, path);

    grid::GridModel& file = dialog.fileGrid();
    QCOMPARE(file.maxCols(), 4);
    QCOMPARE(file.maxRows(), 3);
    QCOMPARE(file.caption(1), QString("F0"));
    QCOMPARE(file.caption(4), QString("F3"));
    // The file grid shows the field as written, with its leading zeros; it is not read as a
    // number.
    QCOMPARE(file.cellText(3, 3), QString("00123"));
    QVERIFY(file.isLocked(1, 1) && file.isLocked(4, 3));
    QCOMPARE(file.columnWidth(1), 12.0);
    // Looks up a remembered value as the settings store it, under CM, Oskavel and the key. Opening
    // a file stores its directory, with a slash at the end, and its name apart from each other.
    const auto remembered = [&suite](const char* key) {
        return suite.data.userSettings[std::make_tuple(std::string("CM"), std::string("Oskavel"), std::string(key))];
    };
    QCOMPARE(remembered("FileName"), std::string("june.txt"));
    QCOMPARE(remembered("Path"), (dir.path() + "/").toStdString());
    // A loaded file is enough for 刷新计算结果(&R); 删除行(&D) waits for result lines, which come with the
    // computation.
    QVERIFY(child<QPushButton>(&dialog, "cmdRefresh")->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "cmdDelete")->isEnabled());

    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    grid::GridModel& result = dialog.resultGrid();
    QCOMPARE(result.maxRows(), 3);
    QCOMPARE(result.cellText(2, 2), QString::fromUtf8("手续费"));
    QVERIFY(child<QPushButton>(&dialog, "cmdImport")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "cmdDelete")->isEnabled());
    QVERIFY(child<QLabel>(&dialog, "lblSummary")->text().contains(QString::fromUtf8("共 3 行")));

    // Delete with Shift held deletes nothing; without it the active line goes.
    auto* grid = child<grid::GridView>(&dialog, "spdResult");
    result.setActiveCell(1, 2);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(result.maxRows(), 3);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(result.maxRows(), 2);
    QCOMPARE(result.cellText(2, 2), QString::fromUtf8("利息"));
    QVERIFY(child<QLabel>(&dialog, "lblSummary")->text().contains(QString::fromUtf8("共 2 行")));
    // Two presses for the two lines left. With no line left there is nothing to delete and the
    // button goes off, but the file is still loaded, so computing again stays possible.
    child<QPushButton>(&dialog, "cmdDelete")->click();
    child<QPushButton>(&dialog, "cmdDelete")->click();
    QCOMPARE(result.maxRows(), 0);
    QVERIFY(!child<QPushButton>(&dialog, "cmdDelete")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "cmdRefresh")->isEnabled());

    // Another file empties the result grid but leaves 引入(&I) enabled.
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    // The second file has one line of two fields, so the file grid shrinks from four columns and
    // three rows to two and one. Its line is not computed yet, hence the empty result grid.
    const QString second = writeFile(dir, "july.txt", "2003-7-1,x\n");
    openThroughDialogs(dialog, second);
    QCOMPARE(result.maxRows(), 0);
    QCOMPARE(file.maxCols(), 2);
    QCOMPARE(file.maxRows(), 1);
    QVERIFY(child<QPushButton>(&dialog, "cmdImport")->isEnabled());

    child<QPushButton>(&dialog, "cmdCancel")->click();
    // Nothing was posted, so the close button gives "False", although lines were computed and
    // deleted.
    QCOMPARE(dialog.resultText(), QString("False"));
    QVERIFY(!dialog.isVisible());
}

// A bank's workbook through 打开文件(&O): the filter offers workbooks, the
// open options list the sheets, and OK converts the chosen sheet into the
// text beside the workbook, skips its lines before the header and loads it.
void tst_Import::openWorkbookThroughTheDialogs() {
    QCOMPARE(openfile::statementFileFilter().split(";;").at(1), QString::fromUtf8("Excel 工作簿 (*.xlsx *.xls)"));
    Suite suite;
    QTemporaryDir dir;
    // The sheet 明细 has a title line, a header line and two rows of data. The test skips one line
    // and has the next one read as the header, which leaves 4 - 1 - 1 = 2 rows, the number checked
    // below.
    const std::string title = "<sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>账号 6222</t></is></c></row>";
    const std::string header = "<row r=\"2\"><c t=\"inlineStr\"><is><t>日期</t></is></c><c t=\"inlineStr\"><is><t>金额</t></is></c></row>";
    const std::string rows = "<row r=\"3\"><c><v>20030601</v></c><c><v>12.5</v></c></row>"
                             "<row r=\"4\"><c><v>20030602</v></c><c><v>-3</v></c></row></sheetData>";
    const std::string other = "<sheetData><row><c><v>1</v></c></row></sheetData>";
    QVERIFY(conversion::testing::writeArchive(dir.filePath("june.xlsx").toStdString(),
                                             conversion::testing::workbookParts({{"封面", other}, {"明细", title + header + rows}})));
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto chose = uitest::whenModal<QFileDialog>(
        [&dir](QFileDialog* files) { uitest::chooseInFileDialog(files, dir.filePath("june.xlsx")); });
    auto confirmed = uitest::whenModal<openfile::OpenTypeDialog>([](openfile::OpenTypeDialog* options) {
        // For a workbook the user picks a sheet and not a text format, so one list is on and the
        // other off. Entry 1 is 明细, the second sheet; entry 0, 封面, has a single cell and no
        // header.
        auto* sheets = child<QComboBox>(options, "cboSheet");
        QCOMPARE(sheets->count(), 2);
        QVERIFY(sheets->isEnabled());
        QVERIFY(!child<QComboBox>(options, "cboFormat")->isEnabled());
        sheets->setCurrentIndex(1);
        child<QCheckBox>(options, "chkHeader")->setChecked(true);
        child<QLineEdit>(options, "txtSkipLines")->setText("1");
        child<QPushButton>(options, "cmdOk")->click();
    });
    child<QPushButton>(&dialog, "cmdOpenFile")->click();
    QVERIFY(*chose);
    QVERIFY(*confirmed);
    grid::GridModel& file = dialog.fileGrid();
    QCOMPARE(file.maxCols(), 2);
    QCOMPARE(file.maxRows(), 2);
    QCOMPARE(file.cellText(2, 1), QString("12.5"));
    QCOMPARE(file.cellText(1, 2), QString("20030602"));
    // What is remembered is the converted text, june.xlsx.csv, and not the workbook that was
    // picked. The workbook's full name is kept in front of .csv, so june.xlsx and june.xls would
    // not share one text.
    QCOMPARE(suite.data.userSettings[std::make_tuple(std::string("CM"), std::string("Oskavel"), std::string("FileName"))],
             std::string("june.xlsx.csv"));
    QVERIFY(QFile::exists(dir.filePath("june.xlsx.csv")));
    child<QPushButton>(&dialog, "cmdCancel")->click();
}

// A bank's statement message, 2003 XML sheet or saved page through
// 打开文件(&O): the open options take it as a table with its header line, OK
// converts it into the text beside it, and its lines compute and post.
void tst_Import::bankFilesImportThroughTheDialogs_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    // The messages' text: 起息日,记账日,借贷,金额,…,摘要 (F8).
    const QString messageDebit = "iif(f2='借',cdbl(f3),0)";
    const QString messageCredit = "iif(f2='贷',cdbl(f3),0)";
    // MT940 marks the side with D or C and writes a decimal comma. The balances agree with the
    // entries: 1000,00 - 12,50 + 100,00 = 1087,50. The second :61: has no entry date after its
    // value date, and its line is still expected to come through.
    QTest::newRow("MT940") << "june.sta"
                           << QByteArray(
                                  ":20:STMT0001\r\n:25:6222000011112222\r\n:28C:00017/001\r\n"
                                  ":60F:C030601CNY1000,00\r\n"
                                  ":61:0306020602D12,50NTRFREF1\r\n:86:FEE JUNE\r\n"
                                  ":61:030603C100,NTRFREF2\r\n:86:INVOICE 4711\r\n"
                                  ":62F:C030603CNY1087,50\r\n-\r\n")
                           << "f1" << messageDebit << messageCredit;
    // A template for one camt.053 entry: %1 is the amount, %2 the side, %3 the date, used for both
    // booking and value, and %4 the text. The single arg() call with four texts replaces them in
    // one pass, so a % inside a text would not be taken for a place marker.
    const QByteArray entry =
        "<Ntry><Amt Ccy=\"CNY\">%1</Amt><CdtDbtInd>%2</CdtDbtInd><Sts>BOOK</Sts>"
        "<BookgDt><Dt>%3</Dt></BookgDt><ValDt><Dt>%3</Dt></ValDt>"
        "<NtryDtls><TxDtls><RmtInf><Ustrd>%4</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n";
    const auto camtEntry = [&entry](const char* amount, const char* side, const char* date, const char* text) {
        return QString::fromUtf8(entry).arg(amount, side, date, text).toUtf8();
    };
    QTest::newRow("camt.053")
        << "june.xml"
        << QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">\n<BkToCstmrStmt>\n"
               "<Stmt><Id>ST-1</Id><Acct><Id><IBAN>CN1200000000000000000001</IBAN></Id></Acct>\n") +
               camtEntry("12.50", "DBIT", "2003-06-02", "FEE JUNE") +
               camtEntry("100.00", "CRDT", "2003-06-03", "INVOICE 4711") +
               QByteArray("</Stmt>\n</BkToCstmrStmt>\n</Document>\n")
        << "f1" << messageDebit << messageCredit;
    const auto xmlRow = [](const char* date, const char* text, const char* amount) {
        return QByteArray("<Row><Cell><Data ss:Type=\"String\">") + date +
               "</Data></Cell><Cell><Data ss:Type=\"String\">" + text +
               "</Data></Cell><Cell><Data ss:Type=\"Number\">" + amount + "</Data></Cell></Row>\r\n";
    };
    // This sheet and the page after it have one signed amount and no side, so the formulas split
    // it by its sign: -12.5 gives debit 0 - (-12.5) = 12.5 and credit 0, while 100 gives debit 0
    // and credit 100. The date is the first column here, so it is f0 and not f1.
    QTest::newRow("2003 XML sheet") << "june.xls"
                                    << QByteArray(
                                           "<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                                           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                                           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n"
                                           "<Worksheet ss:Name=\"明细\"><Table>\r\n") +
                                           xmlRow("日期", "摘要", "金额") + xmlRow("2003-06-02", "FEE JUNE", "-12.5") +
                                           xmlRow("2003-06-03", "INVOICE 4711", "100") +
                                           QByteArray("</Table></Worksheet>\r\n</Workbook>\r\n")
                                    << "f0"
                                    << "iif(cdbl(f2)<0,0-cdbl(f2),0)"
                                    << "iif(cdbl(f2)>0,cdbl(f2),0)";
    QTest::newRow("saved page")
        << "june.htm"
        << QByteArray(
               "<html><body><table><tr><th>日期</th><th>摘要</th><th>金额</th></tr>"
               "<tr><td>2003-06-02</td><td>FEE JUNE</td><td>-12.5</td></tr>"
               "<tr><td>2003-06-03</td><td>INVOICE 4711</td><td>100</td></tr></table></body></html>")
        << "f0"
        << "iif(cdbl(f2)<0,0-cdbl(f2),0)"
        << "iif(cdbl(f2)>0,cdbl(f2),0)";
}

void tst_Import::bankFilesImportThroughTheDialogs() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, date);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    Suite suite;
    // The scheme comes from the row of test data, since where date, side and amount stand depends
    // on the kind of file. What follows is the same for the four kinds and expects the same two
    // lines.
    addScheme(suite.data, "外行", date, debit, credit);
    QTemporaryDir dir;
    const QString path = writeFile(dir, fileName.toUtf8().constData(), bytes);
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.setItemID(101);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QListWidget>(&dialog, "lst")->setCurrentRow(0);
    auto chose =
        uitest::whenModal<QFileDialog>([path](QFileDialog* files) { uitest::chooseInFileDialog(files, path); });
    auto confirmed = uitest::whenModal<openfile::OpenTypeDialog>([](openfile::OpenTypeDialog* options) {
        // The format cannot be chosen for these files. The header box and the line count are set
        // outright, so the test does not depend on what the open options propose for them.
        QVERIFY(!child<QComboBox>(options, "cboFormat")->isEnabled());
        child<QCheckBox>(options, "chkHeader")->setChecked(true);
        child<QLineEdit>(options, "txtSkipLines")->setText("0");
        child<QPushButton>(options, "cmdOk")->click();
    });
    child<QPushButton>(&dialog, "cmdOpenFile")->click();
    QVERIFY(*chose);
    QVERIFY(*confirmed);
    QVERIFY(QFile::exists(path + ".csv"));
    QCOMPARE(dialog.fileGrid().maxRows(), 2);

    {
        // The braces end this answerer before the posting, whose box is left to the
        // answerMessage() below, so that two helpers do not wait for one box.
        uitest::MessageAnswerer answerer;
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
        QVERIFY2(answerer.seen.empty(), qPrintable(answerer.lastText()));
    }
    grid::GridModel& lines = dialog.resultGrid();
    QCOMPARE(lines.maxRows(), 2);
    // Columns 5 and 6 are debit and credit. 12,50, 12.50 and -12.5 from the different files have
    // to end as the same 12.50, and the side without an amount as 0.00, not as an empty cell.
    QCOMPARE(lines.cellText(5, 1), QString("12.50"));
    QCOMPARE(lines.cellText(6, 1), QString("0.00"));
    QCOMPARE(lines.cellText(5, 2), QString("0.00"));
    QCOMPARE(lines.cellText(6, 2), QString("100.00"));

    auto done = uitest::answerMessage();
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdImport"), Qt::LeftButton);
    QVERIFY(done->seen);
    QCOMPARE(done->text, QString::fromUtf8("引入数据完毕，共引入了 2 条银行对账单数据！"));
    // One posting with two lines in it, not two postings: posted has an entry for a posting, and
    // count() gives the number of its lines.
    QCOMPARE(suite.data.posted.size(), std::size_t{1});
    QCOMPARE(suite.data.posted[0].count(), std::size_t{2});
}

// The line that moves up into the deleted line's place becomes the active
// one, so pressing Delete again takes the next line, not the one after it.
void tst_Import::deletingKeepsTheActiveRow() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt",
                                   "2003-6-1,甲,1,0\n2003-6-2,乙,2,0\n2003-6-3,丙,3,0\n2003-6-4,丁,4,0\n");
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QListWidget>(&dialog, "lst")->setCurrentRow(0);
    openThroughDialogs(dialog, path);
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    grid::GridModel& result = dialog.resultGrid();
    QCOMPARE(result.maxRows(), 4);

    auto* grid = child<grid::GridView>(&dialog, "spdResult");
    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 1)).center());
    QCOMPARE(result.activeRow(), 2);
    // The lines are 甲 乙 丙 丁 with 乙 active. The first Delete leaves 甲 丙 丁 and row 2 active, now 丙;
    // the second takes 丙 and leaves 甲 丁. Had the active row moved on after the first, 丁 would be
    // gone and 丙 still there.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(result.activeRow(), 2);
    QCOMPARE(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(result.maxRows(), 2);
    QCOMPARE(result.cellText(2, 1), QString::fromUtf8("甲"));
    QCOMPARE(result.cellText(2, 2), QString::fromUtf8("丁"));

    // Deleting the last line leaves the line above it active.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(result.maxRows(), 1);
    QCOMPARE(result.activeRow(), 1);
    QCOMPARE(grid->currentIndex().row(), 0);
}

// A full date fits the date column, the narrowest one of the result grid.
void tst_Import::resultDatesShowWhole() {
    Suite suite;
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* grid = child<grid::GridView>(&dialog, "spdResult");
    // Measured with the font the grid really has, as the width of the ten characters differs from
    // one machine to the next. The failure message gives that font and the column's width.
    const QFontMetrics metrics(grid->font());
    // Qt's item views keep one focus-frame margin and a pixel on each side of
    // a cell's text, and the grid line takes one more.
    const int padding = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    QVERIFY2(grid->columnWidth(0) >= metrics.horizontalAdvance(QStringLiteral("2003-06-19")) + padding,
             qPrintable(QString("date column %1 px, font %2").arg(grid->columnWidth(0)).arg(QFontInfo(grid->font()).family())));
    // All six columns still fit the grid side by side.
    int total = grid->verticalHeader()->width();
    // The row header counts as well. A sum beyond the grid's width would push part of the last
    // column out of sight.
    for (int col = 0; col < 6; ++col) total += grid->columnWidth(col);
    QVERIFY(total <= grid->width());
}

void tst_Import::fileWithoutRowsIsRefused() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "empty.txt", "");
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.show();
    child<QListWidget>(&dialog, "lst")->setCurrentRow(0);
    openThroughDialogs(dialog, path);
    // An empty file does load, so the table exists, but there are no rows and cmdRefresh stays
    // off. The handler, called by hand, tells this case from a missing file and has its own
    // message for it. A scheme is selected, so that cannot be the cause of the refusal.
    QVERIFY(dialog.statementTable());
    QVERIFY(!child<QPushButton>(&dialog, "cmdRefresh")->isEnabled());
    auto seen = uitest::answerMessage();
    QMetaObject::invokeMethod(child<QPushButton>(&dialog, "cmdRefresh"), "clicked", Qt::DirectConnection,
                              Q_ARG(bool, false));
    QVERIFY(seen->seen);
    QCOMPARE(seen->text, QString::fromUtf8("文件中没有任何数据！"));
}

void tst_Import::postingAndItsRefusals() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-2,错行,0,0\n2003-6-30,手续费,0,2\n");
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QListWidget>(&dialog, "lst")->setCurrentRow(0);
    openThroughDialogs(dialog, path);
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    auto* import = child<QPushButton>(&dialog, "cmdImport");

    // No account selected: the failure is reported in an error box.
    auto error = uitest::answerMessage();
    QTest::mouseClick(import, Qt::LeftButton);
    QVERIFY(error->seen);
    QCOMPARE(error->icon, QMessageBox::Critical);
    QVERIFY(suite.data.posted.empty());

    // Line 2 has neither amount: nothing at all is posted.
    dialog.setItemID(101);
    auto refused = uitest::answerMessage();
    QTest::mouseClick(import, Qt::LeftButton);
    QVERIFY(refused->seen);
    QCOMPARE(refused->text, QString::fromUtf8("第 2 行数据不正确，不能引入！\r\n\r\n必须有借方金额或贷方金额！"));
    QVERIFY(suite.data.posted.empty());
    // The refusal puts the active row on the line at fault. The click on 删除行(&D) below deletes the
    // active line without choosing one, so it depends on this.
    QCOMPARE(dialog.resultGrid().activeRow(), 2);
    QVERIFY(import->isEnabled());

    // Deleting it lets the other two through.
    child<QPushButton>(&dialog, "cmdDelete")->click();
    auto done = uitest::answerMessage();
    QTest::mouseClick(import, Qt::LeftButton);
    QVERIFY(done->seen);
    QCOMPARE(done->text, QString::fromUtf8("引入数据完毕，共引入了 2 条银行对账单数据！"));
    QCOMPARE(done->icon, QMessageBox::Information);
    QCOMPARE(suite.data.posted.size(), std::size_t{1});
    QCOMPARE(suite.data.posted[0].count(), std::size_t{2});
    QVERIFY(dialog.hasImported());
    // After a posting the three buttons go off, so a second click on 引入(&I) cannot post the same
    // lines again.
    QVERIFY(!import->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "cmdRefresh")->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "cmdDelete")->isEnabled());

    // The Delete key still deletes after a posting and enables the two again.
    auto* grid = child<grid::GridView>(&dialog, "spdResult");
    dialog.resultGrid().setActiveCell(1, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(dialog.resultGrid().maxRows(), 1);
    QVERIFY(child<QPushButton>(&dialog, "cmdRefresh")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "cmdDelete")->isEnabled());

    // Escape gives "True" here, not the "False" of a dialog closed without a posting. Deleting a
    // line from the grid afterwards does not change the answer.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.resultText(), QString("True"));
}

// A debit beyond the result column's twelve digits: 刷新计算结果 shows every
// line (that cell empty) without an error box, and 引入 refuses the line for
// its amount, the cursor on it, posting nothing.
void tst_Import::amountNoCellHoldsIsALineCheck() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path =
        writeFile(dir, "june.txt", "2003-6-1,a,100,0\n2003-6-2,b,1234567890123.00,0\n2003-6-3,c,7,0\n");
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.setItemID(101);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QListWidget>(&dialog, "lst")->setCurrentRow(0);
    openThroughDialogs(dialog, path);
    // An error box would show inside the click; the watcher for it is let
    // run out before the posting's box comes.
    auto error = uitest::answerMessage(QString(), 300);
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    QTest::qWait(400);
    QVERIFY(!error->seen);
    grid::GridModel& results = dialog.resultGrid();
    QCOMPARE(results.maxRows(), 3);
    QCOMPARE(results.cellText(5, 2), QString());
    // The date is shown as the file has it, 2003-6-3, without filling up the month and day; the
    // amounts are brought to two decimals, 7 to 7.00.
    QCOMPARE(results.cellText(1, 3), QString("2003-6-3"));
    QCOMPARE(results.cellText(5, 3), QString("7.00"));
    QCOMPARE(results.cellText(6, 3), QString("0.00"));

    auto refused = uitest::answerMessage();
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdImport"), Qt::LeftButton);
    QVERIFY(refused->seen);
    QCOMPARE(refused->text, QString::fromUtf8("第 2 行数据不正确，不能引入！\r\n\r\n借方金额超出范围！"));
    QCOMPARE(results.activeRow(), 2);
    QVERIFY(suite.data.posted.empty());
}

// The refusal of a posting stays readable: while its warning is shown, long
// past the half second after which a slow posting shows its progress, no
// progress dialog is open, and the progress dialog is not titled as the
// message boxes are.
void tst_Import::noProgressOverAMessage() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-2,错行,0,0\n");
    importrun::ImportDialog dialog(suite.host);
    openAndCompute(dialog, path);

    struct Seen {
        bool box = false;
        bool progressShown = false;
        QString progressTitle;
    };
    // Shared between the test and the handler, so what the handler writes to stays valid whichever
    // of them ends last.
    auto seen = std::make_shared<Seen>();
    uitest::whenModal<QMessageBox>([seen, &dialog](QMessageBox* box) {
        seen->box = true;
        // qWait() keeps the event loop running inside the box, so a progress dialog's timer can
        // still fire. 1200 ms is well over the half second, long enough for the dialog to show if
        // nothing held it back.
        QTest::qWait(1200);
        for (auto* progress : dialog.findChildren<QProgressDialog*>()) {
            seen->progressTitle = progress->windowTitle();
            seen->progressShown = seen->progressShown || progress->isVisible();
        }
        box->buttons().value(0)->click();
    });
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdImport"), Qt::LeftButton);
    QVERIFY(seen->box);
    QVERIFY(!seen->progressShown);
    // The title is taken from a progress dialog found among the import dialog's children. If none
    // had been found it would be empty, and the check that none was visible would pass without
    // having looked at one.
    QVERIFY(!seen->progressTitle.isEmpty());
    QVERIFY(seen->progressTitle != QString::fromUtf8("岚杉提示"));
    dialog.close();
}

// The same file a second time, with one line more: the lines posted before
// are marked with the posting they went in with (its time in local time),
// the totals line counts them, and 引入 asks with three answers and the
// counts: 取消, the default, posts nothing; 只引入新的行 posts the new line
// only; 全部引入 posts every line again.
void tst_Import::linesAlreadyPostedAreMarkedAndAskedAbout_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("postedAgain");  // lines of the second posting, -1 for none
    // An empty answer stands for the default button. -1 says that no second posting is expected;
    // the other two numbers count its lines: of three lines two were posted before, so 1 is new
    // and 3 are all.
    QTest::newRow("cancel, the default") << QString() << -1;
    QTest::newRow("only the new lines") << QString::fromUtf8("只引入新的行(&N)") << 1;
    QTest::newRow("all of them") << QString::fromUtf8("全部引入(&A)") << 3;
}

void tst_Import::linesAlreadyPostedAreMarkedAndAskedAbout() {
    QFETCH(QString, answer);
    QFETCH(int, postedAgain);
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-30,手续费,0,2\n");
    {
        // This dialog posts the two lines and ends with its scope. The fake suite keeps the
        // posting, and the second dialog finds it there.
        importrun::ImportDialog first(suite.host);
        openAndCompute(first, path);
        QCOMPARE(first.resultGrid().rowNoteCount(), std::size_t{0});
        QVERIFY(!child<QLabel>(&first, "lblSummary")->text().contains(QString::fromUtf8("已经引入过")));
        auto done = uitest::answerMessage();
        QTest::mouseClick(child<QPushButton>(&first, "cmdImport"), Qt::LeftButton);
        QCOMPARE(done->text, QString::fromUtf8("引入数据完毕，共引入了 2 条银行对账单数据！"));
    }
    // The same name with one line added, 利息. The first two lines are equal to those posted, so
    // just these two are to be marked.
    writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-30,手续费,0,2\n2003-6-30,利息,0,1.5\n");
    importrun::ImportDialog second(suite.host);
    openAndCompute(second, path);
    grid::GridModel& grid = second.resultGrid();
    QCOMPARE(grid.rowNoteCount(), std::size_t{2});
    QCOMPARE(grid.data(grid.index(0, 3), Qt::ToolTipRole).toString(),
             QString::fromUtf8("此行已经在第 1 次引入（2003-06-30 09:00:00）中引入过"));
    QCOMPARE(grid.data(grid.index(1, 0), Qt::BackgroundRole).value<QColor>(),
             grid::gridColourToQColor(importrun::kPostedLineColour));
    QVERIFY(child<QLabel>(&second, "lblSummary")->text().endsWith(QString::fromUtf8("    其中 2 行已经引入过")));

    auto question = std::make_shared<uitest::SeenMessage>();
    auto completion = std::make_shared<uitest::SeenMessage>();
    QStringList captions;
    QString defaultButton;
    // Takes the question's text, captions and default button before pressing, while the box is
    // still open. The two SeenMessage objects are shared and not captured by reference, as the
    // inner handler can run after this one has returned.
    uitest::whenModal<QMessageBox>([&, question, completion](QMessageBox* box) {
        question->text = box->text();
        question->icon = box->icon();
        question->seen = true;
        for (QAbstractButton* button : box->buttons()) captions.append(button->text());
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The completion box is awaited before the answer is pressed, because the press starts the
        // posting that brings it. For 取消 no such box comes, and the handler is not registered, so
        // that it cannot catch another one.
        if (postedAgain >= 0)
            uitest::whenModal<QMessageBox>(
                [completion](QMessageBox* done) {
                    completion->text = done->text();
                    completion->seen = true;
                    done->buttons().value(0)->click();
                },
                box);
        QAbstractButton* pressed = box->defaultButton();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer) pressed = button;
        pressed->click();
    });
    QTest::mouseClick(child<QPushButton>(&second, "cmdImport"), Qt::LeftButton);
    QVERIFY(question->seen);
    QCOMPARE(question->icon, QMessageBox::Question);
    QCOMPARE(question->text, QString::fromUtf8("共 3 行数据，其中 2 行已经引入过，最前面的是第 1 行（第 1 次引入，2003-06-30 09:00:00）。"
                                               "\n\n只引入新的 1 行，还是全部引入 3 行？"));
    QCOMPARE(captions, (QStringList{QString::fromUtf8("只引入新的行(&N)"), QString::fromUtf8("全部引入(&A)"),
                                    QString::fromUtf8("取消")}));
    QCOMPARE(defaultButton, QString::fromUtf8("取消"));
    if (postedAgain < 0) {
        // 取消 changes nothing: the one posting is the first dialog's, 引入(&I) can be pressed again
        // and hasImported() stays false.
        QCOMPARE(suite.data.posted.size(), std::size_t{1});
        QVERIFY(child<QPushButton>(&second, "cmdImport")->isEnabled());
        QVERIFY(!second.hasImported());
        return;
    }
    QTRY_VERIFY(completion->seen);
    QCOMPARE(completion->text, QString::fromUtf8("引入数据完毕，共引入了 %1 条银行对账单数据！").arg(postedAgain));
    QCOMPARE(suite.data.posted.size(), std::size_t{2});
    // posted[1] is the second dialog's posting. With 只引入新的行(&N) it has the new line alone, and the
    // completion text names that number too, not the number of lines on show.
    QCOMPARE(suite.data.posted[1].count(), static_cast<std::size_t>(postedAgain));
}

// The marks of lines already posted are those of the account chosen: another
// account takes them away, the first brings them back. Each marked cell
// says its note to a screen reader, and F8 (or 下一个标记) goes from mark
// to mark, round the grid.
void tst_Import::postedMarksFollowTheAccountAndF8GoesToThem() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path =
        writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-2,房租,0,80\n2003-6-30,手续费,0,2\n");
    {
        importrun::ImportDialog first(suite.host);
        openAndCompute(first, path);
        first.resultGrid().setActiveCell(1, 2);
        child<QPushButton>(&first, "cmdDelete")->click();  // 房租 stays new
        auto done = uitest::answerMessage();
        QTest::mouseClick(child<QPushButton>(&first, "cmdImport"), Qt::LeftButton);
        QVERIFY(done->seen);
    }
    importrun::ImportDialog dialog(suite.host);
    openAndCompute(dialog, path);
    grid::GridModel& grid = dialog.resultGrid();
    auto* summary = child<QLabel>(&dialog, "lblSummary");
    auto* next = child<QPushButton>(&dialog, "cmdNextMark");
    QCOMPARE(grid.rowNoteCount(), std::size_t{2});
    QVERIFY(summary->text().endsWith(QString::fromUtf8("    其中 2 行已经引入过")));
    QVERIFY(next->isEnabled());

    auto* account = child<QComboBox>(&dialog, "cmbAcct");
    // The account is found by its ID in the item data, not by its place in the list. Nothing was
    // posted to 102, so the marks, the count in the totals line and the use of 下一个标记 all go,
    // without a new computation.
    account->setCurrentIndex(account->findData(102));
    QCOMPARE(grid.rowNoteCount(), std::size_t{0});
    QVERIFY(!summary->text().contains(QString::fromUtf8("已经引入过")));
    QVERIFY(!next->isEnabled());
    account->setCurrentIndex(account->findData(101));
    QCOMPARE(grid.rowNoteCount(), std::size_t{2});

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(child<grid::GridView>(&dialog, "spdResult"));
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface* marked = table->tableInterface()->cellAt(2, 3);
    QVERIFY(marked);
    QCOMPARE(marked->text(QAccessible::Description), grid.rowNote(3)->text);
    QVERIFY(grid.rowNote(3)->text.startsWith(QString::fromUtf8("此行已经在第 1 次引入")));
    QVERIFY(table->tableInterface()->cellAt(1, 3)->text(QAccessible::Description).isEmpty());

    grid.setActiveCell(2, 1);
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const int steps[] = {3, 1, 3};
    for (const int row : steps) {
        // The key goes to the widget that has the focus, as from a keyboard, and has to find its
        // way to the dialog from there; the dialog gets it directly when no widget has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_F8);
        QCOMPARE(grid.activeRow(), row);
    }
    next->click();
    QCOMPARE(grid.activeRow(), 1);
    QCOMPARE(grid.activeCol(), 2);
}

// A formula that fails on a line marks that line at 刷新 in a colour of its
// own, naming the field and the value the formula read, and the totals line
// counts such lines; the marks of lines already posted leave it alone.
void tst_Import::failedFormulasAreMarkedAtRefresh() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "cdbl(f2)", "cdbl(f3)");
    QTemporaryDir dir;
    const QString path =
        writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-2,利息,abc,0\n2003-6-3,房租,0,\n");
    importrun::ImportDialog dialog(suite.host);
    openAndCompute(dialog, path);
    grid::GridModel& grid = dialog.resultGrid();
    // Notes have a kind, and this counts those of the one kind. rowNoteCount() without an argument
    // is not limited to a kind, so the last check also covers the marks of posted lines.
    QCOMPARE(grid.rowNoteCount(importrun::kFailedFormulaNote), std::size_t{2});
    QVERIFY(!grid.rowNote(1));
    QCOMPARE(grid.data(grid.index(1, 0), Qt::ToolTipRole).toString(),
             QString::fromUtf8("此行的“借方金额”公式计算失败：f2 为“abc”"));
    QCOMPARE(grid.data(grid.index(2, 4), Qt::ToolTipRole).toString(),
             QString::fromUtf8("此行的“贷方金额”公式计算失败：f3 为空"));
    QCOMPARE(grid.data(grid.index(1, 5), Qt::BackgroundRole).value<QColor>(),
             grid::gridColourToQColor(importrun::kFailedFormulaColour));
    QVERIFY(child<QLabel>(&dialog, "lblSummary")->text().endsWith(QString::fromUtf8("    其中 2 行的公式计算失败")));
    // Another period looks for posted lines again; the failure marks stay.
    auto* period = child<QComboBox>(&dialog, "cboPeriod");
    QVERIFY(period->count() > 1);
    period->setCurrentIndex(1);
    QCOMPARE(grid.rowNoteCount(importrun::kFailedFormulaNote), std::size_t{2});
    // Deleting the failed lines leaves nothing marked.
    grid.deleteRows(2, 2);
    QCOMPARE(grid.rowNoteCount(), std::size_t{0});
}

// A scheme with a row condition: the rows it leaves out (a page subtotal,
// the titles again, the total, a trailer) are greyed in the file grid and
// counted on the totals line, have no result line and are not posted;
// another scheme without a condition takes the grey back.
void tst_Import::rowsLeftOutAreGreyedAndNotPosted() {
    Suite suite;
    addScheme(suite.data, "分页", "f0", "cdbl(f2)", "cdbl(f3)");
    // The condition is a seventh record of the scheme, next to the six formulas. It keeps rows
    // whose f0 has at least 8 characters: 2003-6-1 has exactly 8 and stays, while 本页小计 and # 打印
    // have 4, 日期 and 合计 2. Rows 1 and 4 of the six are left.
    suite.data.schemes.push_back({"分页", QString::fromUtf8("行条件"), "len(f0)>=8"});
    addScheme(suite.data, "全部", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt",
                                   "2003-6-1,货款,100.5,0\n本页小计,,100.5,0\n日期,摘要,借方,贷方\n"
                                   "2003-6-2,房租,0,2\n合计,,100.5,2\n# 打印\n");
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.setItemID(101);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    openThroughDialogs(dialog, path);
    auto* schemes = child<QListWidget>(&dialog, "lst");
    schemes->setCurrentRow(0);
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);

    grid::GridModel& file = dialog.fileGrid();
    grid::GridModel& result = dialog.resultGrid();
    QCOMPARE(result.maxRows(), 2);
    QCOMPARE(result.cellText(2, 2), QString::fromUtf8("房租"));
    const int leftOut[] = {2, 3, 5, 6};
    QCOMPARE(file.rowNoteCount(importrun::kLeftOutRowNote), std::size(leftOut));
    for (const int row : leftOut) {
        QCOMPARE(file.data(file.index(row - 1, 1), Qt::ToolTipRole).toString(), importrun::leftOutRowNote());
        QCOMPARE(file.data(file.index(row - 1, 0), Qt::BackgroundRole).value<QColor>(),
                 grid::gridColourToQColor(importrun::kLeftOutRowColour));
        QCOMPARE(file.cellForeColour(2, row), importrun::kLeftOutTextColour);
    }
    QVERIFY(!file.rowNote(1) && !file.rowNote(4));
    QCOMPARE(file.cellForeColour(2, 1), grid::GridColour{0});
    auto* summary = child<QLabel>(&dialog, "lblSummary");
    QVERIFY(summary->text().startsWith(QString::fromUtf8("共 2 行")));
    QVERIFY(summary->text().endsWith(QString::fromUtf8("    另有 4 行不是对账单数据")));

    // The scheme without a condition: every row a line, nothing greyed.
    schemes->setCurrentRow(1);
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    QCOMPARE(result.maxRows(), 6);
    QCOMPARE(file.rowNoteCount(importrun::kLeftOutRowNote), std::size_t{0});
    // The text colour goes back to 0 along with the notes. A row that kept its grey text after the
    // change of scheme would look left out although it has a result line.
    QCOMPARE(file.cellForeColour(2, 3), grid::GridColour{0});
    QVERIFY(!summary->text().contains(QString::fromUtf8("不是对账单数据")));

    // Back to the condition; the posting takes the two lines alone.
    schemes->setCurrentRow(0);
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    QCOMPARE(file.rowNoteCount(importrun::kLeftOutRowNote), std::size(leftOut));
    auto done = uitest::answerMessage();
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdImport"), Qt::LeftButton);
    QVERIFY(done->seen);
    QCOMPARE(done->text, QString::fromUtf8("引入数据完毕，共引入了 2 条银行对账单数据！"));
    QCOMPARE(suite.data.posted.size(), std::size_t{1});
    QCOMPARE(suite.data.posted[0].count(), std::size_t{2});
}

// A file with a line of more fields than the others, read under yesterday's
// columns or under its own (the widest line's): the row is marked in the
// file grid against the width the other lines have, and the totals line
// warns, after the load and after the computation.
void tst_Import::raggedRowsAreMarkedInTheFileGrid_data() {
    QTest::addColumn<int>("columns");
    QTest::newRow("older section") << 4;
    QTest::newRow("section of this file") << 5;
}

void tst_Import::raggedRowsAreMarkedInTheFileGrid() {
    QFETCH(int, columns);
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    // A Schema.ini section as the text driver reads it: the file's name in brackets, no header
    // line, and one numbered entry for each column. It is written before the load, so these
    // columns are already given when june.txt is opened.
    std::string section = "[june.txt]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\n";
    for (int c = 1; c <= columns; ++c) section += "col" + std::to_string(c) + "=F" + std::to_string(c) + " char\r\n";
    writeFile(dir, "Schema.ini", QByteArray::fromStdString(section));
    writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-2,利息,1,234.50,0\n2003-6-3,费,7,0\n");
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Loads without the dialogs. Nobody goes through the open options, so the section written
    // above is the one the file is read under.
    dialog.LoadStatementFile((dir.path() + "/").toStdString(), "june.txt");
    grid::GridModel& file = dialog.fileGrid();
    QCOMPARE(file.maxCols(), columns);
    QCOMPARE(file.rowNoteCount(), std::size_t{1});
    // Both rows of test data expect the same text, 5 fields against 4 columns. The measure is the
    // width that the other lines have, not the number of columns in the section, which would find
    // nothing to mark when it is 5.
    QCOMPARE(file.data(file.index(1, 0), Qt::ToolTipRole).toString(),
             QString::fromUtf8("此行有 5 个字段，多于文件的 4 列，多出的字段没有读入"));
    QCOMPARE(file.data(file.index(1, 2), Qt::BackgroundRole).value<QColor>(),
             grid::gridColourToQColor(importrun::kRaggedRowColour));
    auto* summary = child<QLabel>(&dialog, "lblSummary");
    QVERIFY(summary->text().endsWith(QString::fromUtf8("    文件中有 1 行的字段多于列数")));
    child<QListWidget>(&dialog, "lst")->setCurrentRow(0);
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdRefresh"), Qt::LeftButton);
    QVERIFY(summary->text().startsWith(QString::fromUtf8("共 3 行")));
    QVERIFY(summary->text().endsWith(QString::fromUtf8("    文件中有 1 行的字段多于列数")));
}

void tst_Import::closingInThreeWays() {
    Suite suite;
    {
        importrun::ImportDialog dialog(suite.host);
        dialog.load();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Escape leaves "False", as 关闭(&C) does; the title-bar close further down leaves the text
        // empty. A caller can tell the two apart by the result text.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.resultText(), QString("False"));
        QVERIFY(!dialog.isVisible());
    }
    {
        importrun::ImportDialog dialog(suite.host);
        dialog.load();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.close();  // the title-bar close box
        QCOMPARE(dialog.resultText(), QString());
        QVERIFY(!dialog.isVisible());
    }
}

// Once lines are posted the host reads "True", whether 关闭(&C) was pressed
// through the accessibility interface while the completion box was still
// open (a modal box does not stop a screen reader's action), or the
// title-bar close box ended the dialog afterwards.
void tst_Import::hostToldOfAPostingHoweverClosed_data() {
    QTest::addColumn<bool>("closeOverTheCompletionBox");
    QTest::newRow("close button over the completion box") << true;
    QTest::newRow("title-bar close box afterwards") << false;
}

void tst_Import::hostToldOfAPostingHoweverClosed() {
    QFETCH(bool, closeOverTheCompletionBox);
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-30,手续费,0,2\n");
    importrun::ImportDialog dialog(suite.host);
    openAndCompute(dialog, path);
    auto* close = child<QPushButton>(&dialog, "cmdCancel");
    // The button's pointer and the flag are copied into the handler. When the flag is not set it
    // simply confirms the box, and the dialog is still open when the click on 引入(&I) returns.
    auto completion = uitest::whenModal<QMessageBox>([close, closeOverTheCompletionBox](QMessageBox* box) {
        if (closeOverTheCompletionBox) {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(close);
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The press is an animated click: it lands while the box is open.
            QTRY_VERIFY(!close->isDown() && !close->window()->isVisible());
        }
        box->buttons().value(0)->click();
    });
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdImport"), Qt::LeftButton);
    QVERIFY(*completion);
    QCOMPARE(suite.data.posted.size(), std::size_t{1});
    // In the first case the dialog is hidden already; in the second it is closed here. Without a
    // posting the title-bar close leaves an empty text, as closingInThreeWays shows, so the "True"
    // below comes from the posting.
    if (!closeOverTheCompletionBox) dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.resultText(), QString("True"));
}

namespace {

// What the message boxes that come one after another showed, each answered
// by the button of its caption in turn (its first button for an empty one).
struct BoxesInTurn {
    // The two lists grow together: texts[i] and captions[i] belong to the same box, the one with
    // number i counted from 0.
    QStringList texts;
    QList<QStringList> captions;
};

void answerInTurn(const std::shared_ptr<BoxesInTurn>& seen, const QStringList& answers, int index = 0,
                  QWidget* previous = nullptr) {
    // Ends the chain: with two answers the calls for index 0 and 1 wait for a box, and the one for
    // index 2 returns at once.
    if (index >= answers.size()) return;
    uitest::whenModal<QMessageBox>(
        [seen, answers, index](QMessageBox* box) {
            seen->texts << box->text();
            QStringList captions;
            for (QAbstractButton* button : box->buttons()) captions << button->text();
            seen->captions << captions;
            // The first button is pressed unless a later look finds the wanted caption. A caption
            // given in a test must therefore match the button's text to the letter, with its & and
            // shortcut, to be the one pressed.
            QAbstractButton* pressed = box->buttons().value(0);
            for (QAbstractButton* button : box->buttons())
                if (!answers[index].isEmpty() && button->text() == answers[index]) pressed = button;
            // The wait for the next box is set up before the press, because the press is what
            // brings it. seen is a shared pointer and is handed on, so the results outlive the
            // single handlers.
            answerInTurn(seen, answers, index + 1, box);
            pressed->click();
        },
        previous);
}

}  // namespace

// The completion box offers to take the posting back: asked first, then
// done as the command line's "posting undo" does. After it the host is told
// what is true, and the marks and the totals line say what the account
// still holds: the second file's first two lines, posted before, stay
// marked; its three lines may be posted again.
void tst_Import::undoFromTheCompletionBox_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("undone");
    const QString undo = QString::fromUtf8("撤销本次引入(&U)");
    // answers holds the presses that follow the question about lines already posted, beginning
    // with the completion box. Three of them mean: undo, confirm the undo, and the first button of
    // the closing message.
    QTest::newRow("确定") << QStringList{QString::fromUtf8("确定")} << false;
    QTest::newRow("undo, then cancel the question") << QStringList{undo, QString::fromUtf8("取消")} << false;
    QTest::newRow("undo") << QStringList{undo, QString::fromUtf8("确定"), QString()} << true;
    // Another desk posted the new line meanwhile: nothing is posted, there
    // is nothing to take back, and the host hears "False".
    QTest::newRow("only the new lines, all posted meanwhile") << QStringList{QString::fromUtf8("确定")} << false;
}

void tst_Import::undoFromTheCompletionBox() {
    QFETCH(QStringList, answers);
    QFETCH(bool, undone);
    Suite suite;
    addScheme(suite.data, "工行", "f0", "f2", "f3");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-30,手续费,0,2\n");
    {
        importrun::ImportDialog first(suite.host);
        openAndCompute(first, path);
        // The completion box has two buttons, so the one to press is named; pressing the other
        // would ask to take the first posting back.
        auto done = uitest::answerMessage(QString::fromUtf8("确定"));
        QTest::mouseClick(child<QPushButton>(&first, "cmdImport"), Qt::LeftButton);
        QVERIFY(done->seen);
    }
    writeFile(dir, "june.txt", "2003-6-1,货款,100.5,0\n2003-6-30,手续费,0,2\n2003-6-30,利息,0,1.5\n");
    importrun::ImportDialog dialog(suite.host);
    openAndCompute(dialog, path);
    // The row is recognised by the beginning of its name, so its name in the data above cannot be
    // changed alone. The flag is set after the computation: the dialog has marked two lines by
    // then and still takes the third for new.
    const bool meanwhile = QByteArray(QTest::currentDataTag()).startsWith("only the new lines");
    suite.data.allPostedMeanwhile = meanwhile;
    auto seen = std::make_shared<BoxesInTurn>();
    // The first answer is for the question about lines already posted; the row's answers follow.
    // One box more than answers is therefore expected: index 0 is that question, 1 the completion
    // box, 2 the undo question, 3 the report of the undo.
    answerInTurn(seen, QStringList{QString::fromUtf8(meanwhile ? "只引入新的行(&N)" : "全部引入(&A)")} + answers);
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdImport"), Qt::LeftButton);
    QTRY_COMPARE(seen->texts.size(), answers.size() + 1);
    if (meanwhile) {
        // Nothing went in, so the box offers 确定 alone, without an undo, and the dialog counts as
        // one that has not posted.
        QCOMPARE(seen->texts[1], QString::fromUtf8("引入数据完毕，共引入了 0 条银行对账单数据！"));
        QCOMPARE(seen->captions[1], QStringList{QString::fromUtf8("确定")});
        QVERIFY(!dialog.hasImported());
        child<QPushButton>(&dialog, "cmdCancel")->click();
        QCOMPARE(dialog.resultText(), QString("False"));
        return;
    }
    QCOMPARE(seen->texts[1], QString::fromUtf8("引入数据完毕，共引入了 3 条银行对账单数据！"));
    QCOMPARE(seen->captions[1], (QStringList{QString::fromUtf8("确定"), QString::fromUtf8("撤销本次引入(&U)")}));
    if (answers.size() > 1)
        QCOMPARE(seen->texts[2], QString::fromUtf8("真的要撤销本次引入吗？刚引入的 3 条银行对账单数据将被删除。"));
    // posted[0] is the first dialog's posting with its two lines, and no answer here may touch it.
    // posted[1] is the one made above, of all three lines.
    QCOMPARE(suite.data.posted.size(), std::size_t{2});
    QCOMPARE(suite.data.posted[0].count(), std::size_t{2});
    auto* import = child<QPushButton>(&dialog, "cmdImport");
    grid::GridModel& grid = dialog.resultGrid();
    if (undone) {
        QCOMPARE(seen->texts[3], QString::fromUtf8("引入记录 2 已撤销，删除了 3 条银行对账单数据。"));
        // The second posting is number 2. It keeps its place in posted with no lines left, so the
        // first posting is still found at index 0.
        QCOMPARE(suite.data.undone, (std::vector<std::int64_t>{2}));
        QCOMPARE(suite.data.posted[1].count(), std::size_t{0});
        // The undo turns back what the posting did to the dialog: 引入(&I) and 刷新计算结果(&R) are on
        // again and hasImported() is false, which makes the text at the close "False". The two
        // marks are those of the first posting, which still stands.
        QVERIFY(!dialog.hasImported());
        QVERIFY(import->isEnabled());
        QVERIFY(child<QPushButton>(&dialog, "cmdRefresh")->isEnabled());
        QCOMPARE(grid.rowNoteCount(importrun::kPostedLineNote), std::size_t{2});
        QVERIFY(child<QLabel>(&dialog, "lblSummary")->text().endsWith(QString::fromUtf8("    其中 2 行已经引入过")));
    } else {
        QVERIFY(suite.data.undone.empty());
        QCOMPARE(suite.data.posted[1].count(), std::size_t{3});
        QVERIFY(dialog.hasImported());
        QVERIFY(!import->isEnabled());
    }
    child<QPushButton>(&dialog, "cmdCancel")->click();
    QCOMPARE(dialog.resultText(), QString(undone ? "False" : "True"));
}

void tst_Import::tessiverReturnsTheResultText() {
    Suite suite;
    component::ShowForm form(suite.host);
    // A form counts as a live object from its construction; brevantor_can_unload_now() answers
    // differently while one exists, as entryPoints shows.
    QCOMPARE(component::ShowForm::liveObjects(), 1);
    // Starts with a text that no account has, so the first comparison cannot pass if the handler
    // did not run. Tessiver shows the dialog modally and returns its text after it has closed, so
    // the handler is registered first.
    QString account = "unseen";
    uitest::whenModal<importrun::ImportDialog>([&account](importrun::ImportDialog* dialog) {
        account = child<QComboBox>(dialog, "cmbAcct")->currentText();
        child<QPushButton>(dialog, "cmdCancel")->click();
    });
    QCOMPARE(form.Tessiver(101), QString("False"));
    QCOMPARE(account, QString::fromUtf8("1002.01 工商银行基本户"));

    uitest::whenModal<importrun::ImportDialog>([&account](importrun::ImportDialog* dialog) {
        account = child<QComboBox>(dialog, "cmbAcct")->currentText();
        dialog->close();
    });
    // -1 is no account, so the list stays without a selection and its text is empty. The result is
    // empty too, since this dialog was closed by its title bar and not by 关闭(&C).
    QCOMPARE(form.Tessiver(-1), QString());
    QCOMPARE(account, QString());
}

// What Qt draws itself speaks Chinese once a host called Tessiver, and the
// file dialog's first filter, selected at the start, shows the .txt and the
// .csv files of a directory.
void tst_Import::qtTextsInChineseAndTheFileFilter() {
    Suite suite;
    component::ShowForm form(suite.host);
    struct Seen {
        QStringList filters;
        QString selectedFilter, lookIn;
        QStringList buttons;
    };
    auto seen = std::make_shared<Seen>();
    uitest::whenModal<importrun::ImportDialog>([seen](importrun::ImportDialog* dialog) {
        // The second handler is registered inside the first, because the file dialog opens over
        // the import dialog. Rejecting it ends the click on cmdOpenFile without a file, and the
        // next click closes the import dialog, so Tessiver returns "False".
        uitest::whenModal<QFileDialog>([seen](QFileDialog* files) {
            seen->filters = files->nameFilters();
            seen->selectedFilter = files->selectedNameFilter();
            // lookInLabel and buttonBox are object names inside Qt's own file dialog. A native
            // dialog of the platform has no such widgets, so these lookups need the Qt one.
            seen->lookIn = child<QLabel>(files, "lookInLabel")->text();
            for (QPushButton* button : child<QDialogButtonBox>(files, "buttonBox")->findChildren<QPushButton*>())
                seen->buttons << button->text();
            files->reject();
        });
        child<QPushButton>(dialog, "cmdOpenFile")->click();
        child<QPushButton>(dialog, "cmdCancel")->click();
    });
    QCOMPARE(form.Tessiver(-1), QString("False"));
    QCOMPARE(seen->filters, QStringList({QString::fromUtf8("文本文件 (*.txt *.csv)"), QString::fromUtf8("Excel 工作簿 (*.xlsx *.xls)"),
                                              QString::fromUtf8("网页与 Excel 2003 XML 表格 (*.xls *.htm *.html *.xml)"),
                                              QString::fromUtf8("MT940 与 camt.053 对账单 (*.sta *.mt940 *.940 *.txt *.xml)"),
                                              QString::fromUtf8("所有文件 (*.*)")}));
    QCOMPARE(seen->selectedFilter, seen->filters.value(0));
    QCOMPARE(seen->lookIn, QString::fromUtf8("查找范围："));
    // The order of the buttons depends on the platform's style, so the captions are sorted before
    // they are compared.
    seen->buttons.sort();
    QCOMPARE(seen->buttons, QStringList({QString::fromUtf8("取消"), QString::fromUtf8("打开(&O)")}));
    // A plain message box, made after Tessiver returned, still gets 确定: the Chinese texts hold for
    // the whole application and do not end with the dialog.
    QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
    // The file dialog's type names and dates follow the locale.
    QCOMPARE(QLocale().name(), QString("zh_CN"));
    const QString csv = QMimeDatabase().mimeTypeForName("text/csv").comment();
    QVERIFY2(csv.contains(QString::fromUtf8("文档")), qPrintable(csv));
}

// The totals line of large figures and every warning shows whole, from its
// start, within its width; the row header has room for the row numbers of
// the largest sheet.
void tst_Import::totalsLineAndRowHeaderFit() {
    Suite suite;
    addScheme(suite.data, "工行", "f0", "cdbl(f2)", "cdbl(f3)");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "june.txt",
                                   "2003-6-1,货款,99999999999.99,0\n2003-6-2,利息,abc,0\n2003-6-3,房租,0,99999999999.99\n");
    importrun::ImportDialog dialog(suite.host);
    openAndCompute(dialog, path);
    auto* summary = child<QLabel>(&dialog, "lblSummary");
    QVERIFY2(summary->text().startsWith(QString::fromUtf8("共 3 行")), qPrintable(summary->text()));
    QVERIFY(summary->text().endsWith(QString::fromUtf8("其中 1 行的公式计算失败")));
    // Measured against contentsRect(), the room inside the label's frame and margins; a text wider
    // than that would be cut off.
    QVERIFY(QFontMetrics(summary->font()).horizontalAdvance(summary->text()) <= summary->contentsRect().width());
    for (const char* name : {"spdFile", "spdResult"}) {
        QHeaderView* rows = child<grid::GridView>(&dialog, name)->verticalHeader();
        QVERIFY2(rows->width() > rows->fontMetrics().horizontalAdvance(QStringLiteral("1048576")), name);
    }
}

void tst_Import::entryPoints() {
    const QString registry = QString::fromUtf8(brevantor_registry_path());
    // Has to stay before the registration: if it fails, the test ends here and nothing is written.
    QVERIFY(registry.contains("qttest"));  // test mode: never the user's own registry
    QCOMPARE(brevantor_register_server(), int(BREVANTOR_OK));
    {
        // A new QSettings in a scope of its own reads the file as it stands after the call. The
        // second block does the same after the unregistration.
        QSettings entries(registry, QSettings::IniFormat);
        QCOMPARE(entries.value("Brevantor.ShowForm/ClassID").toString(), QString(component::ShowForm::kClassId));
    }
    QCOMPARE(brevantor_unregister_server(), int(BREVANTOR_OK));
    {
        QSettings entries(registry, QSettings::IniFormat);
        QVERIFY(!entries.contains("Brevantor.ShowForm/ClassID"));
    }
    const BrevantorClassFactory* factory = nullptr;
    QCOMPARE(brevantor_get_class_object("Brevantor.Other", &factory), int(BREVANTOR_E_CLASSNOTAVAILABLE));
    QVERIFY(!factory);
    QCOMPARE(brevantor_get_class_object("Brevantor.ShowForm", &factory), int(BREVANTOR_OK));
    QVERIFY(factory);
    // The library may be unloaded when no object lives and no lock is held. The two are tried one
    // by one: a living ShowForm, then, after reset(), lock_server(1) alone; either gives
    // BREVANTOR_FALSE.
    QCOMPARE(brevantor_can_unload_now(), int(BREVANTOR_OK));
    Suite suite;
    auto form = std::make_unique<component::ShowForm>(suite.host);
    QCOMPARE(brevantor_can_unload_now(), int(BREVANTOR_FALSE));
    form.reset();
    factory->lock_server(1);
    QCOMPARE(brevantor_can_unload_now(), int(BREVANTOR_FALSE));
    factory->lock_server(0);
    QCOMPARE(brevantor_can_unload_now(), int(BREVANTOR_OK));
}

QTEST_MAIN(tst_Import)
#include "tst_import.moc"
