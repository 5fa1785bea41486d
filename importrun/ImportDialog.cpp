// The import dialog: form, load, buttons and keys, unload.
#include "importrun/ImportDialog.h"

#include "core/VariantConversions.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "host/AccessibleNames.h"
#include "host/BusyProgress.h"
#include "host/ChoiceBox.h"
#include "host/DialogFonts.h"
#include "host/FormControls.h"
#include "host/HostContext.h"
#include "host/ListServices.h"
#include "host/Messages.h"
#include "host/Options.h"
#include "host/Periods.h"
#include "host/WaitCursor.h"
#include "importrun/detail/LeftOutRowMarks.h"
#include "importrun/detail/PostedLineMarks.h"
#include "importrun/detail/RaggedRowMarks.h"
#include "importrun/FailedFormulaMarks.h"
#include "importrun/ImportChoices.h"
#include "importrun/ResultGrid.h"
#include "importrun/ResultTotals.h"
#include "importrun/StatementImport.h"
#include "openfile/OpenStatementFlow.h"
#include "schemes/HostSchemeServer.h"
#include "schemes/SchemeManagerDialog.h"
#include "statement/StatementSchema.h"
#include "statement/StatementTable.h"
#include "suiteapi/BankNoteUndo.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include <functional>
#include <optional>

