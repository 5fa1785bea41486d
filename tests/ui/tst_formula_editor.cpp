// The formula editor driven as a user would: its form, the first load with
// the remembered file, the field and function lists, OK with its refusals,
// Cancel, the preview by target field, the title-bar close and the examples
// page.
#include "grid/GridModel.h"
#include "host/QtMessageService.h"
#include "schemes/ExampleDialog.h"
#include "schemes/FormulaDialog.h"
#include "schemes/FormulaTextBox.h"
#include "openfile/OpenTypeDialog.h"
#include "statement/StatementTable.h"
#include "SchemeFakes.h"
#include "UiDriver.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace brevantor;
using uitest::child;

namespace {

// Three rows of four fields, each with its own use in the tests. Row 1 is regular; row 2 ends in a
// comma, so its F3 is empty; row 3 has no date in F0, no '-' in F1 and 1e20 in F2, an amount the
// preview reports as out of range. Changing a value here changes the texts expected in
// preview_data and in the test of the first load.
const QByteArray kStatement =
    "2003-6-19,支票-5,1234.5,abc\r\n"
    "2003-6-20,电汇-7,-20,\r\n"
    "no date,现金,1e20,x\r\n";

// The services handed to a dialog hold pointers into this struct and a lambda that captures it, so
// it must outlive the dialog. The tests declare it before the editor, which makes it the later of
// the two to be destroyed.
struct Harness {
    host::QtMessageService messages;
    uitest::MemorySettings settings;
    std::unique_ptr<uitest::StatementFile> file;

    Harness() { QStandardPaths::setTestModeEnabled(true); }

    // Puts the directory and name of a june.txt with this content into the settings. Call it
    // before constructing the dialog: the tests find the file loaded right after the constructor,
    // without a show(). Empty content gives a file that opens but has no rows, which
    // okWithoutFileOrRows needs.
    void rememberStatement(const QByteArray& content = kStatement) {
        file = std::make_unique<uitest::StatementFile>("june.txt", content, messages);
        settings.remember(file->directory(), file->fileName());
    }

