// The formula editor: its form, first load, file grids, insertion from the
// lists, OK with its refusals, Cancel, the preview and the examples page.
#include "schemes/FormulaDialog.h"

#include "schemes/ExampleDialog.h"
#include "schemes/detail/FormulaCheck.h"
#include "schemes/detail/FormulaPreview.h"
#include "schemes/FormulaTextBox.h"

#include "core/RowCondition.h"
#include "core/SpaceTrim.h"
#include "core/TextViews.h"
#include "formula/TruthValue.h"
#include "textforms/Utf.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "host/AccessibleNames.h"
#include "host/BusyProgress.h"
#include "host/DialogFonts.h"
#include "host/FormControls.h"
#include "host/ListServices.h"
#include "host/QtMessageService.h"
#include "openfile/OpenStatementFlow.h"
#include "statement/StatementLoad.h"
#include "statement/StatementTable.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace brevantor::schemes {

namespace {

constexpr double kResetColumnWidth = 39.1;
constexpr double kFileColumnWidth = 12;
constexpr std::size_t kRowsPerThreadAndBatch = 4096;  // a batch is evaluated between two progress updates

QString fromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

grid::GridView* makeGrid(QWidget* parent, const char* name, grid::GridModel* model, QRect geometry) {
    auto* view = new grid::GridView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setGeometry(geometry);
    view->setGridModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);  // both grids only show
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    return view;
}

}  // namespace

FormulaDialog::FormulaDialog(FormulaServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    buildForm();
    firstLoad();
}

FormulaDialog::~FormulaDialog() = default;  // the unload releases the statement table

