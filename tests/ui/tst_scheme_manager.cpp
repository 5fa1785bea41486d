// The scheme manager and its name prompt driven as a user would: the form and
// its grid, the scheme list, new, save as, delete with the neighbour chosen
// afterwards, the Design property, defining a formula through the editor, and
// what a failing server leaves.
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "host/QtMessageService.h"
#include "schemes/FormulaDialog.h"
#include "schemes/NameDialog.h"
#include "schemes/SchemeManagerDialog.h"
#include "SchemeFakes.h"
#include "UiDriver.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace brevantor;
using uitest::child;

namespace {

// Captions and cell texts below are written as UTF-8 literals, so they are decoded explicitly here
// and do not depend on how Qt would convert a plain char pointer.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Owns what a manager needs from outside. The services handed out point into this object, so a
// test declares its Harness before the manager; destruction then runs in reverse and the manager
// goes first, while its pointers still hold.
struct Harness {
    host::QtMessageService messages;
    uitest::FakeSchemeServer server;
    uitest::MemorySettings settings;
    // Null until a test writes a statement. It is declared after the messages it is built with, so
    // it is also destroyed before them.
    std::unique_ptr<uitest::StatementFile> file;

    // Test mode sends QStandardPaths to separate locations, which keeps a run away from the real
    // user's data and settings.
    Harness() { QStandardPaths::setTestModeEnabled(true); }

    // Writes a statement of one row and stores its directory and name in the settings, which is
    // where the formula editor looks for it. The row gives F0 = 2003-6-19, F1 = 支票 and F2 = 12.5,
    // the values the formulas in the tests refer to.
    void rememberStatement() {
        file = std::make_unique<uitest::StatementFile>("june.txt", "2003-6-19,支票,12.5\r\n", messages);
        settings.remember(file->directory(), file->fileName());
    }

    // The result is a plain bundle of raw pointers to the members above. The formula part gets the
    // same message service as the manager, so one MessageAnswerer sees the boxes of both.
    schemes::SchemeServices services() {
        schemes::SchemeServices s;
        s.messages = &messages;
        s.server = &server;
        s.formula.messages = &messages;
        s.formula.userSettings = &settings;
        return s;
    }
};

// Reads the texts from the list widget itself, so a test compares what the user sees and not what
// the server holds.
QStringList entries(schemes::SchemeManagerDialog& manager) {
    QStringList texts;
    auto* list = child<QListWidget>(&manager, "lst");
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Column 2 holds the formulas and grid rows count from 1. The result has seven entries whatever is
// loaded: six fields and then the row condition, with an empty string for an empty cell.
QStringList formulas(schemes::SchemeManagerDialog& manager) {
    QStringList texts;
    for (int row = 1; row <= 7; ++row) texts << manager.formulaGrid().cellText(2, row);
    return texts;
}

// Selects with a real click, so the manager reacts as it would to a user. The index counts from 0
// and must name an existing entry, since the item is used unchecked. The rectangle is in viewport
// coordinates, which is why the click goes to the viewport and not to the list.
void selectEntry(schemes::SchemeManagerDialog& manager, int index) {
    auto* list = child<QListWidget>(&manager, "lst");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(index)).center());
}

// Answers the name prompt with text and OK (or Cancel).
void answerPrompt(const QString& text, bool ok = true) {
    // This only arms the answer and must come before the click that opens the prompt, because that
    // click does not return while the modal prompt is up. The handler runs after this function has
    // ended, so text and ok are captured by value.
    uitest::whenModal<schemes::NameDialog>([text, ok](schemes::NameDialog* prompt) {
        child<QLineEdit>(prompt, "txtName")->setText(text);
        QTest::mouseClick(child<QPushButton>(prompt, ok ? "cmdOk" : "cmdCancel"), Qt::LeftButton);
    });
}

// When the button opens a modal dialog, the click returns only after that dialog has closed.
// Whatever is to answer it has to be set up beforehand, and results can be checked on the next
// line.
void clickButton(QWidget* dialog, const char* name) {
    QTest::mouseClick(child<QPushButton>(dialog, name), Qt::LeftButton);
}

}  // namespace

// Qt Test runs each private slot as a test and takes a slot ending in _data as the table for the
// test of the same name. The tests share no state: each builds its own Harness and dialogs, so
// they can run singly or in another order.
class tst_SchemeManager : public QObject {
    Q_OBJECT
private slots:
    void formAndGrid();
    void accessibleNames();
    void withoutSchemes();
    void listGroupsNeighboursIgnoringCase();
    void selectingFillsTheGridInFidOrder();
    void designSelectsIgnoringCase();
    void newSchemeUsesTheTrimmedName();
    void namePrompt();
    void saveAsCopiesTheSelectedScheme();
    void deleteSelectsTheNeighbour_data();
    void deleteSelectsTheNeighbour();
    void deleteNotConfirmedChangesNothing();
    void failingServerIsReported();
    void defineFormulaByButtonDoubleClickAndEnter();
    void shiftEnterDoesNothing();
    void acceptedFormulaIsWrittenAndSaved();
    void editorKeepsItsFileBetweenFields();
    void rowConditionIsTheLastRow();
    void closeUnloadsTheEditor();
    void proposeASchemeFromAFile_data();
    void proposeASchemeFromAFile();
};

