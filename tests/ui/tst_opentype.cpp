// The open options dialog driven as a user would: its first look, the
// remembered options, the layout rule, OK with its refusals, Cancel and what
// the unload remembers.
#include "../conversion/WorkbookFixtures.h"
#include "conversion/detail/WorkbookKind.h"
#include "conversion/TextTableKinds.h"
#include "conversion/Workbook.h"
#include "host/DialogFonts.h"
#include "host/QtMessageService.h"
#include "openfile/OpenStatementFlow.h"
#include "openfile/OpenTypeDialog.h"
#include "openfile/StatementPreview.h"
#include "UiDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace brevantor;
using uitest::child;

namespace {

// One recorded call of the prepare service. The members stand in the order of that call's
// arguments, because the recording lambda fills the struct by position with {d, f, layout}.
struct Prepared {
    std::string directory, fileName;
    statement::StatementLayout layout;
};

// A prepared layout's fields as the command line's --format names them.
std::string fieldsOf(const statement::StatementLayout& layout) {
    // The switch has no default, so a field layout without a case of its own falls through to the
    // empty string below. That matches none of the names the tests compare with.
    switch (layout.fields) {
        case statement::FieldLayout::CsvDelimited: return "csv";
        case statement::FieldLayout::TabDelimited: return "tab";
        case statement::FieldLayout::FixedLength: return "fixed";
        // The separator is appended after the colon as UTF-8, so a semicolon gives "delimited:;"
        // and a test can check kind and character in one comparison.
        case statement::FieldLayout::Delimited: return "delimited:" + QString(QChar(layout.separator)).toStdString();
    }
    return {};
}

// Workbooks told by their names as the real kind tells them, with two sheets
// and a recorded conversion.
class RecordedWorkbooks : public conversion::WorkbookKind {
public:
    // Keeps references to the caller's list and refusal text, not copies. Both must outlive this
    // object, and a refusal set after the dialog is built takes effect at the next convert.
    RecordedWorkbooks(std::vector<std::string>& converted, std::string& refusal)
        : converted_(converted), refusal_(refusal) {}
    // Ignores the name it is given, so the workbook need not exist on disk: any one has the same
    // two sheets, in this order.
    std::vector<std::string> tables(const std::string&) const override { return {"封面", "明细"}; }
    std::string convert(const std::string& d, const std::string& f, const std::string& sheet) const override {
        // The refusal comes before the recording, so a refused conversion leaves no entry in the
        // list.
        if (!refusal_.empty()) throw conversion::WorkbookError(refusal_);
        // The method is const but may still append, since constness does not reach through a
        // reference member. Sheet 明细 of june.xlsx in /d/ is recorded as "/d/|june.xlsx|明细".
        converted_.push_back(d + "|" + f + "|" + sheet);
        // A fixed name that differs from the workbook's, so a test can tell whether the converted
        // text or the workbook itself was handed to the preparation.
        return "june.csv";
    }

private:
    std::vector<std::string>& converted_;
    std::string& refusal_;
};

// Built with push_back and not from a braced list, because unique_ptr cannot be copied out of an
// initializer list.
std::vector<std::unique_ptr<conversion::TextTableKind>> recordedKinds(std::vector<std::string>& converted,
                                                                      std::string& refusal) {
    std::vector<std::unique_ptr<conversion::TextTableKind>> kinds;
    kinds.push_back(std::make_unique<RecordedWorkbooks>(converted, refusal));
    return kinds;
}

// Remembered options in memory and a recorded PrepareStatementSchema.
struct Harness {
    // Stands in for the remembered settings. Two dialogs built on one Harness share it, which is
    // how the tests check that a later dialog sees what an earlier one stored.
    std::map<std::string, std::string> options;
    std::vector<Prepared> prepared;
    std::vector<std::string> converted;  // "directory|file|sheet"
    // Empty means that conversions succeed. This and the list above are declared before kinds, so
    // they are built before the recorded workbook kind that refers to them and destroyed after it.
    std::string conversionRefusal;
    bool prepareSucceeds = true;
    host::QtMessageService messages;
    conversion::TextTableKinds kinds{recordedKinds(converted, conversionRefusal)};

    // The lambdas capture this and the pointers lead to members, so the Harness must stay in place
    // and outlive the dialog. The tests declare it first for that reason: a dialog still stores
    // options while it is being destroyed.
    openfile::OpenTypeServices services() {
        openfile::OpenTypeServices s;
        s.messages = &messages;
        s.getOption = [this](const std::string& key) {
            auto it = options.find(key);
            // A key that was never stored reads as an empty string, just like one stored empty. A
            // dialog on a fresh Harness therefore starts from its defaults.
            return it == options.end() ? std::string() : it->second;
        };
        s.saveOption = [this](const std::string& key, const std::string& value) { options[key] = value; };
        s.prepare = [this](const std::string& d, const std::string& f, const statement::StatementLayout& layout) {
            // The call is recorded before the result is given, so a preparation that fails still
            // counts as one entry.
            prepared.push_back({d, f, layout});
            return prepareSucceeds;
        };
        s.kinds = &kinds;
        return s;
    }
};

// Builds the record that tells the dialog its file. The callers pass the path with its trailing
// slash and the file name apart from it; both are UTF-8 and stored as text.
core::KeyedRecord dictOf(const char* path, const char* fileName) {
    core::KeyedRecord dict;
    dict.set("Path", core::Variant::text(QString::fromUtf8(path)));
    dict.set("FileName", core::Variant::text(QString::fromUtf8(fileName)));
    return dict;
}

// These labels are both what the format list shows and what is stored under CN_Tessiver_Format, so
// the tests use them to set options as well as to read the control.
const QString kComma = QString::fromUtf8("逗号分隔");
const QString kTab = QString::fromUtf8("制表符分隔");
const QString kCustom = QString::fromUtf8("自定义分隔符");

}  // namespace

// Qt Test runs each private slot by itself, and a slot with a _data partner once for each row of
// it. A failing QVERIFY or QCOMPARE returns from the slot at once, so later checks may rely on
// earlier ones. Each test builds its own Harness, so no remembered option passes from one test to
// another.
class tst_OpenType : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningShowsDefaults();
    void formAndControls();
    void rememberedOptions_data();
    void rememberedOptions();
    void customSeparatorPreparesDelimitedFile();
    void customWithoutSeparatorIsRefused();
    void separatorSurvivesSwitchToTab();
    void cancelLoadsNothingButRemembersLayout();
    void failedPreparationKeepsDialogOpen();
    void enterIsOkAndEscIsCancel();
    void accessibleNames();
    void readingOptionsBelowTheLayout();
    void readingOptionsPreparedAndRemembered();
    void ownSectionWinsAndRememberedSkipLinesStayWithTheirFile();
    void skipLinesOutsideTheRangeIsRefused_data();
    void skipLinesOutsideTheRangeIsRefused();
    void workbookConvertsTheChosenSheet();
    void workbookWhoseReaderCrashesKeepsTheDialogOpen();
    void webPageOffersItsLargestTable();
    void autoDetectFillsTheControls_data();
    void autoDetectFillsTheControls();
    void previewShowsTheLinesAsRead();
    void previewOfAFilesEnd_data();
    void previewOfAFilesEnd();
    void rememberedSkipLinesOnlyWhereMeant_data();
    void rememberedSkipLinesOnlyWhereMeant();
    void fileDialogDatesInTheDefaultLocale();
};

