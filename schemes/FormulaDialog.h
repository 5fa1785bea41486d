// dlgFormula, "定义引入公式": the formula editor for one target field of one
// scheme. It offers the functions and operators and the open file's columns
// for insertion at the caret, shows the open statement file, accepts a
// formula only after it evaluated without error on the file's first row,
// previews the formula for every row as the field will receive it, and shows
// the examples page.
//
// The scheme manager creates it at its first use (which runs the first load:
// the remembered statement file is reopened), sets FieldName and FormulaText,
// shows it with exec() and reads its Tag. OK and Cancel only hide it, so its
// file, grids and last preview stay for the next field; closing it by the
// title bar asks the manager to unload it (unloadRequested()).
#pragma once

#include "schemes/FormulaInsertion.h"
#include "schemes/FormulaServices.h"

#include "formula/FormulaEvaluator.h"
#include "formula/FormulaResult.h"

#include <QDialog>
#include <QString>

#include <exception>
#include <memory>
#include <string>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace brevantor::grid {
class GridModel;
class GridView;
}  // namespace brevantor::grid

namespace brevantor::statement {
class StatementTable;
}

namespace brevantor::schemes {

class FormulaTextBox;

class FormulaDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ fieldName WRITE setFieldName)
    Q_PROPERTY(QString FormulaText READ formulaText WRITE setFormulaText)
public:
    /// Builds the form and runs the first load; a failure of it is reported,
    /// a failure to reopen the remembered file is ignored.
    explicit FormulaDialog(FormulaServices services, QWidget* parent = nullptr);
    ~FormulaDialog() override;

    /// The target field's name, shown in lblField; the preview formats by it.
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }

    /// Writing puts the text trimmed of blanks into the formula box; reading
    /// gives the box's text trimmed the same way.
    void setFormulaText(const QString& text);
    QString formulaText() const;

    /// "True" after OK, "False" after Cancel, "" after a close by the title bar.
    const QString& tag() const { return tag_; }
    /// Whether the editor was closed by its title bar, so that its owner
    /// unloads it.
    bool unloadRequested() const { return unloadRequested_; }

    /// The formula evaluated on the first row of the open file, or the
    /// refusal when no file or no row is open.
    formula::FormulaResult CheckFormula(const QString& formula);

    /// Empties the field list; the file grid gets no rows and one column
    /// captioned "空", the preview grid no rows and one column "引入内容".
    void ResetFileGrids();

    /// Reads the prepared statement file into the editor's table, the field
    /// list and the file grid, and remembers its location. A failure leaves
    /// the editor without a file, both grids reset, and propagates unchanged.
    void LoadStatementFile(const std::string& directory, const std::string& fileName);

    const statement::StatementTable* statementTable() const { return table_.get(); }
    grid::GridModel& fileGrid() { return *fileGrid_; }
    grid::GridModel& previewGrid() { return *previewGrid_; }

    /// Esc is the Cancel button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void firstLoad();
    void insertFromList(QListWidget* list, InsertionSource source);
    void onOk();
    void onCancel();
    void onPreview();
    void onOpenFile();
    void onExample();
    void warn(const QString& message);
    void report(const std::exception& failure);

    FormulaServices services_;
    std::shared_ptr<statement::StatementTable> table_;  // shared with the file grid's cells
    formula::FormulaEvaluator evaluator_;
    QString fieldName_;
    QString tag_;
    bool unloadRequested_ = false;
    grid::GridModel* fileGrid_ = nullptr;
    grid::GridModel* previewGrid_ = nullptr;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblField = nullptr;
    FormulaTextBox* txtFormula = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* lstFunction = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstField = nullptr;
    QGroupBox* Frame2 = nullptr;
    grid::GridView* spdBankNote = nullptr;
    QGroupBox* Frame3 = nullptr;
    grid::GridView* spdResult = nullptr;
    QPushButton* cmdOpenFile = nullptr;
    QPushButton* cmdPerview = nullptr;
    QPushButton* cmdExample = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace brevantor::schemes
