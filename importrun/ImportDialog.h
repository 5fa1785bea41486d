// dlgImport, "从文件引入银行对账单": the modal dialog in which the cashier picks
// the bank account and period, an import scheme and a statement file,
// computes the result lines, deletes those not to be imported and posts the
// rest. Its result text tells the host whether anything was posted.
#pragma once

#include "core/RecordSet.h"
#include "importrun/ImportSession.h"
#include "importrun/PostResults.h"
#include "openfile/OpenTypeDialog.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace brevantor::core {
class MessageService;
}

namespace brevantor::grid {
class GridModel;
class GridView;
}  // namespace brevantor::grid

namespace brevantor::host {
class HostContext;
}

namespace brevantor::statement {
class StatementTable;
}

namespace brevantor::importrun {

class StatementImport;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the form; load() fills it. Messages go through host.messages().
    explicit ImportDialog(host::HostContext& host, QWidget* parent = nullptr);
    // Unloads if not done yet.
    ~ImportDialog() override;

    // The load step: periods, accounts, schemes, the remembered scheme, grid
    // locks, button states. A failure is reported; the dialog keeps what was
    // filled so far.
    void load();
    // Saves the selected scheme and releases what the dialog holds, each step
    // on its own; runs once.
    void unload();

    // Preselects the bank account whose FItemID is id; nothing changes when
    // no account has it.
    void setItemID(std::int32_t id);

    // "True" once lines were posted, however the dialog was closed; else
    // "False" after "关闭(&C)" and "" after the title-bar close box.
    QString resultText() const;
    bool hasImported() const { return hasImported_; }

    void UpdateImportButtons();
    void ReloadSchemeList();

    // The file-grid steps and failure handling of LoadStatementFile around the
    // statement load step; run by the open-file flow.
    void LoadStatementFile(const std::string& directory, const std::string& fileName);

    // The statement file the dialog holds, or none.
    const statement::StatementTable* statementTable() const;
    grid::GridModel& fileGrid() { return *fileModel_; }
    grid::GridModel& resultGrid() { return *resultModel_; }

    // Esc is "关闭(&C)"; the title-bar close box only hides, leaving the result
    // text empty.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void onDesign();
    void onOpenFile();
    void onRefresh();
    void onDelete();
    void onImport();
    void onClose();
    // The completion box of a posting: its count, 确定, and 撤销本次引入(&U)
    // when the server told which posting holds the lines. Taking it back is
    // asked first; true when it was taken back.
    bool showCompletion(const PostingOutcome& outcome);
    // "下一个标记" and F8: the result grid's cursor to the next marked line.
    void onNextMark();
    // Another account or period: the marks of lines already posted again.
    void onTargetChanged();
    void updateSummary();
    // The posting the account and period lists choose.
    PostingTarget postingTarget() const;
    // Marks the result lines already posted into the chosen account; their
    // list, empty when there are none.
    std::vector<suiteapi::PostedMatch> markPostedLines();
    void report(const std::exception& failure);
    openfile::OpenTypeServices openTypeServices();
    std::int32_t selectedItemData(const QComboBox* list, const char* what) const;
    // The rows of the statement file held, 0 without one.
    std::int64_t statementRows() const;

    host::HostContext& host_;
    core::MessageService& messages_;

    core::RecordSet accountRecords_;
    core::RecordSet schemeRecords_;
    QString currentUserName_;
    bool hasImported_ = false;
    int standingPostings_ = 0;     // postings of this dialog not taken back
    bool closedByButton_ = false;  // "关闭(&C)" (or Esc) ended the dialog
    bool unloaded_ = false;

    grid::GridModel* fileModel_ = nullptr;
    grid::GridModel* resultModel_ = nullptr;
    // The road of the file: its table (shared with the file grid, which
    // shows its values without a copy), the computation into resultModel_,
    // the checks, the look for posted lines and the posting.
    std::unique_ptr<StatementImport> import_;

    QLabel* lblKm = nullptr;
    QComboBox* cmbAcct = nullptr;
    QLabel* lblPeriod = nullptr;
    QComboBox* cboPeriod = nullptr;
    QGroupBox* Frame1 = nullptr;
    QListWidget* lst = nullptr;
    QGroupBox* Frame2 = nullptr;
    grid::GridView* spdFile = nullptr;
    QGroupBox* Frame3 = nullptr;
    grid::GridView* spdResult = nullptr;
    QLabel* lblSummary = nullptr;
    QPushButton* cmdDesign = nullptr;
    QPushButton* cmdNextMark = nullptr;
    QPushButton* cmdOpenFile = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace brevantor::importrun