// The format list is announced as 文件格式, not by its current layout, and
// the separator box by its own label, not by the frame's caption; so are the
// reading options by theirs.
void tst_OpenType::accessibleNames() {
    Harness h;
    openfile::OpenTypeDialog dialog(h.services());
    uitest::verifyAccessibleNames(&dialog, {{"cboFormat", QString::fromUtf8("文件格式")},
                                            {"txtDelimiter", QString::fromUtf8("自定义分隔符")},
                                            {"txtSkipLines", QString::fromUtf8("跳过开头行数")},
                                            {"cboEncoding", QString::fromUtf8("文件编码")},
                                            {"cboSheet", QString::fromUtf8("工作表")},
                                            {"spdPreview", QString::fromUtf8("预览")}});
    // A label's buddy is a plain QWidget pointer, so the box is fetched as QWidget too: QCOMPARE
    // wants both sides of one type. The comparison is by identity, not by name.
    QCOMPARE(child<QLabel>(&dialog, "lblDelimiter")->buddy(), child<QWidget>(&dialog, "txtDelimiter"));
}

void tst_OpenType::firstOpeningShowsDefaults() {
    Harness h;
    openfile::OpenTypeDialog dialog(h.services());
    auto* format = child<QComboBox>(&dialog, "cboFormat");
    // The order matters beyond this test: others choose by index, with 0 for comma, 1 for tab, 2
    // for fixed length and 3 for the custom separator.
    QCOMPARE(format->count(), 4);
    QCOMPARE(format->itemText(0), kComma);
    QCOMPARE(format->itemText(1), kTab);
    QCOMPARE(format->itemText(2), QString::fromUtf8("固定长度"));
    QCOMPARE(format->itemText(3), kCustom);
    QCOMPARE(format->currentText(), kComma);
    QVERIFY(!child<QLineEdit>(&dialog, "txtDelimiter")->isEnabled());
    QVERIFY(!child<QLabel>(&dialog, "lblDelimiter")->isEnabled());
    QVERIFY(child<QLineEdit>(&dialog, "txtDelimiter")->text().isEmpty());
    QVERIFY(!child<QCheckBox>(&dialog, "chkHeader")->isChecked());
}

void tst_OpenType::formAndControls() {
    Harness h;
    openfile::OpenTypeDialog dialog(h.services());
    QCOMPARE(dialog.objectName(), QString("dlgOpenType"));
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("文本文件打开方式"));
    QCOMPARE(child<QPushButton>(&dialog, "cmdOk")->text(), QString::fromUtf8("确定(&O)"));
    QVERIFY(child<QPushButton>(&dialog, "cmdOk")->isDefault());
    QCOMPARE(child<QPushButton>(&dialog, "cmdCancel")->text(), QString::fromUtf8("取消(&E)"));
    QCOMPARE(child<QCheckBox>(&dialog, "chkHeader")->text(), QString::fromUtf8("文件中包含列题头"));
    QCOMPARE(child<QLabel>(&dialog, "Label1")->text(), QString::fromUtf8("文件格式："));
    QCOMPARE(child<QLabel>(&dialog, "lblDelimiter")->text(), QString::fromUtf8("自定义分隔符："));
    // One character is all that StatementLayout's separator is read as, so the box must not take a
    // longer text.
    QCOMPARE(child<QLineEdit>(&dialog, "txtDelimiter")->maxLength(), 1);
    QVERIFY(!child<QComboBox>(&dialog, "cboFormat")->isEditable());
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
}

// The first three columns are what was remembered, the last three what the dialog must show for
// it. The separator box is expected to show the remembered separator in each row, enabled or not.
void tst_OpenType::rememberedOptions_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("shownFormat");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("boxEnabled");
    QTest::newRow("tab, header 1") << kTab << "1" << "" << kTab << true << false;
    QTest::newRow("header 0") << kComma << "0" << "" << kComma << false << false;
    QTest::newRow("header empty") << kComma << "" << "" << kComma << false << false;
    QTest::newRow("header not a number") << kComma << "yes" << "" << kComma << false << false;
    // Together with "yes" and "2" this fixes how the header option is read: as a number that must
    // equal 1. "1.0" ticks the box although its text differs from "1", while 2 and a text that is
    // no number leave it clear.
    QTest::newRow("header 1.0") << kComma << "1.0" << "" << kComma << true << false;
    QTest::newRow("header 2") << kComma << "2" << "" << kComma << false << false;
    // A stored label that is not in the list falls back to the first entry, comma, instead of
    // leaving the list without a choice.
    QTest::newRow("unknown format") << QString("Excel") << "0" << "" << kComma << false << false;
    QTest::newRow("custom keeps separator") << kCustom << "0" << "|" << kCustom << false << true;
    // With tab as the format the box is disabled, yet the semicolon stays in it, so switching back
    // to the custom format later does not lose it.
    QTest::newRow("separator kept when disabled") << kTab << "0" << ";" << kTab << false << false;
}

void tst_OpenType::rememberedOptions() {
    QFETCH(QString, format);
    QFETCH(QString, header);
    QFETCH(QString, delimiter);
    QFETCH(QString, shownFormat);
    QFETCH(bool, ticked);
    QFETCH(bool, boxEnabled);
    Harness h;
    // The options have to be in place before the dialog is constructed: it reads them then, and
    // the checks follow without a file being set.
    h.options["CN_Tessiver_Format"] = format.toStdString();
    h.options["CN_Tessiver_ColNameHeader"] = header.toStdString();
    h.options["CN_Tessiver_Delimiter"] = delimiter.toStdString();
    openfile::OpenTypeDialog dialog(h.services());
    QCOMPARE(child<QComboBox>(&dialog, "cboFormat")->currentText(), shownFormat);
    QCOMPARE(child<QCheckBox>(&dialog, "chkHeader")->isChecked(), ticked);
    QCOMPARE(child<QLineEdit>(&dialog, "txtDelimiter")->isEnabled(), boxEnabled);
    QCOMPARE(child<QLineEdit>(&dialog, "txtDelimiter")->text(), delimiter);
}