    // The option store is a stub: reading any key gives an empty string and saving drops the
    // value, so no open option carries over from one test to the next. The schema step is the real
    // one, told to use this harness's messages.
    schemes::FormulaServices services() {
        schemes::FormulaServices s;
        s.messages = &messages;
        s.userSettings = &settings;
        s.openType.messages = &messages;
        s.openType.getOption = [](const std::string&) { return std::string(); };
        s.openType.saveOption = [](const std::string&, const std::string&) {};
        s.openType.prepare = [this](const std::string& d, const std::string& f,
                                    const statement::StatementLayout& layout) {
            return statement::PrepareStatementSchema(d, f, layout, messages).has_value();
        };
        return s;
    }
};

QString u8(const char* text) { return QString::fromUtf8(text); }

// Presses OK with the formula box holding text; returns the message shown
// (empty when none was).
QString pressOk(schemes::FormulaDialog& editor, const QString& text) {
    // The text goes straight into the box and not through setFormulaText(), which trims. Blanks
    // round the formula therefore reach the OK handler, and the tests can see that it trims them
    // itself.
    child<QPlainTextEdit>(&editor, "txtFormula")->setPlainText(text);
    // Must exist before the click: a message box runs its own event loop inside the click, and the
    // click does not return until something has answered the box.
    uitest::MessageAnswerer answerer;
    QTest::mouseClick(child<QPushButton>(&editor, "cmdOk"), Qt::LeftButton);
    return answerer.lastText();
}

// Clicks a button and returns the message boxes it showed.
std::vector<uitest::MessageAnswerer::Seen> clickSeeing(QWidget* dialog, const char* button) {
    uitest::MessageAnswerer answerer;
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
    return answerer.seen;
}

void doubleClickEntry(QListWidget* list, const QString& text) {
    // value(0) gives null when no entry has exactly this text, and QVERIFY then leaves this
    // helper. It does not leave the calling test, which goes on to its own checks but is already
    // marked as failed.
    QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
    QVERIFY(item);
    // visualItemRect() answers in viewport coordinates, so both clicks go to the viewport and not
    // to the list widget itself.
    const QPoint centre = list->visualItemRect(item).center();
    // A double-click is a press, a release and the double-click itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

}  // namespace

// Qt Test calls the private slots one after another, and a slot ending in _data supplies the rows
// for the slot of the same name. Each test builds its own Harness and dialog, so the tests can be
// run singly or in another order.
class tst_FormulaEditor : public QObject {
    Q_OBJECT
private slots:
    void formAndControls();
    void accessibleNames();
    void withoutRememberedFileGridsAreReset();
    void firstLoadReopensTheRememberedFile();
    void firstLoadIgnoresAFileThatCannotBeRead();
    void okRefusals_data();
    void okRefusals();
    void okWithoutFileOrRows();
    void okAcceptsAndHides();
    void cancelAndEscHide();
    void formulaTextIsTrimmed();
    void activationSelectsTheFormulasField();
    void functionInsertionAppendsAndSelectsAll();
    void fieldInsertionReplacesSelection();
    void preview_data();
    void preview();
    void previewRefusals();
    void previewAmountOutOfRangeIsReported();
    void titleBarCloseAsksForUnload();
    void openFileLoadsTheChosenFile();
    void typingStopsAt255AndEnterIsOk();
    void examplesPage();
};

void tst_FormulaEditor::formAndControls() {
    Harness h;
    schemes::FormulaDialog editor(h.services());
    QCOMPARE(editor.objectName(), QString("dlgFormula"));
    QCOMPARE(editor.windowTitle(), u8("定义引入公式"));
    QCOMPARE(child<QLabel>(&editor, "Label3")->text(), u8("项目："));
    QCOMPARE(child<QLabel>(&editor, "Label1")->text(), u8("函数/运算符"));
    QCOMPARE(child<QLabel>(&editor, "Label2")->text(), u8("字段"));
    QCOMPARE(child<QPushButton>(&editor, "cmdOk")->text(), u8("确定(&O)"));
    QVERIFY(child<QPushButton>(&editor, "cmdOk")->isDefault());
    QCOMPARE(child<QPushButton>(&editor, "cmdCancel")->text(), u8("取消(&E)"));
    QCOMPARE(child<QPushButton>(&editor, "cmdOpenFile")->text(), u8("打开文件"));
    QCOMPARE(child<QPushButton>(&editor, "cmdPerview")->text(), u8("预览引入结果"));
    QCOMPARE(child<QPushButton>(&editor, "cmdExample")->text(), u8("公式定义示例"));
    QStringList frames;
    for (QGroupBox* frame : editor.findChildren<QGroupBox*>()) frames << frame->title();
    frames.sort();
    QStringList expected = {u8("请定义引入公式"), u8("银行的银行对账单文件内容"), u8("根据引入公式将引入的内容")};
    expected.sort();
    QCOMPARE(frames, expected);
    QVERIFY(child<QWidget>(&editor, "spdBankNote"));
    QVERIFY(child<QWidget>(&editor, "spdResult"));

    auto* functions = child<QListWidget>(&editor, "lstFunction");
    QCOMPARE(functions->count(), 29);
    QCOMPARE(functions->item(0)->text(), QString("Mid('',start,len)"));
    QCOMPARE(functions->item(8)->text(), QString("IIF(Expression,Truepart,Falsepart)"));
    QCOMPARE(functions->item(26)->text(), QString("''"));
    QCOMPARE(functions->item(28)->text(), QString(")"));

    editor.setFieldName(u8("摘要"));
    QCOMPARE(child<QLabel>(&editor, "lblField")->text(), u8("摘要"));
    QCOMPARE(editor.property("FieldName").toString(), u8("摘要"));
    QCOMPARE(editor.minimumSize(), editor.maximumSize());
}

// The formula box is announced as the formula of its item, not by the
// frame's caption; the two lists by their labels, the grids by their frames;
// the examples page's text by its frame.
void tst_FormulaEditor::accessibleNames() {
    Harness h;
    schemes::FormulaDialog editor(h.services());
    // Set before the check because the formula box's name is put together from Label3 and the
    // field: "项目：" and "摘要" give "项目：摘要".
    editor.setFieldName(u8("摘要"));
    uitest::verifyAccessibleNames(&editor, {{"txtFormula", u8("项目：摘要")},
                                            {"lstFunction", u8("函数/运算符")},
                                            {"lstField", u8("字段")},
                                            {"spdBankNote", u8("银行的银行对账单文件内容")},
                                            {"spdResult", u8("根据引入公式将引入的内容")}});
    QCOMPARE(child<QLabel>(&editor, "Label2")->buddy(), child<QWidget>(&editor, "lstField"));
    schemes::ExampleDialog page;
    uitest::verifyAccessibleNames(&page, {{"txtExample", u8("示例")}});
}

void tst_FormulaEditor::withoutRememberedFileGridsAreReset() {
    Harness h;
    schemes::FormulaDialog editor(h.services());
    // Without a remembered file there is no table and the field list is empty, but both grids
    // still get one captioned column with no rows, so the user sees a headed, empty grid.
    QVERIFY(!editor.statementTable());
    QCOMPARE(child<QListWidget>(&editor, "lstField")->count(), 0);
    QCOMPARE(editor.fileGrid().maxCols(), 1);
    QCOMPARE(editor.fileGrid().maxRows(), 0);
    QCOMPARE(editor.fileGrid().caption(1), u8("空"));
    QCOMPARE(editor.fileGrid().columnWidth(1), 39.1);
    QCOMPARE(editor.previewGrid().maxCols(), 1);
    QCOMPARE(editor.previewGrid().maxRows(), 0);
    QCOMPARE(editor.previewGrid().caption(1), u8("引入内容"));
    QCOMPARE(editor.previewGrid().columnWidth(1), 39.1);
}

void tst_FormulaEditor::firstLoadReopensTheRememberedFile() {
    Harness h;
    h.rememberStatement();
    schemes::FormulaDialog editor(h.services());
    QVERIFY(editor.statementTable());
    auto* fields = child<QListWidget>(&editor, "lstField");
    // Fields are named from F0 and list entries count from 0, while the grid counts columns and
    // rows from 1 and takes the column first. Field Fn is thus grid column n + 1: cellText(2, 1)
    // is F1 of the first row, 支票-5.
    QCOMPARE(fields->count(), 4);
    QCOMPARE(fields->item(0)->text(), QString("F0"));
    QCOMPARE(fields->item(3)->text(), QString("F3"));
    grid::GridModel& grid = editor.fileGrid();
    QCOMPARE(grid.maxCols(), 4);
    QCOMPARE(grid.maxRows(), 3);
    QCOMPARE(grid.caption(1), QString("F0"));
    QCOMPARE(grid.caption(4), QString("F3"));
    QCOMPARE(grid.columnWidth(2), 12.0);
    QCOMPARE(grid.cellText(2, 1), u8("支票-5"));
    QCOMPARE(grid.cellText(4, 2), QString());  // an empty field
    QCOMPARE(grid.cellText(1, 3), QString("no date"));
}

void tst_FormulaEditor::firstLoadIgnoresAFileThatCannotBeRead() {
    Harness h;
    h.rememberStatement();
    h.settings.values["CM/Oskavel/FileName"] = "missing.txt";
    uitest::MessageAnswerer answerer;
    schemes::FormulaDialog editor(h.services());
    QVERIFY(answerer.seen.empty());  // no message at all
    QVERIFY(!editor.statementTable());
    QCOMPARE(editor.fileGrid().caption(1), u8("空"));
    QCOMPARE(child<QListWidget>(&editor, "lstField")->count(), 0);
}

void tst_FormulaEditor::okRefusals_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << u8("没有输入公式！");
    QTest::newRow("blanks only") << QString("    ") << u8("没有输入公式！");
    // The limit works out at two bytes for a character, ASCII or Chinese. 126 letters and two
    // quotes are 128 characters, 256 bytes, and are refused; 125 letters and two quotes are 127
    // characters, 254 bytes, and pass.
    QTest::newRow("128 characters") << ("'" + QString(126, 'a') + "'") << u8("公式长度不能超过255字节！");
    QTest::newRow("128 Chinese characters") << QString(128, QChar(0x6c49)) << u8("公式长度不能超过255字节！");
    QTest::newRow("127 characters pass") << ("'" + QString(125, 'a') + "'") << QString();
    // Blanks go before the length is measured: with three on either side the text has 133
    // characters, which would be refused, but the 127 left after trimming pass.
    QTest::newRow("127 after trimming") << ("   '" + QString(125, 'a') + "'   ") << QString();
    QTest::newRow("column beyond the file") << QString("F9") << QString("*");  // the evaluator's own message
}