void tst_SchemeManager::formAndGrid() {
    Harness h;
    schemes::SchemeManagerDialog manager(h.services());
    QCOMPARE(manager.objectName(), QString("dlgDesign"));
    QCOMPARE(manager.windowTitle(), u8("定义引入方案"));
    // Pairs of object name and caption. The other tests find the buttons by these object names, so
    // renaming one breaks more than this check.
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdInsert", "新增方案(&N)"},  {"cmdPropose", "按文件生成方案(&G)"}, {"cmdDelete", "删除方案(&D)"},
        {"cmdSaveAs", "方案另存为..."}, {"cmdFormula", "定义公式"},           {"cmdCancel", "关闭(&C)"}};
    for (const auto& [name, caption] : buttons) {
        QCOMPARE(child<QPushButton>(&manager, name)->text(), u8(caption));
        // In a dialog, Enter presses the default button. Here Enter in the grid has to open the
        // formula editor, so none of these buttons may be the default.
        QVERIFY(!child<QPushButton>(&manager, name)->isDefault());
    }
    QStringList frames;
    for (QGroupBox* frame : manager.findChildren<QGroupBox*>()) frames << frame->title();
    // The blanks around the titles are part of the expected text, and the order is the one in
    // which findChildren meets the frames.
    QCOMPARE(frames, (QStringList{u8(" 方案 "), u8(" 公式 ")}));

    grid::GridModel& grid = manager.formulaGrid();
    QCOMPARE(grid.maxCols(), 2);
    QCOMPARE(grid.maxRows(), 7);
    QCOMPARE(grid.caption(1), u8("列名"));
    QCOMPARE(grid.caption(2), u8("公式"));
    // Qt's fuzzy comparison of doubles has no tolerance at zero, so this passes only for a width
    // of exactly 0.
    QCOMPARE(grid.columnWidth(0), 0.0);
    QCOMPARE(grid.columnWidth(1), 10.12);
    QCOMPARE(grid.columnWidth(2), 29.12);
    QCOMPARE(grid.columnBackColour(1), std::optional<grid::GridColour>(13103070));
    QCOMPARE(grid.columnBackColour(2), std::optional<grid::GridColour>(15725818));
    // Grid colours keep red in the lowest byte: 222 + 239 * 256 + 199 * 65536 = 13103070. Reading
    // the number as the usual RGB order would swap red and blue.
    QCOMPARE(grid::gridColourToQColor(13103070), QColor(222, 239, 199));
    for (int row = 1; row <= 7; ++row) {
        // Both columns are locked because a formula is changed through the editor, which checks it
        // first, and not by typing into the cell.
        QVERIFY(grid.isLocked(1, row));
        QVERIFY(grid.isLocked(2, row));
    }
    QStringList labels;
    for (int row = 1; row <= 7; ++row) labels << grid.cellText(1, row);
    QCOMPARE(labels, (QStringList{u8("日期"), u8("结算方式"), u8("结算号"), u8("摘要"), u8("借方金额"), u8("贷方金额"), u8("行条件")}));
    // Equal minimum and maximum sizes mean the form cannot be resized.
    QCOMPARE(manager.minimumSize(), manager.maximumSize());
}

// The scheme list and the formula grid are announced by their frames, the
// name box of the name prompt by its label.
void tst_SchemeManager::accessibleNames() {
    Harness h;
    schemes::SchemeManagerDialog manager(h.services());
    uitest::verifyAccessibleNames(&manager, {{"lst", QString::fromUtf8("方案")}, {"spd", QString::fromUtf8("公式")}});
    schemes::NameDialog prompt(h.messages);
    uitest::verifyAccessibleNames(&prompt, {{"txtName", QString::fromUtf8("方案名称")}});
    // The buddy is the link between the label and the box that follows it; without it the label is
    // just text standing nearby.
    QCOMPARE(child<QLabel>(&prompt, "Label1")->buddy(), child<QWidget>(&prompt, "txtName"));
}

void tst_SchemeManager::withoutSchemes() {
    Harness h;
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    QVERIFY(entries(manager).isEmpty());
    QVERIFY(child<QPushButton>(&manager, "cmdInsert")->isEnabled());
    // These three act on a selected scheme, so they are off while there is none. Creating one
    // stays possible, or an empty server could not be filled.
    for (const char* name : {"cmdDelete", "cmdSaveAs", "cmdFormula"}) QVERIFY(!child<QPushButton>(&manager, name)->isEnabled());
    QCOMPARE(formulas(manager), QStringList(7, QString()));
    auto* spd = child<grid::GridView>(&manager, "spd");
    // Model indexes count from 0 as (row, column), the grid's own cells from 1 as (column, row).
    // So index(0, 1) is the cell that cellText(2, 1) reads, the first formula.
    QTest::mouseDClick(spd->viewport(), Qt::LeftButton, Qt::NoModifier, spd->visualRect(spd->model()->index(0, 1)).center());
    QVERIFY(!manager.formulaEditor());  // nothing was opened
}

// Two spellings that follow each other become one entry, shown in the first spelling: Bank, BANK,
// 工行 gives Bank, 工行. The first entry is selected by the constructor, before the dialog is shown.
void tst_SchemeManager::listGroupsNeighboursIgnoringCase() {
    Harness h;
    h.server.addScheme("Bank");
    h.server.addScheme("BANK");
    h.server.addScheme(u8("工行"));
    schemes::SchemeManagerDialog manager(h.services());
    QCOMPARE(entries(manager), (QStringList{"Bank", u8("工行")}));
    QCOMPARE(manager.selectedScheme(), QString("Bank"));
    for (const char* name : {"cmdDelete", "cmdSaveAs", "cmdFormula"}) QVERIFY(child<QPushButton>(&manager, name)->isEnabled());
}

