// The open-file flow of the import dialog and of the formula editor: pick a
// text file in the file dialog "dlgFile", ask for its layout in dlgOpenType,
// and hand it to the caller's LoadStatementFile. Also the grid steps of the
// import dialog's LoadStatementFile: showing a loaded StatementTable in the
// file grid.
#pragma once

#include "grid/GridColumnSource.h"
#include "statement/OpenTypeDialog.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QWidget;

namespace brevantor::grid {
class GridModel;
}

namespace brevantor::statement {

class StatementTable;

// Which open-file button runs the flow.
enum class OpenFileCaller {
    ImportDialog,   // 打开文件(&O) of dlgImport: runs afterOpen in the end
    FormulaEditor,  // 打开文件 of dlgFormula
};

// The file dialog's filter: text files first, then Excel workbooks, then all
// files.
QString statementFileFilter();

// OpenStatementFile. Shows the file dialog (Qt's own, objectName "dlgFile",
// starting in startDirectory when given); a cancelled dialog or an empty name
// ends the flow without a message. Then shows dlgOpenType for the file and,
// when its tag is "True", calls loadStatementFile(directory, file name) with
// the file it prepared (a workbook's text file for a workbook). The
// import dialog's afterOpen (UpdateImportButtons) runs whether or not a file
// was loaded. A failure from here on goes to ReportError.
void OpenStatementFile(QWidget* parent, OpenFileCaller caller, const OpenTypeServices& services,
                       const std::function<void(const std::string& directory, const std::string& fileName)>&
                           loadStatementFile,
                       const std::function<void()>& afterOpen = {}, const QString& startDirectory = QString());

// A loaded StatementTable as the file grid's read-only cells, without a copy:
// column p of the table is grid column p + 1, a null value shows as "".
class StatementGridSource : public grid::GridColumnSource {
public:
    explicit StatementGridSource(std::shared_ptr<const StatementTable> table);
    int columnCount() const override;
    int rowCount() const override;
    QString text(int column, int row) const override;

private:
    std::shared_ptr<const StatementTable> table_;
};

// The grid steps of the import dialog's LoadStatementFile: MaxCols n and
// MaxRows the row count, captions "F" + p in row 0 with width 12, every value
// as black text, every cell locked, and the result grid emptied (MaxRows 0).
// The caller hides the grid's view meanwhile.
void showStatementInFileGrid(grid::GridModel& fileGrid, grid::GridModel& resultGrid,
                             std::shared_ptr<const StatementTable> table);

}  // namespace brevantor::statement