namespace brevantor::importrun {
namespace {

// Shows the hidden widget again when the scope ends, by either way.
class ShowAgain {
public:
    // Hiding the widget first keeps the steps of a refill from being painted one by one. The guard
    // holds a plain pointer, so the widget must outlive the scope.
    explicit ShowAgain(QWidget* widget) : widget_(widget) { widget_->setVisible(false); }
    ~ShowAgain() { widget_->setVisible(true); }
    ShowAgain(const ShowAgain&) = delete;
    ShowAgain& operator=(const ShowAgain&) = delete;

private:
    QWidget* widget_;
};

using host::BusyProgress;

// Turns missing user settings into an exception that LoadStatementFile reports like any other load
// failure. onOpenFile asks the registry itself instead, because it can do without the settings.
core::UserSettings& userSettingsOf(host::HostContext& host) {
    core::UserSettings* settings = host.registry().userSettings().get();
    if (!settings) throw core::RuntimeError(91, "dlgImport", "对象变量未设置：UserSettings");
    return *settings;
}

}  // namespace

// Only the form is built here. Periods, accounts and schemes are read by load(), so an error while
// reading them is reported by a dialog that already exists.
ImportDialog::ImportDialog(host::HostContext& host, QWidget* parent)
    : QDialog(parent), host_(host), messages_(host.messages()) {
    buildForm();
}

ImportDialog::~ImportDialog() { unload(); }

// The order of the steps matters: import_ takes a reference to resultModel_, so the model is
// created and set up first, and the closing UpdateImportButtons reads import_, both models and the
// buttons, so it can run only when all of them exist.
void ImportDialog::buildForm() {
    using host::makeButton;
    using host::makeFrame;
    using host::makeLabel;
    using host::twipsRect;
    constexpr double kLabelPoints = 9.75;
    setObjectName("dlgImport");
    setWindowTitle(QString::fromUtf8("从文件引入银行对账单"));
    host::makeFixedForm(this, 9510, 6855);

    lblKm = makeLabel(this, "lblKm", "账户：", QPoint(host::twips(165), host::twips(300)), kLabelPoints);
    cmbAcct = new QComboBox(this);
    cmbAcct->setObjectName("cmbAcct");
    cmbAcct->setFont(host::arialFont(9));
    cmbAcct->setGeometry(twipsRect(720, 240, 5850, 300));

    lblPeriod = makeLabel(this, "lblPeriod", "期间：", QPoint(host::twips(7425), host::twips(300)), kLabelPoints);
    cboPeriod = new QComboBox(this);
    cboPeriod->setObjectName("cboPeriod");
    cboPeriod->setFont(host::arialFont(9));
    cboPeriod->setGeometry(twipsRect(8010, 240, 1335, 300));

    Frame1 = makeFrame(this, "Frame1", "方案名", twipsRect(135, 690, 2415, 2780));
    lst = new QListWidget(Frame1);
    lst->setObjectName("lst");
    lst->setSelectionMode(QAbstractItemView::SingleSelection);
    lst->setGeometry(twipsRect(120, 240, 2160, 2400));

    Frame2 = makeFrame(this, "Frame2", " 银行对账单文件内容 ", twipsRect(2800, 690, 6555, 2750));
    // The models belong to the dialog and the views to their frames. Loading, computing and
    // marking work on the models, so hiding a view while it is refilled does not affect them.
    fileModel_ = new grid::GridModel(this);
    fileModel_->setObjectName("spdFileModel");
    fileModel_->setMaxCols(0);
    spdFile = new grid::GridView(Frame2);
    spdFile->setObjectName("spdFile");
    spdFile->setGridModel(fileModel_);
    spdFile->setGeometry(twipsRect(105, 240, 6345, 2400));
    spdFile->verticalHeader()->setDefaultSectionSize(18);

    // The line under the result grid takes the grid's lowest 255 twips.
    Frame3 = makeFrame(this, "Frame3", " 计算结果 ", twipsRect(135, 3585, 9220, 2655));
    resultModel_ = new grid::GridModel(this);
    resultModel_->setObjectName("spdResultModel");
    setupResultGrid(*resultModel_);
    import_ = std::make_unique<StatementImport>(host_, *resultModel_);
    spdResult = new grid::GridView(Frame3);
    spdResult->setObjectName("spdResult");
    spdResult->setGridModel(resultModel_);
    spdResult->setGeometry(twipsRect(90, 210, 9030, 2070));
    spdResult->verticalHeader()->setDefaultSectionSize(18);
    lblSummary = new QLabel(Frame3);
    lblSummary->setObjectName("lblSummary");
    lblSummary->setGeometry(twipsRect(90, 2295, 9030, 255));
    lblSummary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cmdDesign = makeButton(this, "cmdDesign", "定义引入方案(&F)", twipsRect(120, 6390, 1535, 300));
    // The next marked line of the result grid, also on F8 wherever the focus is.
    cmdNextMark = makeButton(this, "cmdNextMark", "下一个标记", twipsRect(1710, 6390, 1040, 300));
    cmdNextMark->setToolTip(QString::fromUtf8("转到下一个有标记的行（F8）"));
    cmdOpenFile = makeButton(this, "cmdOpenFile", "打开文件(&O)", twipsRect(2805, 6390, 1335, 300));
    cmdRefresh = makeButton(this, "cmdRefresh", "刷新计算结果(&R)", twipsRect(4310, 6390, 1535, 300));
    cmdDelete = makeButton(this, "cmdDelete", "删除行(&D)", twipsRect(6015, 6390, 1000, 300));
    cmdImport = makeButton(this, "cmdImport", "引入(&I)", twipsRect(7185, 6375, 1000, 300));
    cmdCancel = makeButton(this, "cmdCancel", "关闭(&C)", twipsRect(8355, 6390, 1000, 300));
    // UpdateImportButtons sets the refresh and delete buttons but leaves this one alone. It is
    // switched on by onRefresh and after an undone posting, and off again once lines are posted.
    cmdImport->setEnabled(false);

    // What a screen reader announces: each control's label or frame caption.
    host::nameByLabel(lblKm, cmbAcct);
    host::nameByLabel(lblPeriod, cboPeriod);
    host::nameByCaption(lst, Frame1->title());
    host::nameByCaption(spdFile, Frame2->title());
    host::nameByCaption(spdResult, Frame3->title());
    host::currentFollowsSelection(lst);

    // Each step links a control to the one before it, so the array order is the tab order. A new
    // control has to be put into the array at its place on the form.
    QWidget* order[] = {cmbAcct, cboPeriod, lst, spdFile, spdResult, cmdDesign, cmdNextMark,
                        cmdOpenFile, cmdRefresh, cmdDelete, cmdImport, cmdCancel};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(cmdDesign, &QPushButton::clicked, this, [this] { onDesign(); });
    connect(lst, &QListWidget::itemDoubleClicked, this, [this] { onDesign(); });
    connect(cmdOpenFile, &QPushButton::clicked, this, [this] { onOpenFile(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { onRefresh(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { onImport(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { onClose(); });
    connect(cmdNextMark, &QPushButton::clicked, this, [this] { onNextMark(); });
    auto* nextMark = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(nextMark, &QShortcut::activated, this, [this] { onNextMark(); });
    // The marks of lines already posted are for the account and period
    // chosen: another choice looks again.
    for (QComboBox* target : {cmbAcct, cboPeriod})
        connect(target, &QComboBox::currentIndexChanged, this, [this] { onTargetChanged(); });
    connect(spdResult, &grid::GridView::gridKeyPressed, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_Delete && grid::GridView::withoutShiftCtrlAlt(modifiers)) onDelete();
    });
    // The states of an empty dialog from the start, so that a load that fails
    // leaves no button enabled that cannot work.
    UpdateImportButtons();
}

void ImportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    host::centerOnScreen(this);
}

// Escape is sent through the close button so that onClose runs and closedByButton_ is set. The
// base class would call reject() instead, and resultText() would then report the close as one by
// the title bar.
void ImportDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ImportDialog::reject() {
    // The title-bar close box: hide; the result text says only whether lines
    // were posted.
    done(Rejected);
}

// The flag is set before done(), because whatever reacts to the dialog finishing may already ask
// for resultText().
void ImportDialog::onClose() {
    closedByButton_ = true;
    done(Accepted);
}

QString ImportDialog::resultText() const { return closeResultText(hasImported_, closedByButton_); }

// Gives null while no file is loaded. The table stays owned by import_, so the pointer must not be
// kept across a load or a releaseTable().
const statement::StatementTable* ImportDialog::statementTable() const { return import_->table().get(); }

// Gives 0 both without a table and for a table without rows. Callers that must tell the two apart
// also pass whether statementTable() is null.
std::int64_t ImportDialog::statementRows() const {
    const statement::StatementTable* table = statementTable();
    return table ? static_cast<std::int64_t>(table->rowCount()) : 0;
}

// To be called after anything that changes the loaded table or the number of result lines. It also
// rewrites the totals line, so callers need no separate updateSummary() unless only marks have
// changed.
void ImportDialog::UpdateImportButtons() {
    const ImportButtonStates states = importButtonStates(statementTable() != nullptr, statementRows(), resultModel_->maxRows());
    cmdRefresh->setEnabled(states.refresh);
    cmdDelete->setEnabled(states.remove);
    updateSummary();
}

void ImportDialog::onDelete() {
    if (resultModel_->maxRows() > 0 && resultModel_->hasActiveRow()) {
        const int row = resultModel_->activeRow();
        resultModel_->deleteRows(row, 1);
        resultModel_->setMaxRows(resultModel_->maxRows() - 1);
        UpdateImportButtons();
    }
}

void ImportDialog::onNextMark() {
    const int from = resultModel_->hasActiveRow() ? resultModel_->activeRow() : 0;
    const std::optional<int> next = resultModel_->nextNotedRow(from);
    if (!next) return;
    resultModel_->setActiveCell(std::max(resultModel_->activeCol(), 1), *next);
    spdResult->setFocus();
}

// Filling the two lists in load() also fires this signal. The import button is still disabled
// then, so the handler returns before asking the suite about lines that do not exist.
void ImportDialog::onTargetChanged() {
    // Only results computed and not yet posted have marks to follow.
    if (!cmdImport->isEnabled() || resultModel_->maxRows() == 0) return;
    markPostedLines();
    updateSummary();
}

void ImportDialog::report(const std::exception& failure) { host::ReportError(host_, failure, "dlgImport"); }

// All steps share one try block: the first failure is reported and the later steps are skipped,
// which leaves the button states set by buildForm. The accounts have to be loaded before setItemID
// can find one.
void ImportDialog::load() {
    try {
        PeriodChoices periods = loadPeriodChoices(host_);
        currentUserName_ = periods.currentUserName;
        cboPeriod->clear();
        for (const PeriodChoice& period : periods.periods) cboPeriod->addItem(period.label, period.itemData);
        // The periods start with the current one, so the first entry is the natural default.
        if (cboPeriod->count() > 0) cboPeriod->setCurrentIndex(0);

        accountRecords_ = loadAccountRecords(host_);
        cmbAcct->clear();
        for (const AccountChoice& account : accountChoicesOf(accountRecords_))
            cmbAcct->addItem(account.label, static_cast<qlonglong>(account.itemId));
        // A combo box selects its first item by itself when it is filled from empty. Clearing the
        // selection makes the user choose the account, or the host through setItemID, instead of
        // posting to whichever comes first.
        cmbAcct->setCurrentIndex(-1);

        ReloadSchemeList();
        // Selects the scheme whose name unload() saved when the dialog was last closed. The list
        // must be filled before this.
        host::SelectListItem(lst, host::GetOption(host_, "t_cm_Tessiver_Design", "", ""), true);

        fileModel_->setBlockLocked(1, 1, fileModel_->maxCols(), fileModel_->maxRows(), true);
        resultModel_->setBlockLocked(1, 1, resultModel_->maxCols(), resultModel_->maxRows(), true);
        UpdateImportButtons();
    } catch (const std::exception& failure) {
        report(failure);
    }
}

// Works only after load() has filled both the records and the list. The id is turned into its
// label because the list is searched by text; an id that no account has leaves the selection as it
// was.
void ImportDialog::setItemID(std::int32_t id) {
    if (const std::optional<QString> label = accountLabelOf(accountRecords_, id))
        host::SelectListItem(cmbAcct, *label, true);
}

// The selected name is read before the list is cleared and selected again afterwards, so the
// choice survives a reload if the scheme still exists. The records are fetched before the list is
// touched: a failing server call leaves the old entries standing. They are kept in schemeRecords_
// because onRefresh computes from them.
void ImportDialog::ReloadSchemeList() {
    const QString selected = host::SelectedListText(lst);
    {
        auto info = host_.create<suiteapi::ImportInfo>(suiteapi::progid::kImportInfo);
        schemeRecords_ = info->GetImportSet(host_.GetPropsString());
    }
    QStringList designNames;
    // A scheme has one record for each of its formulas, so the same name is collected several
    // times here, and schemeNamesOf makes the list entries from them.
    for (schemeRecords_.moveFirst(); !schemeRecords_.atEnd(); schemeRecords_.moveNext())
        designNames.append(core::textOf(schemeRecords_.field("FDesignname")));
    ShowAgain visible(lst);
    lst->clear();
    lst->addItems(schemeNamesOf(designNames));
    host::SelectListItem(lst, selected, true);
}

// Shared by opening a file and by the formula part of the scheme manager, so both use the same
// stored options. The callbacks capture this dialog and point to its messages_, so the services
// must not outlive it.
openfile::OpenTypeServices ImportDialog::openTypeServices() {
    openfile::OpenTypeServices services;
    services.messages = &messages_;
    services.getOption = [this](const std::string& key) {
        return host::GetOption(host_, QString::fromStdString(key), "", "").toStdString();
    };
    services.saveOption = [this](const std::string& key, const std::string& value) {
        host::SaveOption(host_, QString::fromStdString(key), QString::fromStdString(value), "");
    };
    services.prepare = [this](const std::string& directory, const std::string& fileName,
                              const statement::StatementLayout& layout) {
        // The caller learns only whether the schema was prepared; the details of the result are
        // dropped.
        return statement::PrepareStatementSchema(directory, fileName, layout, messages_).has_value();
    };
    return services;
}

// The server and services are declared before the manager because it works with them until it is
// destroyed. The inner block ends the manager before the list is reloaded, and the reload happens
// however the manager was closed, since schemes may have been changed in either case.
void ImportDialog::onDesign() {
    try {
        schemes::HostSchemeServer server(host_);
        schemes::SchemeServices services;
        services.messages = &messages_;
        services.server = &server;
        services.formula.messages = &messages_;
        services.formula.userSettings = host_.registry().userSettings().get();
        services.formula.openType = openTypeServices();
        // The caller holds the wait cursor for as long as it keeps the returned pointer. A
        // shared_ptr<void> made from make_shared still destroys the real WaitCursor, so the caller
        // needs to know nothing of its type.
        services.formula.waitCursor = [this] {
            return std::shared_ptr<void>(std::make_shared<host::WaitCursor>(host_.waitCounter()));
        };
        {
            schemes::SchemeManagerDialog manager(services, this);
            if (lst->currentRow() > 0 && lst->currentItem()->isSelected())
                manager.setDesign(host::SelectedListText(lst));
            manager.exec();
        }
        ReloadSchemeList();
    } catch (const std::exception& failure) {
        report(failure);
    }
}

// Missing settings, or settings that fail to load, leave startDirectory empty and do not stop the
// opening. The actual reading happens in LoadStatementFile, which is passed in as a callback.
void ImportDialog::onOpenFile() {
    QString startDirectory;
    if (core::UserSettings* settings = host_.registry().userSettings().get()) {
        try {
            startDirectory = QString::fromStdString(settings->loadUserSetting("CM", "Oskavel", "Path", ""));
        } catch (const std::exception&) {
            // Only where the file dialog starts; it opens in the current directory instead.
        }
    }
    openfile::OpenStatementFile(
        this, openTypeServices(),
        [this](const std::string& directory, const std::string& fileName) { LoadStatementFile(directory, fileName); },
        [this] { UpdateImportButtons(); }, startDirectory);
}

void ImportDialog::LoadStatementFile(const std::string& directory, const std::string& fileName) {
    host::WaitCursor wait(host_.waitCounter());
    ShowAgain visible(spdFile);
    try {
        // The location is remembered only once the grid shows the new file.
        import_->load(directory, fileName, userSettingsOf(host_),
                      [this](const std::shared_ptr<statement::StatementTable>& table) {
                          // The new table is shown first, then the old results are dropped, and
                          // the ragged rows are marked last because their marks go onto the rows
                          // just shown.
                          openfile::showStatementInFileGrid(*fileModel_, table);
                          resultModel_->setMaxRows(0);  // the results were of the file before
                          markRaggedRows(*fileModel_, *table);
                      });
        if (!import_->raggedLines().rows.empty()) updateSummary();
        UpdateImportButtons();
    } catch (const std::exception& failure) {
        // No table is kept after a failed load, so a later refresh is refused instead of computing
        // from a file that was not fully taken over.
        import_->releaseTable();
        report(failure);
    }
}

void ImportDialog::onRefresh() {
    const bool schemeSelected = lst->currentItem() && lst->currentItem()->isSelected();
    // A refusal holds the message to show; an empty one means there is a table with rows and a
    // selected scheme, as the function is given all three facts.
    if (const auto refusal = refreshRefusal(statementTable() != nullptr, statementRows(), schemeSelected)) {
        host::ShowMessage(host_, QString::fromStdString(*refusal), core::kWarningOk, core::kMessageTitle);
        return;
    }
    {
        host::WaitCursor wait(host_.waitCounter());
        try {
            // Both guards live inside the try block, so on a failure the progress window is closed
            // and the grid visible again before the handler shows its message.
            BusyProgress progress(this, QString::fromUtf8("刷新计算结果"), QString::fromUtf8("正在计算结果…"));
            ShowAgain visible(spdResult);
            import_->compute(schemeRecords_, host::SelectedListText(lst),
                             [&progress](std::size_t done, std::size_t total) { progress.report(done, total); });
            UpdateImportButtons();
        } catch (const std::exception& failure) {
            // The wait cursor was created outside the try block and would still be showing over
            // the error message, so it is released by hand first.
            wait.release();
            report(failure);
        }
        // The rows that are no statement lines, greyed in the file grid.
        if (const statement::StatementTable* table = statementTable()) markLeftOutRows(*fileModel_, *table, import_->leftOutRows());
    }
    cmdImport->setEnabled(true);
    // The lines are painted before the look for lines already posted, which
    // reads every line once more: the cashier sees the results at once.
    spdResult->viewport()->repaint();
    markPostedLines();
    updateSummary();
}

void ImportDialog::onImport() {
    UpdateImportButtons();
    if (!cmdImport->isEnabled()) return;
    PostingOutcome outcome;
    bool undone = false;
    try {
        // Throws when no period is selected; the handler below reports it and nothing is posted.
        PostingTarget target = postingTarget();
        // Lines already posted are marked, and the cashier chooses: only the
        // new lines, all of them again, or nothing (the default).
        const std::vector<suiteapi::PostedMatch> posted = markPostedLines();
        updateSummary();
        if (!posted.empty()) {
            const auto lines = static_cast<std::size_t>(resultModel_->maxRows());
            // The answer is used as a PostedLinesAnswer value, so the order of the captions must
            // match that enumeration. The first choice is enabled only if something new remains: 5
            // matches among 12 lines allow it, 12 among 12 do not.
            const int answer = host::askChoice(this, postedLinesQuestion(posted, lines),
                                               {{QString::fromUtf8(kPostNewCaption), posted.size() < lines},
                                                {QString::fromUtf8(kPostAllCaption)},
                                                {QString::fromUtf8(kCancelCaption)}},
                                               static_cast<int>(PostedLinesAnswer::Cancel),
                                               static_cast<int>(PostedLinesAnswer::Cancel));
            const std::optional<DuplicateLines> duplicates = duplicateLinesFor(static_cast<PostedLinesAnswer>(answer));
            if (!duplicates) return;
            target.duplicates = *duplicates;
        }
        BusyProgress progress(this, QString::fromUtf8("引入银行对账单"), QString::fromUtf8("正在检查并引入…"));
        // The second callback must run before the third: it counts the posting as standing, and an
        // undo chosen in showCompletion takes that count back. Setting hasImported_ there also
        // keeps it true if a later step throws.
        outcome = import_->PostResults(
            target, [&progress](std::size_t done, std::size_t total) { progress.report(done, total); },
            [this](const PostingOutcome& kept) {
                // Skipping lines posted meanwhile may leave none to post:
                // no posting then, and the host hears "False".
                if (kept.count == 0) return;
                hasImported_ = true;
                ++standingPostings_;
            },
            [this, &undone](const PostingOutcome& done) { undone = showCompletion(done); });
    } catch (const std::exception& failure) {
        report(failure);
        return;
    }
    if (undone) {
        // The lines are computed and not posted again: they may be posted
        // anew, and the marks and totals say what the store now holds.
        markPostedLines();
        UpdateImportButtons();
        return;
    }
    // With the import button off, the same lines cannot be posted twice by another click, and
    // onTargetChanged stops looking for posted lines. Refresh and delete are decided anew by the
    // next UpdateImportButtons.
    if (outcome.status == PostingOutcome::Status::Posted) {
        cmdRefresh->setEnabled(false);
        cmdDelete->setEnabled(false);
        cmdImport->setEnabled(false);
    }
}

// Gives true only when the posting was really undone. Keeping it, declining the second question
// and a failed undo all give false, and onImport then treats the lines as posted.
bool ImportDialog::showCompletion(const PostingOutcome& outcome) {
    const QString title = QString::fromUtf8(core::kMessageTitle);
    QMessageBox box(QMessageBox::Information, title, outcome.message, QMessageBox::NoButton, this);
    box.setObjectName("msgBox");
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QString::fromUtf8("确定"), QMessageBox::AcceptRole);
    // Undo is offered only when there is a posting number to undo and at least one line was
    // posted; otherwise the pointer stays null and the test below returns at once.
    QPushButton* undo = outcome.posting && outcome.count > 0
                            ? box.addButton(QString::fromUtf8("撤销本次引入(&U)"), QMessageBox::DestructiveRole)
                            : nullptr;
    box.setDefaultButton(ok);
    // Escape and the close box count as the confirming button, so dismissing the message never
    // starts an undo.
    box.setEscapeButton(ok);
    box.exec();
    if (!undo || box.clickedButton() != undo) return false;
    const QString question =
        QString::fromUtf8("真的要撤销本次引入吗？刚引入的 %1 条银行对账单数据将被删除。").arg(outcome.count);
    if (host::ShowMessage(host_, question, core::kQuestionOkCancel, title) != core::kButtonOk) return false;
    std::int64_t taken = 0;
    try {
        host::WaitCursor wait(host_.waitCounter());
        taken = host_.create<suiteapi::BankNoteUndo>(suiteapi::progid::kBankNoteUndo)
                    ->UndoPosting(host_.GetPropsString(), *outcome.posting, currentUserName_);
    } catch (const std::exception& failure) {
        report(failure);
        return false;
    }
    // The host hears that lines were posted only while one of this
    // dialog's postings stands.
    hasImported_ = --standingPostings_ > 0;
    cmdImport->setEnabled(true);
    host::ShowMessage(
        host_, QString::fromUtf8("引入记录 %1 已撤销，删除了 %2 条银行对账单数据。").arg(*outcome.posting).arg(taken),
        core::kInformationOk, title);
    return true;
}

// A list without a selection throws instead of giving 0, which could be mistaken for real item
// data. The text in what names the control in the error message.
std::int32_t ImportDialog::selectedItemData(const QComboBox* list, const char* what) const {
    if (list->currentIndex() < 0)
        throw core::RuntimeError(381, "dlgImport", std::string("无效的属性数组索引：") + what);
    return static_cast<std::int32_t>(list->currentData().toLongLong());
}

// The line is built from the inside out: totals, then posted, failed, ragged and left-out counts.
// The posted and failed counts come from the notes on the result grid, the other two from import_,
// because they concern rows of the file. The next-mark button follows the notes of every kind
// together.
void ImportDialog::updateSummary() {
    const QString totals = totalsLineWithFailedLines(
        totalsLineWithPostedLines(totalsLineText(totalResultLines(*resultModel_)),
                                  resultModel_->rowNoteCount(kPostedLineNote)),
        resultModel_->rowNoteCount(kFailedFormulaNote));
    host::setFittingText(lblSummary,
                         totalsLineWithLeftOutRows(totalsLineWithRaggedRows(totals, import_->raggedLines().rows.size()),
                                                   import_->leftOutRows().size()));
    cmdNextMark->setEnabled(resultModel_->rowNoteCount() > 0);
}

// A missing account is passed on with accountItemId at its default, while a missing period throws.
// Callers therefore need a selected period or a handler for the exception.
PostingTarget ImportDialog::postingTarget() const {
    PostingTarget target;
    if (cmbAcct->currentIndex() >= 0) target.accountItemId = selectedItemData(cmbAcct, "cmbAcct");
    const Period period = periodOfItemData(selectedItemData(cboPeriod, "cboPeriod"));
    target.year = period.year;
    target.period = period.period;
    target.periodLabel = host::SelectedListText(cboPeriod);
    target.userName = currentUserName_;
    return target;
}

// Without a selected period, or when the look fails, the list is empty. onImport then asks no
// question about duplicates and goes on to the posting.
std::vector<suiteapi::PostedMatch> ImportDialog::markPostedLines() {
    std::vector<suiteapi::PostedMatch> posted;
    try {
        if (cboPeriod->currentIndex() >= 0) posted = import_->findPosted(postingTarget());
    } catch (const std::exception& failure) {
        // The look is an aid: a failure is reported, and the posting's own
        // checks still run.
        report(failure);
    }
    // The namespace is needed because this method has the same name and would hide the free
    // function. It is called with an empty list as well, not only when there are matches.
    importrun::markPostedLines(*resultModel_, posted);
    return posted;
}

// The flag is set before any work, so the steps run once even if unload() is called before the
// destructor calls it again. Failures are swallowed because an exception leaving a destructor
// would end the program.
void ImportDialog::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    try {
        host::SaveOption(host_, "t_cm_Tessiver_Design", host::SelectedListText(lst), "");
    } catch (const std::exception&) {
        // Each unload step stands on its own.
    }
    try {
        accountRecords_ = core::RecordSet();
        schemeRecords_ = core::RecordSet();
        import_->releaseTable();
    } catch (const std::exception&) {
    }
}

}  // namespace brevantor::importrun