// A scheme's rows are put in FID order before they fill the grid from row 1 down. Only as many
// rows are written as the scheme has, which the one-row scheme at the end makes visible.
void tst_SchemeManager::selectingFillsTheGridInFidOrder() {
    Harness h;
    h.server.addScheme("A", {"F0", "F1", "F2", "F3", "F4", "F5"});
    h.server.addScheme("B", {"b0", "b1"});
    // A has six rows, so this exchanges its first and its last. Filled in the server's order, the
    // grid would begin with F5.
    std::swap(h.server.rows[0], h.server.rows[5]);  // the server's order is not the FID order
    h.server.rows.push_back({99, "c", u8("附加"), "extra"});  // one row only
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    QCOMPARE(formulas(manager), (QStringList{"F0", "F1", "F2", "F3", "F4", "F5", ""}));
    selectEntry(manager, 1);
    QCOMPARE(manager.selectedScheme(), QString("B"));
    QCOMPARE(formulas(manager), (QStringList{"b0", "b1", "", "", "", "", ""}));
    selectEntry(manager, 2);
    // rows below the last one written keep what they showed
    QCOMPARE(manager.formulaGrid().cellText(1, 1), u8("附加"));
    // The single row replaced b0 in row 1, while b1 in row 2 is still that of scheme B. Code that
    // reads the grid must not take such a row for part of the selected scheme.
    QCOMPARE(formulas(manager), (QStringList{"extra", "b1", "", "", "", "", ""}));
}

// Abc and ABC stay two entries here because another scheme lies between them; only neighbours are
// merged in the list. The property compares without case and goes through the whole list, so entry
// 4 wins over entry 2.
void tst_SchemeManager::designSelectsIgnoringCase() {
    Harness h;
    h.server.addScheme("first");
    h.server.addScheme("Abc", {"one"});
    h.server.addScheme("other");
    h.server.addScheme("ABC", {"two"});
    schemes::SchemeManagerDialog manager(h.services());
    // Set by its name, so this also proves that Design is a declared property and leads to the
    // same place as the setter used below.
    manager.setProperty("Design", QString("abc"));
    QCOMPARE(manager.selectedScheme(), QString("ABC"));  // the last match
    // Names are one scheme whatever their case (as the server's store compares
    // them), so the grid starts with the lowest FID of either spelling.
    QCOMPARE(manager.formulaGrid().cellText(2, 1), QString("one"));
    manager.setDesign("nothing like it");
    // A name that matches no entry leaves the selection as it was; it is not cleared.
    QCOMPARE(manager.selectedScheme(), QString("ABC"));
}

// The blanks are gone before the name reaches the server, so the call, the list entry and the
// selection all carry the same text. The new scheme is appended and becomes the selected one.
void tst_SchemeManager::newSchemeUsesTheTrimmedName() {
    Harness h;
    h.server.addScheme("A");
    h.server.addScheme("Z");
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    answerPrompt(u8("  新方案  "));
    clickButton(&manager, "cmdInsert");
    QCOMPARE(h.server.calls.filter("Insert"), (QStringList{u8("InsertImportSet:新方案")}));
    QCOMPARE(entries(manager), (QStringList{"A", "Z", u8("新方案")}));
    QCOMPARE(manager.selectedScheme(), u8("新方案"));
    // the manager does not refuse a name that exists; the server decides
    answerPrompt("A");
    clickButton(&manager, "cmdInsert");
    // The filter matches any call containing the word, so two entries mean that the second insert,
    // for the existing name A, did reach the server.
    QCOMPARE(h.server.calls.filter("Insert").size(), 2);
}