void tst_FormulaEditor::okRefusals() {
    QFETCH(QString, formula);
    QFETCH(QString, message);
    Harness h;
    h.rememberStatement();
    schemes::FormulaDialog editor(h.services());
    editor.show();
    const QString shown = pressOk(editor, formula);
    // The star row stands for a refusal whose wording belongs to the evaluator. The text is not
    // compared; what counts is that the dialog stays open without the tag "True". F9 fails because
    // the statement has just F0 to F3.
    if (message == "*") {
        QVERIFY(editor.isVisible());
        QVERIFY(editor.tag() != "True");
        return;
    }
    QCOMPARE(shown, message);
    QCOMPARE(editor.isVisible(), !message.isEmpty());
    QCOMPARE(editor.tag(), message.isEmpty() ? QString("True") : QString());
    // the blanks are gone from the box, refused or not
    QCOMPARE(child<QPlainTextEdit>(&editor, "txtFormula")->toPlainText(), formula.trimmed());
}

void tst_FormulaEditor::okWithoutFileOrRows() {
    Harness h;
    {
        schemes::FormulaDialog editor(h.services());
        editor.show();
        QCOMPARE(pressOk(editor, "F0"), u8("没有打开文件，无法检查公式!"));
        QVERIFY(editor.isVisible());
    }
    // A second dialog is needed, as the first read the settings in its constructor. A remembered
    // file without content still gives a statement table, so this one passes the check for an open
    // file and is stopped by the check for rows. Even the constant 'x', which reads no field, is
    // refused then.
    h.rememberStatement("");
    schemes::FormulaDialog editor(h.services());
    editor.show();
    QVERIFY(editor.statementTable());
    QCOMPARE(pressOk(editor, "'x'"), u8("文件中没有任何数据，无法检查公式!"));
    QVERIFY(editor.isVisible());
}

