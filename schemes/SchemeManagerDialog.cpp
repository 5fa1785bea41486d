// The scheme manager: the form, its load step, and what each button, the
// scheme list and the formula grid do.
#include "schemes/SchemeManagerDialog.h"

#include "schemes/FormulaDialog.h"
#include "schemes/NameDialog.h"

#include "core/RowCondition.h"
#include "core/SplitPath.h"
#include "core/TargetFields.h"
#include "core/TextViews.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "host/AccessibleNames.h"
#include "host/DialogFonts.h"
#include "host/FormControls.h"
#include "host/QtMessageService.h"
#include "openfile/FileProposal.h"
#include "openfile/OpenStatementFlow.h"
#include "proposal/SchemeProposal.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <limits>

namespace brevantor::schemes {

namespace {

// The target fields, then the row condition.
constexpr int kGridRows = static_cast<int>(core::kTargetFieldCount) + 1;
constexpr int kConditionRow = kGridRows;

QString conditionCaption() { return core::qText(core::kRowConditionCaption); }
constexpr grid::GridColour kFieldColour = 13103070;    // red 222, green 239, blue 199
constexpr grid::GridColour kFormulaColour = 15725818;  // red 250, green 244, blue 239

// The note that marks a field the proposal could not decide, and its colour
// (red 255, green 221, blue 170).
constexpr int kUnsureFieldNote = 1;
constexpr grid::GridColour kUnsureFieldColour = 11197951;

// A button of the row along the bottom; none answers Enter (host::makeButton):
// Enter in the grid defines a formula.
QPushButton* makeBottomButton(QWidget* parent, const char* name, const char* caption, int left, int width) {
    return host::makeButton(parent, name, caption, host::twipsRect(left, 4080, width, 360));
}

QString qText(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }

}  // namespace

SchemeManagerDialog::SchemeManagerDialog(SchemeServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    buildForm();
    load();
}

SchemeManagerDialog::~SchemeManagerDialog() = default;

void SchemeManagerDialog::buildForm() {
    setObjectName(QStringLiteral("dlgDesign"));
    setWindowTitle(QStringLiteral("定义引入方案"));
    host::makeFixedForm(this, 8505, 4620);

    Frame1 = new QGroupBox(QStringLiteral(" 方案 "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(host::twipsRect(120, 90, 2400, 3840));
    lst = new QListWidget(Frame1);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setGeometry(host::twipsRect(105, 285, 2190, 3435));
    lst->setSelectionMode(QAbstractItemView::SingleSelection);

    Frame2 = new QGroupBox(QStringLiteral(" 公式 "), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(host::twipsRect(2640, 90, 5745, 3840));
    grid_ = new grid::GridModel(this);
    spd = new grid::GridView(Frame2);
    spd->setObjectName(QStringLiteral("spd"));
    spd->setGeometry(host::twipsRect(105, 285, 5535, 3435));
    spd->setGridModel(grid_);
    spd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    spd->verticalHeader()->setDefaultSectionSize(spd->fontMetrics().height() + 8);  // seven rows in view
    spd->installEventFilter(this);

    cmdInsert = makeBottomButton(this, "cmdInsert", "新增方案(&N)", 120, 1260);
    cmdPropose = makeBottomButton(this, "cmdPropose", "按文件生成方案(&G)", 1440, 1800);
    cmdPropose->setToolTip(QStringLiteral("读取一个银行对账单文件，按它的内容生成新的引入方案"));
    cmdDelete = makeBottomButton(this, "cmdDelete", "删除方案(&D)", 3300, 1260);
    cmdSaveAs = makeBottomButton(this, "cmdSaveAs", "方案另存为...", 4620, 1380);
    cmdFormula = makeBottomButton(this, "cmdFormula", "定义公式", 6060, 1080);
    cmdCancel = makeBottomButton(this, "cmdCancel", "关闭(&C)", 7305, 1080);

    host::nameByCaption(lst, Frame1->title());
    host::nameByCaption(spd, Frame2->title());
    host::currentFollowsSelection(lst);

    setTabOrder(lst, spd);
    setTabOrder(spd, cmdInsert);
    setTabOrder(cmdInsert, cmdPropose);
    setTabOrder(cmdPropose, cmdDelete);
    setTabOrder(cmdDelete, cmdSaveAs);
    setTabOrder(cmdSaveAs, cmdFormula);
    setTabOrder(cmdFormula, cmdCancel);

    connect(lst, &QListWidget::itemSelectionChanged, this, &SchemeManagerDialog::onSchemeSelected);
    connect(spd, &grid::GridView::gridDoubleClicked, this, [this] { onFormula(); });
    connect(cmdInsert, &QPushButton::clicked, this, &SchemeManagerDialog::onInsert);
    connect(cmdPropose, &QPushButton::clicked, this, &SchemeManagerDialog::onPropose);
    connect(cmdDelete, &QPushButton::clicked, this, &SchemeManagerDialog::onDelete);
    connect(cmdSaveAs, &QPushButton::clicked, this, &SchemeManagerDialog::onSaveAs);
    connect(cmdFormula, &QPushButton::clicked, this, &SchemeManagerDialog::onFormula);
    connect(cmdCancel, &QPushButton::clicked, this, &SchemeManagerDialog::reject);
}

// Form load: the grid's two locked, coloured columns with the target fields,
// then the scheme list.
void SchemeManagerDialog::load() {
    grid_->setMaxCols(2);
    grid_->setMaxRows(kGridRows);
    grid_->setColumnWidth(0, 0);  // no row numbers
    grid_->setColumnWidth(1, 10.12);
    grid_->setColumnWidth(2, 29.12);
    grid_->setCaption(1, QStringLiteral("列名"));
    grid_->setCaption(2, QStringLiteral("公式"));
    grid_->setBlockLocked(1, 1, 2, grid_->maxRows(), true);
    grid_->setColumnBackColour(1, kFieldColour);
    grid_->setColumnBackColour(2, kFormulaColour);
    // The target fields in the order of a scheme's rows.
    for (std::size_t i = 0; i < core::kSchemeOrder.size(); ++i)
        grid_->setCellText(1, static_cast<int>(i) + 1,
                           core::qText(core::targetField(core::kSchemeOrder[i]).caption));
    grid_->setCellText(1, kConditionRow, conditionCaption());
    try {
        LoadSchemeList();
    } catch (const std::exception& failure) {
        report(failure);
    }
}

void SchemeManagerDialog::LoadSchemeList() {
    std::shared_ptr<void> wait = services_.formula.busy();
    try {
        records_ = services_.server->getImportSet();
        lst->hide();
        lst->clear();
        lst->addItems(schemeNames(records_));
        for (int row = 1; row <= grid_->maxRows(); ++row) grid_->setCellText(2, row, QString());
        if (lst->count() > 0) lst->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        lst->show();
    } catch (...) {
        lst->show();
        throw;
    }
    const bool haveRows = !records_.empty();
    cmdDelete->setEnabled(haveRows);
    cmdSaveAs->setEnabled(haveRows);
    cmdFormula->setEnabled(haveRows);
}

QString SchemeManagerDialog::selectedScheme() const {
    const QListWidgetItem* item = lst->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void SchemeManagerDialog::setDesign(const QString& name) {
    int last = -1;
    for (int i = 0; i < lst->count(); ++i)
        if (lst->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) last = i;
    if (last < 0) return;
    if (lst->currentRow() == last && lst->item(last)->isSelected())
        onSchemeSelected();  // already selected: fill the grid as a click does
    else
        lst->setCurrentRow(last, QItemSelectionModel::ClearAndSelect);
}

// Selecting a scheme: its field rows in ascending FID fill the grid from row
// 1; rows below the last one written keep what they showed. The last row is
// the row condition's, empty when the scheme has none.
void SchemeManagerDialog::onSchemeSelected() {
    const QString name = selectedScheme();
    if (name.isEmpty()) return;
    grid_->clearRowNotes(kUnsureFieldNote);
    int row = 1;
    grid_->setCurrentRow(row);
    grid_->setCellText(1, kConditionRow, conditionCaption());
    grid_->setCellText(2, kConditionRow, QString());
    for (const SchemeRow& record : schemeRows(records_, name)) {
        if (record.columnName == conditionCaption()) {
            grid_->setCellText(2, kConditionRow, record.formula);
            continue;
        }
        if (row >= kConditionRow) continue;  // a scheme with rows of its own beyond the fields
        grid_->setCellText(1, row, record.columnName);
        grid_->setCellText(2, row, record.formula);
        grid_->setCurrentRow(++row);
    }
}

void SchemeManagerDialog::createWithName(const std::function<void(const QString&)>& create) {
    NameDialog prompt(*services_.messages, this);  // loaded afresh, so its box starts empty
    try {
        prompt.exec();
        if (prompt.tag() != QStringLiteral("True")) return;
        std::shared_ptr<void> wait = services_.formula.busy();
        const QString name = prompt.designName();
        create(name);
        LoadSchemeList();
        // The new entry: spelled as asked, else as the list groups it.
        int found = -1;
        for (int i = 0; i < lst->count() && found < 0; ++i)
            if (lst->item(i)->text() == name) found = i;
        for (int i = 0; i < lst->count() && found < 0; ++i)
            if (lst->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) found = i;
        if (found >= 0) lst->setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
    } catch (const std::exception& failure) {
        report(failure);
    }
}

void SchemeManagerDialog::onInsert() {
    createWithName([this](const QString& name) { services_.server->insertImportSet(name); });
}

void SchemeManagerDialog::onSaveAs() {
    const QString source = selectedScheme();
    if (source.isEmpty()) return;  // nothing to copy
    createWithName([this, source](const QString& name) { services_.server->saveAsImportSet(source, name); });
}

void SchemeManagerDialog::onDelete() {
    try {
        const QString name = selectedScheme();
        if (name.isEmpty()) return;  // a scheme without a name is never deleted
        if (services_.messages->showMessage("真的要删除此方案吗?", core::kQuestionOkCancel, core::kMessageTitle) !=
            core::kButtonOk)
            return;
        std::shared_ptr<void> wait = services_.formula.busy();
        QStringList entries;
        for (int i = 0; i < lst->count(); ++i) entries.append(lst->item(i)->text());
        const QString neighbour = entryAfterDelete(entries, lst->currentRow());
        services_.server->deleteImportSet(name);
        LoadSchemeList();
        if (neighbour.isEmpty()) {
            lst->clearSelection();
            return;
        }
        for (int i = 0; i < lst->count(); ++i)
            if (lst->item(i)->text() == neighbour) {
                lst->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
                break;
            }
    } catch (const std::exception& failure) {
        report(failure);
    }
}

// Define formula: the editor edits the formula of the grid's active row, and
// an accepted formula is written into the grid and saved on the server.
void SchemeManagerDialog::onFormula() {
    try {
        const QString scheme = selectedScheme();
        if (scheme.isEmpty() || !grid_->hasActiveRow()) return;
        const int row = grid_->activeRow();
        const QString field = grid_->cellText(1, row);
        if (field.isEmpty()) return;  // the spare row names no target field
        if (!editor_) editor_ = std::make_unique<FormulaDialog>(services_.formula, this);
        editor_->setFieldName(field);
        editor_->setFormulaText(grid_->cellText(2, row));
        editor_->exec();
        const bool accepted = editor_->tag() == QStringLiteral("True");
        const QString formula = accepted ? editor_->formulaText() : QString();
        if (editor_->unloadRequested()) editor_.reset();  // closed by its title bar
        if (!accepted) return;

        grid_->setCellText(2, row, formula);
        grid_->setCellForeColour(2, row, 0);
        QCoreApplication::processEvents();  // let the grid repaint before the server call
        std::shared_ptr<void> wait = services_.formula.busy();
        services_.server->updateFormula(scheme, field, formula);
        // Keep the cached rows in step, so that selecting the scheme again shows
        // the formula just saved. The condition's row comes and goes with it.
        bool found = false;
        for (SchemeRow& record : records_)
            if (record.designName.compare(scheme, Qt::CaseInsensitive) == 0 && record.columnName == field) {
                record.formula = formula;
                found = true;
            }
        if (field == conditionCaption()) {
            if (formula.isEmpty())
                std::erase_if(records_, [&](const SchemeRow& record) {
                    return record.columnName == field && record.designName.compare(scheme, Qt::CaseInsensitive) == 0;
                });
            else if (!found)
                records_.push_back({std::numeric_limits<qint64>::max(), scheme, field, formula});
        }
    } catch (const std::exception& failure) {
        report(failure);
    }
}

// 按文件生成方案: the file dialog, the proposal, the name prompt, the
// proposal shown in the grid, and the new scheme saved only when accepted.
void SchemeManagerDialog::onPropose() {
    try {
        QString startDirectory;
        if (services_.formula.userSettings) {
            try {
                startDirectory = QString::fromStdString(
                    services_.formula.userSettings->loadUserSetting("CM", "Oskavel", "Path", ""));
            } catch (const std::exception&) {
                // Only where the file dialog starts.
            }
        }
        const QString chosen = openfile::chooseStatementFile(this, startDirectory);
        if (chosen.isEmpty()) return;
        const auto [directory, fileName] = core::SplitPath(chosen.toStdString());
        proposal::SchemeProposal proposed;
        {
            std::shared_ptr<void> wait = services_.formula.busy();
            proposed = openfile::proposeFromFile(directory, fileName, services_.formula.openType.kinds);
        }
        NameDialog prompt(*services_.messages, this);
        prompt.exec();
        if (prompt.tag() != QStringLiteral("True")) return;
        const QString name = prompt.designName();
        for (const SchemeRow& record : records_)
            if (record.designName.compare(name, Qt::CaseInsensitive) == 0) {
                services_.messages->showMessage("引入方案“" + record.designName.toStdString() + "”已经存在！",
                                                core::kWarningOk, core::kMessageTitle);
                return;
            }
        showProposal(proposed);
        if (!proposalAccepted(name, QString::fromStdString(fileName), proposed)) {
            // Back to the selected scheme's formulas, as they were.
            grid_->clearRowNotes(kUnsureFieldNote);
            for (int row = 1; row <= grid_->maxRows(); ++row) grid_->setCellText(2, row, QString());
            onSchemeSelected();
            return;
        }
        std::shared_ptr<void> wait = services_.formula.busy();
        services_.server->insertImportSet(name);
        for (int f = 0; f < proposal::kFieldCount; ++f) {
            const std::u16string& formula = proposed.formulas[static_cast<std::size_t>(f)];
            if (!formula.empty())
                services_.server->updateFormula(name, qText(proposal::fieldNameOf(f)), qText(formula));
        }
        // The row condition goes with the formulas (saved, as a field's
        // formula, under its row's caption).
        if (!proposed.condition.empty())
            services_.server->updateFormula(name, conditionCaption(), qText(proposed.condition));
        LoadSchemeList();
        setDesign(name);
        markUnsureFields(proposed);
    } catch (const std::exception& failure) {
        report(failure);
    }
}

void SchemeManagerDialog::showProposal(const proposal::SchemeProposal& proposed) {
    for (int row = 1; row <= grid_->maxRows(); ++row) {
        const QString field = grid_->cellText(1, row);
        QString formula;
        for (int f = 0; f < proposal::kFieldCount; ++f)
            if (field == qText(proposal::fieldNameOf(f)))
                formula = qText(proposed.formulas[static_cast<std::size_t>(f)]);
        if (!field.isEmpty() && field == conditionCaption()) formula = qText(proposed.condition);
        grid_->setCellText(2, row, formula);
    }
    markUnsureFields(proposed);
}

void SchemeManagerDialog::markUnsureFields(const proposal::SchemeProposal& proposed) {
    grid_->clearRowNotes(kUnsureFieldNote);
    for (const proposal::UnsureReason& unsure : proposed.unsure)
        for (int row = 1; row <= grid_->maxRows(); ++row)
            if (grid_->cellText(1, row) == qText(unsure.field))
                grid_->setRowNote(
                    row, {QStringLiteral("未能确定：") + qText(unsure.reason), kUnsureFieldColour, kUnsureFieldNote});
}

// The question says everything the grid shows, in the grid's order, so that
// it can be read while it is open: each formula, the condition, and why a
// field is empty.
bool SchemeManagerDialog::proposalAccepted(const QString& name, const QString& fileName,
                                           const proposal::SchemeProposal& proposed) {
    QString text = QStringLiteral("按文件“%1”生成的方案“%2”：\n").arg(fileName, name);
    bool conditionShown = false;
    for (int row = 1; row <= grid_->maxRows(); ++row) {
        const QString field = grid_->cellText(1, row);
        if (field.isEmpty()) continue;
        const QString formula = grid_->cellText(2, row);
        text += QStringLiteral("\n%1：%2").arg(field, formula.isEmpty() ? QStringLiteral("（空）") : formula);
        conditionShown = conditionShown || field == conditionCaption();
    }
    if (!proposed.condition.empty() && !conditionShown)
        text += QStringLiteral("\n%1：%2").arg(conditionCaption(), qText(proposed.condition));
    if (!proposed.unsure.empty()) {
        text += QStringLiteral("\n\n未能确定：");
        for (const proposal::UnsureReason& unsure : proposed.unsure)
            text += QStringLiteral("\n%1：%2").arg(qText(unsure.field), qText(unsure.reason));
    }
    text += QStringLiteral("\n\n保存这个方案吗？");
    return services_.messages->showMessage(text.toStdString(), core::kQuestionOkCancel, core::kMessageTitle) ==
           core::kButtonOk;
}

void SchemeManagerDialog::reject() {
    editor_.reset();  // closing the manager unloads the formula editor
    QDialog::reject();
}

// Enter in the grid without Shift, Ctrl or Alt defines the formula of the
// active row; with one of them it does nothing. Either way it goes no further,
// so no button takes it.
bool SchemeManagerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == spd && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (grid::GridView::withoutShiftCtrlAlt(key->modifiers())) onFormula();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SchemeManagerDialog::report(const std::exception& failure) {
    if (services_.messages) services_.messages->reportError(core::toRuntimeError(failure, "dlgDesign"));
}

}  // namespace brevantor::schemes