void tst_SchemeManager::namePrompt() {
    Harness h;
    {
        schemes::NameDialog prompt(h.messages);
        QCOMPARE(prompt.objectName(), QString("dlgName"));
        QCOMPARE(prompt.windowTitle(), u8("新增引入方案"));
        QCOMPARE(child<QLabel>(&prompt, "Label1")->text(), u8("方案名称："));
        QCOMPARE(child<QLineEdit>(&prompt, "txtName")->maxLength(), 255);
        // Unlike the manager, the prompt has a default button: Enter in the name box is meant to
        // confirm.
        QVERIFY(child<QPushButton>(&prompt, "cmdOk")->isDefault());
        QCOMPARE(child<QPushButton>(&prompt, "cmdOk")->text(), u8("确定(&O)"));
        QCOMPARE(child<QPushButton>(&prompt, "cmdCancel")->text(), u8("取消(&E)"));
        child<QLineEdit>(&prompt, "txtName")->setText(" " + QString(300, 'n'));
        QCOMPARE(prompt.designName(), QString(254, 'n'));  // 255 characters kept by the box, less the blank
    }
    {
        // blanks only: refused, the prompt stays open; Esc then cancels
        schemes::NameDialog prompt(h.messages);
        prompt.show();
        // Key presses depend on focus, and focus on an active window. Without the wait, Return
        // could arrive before the prompt is ready for it.
        QVERIFY(QTest::qWaitForWindowActive(&prompt));
        child<QLineEdit>(&prompt, "txtName")->setText("    ");
        // It has to exist before the key press, since the warning box is modal and the key press
        // does not return until the box is answered.
        uitest::MessageAnswerer answerer;
        QTest::keyClick(child<QLineEdit>(&prompt, "txtName"), Qt::Key_Return);
        QCOMPARE(answerer.seen.size(), 1u);
        QCOMPARE(answerer.seen[0].text, u8("没有输入方案名！"));
        QCOMPARE(answerer.seen[0].title, u8("岚杉提示"));
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
        QVERIFY(prompt.isVisible());
        // The refusal also empties the box, so the user does not have to delete the blanks before
        // typing.
        QCOMPARE(child<QLineEdit>(&prompt, "txtName")->text(), QString());
        QTest::keyClick(&prompt, Qt::Key_Escape);
        QVERIFY(!prompt.isVisible());
        // The outcome is kept as text in the tag; after Esc it is the string False, not a bool.
        QCOMPARE(prompt.tag(), QString("False"));
    }
    {
        // a cancelled prompt creates nothing
        h.server.addScheme("A");
        schemes::SchemeManagerDialog manager(h.services());
        manager.show();
        answerPrompt("B", false);
        clickButton(&manager, "cmdInsert");
        QVERIFY(h.server.calls.filter("Insert").isEmpty());
        QCOMPARE(entries(manager), QStringList{"A"});
    }
}

void tst_SchemeManager::saveAsCopiesTheSelectedScheme() {
    Harness h;
    h.server.addScheme("A", {"a0"});
    h.server.addScheme("B", {"b0"});
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    selectEntry(manager, 1);
    answerPrompt(" C ");
    clickButton(&manager, "cmdSaveAs");
    // The server makes the copy from the two names, source before target, and the target is
    // trimmed like the name of a new scheme.
    QCOMPARE(h.server.calls.filter("SaveAs"), QStringList{"SaveAsImportSet:B>C"});
    QCOMPARE(manager.selectedScheme(), QString("C"));
    // C was not there at load. Its first formula showing b0 means that the copied rows have
    // reached the manager, not just the new name.
    QCOMPARE(manager.formulaGrid().cellText(2, 1), QString("b0"));
}

void tst_SchemeManager::deleteSelectsTheNeighbour_data() {
    // One column for each QFETCH of the test below; name and type must match there, or the fetch
    // fails at run time.
    QTest::addColumn<QStringList>("schemes");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("first: the one below") << QStringList{"A", "B", "C"} << 0 << QStringList{"B", "C"} << "B";
    QTest::newRow("middle: the one below") << QStringList{"A", "B", "C"} << 1 << QStringList{"A", "C"} << "C";
    QTest::newRow("last: the one above") << QStringList{"A", "B", "C"} << 2 << QStringList{"A", "B"} << "B";
    // With nothing left there is no neighbour to move to, and the selected name becomes empty.
    QTest::newRow("the only one") << QStringList{"A"} << 0 << QStringList{} << "";
}

void tst_SchemeManager::deleteSelectsTheNeighbour() {
    QFETCH(QStringList, schemes);
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    QFETCH(QString, selectedAfter);
    Harness h;
    // The first formula is the scheme's name with a 0 behind it, so B shows B0. That lets the
    // check after the delete tell whose formulas the grid holds.
    for (const QString& name : schemes) h.server.addScheme(name, {name + "0"});
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    selectEntry(manager, selected);
    // The text names the button to press. Without it the default button would be pressed, and that
    // is Cancel here, so nothing would be deleted.
    uitest::MessageAnswerer answerer(u8("确定"));
    clickButton(&manager, "cmdDelete");
    QCOMPARE(answerer.seen.size(), 1u);
    QCOMPARE(answerer.seen[0].text, u8("真的要删除此方案吗?"));
    QCOMPARE(answerer.seen[0].title, u8("岚杉提示"));
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Question);
    QCOMPARE(answerer.seen[0].defaultButton, u8("取消"));
    QCOMPARE(entries(manager), left);
    QCOMPARE(manager.selectedScheme(), selectedAfter);
    // Moving the selection must also refill the grid; otherwise the deleted scheme's formulas
    // would stand under the neighbour's name. With no scheme left this is not checked.
    if (!selectedAfter.isEmpty()) QCOMPARE(manager.formulaGrid().cellText(2, 1), selectedAfter + "0");
    const bool enabled = !left.isEmpty();
    for (const char* name : {"cmdDelete", "cmdSaveAs", "cmdFormula"})
        QCOMPARE(child<QPushButton>(&manager, name)->isEnabled(), enabled);
}

void tst_SchemeManager::deleteNotConfirmedChangesNothing() {
    Harness h;
    h.server.addScheme("A");
    h.server.addScheme("B");
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    selectEntry(manager, 1);
    uitest::MessageAnswerer answerer;  // the default button: Cancel
    clickButton(&manager, "cmdDelete");
    QCOMPARE(answerer.seen.size(), 1u);
    // No call at all, so the question is asked before the server is involved.
    QVERIFY(h.server.calls.filter("Delete").isEmpty());
    QCOMPARE(entries(manager), (QStringList{"A", "B"}));
    QCOMPARE(manager.selectedScheme(), QString("B"));
}