void tst_OpenType::customSeparatorPreparesDelimitedFile() {
    Harness h;
    {
        // The dialog lives in a block of its own so that its destruction, which stores the layout,
        // happens before the last two checks of the test.
        openfile::OpenTypeDialog dialog(h.services());
        dialog.setDict(dictOf("/data/bank/", "june.txt"));
        dialog.show();
        auto* format = child<QComboBox>(&dialog, "cboFormat");
        // The format is chosen with the keyboard and not with setCurrentIndex, so the test also
        // covers the path from a key press to the enabled separator box.
        format->setFocus();
        QTest::keyClick(format, Qt::Key_End);  // the last entry, 自定义分隔符
        QCOMPARE(format->currentText(), kCustom);
        QVERIFY(child<QLineEdit>(&dialog, "txtDelimiter")->isEnabled());
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtDelimiter"), ";");
        QTest::mouseClick(child<QCheckBox>(&dialog, "chkHeader"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
        QCOMPARE(dialog.tag(), QString("True"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(h.prepared.size(), std::size_t{1});
        QCOMPARE(h.prepared[0].directory, std::string("/data/bank/"));
        QCOMPARE(h.prepared[0].fileName, std::string("june.txt"));
        QVERIFY(h.prepared[0].layout.header);
        QCOMPARE(fieldsOf(h.prepared[0].layout), std::string("delimited:;"));
        // Checked while the dialog still exists, so this value comes from OK and not from the
        // unload.
        QCOMPARE(h.options["CN_Tessiver_Delimiter"], std::string(";"));
    }
    QCOMPARE(h.options["CN_Tessiver_Format"], kCustom.toStdString());
    QCOMPARE(h.options["CN_Tessiver_ColNameHeader"], std::string("1"));
}

void tst_OpenType::customWithoutSeparatorIsRefused() {
    Harness h;
    h.options["CN_Tessiver_Format"] = kCustom.toStdString();
    openfile::OpenTypeDialog dialog(h.services());
    dialog.setDict(dictOf("/data/", "a.txt"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Arranged before the click, because the message must already have been seen and answered when
    // mouseClick returns.
    auto seen = uitest::answerMessage();
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
    QVERIFY(seen->seen);
    QCOMPARE(seen->text, QString::fromUtf8("请输入自定义分隔符!"));
    QCOMPARE(seen->title, QString::fromUtf8("岚杉提示"));
    QCOMPARE(seen->icon, QMessageBox::Warning);
    QVERIFY(h.prepared.empty());
    QVERIFY(dialog.isVisible());
    // After a refusal the tag is still empty, neither "True" nor "False": the dialog has not been
    // decided yet.
    QCOMPARE(dialog.tag(), QString());
    // The focus is asked of the dialog and not of the application, so the answer does not depend
    // on which window is active. The cast gives QCOMPARE two operands of the same type.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(child<QLineEdit>(&dialog, "txtDelimiter")));
}

void tst_OpenType::separatorSurvivesSwitchToTab() {
    Harness h;
    // Starts from the custom format because the separator box is enabled only there, and a
    // disabled box takes no typing.
    h.options["CN_Tessiver_Format"] = kCustom.toStdString();
    {
        openfile::OpenTypeDialog dialog(h.services());
        dialog.setDict(dictOf("/d/", "f.txt"));
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtDelimiter"), "|");
        child<QComboBox>(&dialog, "cboFormat")->setCurrentIndex(1);
        QVERIFY(!child<QLineEdit>(&dialog, "txtDelimiter")->isEnabled());
        QCOMPARE(child<QLineEdit>(&dialog, "txtDelimiter")->text(), QString("|"));
        child<QPushButton>(&dialog, "cmdOk")->click();
        // The prepared layout follows the format chosen last: the "|" still in the disabled box
        // has no part in it.
        QCOMPARE(fieldsOf(h.prepared.back().layout), std::string("tab"));
        QCOMPARE(h.options["CN_Tessiver_Delimiter"], std::string());  // stored by OK
    }
    QCOMPARE(h.options["CN_Tessiver_Delimiter"], std::string("|"));  // stored again by the unload
    // Built only after the first dialog is gone, so it reads what the unload wrote and not what OK
    // had stored.
    openfile::OpenTypeDialog next(h.services());
    QCOMPARE(child<QComboBox>(&next, "cboFormat")->currentText(), kTab);
    QCOMPARE(child<QLineEdit>(&next, "txtDelimiter")->text(), QString("|"));
    QVERIFY(!child<QLineEdit>(&next, "txtDelimiter")->isEnabled());
}

void tst_OpenType::cancelLoadsNothingButRemembersLayout() {
    Harness h;
    {
        openfile::OpenTypeDialog dialog(h.services());
        // Index 2 is 固定长度, a format other than the default, so the second dialog can show it only
        // if the cancelled one remembered it. No file is set, as Cancel needs none.
        child<QComboBox>(&dialog, "cboFormat")->setCurrentIndex(2);
        child<QPushButton>(&dialog, "cmdCancel")->click();
        QCOMPARE(dialog.tag(), QString("False"));
    }
    QVERIFY(h.prepared.empty());
    openfile::OpenTypeDialog next(h.services());
    QCOMPARE(child<QComboBox>(&next, "cboFormat")->currentText(), QString::fromUtf8("固定长度"));
}

void tst_OpenType::failedPreparationKeepsDialogOpen() {
    Harness h;
    // The lambda reads this flag when it is called, not when the services are handed out.
    h.prepareSucceeds = false;
    openfile::OpenTypeDialog dialog(h.services());
    dialog.setDict(dictOf("/d/", "f.txt"));
    dialog.show();
    child<QPushButton>(&dialog, "cmdOk")->click();
    QCOMPARE(h.prepared.size(), std::size_t{1});
    QVERIFY(dialog.isVisible());
    // Compared for inequality, because only "True" tells the caller that a statement was prepared.
    QVERIFY(dialog.tag() != "True");
    // Looks the key up with find, since operator[] would create the entry and make a missing key
    // look like an empty one.
    QVERIFY(h.options.find("CN_Tessiver_Format") == h.options.end());  // OK stored nothing
}

void tst_OpenType::enterIsOkAndEscIsCancel() {
    Harness h;
    {
        openfile::OpenTypeDialog dialog(h.services());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Sent to the dialog itself; QDialog turns Esc into a rejection, and the tag must then
        // read "False" just as after a click on Cancel.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.tag(), QString("False"));
        QVERIFY(!dialog.isVisible());
    }
    {
        openfile::OpenTypeDialog dialog(h.services());
        dialog.setDict(dictOf("/d/", "f.txt"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The key goes to the format list and not to the button. The list leaves Return unhandled,
        // so it reaches the dialog, which clicks its default button, cmdOk.
        QTest::keyClick(child<QComboBox>(&dialog, "cboFormat"), Qt::Key_Return);
        QCOMPARE(dialog.tag(), QString("True"));
        // The blocks share one Harness, so a single entry here also shows that Esc in the block
        // before prepared nothing.
        QCOMPARE(h.prepared.size(), std::size_t{1});
    }
    {
        // The title-bar close box is not OK: the caller sees no "True".
        openfile::OpenTypeDialog dialog(h.services());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // close() takes the same way as the close box in the title bar, passing through neither
        // button.
        dialog.close();
        QVERIFY(dialog.tag() != "True");
    }
}

void tst_OpenType::readingOptionsBelowTheLayout() {
    Harness h;
    openfile::OpenTypeDialog dialog(h.services());
    // The layout frame and the buttons stand where they always stood.
    QCOMPARE(child<QGroupBox>(&dialog, "Frame1")->geometry(), host::twipsRect(120, 90, 3480, 1920));
    // A widget's geometry is relative to its parent, so the numbers for controls inside a frame do
    // not compare with those of the buttons.
    QCOMPARE(child<QComboBox>(&dialog, "cboFormat")->geometry(), host::twipsRect(1500, 330, 1800, 330));
    QCOMPARE(child<QLineEdit>(&dialog, "txtDelimiter")->geometry(), host::twipsRect(1500, 810, 600, 330));
    QCOMPARE(child<QCheckBox>(&dialog, "chkHeader")->geometry(), host::twipsRect(180, 1350, 3000, 330));
    QCOMPARE(child<QPushButton>(&dialog, "cmdOk")->geometry(), host::twipsRect(3780, 210, 1080, 360));
    QCOMPARE(child<QPushButton>(&dialog, "cmdCancel")->geometry(), host::twipsRect(3780, 690, 1080, 360));
    QCOMPARE(child<QGroupBox>(&dialog, "Frame2")->title(), QString::fromUtf8("读入选项"));
    QCOMPARE(child<QLabel>(&dialog, "lblSkipLines")->text(), QString::fromUtf8("跳过开头行数："));
    QCOMPARE(child<QLineEdit>(&dialog, "txtSkipLines")->text(), QString("0"));
    QCOMPARE(child<QLabel>(&dialog, "lblEncoding")->text(), QString::fromUtf8("文件编码："));
    auto* encoding = child<QComboBox>(&dialog, "cboEncoding");
    QVERIFY(!encoding->isEditable());
    // As with the formats, other tests choose by index: 0 is 自动, 2 GB18030 and 3 UTF-16 LE.
    QCOMPARE(encoding->count(), 5);
    QCOMPARE(encoding->currentText(), QString::fromUtf8("自动"));
    QCOMPARE(encoding->itemText(1), QString("UTF-8"));
    QCOMPARE(encoding->itemText(2), QString("GB18030"));
    QCOMPARE(encoding->itemText(3), QString("UTF-16 LE"));
    QCOMPARE(encoding->itemText(4), QString("UTF-16 BE"));
    // Below the layout frame, inside the form.
    QVERIFY(child<QGroupBox>(&dialog, "Frame2")->geometry().top() > child<QGroupBox>(&dialog, "Frame1")->geometry().bottom());
    // rect() is in the dialog's own coordinates and geometry() in those of the frame's parent, so
    // the two compare directly for a frame placed straight in the dialog.
    QVERIFY(dialog.rect().contains(child<QGroupBox>(&dialog, "Frame2")->geometry()));
}

void tst_OpenType::readingOptionsPreparedAndRemembered() {
    Harness h;
    {
        openfile::OpenTypeDialog dialog(h.services());
        dialog.setDict(dictOf("/d/", "f.txt"));
        auto* skip = child<QLineEdit>(&dialog, "txtSkipLines");
        // The box starts with "0". Without the selection the typed 3 would be added to it, giving
        // two digits instead of replacing the 0.
        skip->selectAll();
        QTest::keyClicks(skip, "3");
        child<QComboBox>(&dialog, "cboEncoding")->setCurrentIndex(2);
        child<QPushButton>(&dialog, "cmdOk")->click();
        QCOMPARE(dialog.tag(), QString("True"));
        QCOMPARE(h.prepared.size(), std::size_t{1});
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument in two.
        QVERIFY((h.prepared[0].layout.reading == statement::ReadingOptions{3, statement::CharacterSet::Gb18030}));
        QCOMPARE(h.options["CN_Tessiver_SkipLines"], std::string("3"));
        // The encoding is remembered by its label, not by its index in the list.
        QCOMPARE(h.options["CN_Tessiver_CharacterSet"], std::string("GB18030"));
    }
    // No file is set on this dialog, so it shows the remembered number as it is. Once a file is
    // set, the number may fall back to 0, as the tests further down show.
    openfile::OpenTypeDialog next(h.services());
    QCOMPARE(child<QLineEdit>(&next, "txtSkipLines")->text(), QString("3"));
    QCOMPARE(child<QComboBox>(&next, "cboEncoding")->currentText(), QString("GB18030"));
    // The defaults prepare with the defaults.
    Harness plain;
    openfile::OpenTypeDialog first(plain.services());
    first.setDict(dictOf("/d/", "f.txt"));
    child<QPushButton>(&first, "cmdOk")->click();
    // An untouched form shows 0 lines and 自动, and these must come out equal to a
    // default-constructed ReadingOptions. at(0) throws if nothing was prepared, where an index
    // would read past the end.
    QVERIFY(plain.prepared.at(0).layout.reading == statement::ReadingOptions{});
}

// Yesterday's bank skipped 4 lines: today's file of another bank, without a
// section of its own, starts with none skipped; a file with its own section
// shows that section's options over the remembered ones.
void tst_OpenType::ownSectionWinsAndRememberedSkipLinesStayWithTheirFile() {
    QTemporaryDir dir;
    QFile ini(dir.filePath("Schema.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Each value differs from what the loop below remembers: tab against comma, 2 lines against 4,
    // code page 54936, which is GB18030, against UTF-8. A control that shows the remembered value
    // is thus told apart from one that shows the section's.
    ini.write("[known.txt]\r\nColNameHeader=True\r\nFormat=TabDelimited\r\nSkipLines=2\r\nCharacterSet=54936\r\n"
              "col1=F1 char\r\n");
    // Closing writes the buffered text to disk, so the dialog finds the whole section when it
    // reads the folder. Neither of the two statements exists there, only their Schema.ini.
    ini.close();
    const std::string path = (dir.path() + "/").toStdString();
    struct Case {
        const char* file;
        QString skip, format, encoding;
        bool header;
    } cases[] = {
        {"other.txt", "0", QString::fromUtf8("逗号分隔"), QString("UTF-8"), false},
        {"known.txt", "2", QString::fromUtf8("制表符分隔"), QString("GB18030"), true},
    };
    // For other.txt only the number of skipped lines drops from 4 to 0, while the remembered
    // format and encoding stay. For known.txt all four controls follow its section.
    for (const Case& c : cases) {
        // A new Harness for each case, because the dialog stores its options when it is destroyed
        // at the end of the round and would otherwise change the start of the next.
        Harness h;
        h.options["CN_Tessiver_SkipLines"] = "4";
        h.options["CN_Tessiver_CharacterSet"] = "UTF-8";
        h.options["CN_Tessiver_Format"] = QString::fromUtf8("逗号分隔").toStdString();
        openfile::OpenTypeDialog dialog(h.services());
        dialog.setDict(dictOf(path.c_str(), c.file));
        QCOMPARE(child<QLineEdit>(&dialog, "txtSkipLines")->text(), c.skip);
        QCOMPARE(child<QComboBox>(&dialog, "cboFormat")->currentText(), c.format);
        QCOMPARE(child<QComboBox>(&dialog, "cboEncoding")->currentText(), c.encoding);
        QCOMPARE(child<QCheckBox>(&dialog, "chkHeader")->isChecked(), c.header);
    }
}

void tst_OpenType::skipLinesOutsideTheRangeIsRefused_data() {
    QTest::addColumn<QString>("typed");
    // The first whole number above the range; the message gives 0 and 1000 as its ends. The next
    // row, -1, lies just below it.
    QTest::newRow("above 1000") << "1001";
    QTest::newRow("negative") << "-1";
    QTest::newRow("not whole") << "1.5";
    QTest::newRow("not a number") << QString::fromUtf8("三行");
}

void tst_OpenType::skipLinesOutsideTheRangeIsRefused() {
    QFETCH(QString, typed);
    Harness h;
    openfile::OpenTypeDialog dialog(h.services());
    dialog.setDict(dictOf("/d/", "f.txt"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // setText puts the text in without the checks that typing may pass through, so it is OK that
    // has to refuse it.
    child<QLineEdit>(&dialog, "txtSkipLines")->setText(typed);
    auto seen = uitest::answerMessage();
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
    QVERIFY(seen->seen);
    QCOMPARE(seen->text, QString::fromUtf8("跳过开头行数必须是0到1000之间的整数!"));
    QCOMPARE(seen->title, QString::fromUtf8("岚杉提示"));
    QCOMPARE(seen->icon, QMessageBox::Warning);
    QVERIFY(h.prepared.empty());
    QVERIFY(dialog.isVisible());
    // The focus goes to the box at fault, as it does for a missing separator, so the user can
    // correct the number at once.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(child<QLineEdit>(&dialog, "txtSkipLines")));
}

void tst_OpenType::workbookConvertsTheChosenSheet() {
    Harness h;
    // Both remembered values differ from what a converted workbook is read with, comma and
    // automatic encoding. The end of the test can therefore tell whether the workbook overwrote
    // them.
    h.options["CN_Tessiver_Format"] = kTab.toStdString();
    h.options["CN_Tessiver_CharacterSet"] = "UTF-16 LE";
    {
        openfile::OpenTypeDialog dialog(h.services());
        QVERIFY(!child<QComboBox>(&dialog, "cboSheet")->isEnabled());  // a text file has no sheets
        // The name alone makes this a workbook; no such file exists on disk. Setting it is what
        // fills the sheet list.
        dialog.setDict(dictOf("/d/", "june.xlsx"));
        QCOMPARE(child<QLabel>(&dialog, "lblSheet")->text(), QString::fromUtf8("工作表："));
        auto* sheets = child<QComboBox>(&dialog, "cboSheet");
        QVERIFY(sheets->isEnabled());
        QCOMPARE(sheets->count(), 2);
        QCOMPARE(sheets->currentText(), QString::fromUtf8("封面"));  // the first sheet unless one is picked
        // A converted sheet has a known layout and encoding, so these two lists are locked, while
        // the number of lines to skip can still be set.
        QVERIFY(!child<QComboBox>(&dialog, "cboFormat")->isEnabled());
        QVERIFY(!child<QComboBox>(&dialog, "cboEncoding")->isEnabled());
        // Picks 明细, the second sheet, so that a conversion of the preselected 封面 would show up in
        // the recorded list.
        sheets->setCurrentIndex(1);
        child<QLineEdit>(&dialog, "txtSkipLines")->setText("2");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // A refused conversion is shown and the dialog stays open.
        h.conversionRefusal = "工作簿/d/june.xlsx设有打开密码,请在Excel中取消密码后再打开!";
        auto seen = uitest::answerMessage();
        child<QPushButton>(&dialog, "cmdOk")->click();
        QVERIFY(seen->seen);
        QCOMPARE(seen->text, QString::fromStdString(h.conversionRefusal));
        QVERIFY(dialog.isVisible());
        QVERIFY(h.prepared.empty());

        // The same dialog is used again after the refusal, so nothing of the failed attempt may
        // stand in the way of the second OK.
        h.conversionRefusal.clear();
        child<QPushButton>(&dialog, "cmdOk")->click();
        QCOMPARE(dialog.tag(), QString("True"));
        // Beside the file only OK converts; the preview converts elsewhere.
        std::vector<std::string> besideTheFile;
        // rfind with position 0 matches only at the start, so this keeps the entries whose
        // directory is exactly "/d/". Conversions made for the preview carry another directory and
        // drop out.
        for (const std::string& conversion : h.converted)
            if (conversion.rfind("/d/|", 0) == 0) besideTheFile.push_back(conversion);
        // One entry in all: the refused attempt was not recorded, and OK converted the chosen
        // sheet once. The parentheses shield the braces from the macro.
        QCOMPARE(besideTheFile, (std::vector<std::string>{"/d/|june.xlsx|明细"}));
        QCOMPARE(h.prepared.size(), std::size_t{1});
        // The preparation gets the name that convert returned, not that of the workbook.
        QCOMPARE(h.prepared[0].fileName, std::string("june.csv"));
        QCOMPARE(fieldsOf(h.prepared[0].layout), std::string("csv"));
        // The 2 lines come from the box, the encoding does not come from the remembered UTF-16 LE:
        // the text just converted is read with automatic detection.
        QVERIFY((h.prepared[0].layout.reading == statement::ReadingOptions{2, statement::CharacterSet::Automatic}));
        QCOMPARE(dialog.preparedFileName(), std::string("june.csv"));
    }
    // What the text files remember stays as it was.
    QCOMPARE(h.options["CN_Tessiver_Format"], kTab.toStdString());
    QCOMPARE(h.options["CN_Tessiver_CharacterSet"], std::string("UTF-16 LE"));
}

// The real workbook kind, its reader crashing in the converting process
// (forced through its test hook): the sheets cannot be listed, OK shows the
// damaged workbook's refusal, and the dialog stays open with nothing
// prepared and no text beside the workbook.
void tst_OpenType::workbookWhoseReaderCrashesKeepsTheDialogOpen() {
    QTemporaryDir dir;
    const std::string directory = dir.path().toStdString() + "/";
    // The workbook written here is well formed, so the refusal comes from the forced crash and not
    // from its contents.
    QVERIFY(conversion::testing::writeArchive(
        directory + "june.xlsx",
        conversion::testing::workbookParts({{"明细", "<sheetData><row><c><v>1</v></c></row></sheetData>"}})));
    Harness h;
    openfile::OpenTypeServices services = h.services();
    // Replaces the recorded kinds of the Harness before the dialog is built from the services.
    // Preparation and options are still the recorded ones.
    services.kinds = &conversion::TextTableKinds::standard();
    openfile::OpenTypeDialog dialog(services);
    ::setenv("BREVANTOR_TEST_CONVERTER_FAULT", "crash", 1);
    // The fault is switched on before this line because setting the file already asks the reader
    // for its sheets. The crash there must leave the dialog usable.
    dialog.setDict(dictOf(directory.c_str(), "june.xlsx"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto seen = uitest::answerMessage();
    // The fault has to be in force during this click too, as OK converts anew. It is lifted before
    // the checks that follow, since a failing check returns from the slot and would leave it set
    // for later tests.
    child<QPushButton>(&dialog, "cmdOk")->click();
    ::unsetenv("BREVANTOR_TEST_CONVERTER_FAULT");
    QVERIFY(seen->seen);
    QCOMPARE(seen->text,
             QString::fromStdString("文件" + directory + "june.xlsx不是有效的Excel工作簿,或者已经损坏,无法打开!"));
    QVERIFY(dialog.isVisible());
    QVERIFY(h.prepared.empty());
    // The workbook's name with .csv added is the name the real kinds give a converted text, as the
    // web page test shows with today.xls.csv.
    QVERIFY(!QFile::exists(dir.filePath("june.xlsx.csv")));
}

namespace {

// A bank's export: four lines of account, name, period and currency, then
// the column titles and the lines.
const char* const kWithPreamble =
    "账号：6222020200001234567\r\n户名：海川贸易有限公司\r\n起止日期：2003-06-01 至 2003-06-30\r\n币种：人民币\r\n"
    "交易日期,摘要,借方发生额,贷方发生额,余额\r\n"
    "2003-06-01,货款,100.50,,899.50\r\n2003-06-02,利息,,1.25,900.75\r\n2003-06-05,手续费,2.00,,898.75\r\n";

// Six rows of data from the first line on, with neither preamble nor titles. Skipping a remembered
// 4 lines here would drop four real entries and leave two.
const char* const kWithoutPreamble =
    "2003-06-01,货款,100.50,0\r\n2003-06-02,利息,0,1.25\r\n2003-06-05,手续费,2.00,0\r\n2003-06-06,转账,50.00,0\r\n"
    "2003-06-07,货款,10.00,0\r\n2003-06-08,退款,0,3.00\r\n";

// Returns the directory with its trailing slash, ready for dictOf, or an empty string if the file
// cannot be opened. The bytes go out unchanged, and the file is closed on return, so a dialog can
// read it right away.
QString writeStatement(QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    return dir.path() + "/";
}

// What the preview grid shows on row r: its row label and its first cell.
QString previewLabel(QTableWidget* grid, int r) {
    // A row without a label has no item at all. The empty string then makes the comparison fail
    // instead of the test crashing on a null pointer.
    QTableWidgetItem* item = grid->verticalHeaderItem(r);
    return item ? item->text() : QString();
}
QString previewCell(QTableWidget* grid, int r, int c) {
    // The same holds for a cell that was never filled or lies outside the grid.
    QTableWidgetItem* item = grid->item(r, c);
    return item ? item->text() : QString();
}

}  // namespace

// A bank's page saved as .xls through the real kinds: the sheet list names
// its tables and starts on the largest, the statement, which OK converts.
void tst_OpenType::webPageOffersItsLargestTable() {
    QTemporaryDir dir;
    const std::string directory = dir.path().toStdString() + "/";
    {
        // The block closes the page, so that its bytes are on disk before the dialog opens it.
        QFile page(dir.filePath("today.xls"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // Three tables of different size: one row with one cell, two rows with two cells, one row
        // with two cells. The largest is the second, neither first nor last, so a fixed choice of
        // either end would fail.
        page.write("<div><table><tr><td>title</td></tr></table>"
                   "<table><caption>list</caption><tr><td>2024-01-02</td><td>5</td></tr>"
                   "<tr><td>2024-01-03</td><td>6</td></tr></table>"
                   "<table><tr><td>total</td><td>11</td></tr></table></div>");
    }
    Harness h;
    openfile::OpenTypeServices services = h.services();
    services.kinds = &conversion::TextTableKinds::standard();
    openfile::OpenTypeDialog dialog(services);
    dialog.setDict(dictOf(directory.c_str(), "today.xls"));
    auto* sheets = child<QComboBox>(&dialog, "cboSheet");
    QCOMPARE(sheets->count(), 3);
    // An entry is made of the table's number, counted from 1, and its caption if it has one.
    QCOMPARE(sheets->currentText(), QString::fromUtf8("表2 list"));
    QVERIFY(!child<QComboBox>(&dialog, "cboFormat")->isEnabled());
    QVERIFY(!child<QComboBox>(&dialog, "cboEncoding")->isEnabled());
    // The preview shows the chosen table's text; another table, its own.
    // Nothing is written beside the page before OK.
    auto* preview = child<QTableWidget>(&dialog, "spdPreview");
    // Two rows, as the caption is not counted as one. The checks below read the second row in both
    // its columns.
    QCOMPARE(preview->rowCount(), 2);
    QCOMPARE(previewCell(preview, 1, 0), QString("2024-01-03"));
    QCOMPARE(previewCell(preview, 1, 1), QString("6"));
    // The preview follows the list at once, within the call, so no waiting is needed before the
    // next check.
    sheets->setCurrentIndex(0);
    QCOMPARE(preview->rowCount(), 1);
    QCOMPARE(previewCell(preview, 0, 0), QString("title"));
    QVERIFY(!QFile::exists(dir.filePath("today.xls.csv")));
    // Back to the statement, as OK converts the table chosen at that moment and would otherwise
    // write the title.
    sheets->setCurrentIndex(1);
    child<QPushButton>(&dialog, "cmdOk")->click();
    QCOMPARE(dialog.preparedFileName(), std::string("today.xls.csv"));
    QFile text(dir.filePath("today.xls.csv"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    // Compared byte for byte: cells parted by commas, each row ended with CR LF, and no line for
    // the caption.
    QCOMPARE(text.readAll(), QByteArray("2024-01-02,5\r\n2024-01-03,6\r\n"));
}

// 自动识别 fills the controls with what the file's first lines show, and
// writes nothing: no preparation, no remembered option, until OK.
void tst_OpenType::autoDetectFillsTheControls_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The index in cboFormat; only 3, the custom format, expects an enabled separator box. An
    // empty separator in the next column means that the box's text is not checked.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("comma, preamble, header")
        << QByteArray(kWithPreamble) << 0 << "" << true << "4" << QString::fromUtf8("自动");
    QTest::newRow("tab, header") << QByteArray(
                                        "日期\t摘要\t金额\r\n2003-06-01\t货款\t100.50\r\n2003-06-02\t利息\t-1.25\r\n"
                                        "2003-06-03\t转账\t7.00\r\n")
                                 << 1 << "" << true << "0" << QString::fromUtf8("自动");
    // The amounts have decimal commas, so each line holds one comma beside its two semicolons.
    // Splitting at the comma would cut 100,50 in two; the semicolon has to win. The lines end with
    // LF alone.
    QTest::newRow("semicolon, no header")
        << QByteArray("2003-06-01;货款;100,50\n2003-06-02;利息;-1,25\n2003-06-03;转账;7,00\n") << 3 << ";" << false
        << "0" << QString::fromUtf8("自动");
    // The first byte, C8, would open a two-byte sequence in UTF-8, but D5 cannot continue one. The
    // text therefore cannot be UTF-8, and the encoding is filled in by name instead of staying
    // automatic.
    QTest::newRow("GB18030 without a mark")
        << QByteArray(
               "\xc8\xd5\xc6\xda,\xd5\xaa\xd2\xaa,\xbd\xf0\xb6\xee\r\n"  // 日期,摘要,金额
               "2003-06-01,\xbb\xf5\xbf\xee,100.50\r\n2003-06-02,\xc0\xfb\xcf\xa2,-1.25\r\n")
        << 0 << "" << true << "0" << QString("GB18030");
}

void tst_OpenType::autoDetectFillsTheControls() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(QString, separator);
    QFETCH(bool, header);
    QFETCH(QString, skip);
    QFETCH(QString, encoding);
    QTemporaryDir dir;
    const std::string path = writeStatement(dir, "june.csv", bytes).toStdString();
    Harness h;
    // Fixed length and UTF-16 BE are wrong for each of the rows, so what the controls show after
    // the click must come from the detection and not from the remembered options.
    h.options["CN_Tessiver_Format"] = QString::fromUtf8("固定长度").toStdString();
    h.options["CN_Tessiver_CharacterSet"] = "UTF-16 BE";
    // A copy of the whole map, so the later comparison also notices a key that was added.
    const auto remembered = h.options;
    openfile::OpenTypeDialog dialog(h.services());
    dialog.setDict(dictOf(path.c_str(), "june.csv"));
    auto* detect = child<QPushButton>(&dialog, "cmdAuto");
    QVERIFY(detect);
    QCOMPARE(detect->text(), QString::fromUtf8("自动识别(&A)"));
    detect->click();
    QCOMPARE(child<QComboBox>(&dialog, "cboFormat")->currentIndex(), format);
    if (!separator.isEmpty()) QCOMPARE(child<QLineEdit>(&dialog, "txtDelimiter")->text(), separator);
    QCOMPARE(child<QLineEdit>(&dialog, "txtDelimiter")->isEnabled(), format == 3);
    QCOMPARE(child<QCheckBox>(&dialog, "chkHeader")->isChecked(), header);
    QCOMPARE(child<QLineEdit>(&dialog, "txtSkipLines")->text(), skip);
    QCOMPARE(child<QComboBox>(&dialog, "cboEncoding")->currentText(), encoding);
    QVERIFY(h.prepared.empty());
    // Checked while the dialog is alive, because its unload stores the layout in any case.
    QVERIFY(h.options == remembered);
    QVERIFY(!QFile::exists(dir.filePath("Schema.ini")));
    // The cashier may still change what was filled in; OK prepares that.
    child<QCheckBox>(&dialog, "chkHeader")->setChecked(!header);
    child<QPushButton>(&dialog, "cmdOk")->click();
    QCOMPARE(h.prepared.size(), std::size_t{1});
    // The header box was turned round after the detection, so the prepared layout must hold the
    // opposite of what was detected, while the detected number of lines stays.
    QCOMPARE(h.prepared[0].layout.header, !header);
    QCOMPARE(h.prepared[0].layout.reading.skipLines, skip.toInt());
}

// The preview shows the first lines as the options read them: the lines
// skipped greyed, the header line marked, the rows split into their
// columns; the chosen encoding applied, and a refusal of it shown there.
void tst_OpenType::previewShowsTheLinesAsRead() {
    QTemporaryDir dir;
    const std::string path = writeStatement(dir, "june.csv", kWithPreamble).toStdString();
    Harness h;
    openfile::OpenTypeDialog dialog(h.services());
    dialog.setDict(dictOf(path.c_str(), "june.csv"));
    auto* grid = child<QTableWidget>(&dialog, "spdPreview");
    QVERIFY(grid);
    QCOMPARE(child<QGroupBox>(&dialog, "Frame3")->title(), QString::fromUtf8("预览"));
    // As the controls stand: no lines skipped, no header: the preamble's
    // lines are rows of one column each.
    QCOMPARE(previewLabel(grid, 0), QString("1"));
    QCOMPARE(previewCell(grid, 0, 0), QString::fromUtf8("账号：6222020200001234567"));

    child<QLineEdit>(&dialog, "txtSkipLines")->setText("4");
    child<QCheckBox>(&dialog, "chkHeader")->setChecked(true);
    // The file has eight lines: four skipped, one with the titles, three with entries. The title
    // line sets the five columns checked next.
    QCOMPARE(grid->rowCount(), 4 + 1 + 3);
    QCOMPARE(grid->columnCount(), 5);
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(previewLabel(grid, r), QString::fromUtf8("跳过"));
        // The colour is asked for in the Disabled group by name, because the dialog itself is
        // enabled and its current group would give the normal text colour.
        QCOMPARE(grid->item(r, 0)->foreground().color(), dialog.palette().color(QPalette::Disabled, QPalette::Text));
        // A skipped line is shown whole across all five columns and not split at its commas.
        QCOMPARE(grid->columnSpan(r, 0), 5);
    }
    QCOMPARE(previewCell(grid, 2, 0), QString::fromUtf8("起止日期：2003-06-01 至 2003-06-30"));
    QCOMPARE(previewLabel(grid, 4), QString::fromUtf8("题头"));
    QCOMPARE(previewCell(grid, 4, 2), QString::fromUtf8("借方发生额"));
    QVERIFY(grid->item(4, 2)->font().bold());
    // The numbering starts after the header, so grid row 5 is the first entry and carries the
    // label 1.
    QCOMPARE(previewLabel(grid, 5), QString("1"));
    QCOMPARE(previewCell(grid, 5, 0), QString("2003-06-01"));
    // The second entry is "2003-06-02,利息,,1.25,900.75". The empty third field keeps its column, so
    // 1.25 stands in column 3 and does not move to the left.
    QCOMPARE(previewCell(grid, 6, 3), QString("1.25"));
    QCOMPARE(previewCell(grid, 7, 1), QString::fromUtf8("手续费"));
    // The dialog is never shown in this test, so isVisible would be false for any child.
    // isVisibleTo asks whether the label would appear if the dialog were shown.
    QVERIFY(!child<QLabel>(&dialog, "lblPreview")->isVisibleTo(&dialog));

    // UTF-16 chosen for a UTF-8 file: what the reader says, in place of the rows.
    QTemporaryDir other;
    const std::string gbPath =
        writeStatement(other, "gb.csv", QByteArray("2003-06-01,\xbb\xf5\xbf\xee,100.50\r\n")).toStdString();
    // The same dialog is given a second file. The two settings made for the first one are put back
    // by hand, as they would otherwise hide the single line of this one.
    dialog.setDict(dictOf(gbPath.c_str(), "gb.csv"));
    child<QLineEdit>(&dialog, "txtSkipLines")->setText("0");
    child<QCheckBox>(&dialog, "chkHeader")->setChecked(false);
    auto* encoding = child<QComboBox>(&dialog, "cboEncoding");
    // The file holds GB18030 bytes and is now read as UTF-8, which it cannot be. The label must
    // name the encoding that failed, and the grid must be emptied of the earlier rows.
    encoding->setCurrentText(QString("UTF-8"));
    QVERIFY(child<QLabel>(&dialog, "lblPreview")->isVisibleTo(&dialog));
    QVERIFY(child<QLabel>(&dialog, "lblPreview")->text().contains(QString::fromUtf8("不是UTF-8编码")));
    QCOMPARE(grid->rowCount(), 0);
    // The right encoding brings the rows back and hides the message, without the file being set
    // again.
    encoding->setCurrentText(QString("GB18030"));
    QVERIFY(!child<QLabel>(&dialog, "lblPreview")->isVisibleTo(&dialog));
    QCOMPARE(previewCell(grid, 0, 1), QString::fromUtf8("货款"));
    QVERIFY(h.prepared.empty());
}

// The preview reads a file's first 256 KB: a short file to its last line,
// with or without a line break after it; a longer one to the last whole
// line within them, in its own encoding (a UTF-16 line break is two bytes).
void tst_OpenType::previewOfAFilesEnd_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");  // index in cboEncoding
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastShown");
    // The last line has no break after it and must still count: two rows, with 2 as the last cell.
    QTest::newRow("no line break at the end") << QByteArray("2003-06-01,1\r\n2003-06-02,2") << 0 << 2 << "2";
    QByteArray longFile;
    // Adds lines until the size first passes kPreviewBytes, so the cut falls inside the file. The
    // day is 10 + i % 20, which runs from 10 to 29 and keeps each date valid and two digits long.
    for (int i = 0; longFile.size() <= int(openfile::kPreviewBytes); ++i)
        longFile += "2003-06-" + QByteArray::number(10 + i % 20) + ",row " + QByteArray::number(i) + "\r\n";
    // The rows are numbered from 0, so "row 19" is the twentieth line, and the expected text goes
    // together with kPreviewRows being 20. A change of that constant needs a change here.
    QTest::newRow("longer than what is read") << longFile << 0 << int(openfile::kPreviewRows) << "row 19";
    QByteArray wide("\xFF\xFE");
    const QString text = QString::fromLatin1(longFile);
    // Copies the UTF-16 units as they lie in memory, two bytes each, which is little-endian order
    // on a little-endian machine and so agrees with the FF FE mark in front.
    wide += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16 LE, marked, longer than what is read")
        << wide << 0 << int(openfile::kPreviewRows) << "row 19";
    // mid(2) drops the two bytes of the mark. Nothing in the file names the encoding any more, so
    // index 3, UTF-16 LE, is chosen in the list.
    QTest::newRow("UTF-16 LE chosen") << wide.mid(2) << 3 << int(openfile::kPreviewRows) << "row 19";
}

void tst_OpenType::previewOfAFilesEnd() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(int, rows);
    QFETCH(QString, lastShown);
    QTemporaryDir dir;
    const std::string path = writeStatement(dir, "june.csv", bytes).toStdString();
    Harness h;
    openfile::OpenTypeDialog dialog(h.services());
    dialog.setDict(dictOf(path.c_str(), "june.csv"));
    child<QComboBox>(&dialog, "cboEncoding")->setCurrentIndex(encoding);
    // The label's text goes into the failure report, so a failing row shows what the reader said.
    QVERIFY2(!child<QLabel>(&dialog, "lblPreview")->isVisibleTo(&dialog),
             qPrintable(child<QLabel>(&dialog, "lblPreview")->text()));
    auto* grid = child<QTableWidget>(&dialog, "spdPreview");
    QCOMPARE(grid->rowCount(), rows);
    // The last row and last column together: this fails if the last line is missing, cut short or
    // split wrongly.
    QCOMPARE(previewCell(grid, rows - 1, grid->columnCount() - 1), lastShown);
}

// The remembered number of lines to skip (4, from yesterday's bank) is
// kept for a file without a section of its own only when that file shows a
// preamble of exactly so many lines; otherwise it starts at 0.
void tst_OpenType::rememberedSkipLinesOnlyWhereMeant_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("shown");
    QTest::newRow("four lines of preamble") << QByteArray(kWithPreamble) << "4"
                                            << "4";
    QTest::newRow("another bank, no preamble") << QByteArray(kWithoutPreamble) << "4"
                                               << "0";
    // The file does show a preamble, but of 4 lines where 2 are remembered. The box starts at 0
    // and not at 4: the length found only confirms a remembered number and does not replace it.
    QTest::newRow("a preamble of another length") << QByteArray(kWithPreamble) << "2"
                                                  << "0";
    // The file exists with no bytes in it, so there is no line that could confirm the remembered
    // 4.
    QTest::newRow("an empty file") << QByteArray() << "4"
                                   << "0";
}

void tst_OpenType::rememberedSkipLinesOnlyWhereMeant() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, remembered);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const std::string path = writeStatement(dir, "today.csv", bytes).toStdString();
    Harness h;
    h.options["CN_Tessiver_SkipLines"] = remembered.toStdString();
    openfile::OpenTypeDialog dialog(h.services());
    dialog.setDict(dictOf(path.c_str(), "today.csv"));
    QCOMPARE(child<QLineEdit>(&dialog, "txtSkipLines")->text(), shown);
}

// The file dialog's 修改日期 follows the application's default locale (zh_CN
// once the component installed its Chinese texts), not the process's
// system locale, and the detail columns are wide enough for what they show.
void tst_OpenType::fileDialogDatesInTheDefaultLocale() {
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // put back for the tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTemporaryDir dir;
    writeStatement(dir, "june.csv", kWithoutPreamble);
    {
        // Qt sets a file's time only through an open file. ReadWrite leaves the contents as they
        // are, and the block closes the file before the dialog lists the folder.
        QFile file(dir.filePath("june.csv"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2027, 1, 4), QTime(14, 13, 54)), QFileDevice::FileModificationTime));
    }
    struct Seen {
        QString date;
        int dateWidth = 0, typeWidth = 0, dateTextWidth = 0, typeTextWidth = 0;
    };
    // Shared with the lambda, which fills it while the file dialog is open; the checks at the end
    // read the same object.
    auto seen = std::make_shared<Seen>();
    // Arranged before the dialog is opened, as OpenStatementFile does not return until this lambda
    // has closed it.
    uitest::whenModal<QFileDialog>([seen](QFileDialog* files) {
        auto* details = files->findChild<QTreeView*>("treeView");
        QVERIFY(details);
        QAbstractItemModel* model = details->model();
        QModelIndex row;
        // Qt's file model lists a folder in the background, so the row may not be there yet. The
        // macro runs the inner lambda again on each attempt until it finds june.csv or the time is
        // up.
        QTRY_VERIFY((row =
                         [&] {
                             for (int r = 0; r < model->rowCount(details->rootIndex()); ++r) {
                                 QModelIndex name = model->index(r, 0, details->rootIndex());
                                 if (name.data().toString() == "june.csv") return name;
                             }
                             return QModelIndex();
                         }())
                        .isValid());
        // In Qt's file model column 3 is the modification date and column 2 the type; column 0,
        // used above, is the name.
        seen->date = row.siblingAtColumn(3).data().toString();
        const QFontMetrics metrics(details->font());
        seen->dateTextWidth = metrics.horizontalAdvance(seen->date);
        seen->typeTextWidth = metrics.horizontalAdvance(row.siblingAtColumn(2).data().toString());
        files->show();
        // The columns may get their widths only after the view is shown, so this waits for the
        // date column to pass the width of its text before both widths are noted.
        QTRY_VERIFY(details->header()->sectionSize(3) > seen->dateTextWidth);
        seen->dateWidth = details->header()->sectionSize(3);
        seen->typeWidth = details->header()->sectionSize(2);
        // Rejecting ends the file dialog without a choice, so the empty callback passed below has
        // nothing to do.
        files->reject();
    });
    Harness h;
    openfile::OpenStatementFile(
        nullptr, h.services(), [](const std::string&, const std::string&) {}, {}, dir.path());
    QLocale::setDefault(before);
    // The file's time was 14:13:54 on 4 January 2027; the Chinese short format drops the seconds
    // and pads neither month nor day. Had the lambda never run, the date would be empty and fail
    // here.
    QCOMPARE(seen->date, QString("2027/1/4 14:13"));
    QVERIFY(seen->dateWidth > seen->dateTextWidth);
    QVERIFY(seen->typeWidth > seen->typeTextWidth);
}

// Creates the QApplication that widgets need and runs the slots. The moc file has to be included
// after the class, as Q_OBJECT stands in a source file and not in a header.
QTEST_MAIN(tst_OpenType)
#include "tst_opentype.moc"