void tst_FormulaEditor::okAcceptsAndHides() {
    Harness h;
    h.rememberStatement();
    schemes::FormulaDialog editor(h.services());
    editor.show();
    // OK hides the dialog and leaves the answer in it: the tag says that the formula was accepted,
    // and formulaText() gives it without the outer blanks. unloadRequested() stays false, so the
    // same object can be shown again.
    QCOMPARE(pressOk(editor, "  mid(F1,1,2)  "), QString());
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.tag(), QString("True"));
    QCOMPARE(editor.formulaText(), QString("mid(F1,1,2)"));
    QVERIFY(!editor.unloadRequested());
}

void tst_FormulaEditor::cancelAndEscHide() {
    Harness h;
    schemes::FormulaDialog editor(h.services());
    editor.show();
    QTest::mouseClick(child<QPushButton>(&editor, "cmdCancel"), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.tag(), QString("False"));
    editor.show();
    // Key events need an active window. The tag does not carry over from the button: show() clears
    // it, as titleBarCloseAsksForUnload checks, so the "False" below comes from Escape.
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(&editor, Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.tag(), QString("False"));
}

void tst_FormulaEditor::formulaTextIsTrimmed() {
    Harness h;
    schemes::FormulaDialog editor(h.services());
    editor.setFormulaText("   F1 & F2  ");
    QCOMPARE(child<QPlainTextEdit>(&editor, "txtFormula")->toPlainText(), QString("F1 & F2"));
    child<QPlainTextEdit>(&editor, "txtFormula")->setPlainText("  F3 ");
    QCOMPARE(editor.formulaText(), QString("F3"));
}