void tst_SchemeManager::failingServerIsReported() {
    Harness h;
    h.server.addScheme("A");
    // This makes the load fail, and the load happens in the constructor. The answerer below is
    // therefore created before the manager.
    h.server.failing = "GetImportSet";
    {
        uitest::MessageAnswerer answerer;
        schemes::SchemeManagerDialog manager(h.services());  // the load reports and goes on
        QCOMPARE(answerer.seen.size(), 1u);
        QVERIFY(answerer.seen[0].text.contains(u8("服务器拒绝了请求")));
        // The dialog was never shown, so isVisible would be false in any case. isVisibleTo asks
        // whether the list would appear together with the dialog.
        QVERIFY(child<QListWidget>(&manager, "lst")->isVisibleTo(&manager));
    }
    // Replaces the earlier failure, so the second manager loads normally and only the delete is
    // refused.
    h.server.failing = "DeleteImportSet";
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    uitest::MessageAnswerer answerer(u8("确定"));
    clickButton(&manager, "cmdDelete");
    QCOMPARE(answerer.seen.size(), 2u);  // the question, then the failure
    QVERIFY(answerer.seen[1].text.contains(u8("服务器拒绝了请求")));
    QVERIFY(manager.isVisible());
    // The entry leaves the list only when the server has deleted the scheme. After a refusal list
    // and server still agree.
    QCOMPARE(entries(manager), QStringList{"A"});
}