void FormulaDialog::buildForm() {
    setObjectName(QStringLiteral("dlgFormula"));
    setWindowTitle(QStringLiteral("定义引入公式"));
    host::makeFixedForm(this, 10860, 7260);

    Frame1 = new QGroupBox(QStringLiteral("请定义引入公式"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(host::twipsRect(120, 90, 10620, 2790));

    Label3 = new QLabel(QStringLiteral("项目："), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(host::twipsRect(180, 330, 660, 255));
    lblField = new QLabel(Frame1);
    lblField->setObjectName(QStringLiteral("lblField"));
    lblField->setGeometry(host::twipsRect(840, 330, 3900, 255));

    txtFormula = new FormulaTextBox(Frame1);
    txtFormula->setObjectName(QStringLiteral("txtFormula"));
    txtFormula->setGeometry(host::twipsRect(180, 660, 4740, 1950));
    txtFormula->setMaxLength(255);

    Label1 = new QLabel(QStringLiteral("函数/运算符"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(host::twipsRect(5100, 330, 2400, 255));
    lstFunction = new QListWidget(Frame1);
    lstFunction->setObjectName(QStringLiteral("lstFunction"));
    lstFunction->setGeometry(host::twipsRect(5100, 660, 3600, 1950));

    Label2 = new QLabel(QStringLiteral("字段"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(host::twipsRect(8880, 330, 1560, 255));
    lstField = new QListWidget(Frame1);
    lstField->setObjectName(QStringLiteral("lstField"));
    lstField->setGeometry(host::twipsRect(8880, 660, 1560, 1950));

    Frame2 = new QGroupBox(QStringLiteral("银行的银行对账单文件内容"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(host::twipsRect(120, 2970, 5250, 3630));
    fileGrid_ = new grid::GridModel(this);
    spdBankNote = makeGrid(Frame2, "spdBankNote", fileGrid_, host::twipsRect(105, 285, 5040, 3240));

    Frame3 = new QGroupBox(QStringLiteral("根据引入公式将引入的内容"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(host::twipsRect(5490, 2970, 5250, 3630));
    previewGrid_ = new grid::GridModel(this);
    spdResult = makeGrid(Frame3, "spdResult", previewGrid_, host::twipsRect(105, 285, 5040, 3240));

    cmdOpenFile = host::makeButton(this, "cmdOpenFile", "打开文件", host::twipsRect(120, 6750, 1215, 360));
    cmdPerview = host::makeButton(this, "cmdPerview", "预览引入结果", host::twipsRect(1455, 6750, 1455, 360));
    cmdExample = host::makeButton(this, "cmdExample", "公式定义示例", host::twipsRect(3030, 6750, 1455, 360));
    cmdOk = host::makeButton(this, "cmdOk", "确定(&O)", host::twipsRect(8340, 6750, 1080, 360));
    cmdOk->setDefault(true);
    cmdCancel = host::makeButton(this, "cmdCancel", "取消(&E)", host::twipsRect(9540, 6750, 1200, 360));

    // What a screen reader announces: the formula box is the formula of the
    // item its label names (setFieldName), the rest their labels or frames.
    host::nameByLabel(Label3, txtFormula);
    host::nameByLabel(Label1, lstFunction);
    host::nameByLabel(Label2, lstField);
    host::nameByCaption(spdBankNote, Frame2->title());
    host::nameByCaption(spdResult, Frame3->title());
    host::currentFollowsSelection(lstFunction);
    host::currentFollowsSelection(lstField);

    setTabOrder(txtFormula, lstFunction);
    setTabOrder(lstFunction, lstField);
    setTabOrder(lstField, spdBankNote);
    setTabOrder(spdBankNote, spdResult);
    setTabOrder(spdResult, cmdOpenFile);
    setTabOrder(cmdOpenFile, cmdPerview);
    setTabOrder(cmdPerview, cmdExample);
    setTabOrder(cmdExample, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    connect(lstFunction, &QListWidget::itemDoubleClicked, this,
            [this] { insertFromList(lstFunction, InsertionSource::FunctionList); });
    connect(lstField, &QListWidget::itemDoubleClicked, this,
            [this] { insertFromList(lstField, InsertionSource::FieldList); });
    connect(cmdOk, &QPushButton::clicked, this, &FormulaDialog::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &FormulaDialog::onCancel);
    connect(cmdPerview, &QPushButton::clicked, this, &FormulaDialog::onPreview);
    connect(cmdOpenFile, &QPushButton::clicked, this, &FormulaDialog::onOpenFile);
    connect(cmdExample, &QPushButton::clicked, this, &FormulaDialog::onExample);
}

// First load: reset grids, the function list, and the statement file opened
// last, if any. That file was prepared before, so its "Schema.ini" is in place;
// when it cannot be read the editor simply starts without a file.
void FormulaDialog::firstLoad() {
    try {
        std::shared_ptr<void> wait = services_.busy();
        ResetFileGrids();
        lstFunction->addItems(functionListEntries());
        if (!services_.userSettings) return;
        const std::string path = services_.userSettings->loadUserSetting("CM", "Oskavel", "Path", "");
        const std::string fileName = services_.userSettings->loadUserSetting("CM", "Oskavel", "FileName", "");
        if (core::trimSpaces(QString::fromStdString(path)).isEmpty() ||
            core::trimSpaces(QString::fromStdString(fileName)).isEmpty())
            return;
        try {
            LoadStatementFile(path, fileName);
        } catch (const std::exception&) {
            // ignored: no file, grids reset, no message
        }
    } catch (const std::exception& failure) {
        report(failure);
    }
}

void FormulaDialog::ResetFileGrids() {
    lstField->clear();
    fileGrid_->showSource(nullptr);
    fileGrid_->setMaxRows(0);
    fileGrid_->setMaxCols(1);
    fileGrid_->setCaption(1, QStringLiteral("空"));
    fileGrid_->setColumnWidth(1, kResetColumnWidth);
    previewGrid_->setMaxRows(0);
    previewGrid_->setMaxCols(1);
    previewGrid_->setCaption(1, QStringLiteral("引入内容"));
    previewGrid_->setColumnWidth(1, kResetColumnWidth);
}

void FormulaDialog::LoadStatementFile(const std::string& directory, const std::string& fileName) {
    std::shared_ptr<void> wait = services_.busy();
    try {
        table_.reset();  // the previous file goes, whatever becomes of this load
        if (!services_.userSettings) throw core::RuntimeError(5, "dlgFormula", "没有用户设置服务");
        // The field list and the grid first; the location is remembered only
        // once they show the new file.
        statement::LoadStatementFile(
            directory, fileName, table_, *services_.userSettings,
            [this](const std::shared_ptr<statement::StatementTable>& table) {
                // The field list instead of hiding the grid, then the grid shows
                // the table's cells as they are, captioned F0, F1, …
                lstField->clear();
                fileGrid_->showSource(std::make_shared<openfile::StatementGridSource>(table));
                for (int p = 0; p < table->columnCount(); ++p) {
                    const QString caption = fromU16(statement::StatementTable::captionOf(p));
                    lstField->addItem(caption);
                    fileGrid_->setCaption(p + 1, caption);
                    fileGrid_->setColumnWidth(p + 1, kFileColumnWidth);
                }
            });
    } catch (...) {
        table_.reset();
        ResetFileGrids();
        throw;
    }
}

void FormulaDialog::setFieldName(const QString& name) {
    fieldName_ = name;
    lblField->setText(name);
    const QString item = host::accessibleNameOf(Label3->text());
    txtFormula->setAccessibleName(name.isEmpty() ? item : item + QStringLiteral("：") + name);
}

void FormulaDialog::setFormulaText(const QString& text) { txtFormula->setPlainText(core::trimSpaces(text).toString()); }

QString FormulaDialog::formulaText() const { return core::trimSpaces(txtFormula->toPlainText()).toString(); }

formula::FormulaResult FormulaDialog::CheckFormula(const QString& formula) {
    return schemes::CheckFormula(formula, table_.get(), evaluator_);
}

// Activation: a formula that is just a column name shows that column selected.
void FormulaDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    tag_.clear();
    unloadRequested_ = false;
    host::SelectListItem(lstField, formulaText(), false);
}

void FormulaDialog::insertFromList(QListWidget* list, InsertionSource source) {
    const QListWidgetItem* item = list->currentItem();
    if (list->count() == 0 || !item || !item->isSelected()) return;
    const FormulaBoxState before{txtFormula->toPlainText(), txtFormula->selectionStart(),
                                 txtFormula->selectionLength()};
    const FormulaBoxState after = insertListEntry(before, item->text(), source);
    txtFormula->setPlainText(after.text);
    txtFormula->setCaret(after.selectionStart);
    if (source == InsertionSource::FunctionList) {
        // The focus rule selects the whole text; it is applied here too in
        // case the box had the focus already.
        txtFormula->setFocus(Qt::OtherFocusReason);
        txtFormula->selectWholeText();
    }
}

void FormulaDialog::onOk() {
    const QString formula = formulaText();
    txtFormula->setPlainText(formula);
    // The row condition may be emptied: the scheme then takes every row.
    const bool condition = fieldName_ == core::qText(core::kRowConditionCaption);
    if (condition && formula.isEmpty()) {
        tag_ = QStringLiteral("True");
        done(Accepted);
        return;
    }
    if (const std::optional<QString> refusal = formulaLengthRefusal(formula)) {
        warn(*refusal);
        return;
    }
    const formula::FormulaResult result = CheckFormula(formula);
    if (result.failed()) {
        warn(fromU16(result.message));
        return;
    }
    if (condition && !formula::truthValueOf(result.value)) {
        warn(QStringLiteral("行条件在第一行的值不是真或假！行条件必须为真（是对账单数据）或假。"));
        return;
    }
    tag_ = QStringLiteral("True");
    done(Accepted);
}

void FormulaDialog::onCancel() {
    tag_ = QStringLiteral("False");
    done(Rejected);
}

void FormulaDialog::reject() { onCancel(); }

void FormulaDialog::closeEvent(QCloseEvent* event) {
    // Closed by the title bar: the owner reads a Tag that is not "True" and
    // unloads the editor.
    tag_.clear();
    unloadRequested_ = true;
    event->accept();
    done(Rejected);
}

// Preview: the formula on every row of the file, formatted by the field
// name, into the preview grid's one column. The grid is hidden while it fills;
// long files show a progress dialog that can stop the pass.
void FormulaDialog::onPreview() {
    std::shared_ptr<void> wait = services_.busy();
    const QString formula = txtFormula->toPlainText();
    if (core::trimSpaces(formula).isEmpty()) {
        warn(QStringLiteral("没有公式!"));
        return;
    }
    const formula::FormulaResult check = CheckFormula(formula);
    if (check.failed()) {
        warn(fromU16(check.message));
        return;
    }
    try {
        spdResult->hide();
        const std::size_t rows = table_->rowCount();
        previewGrid_->clear();
        previewGrid_->setMaxRows(static_cast<int>(rows));

        FormulaPreview preview(formula, fieldName_);
        host::BusyProgress progress(this, windowTitle(), QStringLiteral("正在预览引入结果..."));
        progress.allowCancel(QStringLiteral("dlgPreviewProgress"), QStringLiteral("取消"));

        const std::size_t batch = kRowsPerThreadAndBatch * preview.threads();
        std::vector<QString> texts;
        {
            grid::GridBulkUpdate bulk(*previewGrid_);
            for (std::size_t first = 0; first < rows && !progress.wasCanceled(); first += batch) {
                preview.computeRows(*table_, first, batch, texts);
                previewGrid_->setColumnTexts(1, static_cast<int>(first) + 1, texts);
                progress.report(std::min(rows, first + batch), rows);
            }
        }
        const grid::GridHAlign align = previewAlignment(preview.format());
        if (align != grid::GridHAlign::Default) previewGrid_->setColumnAlignment(1, align);
        spdResult->show();
    } catch (const std::exception& failure) {
        spdResult->show();
        report(failure);
    }
}

void FormulaDialog::onOpenFile() {
    // The file dialog starts where the last statement file was opened.
    QString startDirectory;
    if (services_.userSettings) {
        try {
            startDirectory =
                QString::fromStdString(services_.userSettings->loadUserSetting("CM", "Oskavel", "Path", ""));
        } catch (const std::exception&) {
            // only where the dialog starts: it opens in the current directory instead
        }
    }
    openfile::OpenStatementFile(
        this, services_.openType,
        [this](const std::string& directory, const std::string& fileName) { LoadStatementFile(directory, fileName); },
        {}, startDirectory);
}

void FormulaDialog::onExample() {
    ExampleDialog page(this);  // loaded for each show, unloaded by its close button
    page.exec();
}

void FormulaDialog::warn(const QString& message) {
    if (services_.messages)
        services_.messages->showMessage(message.toStdString(), core::kWarningOk, core::kMessageTitle);
}

void FormulaDialog::report(const std::exception& failure) {
    if (services_.messages) services_.messages->reportError(core::toRuntimeError(failure, "dlgFormula"));
}

}  // namespace brevantor::schemes
