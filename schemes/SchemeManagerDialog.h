// dlgDesign, "定义引入方案": the scheme manager. It lists the schemes, shows
// the formulas of the selected scheme's six target fields, creates, copies
// and deletes schemes on the bank-statement server, and opens the formula
// editor for one field, saving what the editor returns.
//
// 按文件生成方案(&G) proposes a new scheme from a statement file the cashier
// picks (proposal::proposeScheme): it asks for the name with the name
// prompt, shows the proposed formulas in the grid with the fields it could
// not decide marked (their reasons as the rows' notes), and saves the
// scheme only when the cashier accepts it.
//
// The import dialog creates it, sets Design to its own selected scheme
// (unless that is its first entry), shows it with exec() and reloads its
// scheme list afterwards. Destroying the manager unloads the formula editor.
#pragma once

#include "schemes/FormulaServices.h"
#include "schemes/SchemeList.h"
#include "schemes/SchemeServer.h"

#include "core/MessageService.h"

#include <QDialog>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace brevantor::grid {
class GridModel;
class GridView;
}  // namespace brevantor::grid

namespace brevantor::proposal {
struct SchemeProposal;
}

namespace brevantor::schemes {

class FormulaDialog;

/// What the scheme manager needs from the component around it.
struct SchemeServices {
    core::MessageService* messages = nullptr;
    SchemeServer* server = nullptr;
    FormulaServices formula;  // for the formula editor
};

class SchemeManagerDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Design READ selectedScheme WRITE setDesign)
public:
    /// Builds the form and runs its load step (grid set-up, LoadSchemeList);
    /// a failure of the load is reported and the manager opens with what it has.
    explicit SchemeManagerDialog(SchemeServices services, QWidget* parent = nullptr);
    ~SchemeManagerDialog() override;

    /// Selects the entry whose text equals name ignoring case (the last such
    /// entry when several do) and fills the grid as a click on it does.
    void setDesign(const QString& name);

    /// Reads the schemes from the server anew and lists them, selecting the
    /// first. A failure propagates as core::RuntimeError.
    void LoadSchemeList();

    /// The selected entry's text, "" when none is selected.
    QString selectedScheme() const;

    /// The formula grid (column 1 the target field, column 2 its formula).
    grid::GridModel& formulaGrid() { return *grid_; }

    /// The formula editor once loaded by a first "定义公式", else null.
    FormulaDialog* formulaEditor() const { return editor_.get(); }

    /// Esc and the title bar close the manager, as "关闭(&C)" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void load();
    void onSchemeSelected();
    void onInsert();
    void onSaveAs();
    void onDelete();
    void onFormula();
    void onPropose();
    // The proposal's formulas in the grid, its unsure fields marked.
    void showProposal(const proposal::SchemeProposal& proposed);
    void markUnsureFields(const proposal::SchemeProposal& proposed);
    // Whether the cashier saves the proposal shown under name.
    bool proposalAccepted(const QString& name, const QString& fileName, const proposal::SchemeProposal& proposed);
    // Asks for a name and, after OK, runs create with it, reloads the list and
    // selects the new name.
    void createWithName(const std::function<void(const QString&)>& create);
    void report(const std::exception& failure);

    SchemeServices services_;
    std::vector<SchemeRow> records_;  // the rows GetImportSet returned at the last LoadSchemeList
    std::unique_ptr<FormulaDialog> editor_;
    grid::GridModel* grid_ = nullptr;

    QGroupBox* Frame1 = nullptr;
    QListWidget* lst = nullptr;
    QGroupBox* Frame2 = nullptr;
    grid::GridView* spd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdPropose = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSaveAs = nullptr;
    QPushButton* cmdFormula = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace brevantor::schemes
