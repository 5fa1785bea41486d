// The open-file flow: pick a statement file in the file dialog "dlgFile",
// ask for its layout in dlgOpenType, and hand the file it prepared to the
// caller, which loads it. Also the grid steps of showing a loaded
// StatementTable in a file grid. The flow does not know who runs it: what a
// caller empties or updates around it is the caller's own.
#pragma once

#include "grid/GridColumnSource.h"
#include "openfile/OpenTypeDialog.h"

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
}

namespace brevantor::openfile {

using statement::StatementTable;

// The file dialog's filter: text files first, then Excel workbooks, then all
// files.
QString statementFileFilter();

// The file dialog "dlgFile" on its own (starting in startDirectory when
// given): the chosen file's full name, or "" when it was cancelled.
QString chooseStatementFile(QWidget* parent, const QString& startDirectory);

// OpenStatementFile. Shows the file dialog (Qt's own, objectName "dlgFile",
// starting in startDirectory when given); a cancelled dialog or an empty name
// ends the flow without a message. Then shows dlgOpenType for the file and,
// when its tag is "True", calls loadStatementFile(directory, file name) with
// the file it prepared (the text file it became for a file that becomes a
// text table). afterOpen, when given, runs once dlgOpenType has closed,
// whether or not a file was loaded. A failure from here on goes to
// ReportError.
void OpenStatementFile(QWidget* parent, const OpenTypeServices& services,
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

// The grid steps of showing a loaded statement: MaxCols n and MaxRows the row
// count, captions "F" + p in row 0 with width 12, every value as black text,
// every cell locked. The caller hides the grid's view meanwhile.
void showStatementInFileGrid(grid::GridModel& fileGrid, std::shared_ptr<const StatementTable> table);

}  // namespace brevantor::openfile