void tst_FormulaEditor::activationSelectsTheFormulasField() {
    Harness h;
    h.rememberStatement();
    schemes::FormulaDialog editor(h.services());
    auto* fields = child<QListWidget>(&editor, "lstField");
    editor.setFormulaText(" F2 ");
    editor.show();
    // The selection is made when the dialog is shown, by comparing the trimmed formula with the
    // field names. "F2" names a field; "F2 & F3" does not, so the earlier selection is cleared.
    // The hide() in between is needed for the second show() to count as a new activation.
    QCOMPARE(fields->selectedItems().value(0) ? fields->selectedItems()[0]->text() : QString(), QString("F2"));
    editor.hide();
    editor.setFormulaText("F2 & F3");
    editor.show();
    QVERIFY(fields->selectedItems().isEmpty());
}

void tst_FormulaEditor::functionInsertionAppendsAndSelectsAll() {
    Harness h;
    h.rememberStatement();
    schemes::FormulaDialog editor(h.services());
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    auto* box = child<schemes::FormulaTextBox>(&editor, "txtFormula");
    box->setPlainText("F1&");
    box->setCaret(3);
    doubleClickEntry(child<QListWidget>(&editor, "lstFunction"), "Mid('',start,len)");
    QCOMPARE(box->toPlainText(), QString("F1&Mid('',start,len)"));
    QCOMPARE(box->selectionStart(), 0);
    QCOMPARE(box->selectionLength(), box->toPlainText().size());
    QVERIFY(box->hasFocus());
    // the whole text is selected, so a field now replaces the formula
    doubleClickEntry(child<QListWidget>(&editor, "lstField"), "F2");
    QCOMPARE(box->toPlainText(), QString("F2"));
    QVERIFY(child<QListWidget>(&editor, "lstField")->hasFocus());
}

void tst_FormulaEditor::fieldInsertionReplacesSelection() {
    Harness h;
    h.rememberStatement();
    schemes::FormulaDialog editor(h.services());
    editor.show();
    auto* box = child<schemes::FormulaTextBox>(&editor, "txtFormula");
    box->setPlainText("mid(X,1,2)");
    QTextCursor cursor = box->textCursor();
    // Position 4 is just after "mid(", and the anchor stays there while the cursor moves to 5, so
    // the X alone is selected and F3 takes its place.
    cursor.setPosition(4);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    doubleClickEntry(child<QListWidget>(&editor, "lstField"), "F3");
    QCOMPARE(box->toPlainText(), QString("mid(F3,1,2)"));
    // at the caret without a selection
    box->setCaret(0);
    doubleClickEntry(child<QListWidget>(&editor, "lstField"), "F0");
    QCOMPARE(box->toPlainText(), QString("F0mid(F3,1,2)"));
}

void tst_FormulaEditor::preview_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QByteArray>("content");
    const int left = int(grid::GridHAlign::Left), right = int(grid::GridHAlign::Right);
    // A date is written with two-digit months and days, and text that is no date, row 3's "no
    // date", comes out as 1900-01-01.
    QTest::newRow("date") << u8("日期") << "F0" << QStringList{"2003-06-19", "2003-06-20", "1900-01-01"} << left << QByteArray();
    // Amounts get thousands separators and four decimals. F3 is 'x' in row 3 alone, so the formula
    // gives 0 there and the 1e20 does not reach the amount; previewAmountOutOfRangeIsReported uses
    // plain F2 to let it through.
    QTest::newRow("debit") << u8("借方金额") << "iif(F3='x',0,F2)"
                           << QStringList{"1,234.5000", "-20.0000", "0.0000"} << right << QByteArray();
    QTest::newRow("credit of a text") << u8("贷方金额") << "F3" << QStringList{"0.0000", "0.0000", "0.0000"} << right << QByteArray();
    // Instr() finds the '-' of 支票-5 at position 3, and Left() takes the 2 characters before it. 现金
    // has no '-', so the length works out as 0 - 1 = -1 and the cell is expected empty.
    QTest::newRow("settlement type")
        << u8("结算方式") << "Left(F1,Instr(1,F1,'-')-1)" << QStringList{u8("支票"), u8("电汇"), QString()} << left << QByteArray();
    const QByteArray longSummary = "1," + QByteArray(300, 'y') + "\n2,short\n3,\n";
    QTest::newRow("summary of 300 characters")
        << u8("摘要") << "F1" << QStringList{QString(255, 'y'), QString("short"), QString()} << left << longSummary;
    // A target field the preview has no format for: the cells stay empty although F0 has text, and
    // the column keeps the default alignment.
    QTest::newRow("other field") << u8("其他") << "F0" << QStringList{"", "", ""} << int(grid::GridHAlign::Default) << QByteArray();
}