void tst_SchemeManager::defineFormulaByButtonDoubleClickAndEnter() {
    Harness h;
    h.rememberStatement();
    h.server.addScheme("A", {"F0", "F1"});
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    QVERIFY(QTest::qWaitForWindowActive(&manager));
    auto* spd = child<grid::GridView>(&manager, "spd");

    // Each way opens the editor on the active row's field and formula.
    const std::function<void()> ways[] = {
        [&] { clickButton(&manager, "cmdFormula"); },
        [&] {
            // Index (1, 1) is the formula cell of grid row 2, the one holding F1.
            const QPoint cell = spd->visualRect(spd->model()->index(1, 1)).center();
            QTest::mouseClick(spd->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
            QTest::mouseDClick(spd->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        },
        [&] {
            spd->setFocus();
            QTest::keyClick(spd, Qt::Key_Return);
        },
    };
    for (const auto& open : ways) {
        QString field, formula;
        // The locals are captured by reference, which works because the wait further down keeps
        // this pass of the loop alive until the handler has filled them.
        uitest::whenModal<schemes::FormulaDialog>([&](schemes::FormulaDialog* editor) {
            field = child<QLabel>(editor, "lblField")->text();
            formula = editor->formulaText();
            QTest::keyClick(editor, Qt::Key_Escape);
        });
        open();
        // Keeps the event loop running until the handler has read the label, so it does not matter
        // whether the editor opens within the key or mouse event or shortly after it.
        QTRY_VERIFY(!field.isEmpty());
        QCOMPARE(field, manager.formulaGrid().cellText(1, manager.formulaGrid().activeRow()));
        QCOMPARE(formula, manager.formulaGrid().cellText(2, manager.formulaGrid().activeRow()));
    }
    QVERIFY(h.server.formulaUpdates.empty());  // all cancelled
}

// Only Enter without a modifier opens the editor. With Shift, or with Ctrl on the keypad's Enter,
// the key must neither open it nor close the manager as an accepted dialog.
void tst_SchemeManager::shiftEnterDoesNothing() {
    Harness h;
    h.server.addScheme("A");
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    QVERIFY(QTest::qWaitForWindowActive(&manager));
    auto* spd = child<grid::GridView>(&manager, "spd");
    spd->setFocus();
    QTest::keyClick(spd, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(spd, Qt::Key_Enter, Qt::ControlModifier);
    QVERIFY(!manager.formulaEditor());
    QVERIFY(manager.isVisible());
}

void tst_SchemeManager::acceptedFormulaIsWrittenAndSaved() {
    Harness h;
    h.rememberStatement();
    h.server.addScheme("A", {"F0", "F1", "F2"});
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    // Column first, then row: row 3 is 结算号. The editor works on the active row, so this decides
    // which field the accepted formula is saved for.
    manager.formulaGrid().setActiveCell(2, 3);
    uitest::whenModal<schemes::FormulaDialog>([](schemes::FormulaDialog* editor) {
        child<QPlainTextEdit>(editor, "txtFormula")->setPlainText("  mid(F1,1,1)  ");
        QTest::mouseClick(child<QPushButton>(editor, "cmdOk"), Qt::LeftButton);
    });
    clickButton(&manager, "cmdFormula");
    // The editor trims what was typed, and the same trimmed text goes to the grid and to the
    // server.
    QCOMPARE(manager.formulaGrid().cellText(2, 3), QString("mid(F1,1,1)"));
    QCOMPARE(h.server.formulaUpdates.size(), 1u);
    QCOMPARE(h.server.formulaUpdates[0], std::make_tuple(QString("A"), u8("结算号"), QString("mid(F1,1,1)")));
    // selecting the scheme again shows the saved formula, not the one listed at load
    manager.setDesign("a");
    QCOMPARE(manager.formulaGrid().cellText(2, 3), QString("mid(F1,1,1)"));
    // Still the one fetch made at load. The saved formula is put into the rows the manager holds,
    // and selecting a scheme fills the grid from those without asking the server again.
    QCOMPARE(h.server.calls.filter("GetImportSet").size(), 1);

    // a failed save keeps the new text in the grid
    h.server.failing = "UpdateFormula";
    manager.formulaGrid().setActiveCell(2, 1);
    uitest::whenModal<schemes::FormulaDialog>([](schemes::FormulaDialog* editor) {
        child<QPlainTextEdit>(editor, "txtFormula")->setPlainText("F2");
        QTest::mouseClick(child<QPushButton>(editor, "cmdOk"), Qt::LeftButton);
    });
    uitest::MessageAnswerer answerer;
    clickButton(&manager, "cmdFormula");
    QCOMPARE(answerer.seen.size(), 1u);
    QCOMPARE(manager.formulaGrid().cellText(2, 1), QString("F2"));
}

void tst_SchemeManager::editorKeepsItsFileBetweenFields() {
    Harness h;
    h.rememberStatement();
    h.server.addScheme("A", {"F0", "F1"});
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    manager.formulaGrid().setActiveCell(2, 1);
    uitest::whenModal<schemes::FormulaDialog>([](schemes::FormulaDialog* editor) {
        QTest::mouseClick(child<QPushButton>(editor, "cmdPerview"), Qt::LeftButton);
        // Cancel ends the dialog but keeps the editor object and the file it has read, in contrast
        // to closing it by its title bar.
        QTest::mouseClick(child<QPushButton>(editor, "cmdCancel"), Qt::LeftButton);
    });
    clickButton(&manager, "cmdFormula");
    QVERIFY(manager.formulaEditor());
    // The file says 2003-6-19; the preview shows the date with month and day in two digits.
    QCOMPARE(manager.formulaEditor()->previewGrid().cellText(1, 1), QString("2003-06-19"));

    h.settings.values.clear();  // a reload would now find no file
    manager.formulaGrid().setActiveCell(2, 2);
    QString preview, field;
    uitest::whenModal<schemes::FormulaDialog>([&](schemes::FormulaDialog* editor) {
        field = child<QLabel>(editor, "lblField")->text();
        // Read without pressing the preview button this time, so the value can only come from the
        // table kept since the first opening.
        preview = editor->previewGrid().cellText(1, 1);
        QTest::mouseClick(child<QPushButton>(editor, "cmdCancel"), Qt::LeftButton);
    });
    clickButton(&manager, "cmdFormula");
    QCOMPARE(field, u8("结算方式"));
    QCOMPARE(preview, QString("2003-06-19"));
    QVERIFY(manager.formulaEditor()->statementTable());
}

// The last row is the row condition: the scheme's, or empty for a scheme
// without one; the editor previews it as 是/否 on every row, refuses one
// that gives no truth value on the first row, and takes an empty one, which
// removes it.
void tst_SchemeManager::rowConditionIsTheLastRow() {
    Harness h;
    // The two rows are chosen to fall on different sides of a condition. By len(F0)>=8 the date, 9
    // characters as written, passes and 合计 with 2 does not; by cdbl(F2)>12 the amount 12.5 passes
    // and 5 does not.
    h.file = std::make_unique<uitest::StatementFile>("june.txt", "2003-6-19,支票,12.5\r\n合计,,5\r\n", h.messages);
    h.settings.remember(h.file->directory(), h.file->fileName());
    h.server.addScheme("A", {"F0"});
    // A condition is one more row on the server. Each scheme has six field rows, so with B added
    // there are 6 + 1 + 6 = 13.
    h.server.addCondition("A", "len(F0)>=8");
    h.server.addScheme("B", {"F0"});
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    grid::GridModel& grid = manager.formulaGrid();
    QCOMPARE(grid.cellText(1, 7), u8("行条件"));
    QCOMPARE(grid.cellText(2, 7), QString("len(F0)>=8"));
    QCOMPARE(grid.cellText(1, 6), u8("贷方金额"));
    selectEntry(manager, 1);
    // Row 7 is cleared for a scheme without a condition. If it kept its text, A's condition would
    // appear to belong to B.
    QCOMPARE(grid.cellText(2, 7), QString());
    selectEntry(manager, 0);

    // One visit to the editor. The steps build on each other: a refused formula must leave the
    // condition stored before it, so their order matters.
    struct Step {
        const char* formula;
        bool accepted;
        QString stored;  // the grid's and the server's condition after it
    };
    const Step steps[] = {
        {"F1", false, "len(F0)>=8"},  // 支票 is no truth value
        {"cdbl(F2)>12", true, "cdbl(F2)>12"},
        {"", true, ""},
    };
    for (const Step& step : steps) {
        grid.setActiveCell(2, 7);
        QString field;
        QStringList preview;
        bool refused = false;
        uitest::whenModal<schemes::FormulaDialog>([&](schemes::FormulaDialog* editor) {
            field = child<QLabel>(editor, "lblField")->text();
            child<QPlainTextEdit>(editor, "txtFormula")->setPlainText(QString::fromUtf8(step.formula));
            // The empty formula is accepted without a preview, so the preview list stays empty in
            // that step.
            if (*step.formula) {
                QTest::mouseClick(child<QPushButton>(editor, "cmdPerview"), Qt::LeftButton);
                for (int row = 1; row <= editor->previewGrid().maxRows(); ++row)
                    preview << editor->previewGrid().cellText(1, row);
            }
            // Created inside the handler because the refusal appears while the editor is still
            // open. Whether it saw a box tells a refusal from an acceptance.
            uitest::MessageAnswerer answerer;
            QTest::mouseClick(child<QPushButton>(editor, "cmdOk"), Qt::LeftButton);
            refused = !answerer.seen.empty();
            // A refused formula leaves the editor open. It has to be cancelled here, or the click
            // that opened it would never return and the test would hang.
            if (editor->isVisible()) QTest::mouseClick(child<QPushButton>(editor, "cmdCancel"), Qt::LeftButton);
        });
        clickButton(&manager, "cmdFormula");
        QCOMPARE(field, u8("行条件"));
        QCOMPARE(refused, !step.accepted);
        if (QString(step.formula) == "cdbl(F2)>12") QCOMPARE(preview, (QStringList{u8("是"), u8("否")}));
        QCOMPARE(grid.cellText(2, 7), step.stored);
        // Going to B and back refills the grid from the manager's rows, which shows that the new
        // condition was stored there and not merely written into the cell.
        selectEntry(manager, 1);
        selectEntry(manager, 0);
        QCOMPARE(grid.cellText(2, 7), step.stored);
    }
    // Three steps but two updates: the refused one did not reach the server.
    QCOMPARE(h.server.formulaUpdates.size(), 2u);
    QCOMPARE(h.server.formulaUpdates[1], std::make_tuple(QString("A"), u8("行条件"), QString()));
    // 13 rows less the removed condition. An empty condition deletes its row, while an empty field
    // formula keeps one, as the five empty fields of A and B show.
    QCOMPARE(h.server.rows.size(), 12u);  // the condition's row gone
}

void tst_SchemeManager::closeUnloadsTheEditor() {
    Harness h;
    h.server.addScheme("A");
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    // Stands for the title bar. The manager drops the editor then, so the next opening starts with
    // a new one that has no file loaded.
    uitest::whenModal<schemes::FormulaDialog>([](schemes::FormulaDialog* editor) { editor->close(); });
    clickButton(&manager, "cmdFormula");
    QVERIFY(!manager.formulaEditor());  // closed by its title bar: unloaded at once
    uitest::whenModal<schemes::FormulaDialog>([](schemes::FormulaDialog* editor) {
        QTest::mouseClick(child<QPushButton>(editor, "cmdCancel"), Qt::LeftButton);
    });
    clickButton(&manager, "cmdFormula");
    QVERIFY(manager.formulaEditor());
    QVERIFY(h.server.formulaUpdates.empty());
    // Closing the manager takes the kept editor along, even though the manager object itself lives
    // on until the end of the test.
    clickButton(&manager, "cmdCancel");
    QVERIFY(!manager.isVisible());
    QVERIFY(!manager.formulaEditor());
}

// 按文件生成方案: the file picked, the name asked, the proposal shown in
// the grid with the fields it could not decide marked and their reasons as
// the rows' notes, and saved only when the cashier accepts; a name taken
// already is refused before anything is shown.
void tst_SchemeManager::proposeASchemeFromAFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saved");
    // The columns become F0 to F4. There is none for 结算方式 or 结算号, which the proposal must report,
    // and the amounts agree with the running balance: 899.50 + 1.25 = 900.75, and 900.75 - 2.00 =
    // 898.75.
    const QByteArray text("交易日期,摘要,借方发生额,贷方发生额,余额\r\n2003-06-01,货款,100.50,,899.50\r\n"
                          "2003-06-02,利息,,1.25,900.75\r\n2003-06-05,手续费,2.00,,898.75\r\n");
    // The same statement as an HTML page, behind a small table with just a title, so the first
    // table is not the right one to read.
    QByteArray page("<html><body><table><tr><td>账户明细</td></tr></table><table>");
    // Splitting at the line feed leaves a carriage return on each line and an empty piece after
    // the last one; trimming removes the first and the check below skips the second. Cutting the
    // bytes at commas is sound, because no multi-byte UTF-8 character contains an ASCII byte.
    for (const QByteArray& line : text.split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        page += "<tr>";
        for (const QByteArray& cell : line.trimmed().split(',')) page += "<td>" + cell + "</td>";
        page += "</tr>";
    }
    page += "</table></body></html>";
    // A page whose largest table is the bank's notes, not the statement.
    QByteArray notes("<html><body><table>");
    // Ten rows of three cells against the statement's four rows of five: 30 cells to 20, so this
    // table is larger by rows and by cells.
    for (int i = 1; i <= 10; ++i)
        notes += "<tr><td>说明" + QByteArray::number(i) + "</td><td>本行不收取费用</td><td>详见网点公告</td></tr>";
    // Takes the page from the statement's table to its end, closing tags included, and leaves out
    // the title table.
    notes += "</table>" + page.mid(page.indexOf("<table><tr><td>交易日期"));
    QTest::newRow("accepted") << "june.csv" << text << u8("海川") << u8("确定") << true;
    QTest::newRow("declined") << "june.csv" << text << u8("海川") << u8("取消") << false;
    // The name is the scheme the test puts on the server beforehand. Its answer is of no account,
    // as the refusal is a box with a single button.
    QTest::newRow("a name taken already") << "june.csv" << text << u8("工行") << u8("确定") << false;
    QTest::newRow("a bank's page saved as .xls") << "june.xls" << page << u8("海川") << u8("确定") << true;
    QTest::newRow("the statement behind a larger table") << "notes.xls" << notes << u8("海川") << u8("确定") << true;
}

void tst_SchemeManager::proposeASchemeFromAFile() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    {
        // The inner block closes the file before the manager opens it, so all bytes are on disk by
        // then.
        QFile statement(dir.filePath(file));
        QVERIFY(statement.open(QIODevice::WriteOnly));
        statement.write(bytes);
    }
    Harness h;
    // One entry for each of the six fields, with gaps in rows 2 and 3. They differ from the
    // proposal, so the checks can tell whether the old formulas came back.
    const QStringList before{"f0", "", "", "f1", "f2", "f3"};
    h.server.addScheme(u8("工行"), before);
    schemes::SchemeManagerDialog manager(h.services());
    manager.show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));
    grid::GridModel& grid = manager.formulaGrid();

    // What is on screen while the question is open. It must be copied at that moment, since
    // declining takes the proposal and its notes away again.
    struct Seen {
        QString question;
        QStringList formulas;
        QString settleTypeNote, settleTypeTip;
        // Starts as true so that the later check fails if the handler never ran.
        bool summaryNoted = true;
    };
    auto seen = std::make_shared<Seen>();
    const QString path = dir.filePath(file);
    uitest::whenModal<QFileDialog>([path](QFileDialog* files) { uitest::chooseInFileDialog(files, path); });
    // Three dialogs follow one another: file, name, message. The handler for the message is set up
    // inside the one for the name, just before OK is pressed, as that press is what brings the
    // message up.
    uitest::whenModal<schemes::NameDialog>([&, seen, name, answer](schemes::NameDialog* prompt) {
        uitest::whenModal<QMessageBox>(
            [&, seen, answer](QMessageBox* box) {
                seen->question = box->text();
                // The grid already shows the proposal here, before anything is accepted or saved.
                seen->formulas = formulas(manager);
                if (const grid::GridModel::RowNote* note = grid.rowNote(2)) seen->settleTypeNote = note->text;
                seen->settleTypeTip =
                    grid.data(grid.index(1, 1), Qt::ToolTipRole).toString();  // the formula cell of row 2
                seen->summaryNoted = grid.rowNote(4) != nullptr;
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == answer || box->buttons().size() == 1) {
                        button->click();
                        break;
                    }
            },
            prompt);
        child<QLineEdit>(prompt, "txtName")->setText(name);
        QTest::mouseClick(child<QPushButton>(prompt, "cmdOk"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&manager, "cmdPropose"), Qt::LeftButton);

    // Texts and amounts differ: the date and amount columns are wrapped in trim, the summary is
    // taken as it is. The three empty entries are the two fields not found and the row condition.
    const QStringList proposed{"trim(F0)", "", "", "F1", "trim(F2)", "trim(F3)", ""};
    if (name == u8("工行")) {
        QCOMPARE(seen->question, u8("引入方案“工行”已经存在！"));
        // The list of six plus an empty row condition makes the seven that formulas returns. The
        // name was refused before the grid was touched.
        QCOMPARE(formulas(manager), before + QStringList{""});
    } else {
        QVERIFY(seen->question.startsWith(
            u8("按文件“%1”生成的方案“海川”：\n\n日期：trim(F0)\n结算方式：（空）").arg(file)));
        QVERIFY(seen->question.contains(u8("未能确定：\n结算方式：没有找到结算方式列\n结算号：没有找到结算号列")));
        QCOMPARE(seen->formulas, proposed);
        QCOMPARE(seen->settleTypeNote, u8("未能确定：没有找到结算方式列"));
        QCOMPARE(seen->settleTypeTip, seen->settleTypeNote);
        // Row 4 is 摘要, which was decided, so it carries no note. Only the fields left open are
        // marked.
        QVERIFY(!seen->summaryNoted);
    }
    // Nothing is written beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{file});
    const bool inserted = h.server.calls.contains("InsertImportSet:" + u8("海川"));
    QCOMPARE(inserted, saved);
    if (saved) {
        using Update = std::tuple<QString, QString, QString>;
        // Only the four fields with a formula are sent, in the grid's order. The undecided ones
        // and the row condition cause no update.
        QCOMPARE(h.server.formulaUpdates, (std::vector<Update>{{u8("海川"), u8("日期"), "trim(F0)"},
                                                               {u8("海川"), u8("摘要"), "F1"},
                                                               {u8("海川"), u8("借方金额"), "trim(F2)"},
                                                               {u8("海川"), u8("贷方金额"), "trim(F3)"}}));
        QCOMPARE(manager.selectedScheme(), u8("海川"));
        QCOMPARE(formulas(manager), proposed);
        // The notes are on rows 2 and 3. The empty row condition is not counted as undecided and
        // has none.
        QCOMPARE(grid.rowNoteCount(), std::size_t{2});  // still marked after the save
    } else {
        QVERIFY(h.server.formulaUpdates.empty());
        QCOMPARE(manager.selectedScheme(), u8("工行"));
        // Declining brings back the selected scheme's formulas and removes the notes, as if
        // nothing had been proposed.
        QCOMPARE(formulas(manager), before + QStringList{""});
        QCOMPARE(grid.rowNoteCount(), std::size_t{0});
    }
}

// Supplies a main with an application object, which widgets need before they can be created. The
// moc file is included after it because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_SchemeManager)
#include "tst_scheme_manager.moc"