void tst_FormulaEditor::preview() {
    QFETCH(QString, field);
    QFETCH(QString, formula);
    QFETCH(QStringList, texts);
    QFETCH(int, alignment);
    QFETCH(QByteArray, content);
    Harness h;
    h.rememberStatement(content.isEmpty() ? kStatement : content);
    schemes::FormulaDialog editor(h.services());
    editor.setFieldName(field);
    editor.setFormulaText(formula);
    editor.show();
    QTest::mouseClick(child<QPushButton>(&editor, "cmdPerview"), Qt::LeftButton);
    grid::GridModel& grid = editor.previewGrid();
    QCOMPARE(grid.maxRows(), 3);
    for (int row = 1; row <= 3; ++row) QCOMPARE(grid.cellText(1, row), texts[row - 1]);
    QCOMPARE(int(grid.columnAlignment(1)), alignment);
    QVERIFY(child<QWidget>(&editor, "spdResult")->isVisible());
}

void tst_FormulaEditor::previewRefusals() {
    Harness h;
    schemes::FormulaDialog editor(h.services());
    editor.show();
    editor.setFormulaText("   ");
    // No file is open in either case. The blank formula is still reported as missing, so the
    // formula is checked before the file; with F0 in the box the missing file is what is left to
    // report.
    auto seen = clickSeeing(&editor, "cmdPerview");
    QCOMPARE(seen.size(), 1u);
    QCOMPARE(seen[0].text, u8("没有公式!"));
    QCOMPARE(seen[0].title, u8("岚杉提示"));
    QCOMPARE(seen[0].icon, QMessageBox::Warning);

    editor.setFormulaText("F0");
    seen = clickSeeing(&editor, "cmdPerview");
    QCOMPARE(seen.size(), 1u);
    QCOMPARE(seen[0].text, u8("没有打开文件，无法检查公式!"));
    QCOMPARE(editor.previewGrid().maxRows(), 0);
}

void tst_FormulaEditor::previewAmountOutOfRangeIsReported() {
    Harness h;
    h.rememberStatement();
    schemes::FormulaDialog editor(h.services());
    editor.setFieldName(u8("借方金额"));
    editor.setFormulaText("F2");  // row 3 holds 1e20
    editor.show();
    const auto seen = clickSeeing(&editor, "cmdPerview");
    QCOMPARE(seen.size(), 1u);
    QVERIFY(seen[0].text.contains(u8("溢出")));
    QVERIFY(child<QWidget>(&editor, "spdResult")->isVisible());
    QVERIFY(editor.isVisible());
}

void tst_FormulaEditor::titleBarCloseAsksForUnload() {
    Harness h;
    h.rememberStatement();
    schemes::FormulaDialog editor(h.services());
    editor.show();
    QCOMPARE(pressOk(editor, "F1"), QString());
    QCOMPARE(editor.tag(), QString("True"));
    editor.show();  // the next use starts without a Tag
    QCOMPARE(editor.tag(), QString());
    // The title-bar close asks for the object to be unloaded, while OK left unloadRequested()
    // false in okAcceptsAndHides. The tag was cleared by show(), so the "True" of the last use
    // cannot be taken for an answer to this one.
    editor.close();
    QVERIFY(!editor.isVisible());
    QVERIFY(editor.unloadRequested());
    QVERIFY(editor.tag() != "True");
}

void tst_FormulaEditor::examplesPage() {
    Harness h;
    schemes::FormulaDialog editor(h.services());
    editor.show();
    QString shown;
    bool closed = false;
    // Registered before the click, because the click does not return while the page is open. The
    // lambda writes into locals by reference, which works as it runs inside that click.
    uitest::whenModal<schemes::ExampleDialog>([&](schemes::ExampleDialog* page) {
        shown = page->findChild<QPlainTextEdit*>()->toPlainText();
        QCOMPARE(page->windowTitle(), u8("公式定义示例"));
        QCOMPARE(child<QPushButton>(page, "cmdCancel")->text(), u8("关闭(&C)"));
        QTest::keyClick(page, Qt::Key_Escape);
        closed = true;
    });
    QTest::mouseClick(child<QPushButton>(&editor, "cmdExample"), Qt::LeftButton);
    QVERIFY(closed);
    QFile fixture(BREVANTOR_FIXTURES "/schemes/example_text.txt");
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // QPlainTextEdit gives its text with plain line feeds; the fixture has CR LF, so the line ends
    // are put back before the comparison.
    QCOMPARE(shown.replace("\n", "\r\n"), QString::fromUtf8(fixture.readAll()));
}

void tst_FormulaEditor::openFileLoadsTheChosenFile() {
    Harness h;
    h.rememberStatement();
    schemes::FormulaDialog editor(h.services());
    editor.show();
    editor.setFieldName(u8("日期"));
    editor.setFormulaText("F0");
    QTest::mouseClick(child<QPushButton>(&editor, "cmdPerview"), Qt::LeftButton);
    QCOMPARE(editor.previewGrid().maxRows(), 3);

    QTemporaryDir other;
    QFile file(other.filePath("july.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a;b\nc;d\n");
    file.close();
    QString startedIn;
    uitest::whenModal<QFileDialog>([&](QFileDialog* dialog) {
        startedIn = dialog->directory().absolutePath() + "/";
        uitest::chooseInFileDialog(dialog, other.filePath("july.txt"));
    });
    uitest::whenModal<openfile::OpenTypeDialog>([](openfile::OpenTypeDialog* options) {
        auto* format = child<QComboBox>(options, "cboFormat");
        format->setCurrentIndex(3);  // 自定义分隔符
        child<QLineEdit>(options, "txtDelimiter")->setText(";");
        QTest::mouseClick(child<QPushButton>(options, "cmdOk"), Qt::LeftButton);
    }, &editor);
    QTest::mouseClick(child<QPushButton>(&editor, "cmdOpenFile"), Qt::LeftButton);
    QCOMPARE(startedIn, QString::fromStdString(h.file->directory()));
    QCOMPARE(editor.fileGrid().maxCols(), 2);
    QCOMPARE(editor.fileGrid().cellText(2, 2), QString("d"));
    QCOMPARE(child<QListWidget>(&editor, "lstField")->count(), 2);
    QCOMPARE(editor.previewGrid().maxRows(), 3);  // the last preview stays until the next one
    QCOMPARE(h.settings.values["CM/Oskavel/FileName"], std::string("july.txt"));
    QCOMPARE(h.settings.values["CM/Oskavel/Path"], other.path().toStdString() + "/");
}

void tst_FormulaEditor::typingStopsAt255AndEnterIsOk() {
    Harness h;
    schemes::FormulaDialog editor(h.services());
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    auto* box = child<QPlainTextEdit>(&editor, "txtFormula");
    box->setFocus();
    // The box takes 255 of the 260 letters and drops the rest. That limit counts characters, the
    // one of OK counts bytes: 255 letters are 510 bytes, so Return is refused for the length. No
    // file is open here, which shows that the length is checked before the file.
    QTest::keyClicks(box, QString(260, 'a'));
    QCOMPARE(box->toPlainText().size(), 255);
    uitest::MessageAnswerer answerer;
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(answerer.lastText(), u8("公式长度不能超过255字节！"));
    QCOMPARE(box->toPlainText().size(), 255);  // no line break went in
}

QTEST_MAIN(tst_FormulaEditor)
#include "tst_formula_editor.moc"
