// The open-file flow and the file grid fill; see OpenStatementFlow.h.
#include "openfile/OpenStatementFlow.h"

#include "core/SpaceTrim.h"
#include "core/SplitPath.h"
#include "grid/GridModel.h"
#include "host/QtMessageService.h"
#include "openfile/FileDialogColumns.h"
#include "statement/StatementTable.h"

#include <QFileDialog>
#include <QPointer>

#include <limits>

namespace brevantor::openfile {

// Entries are parted by ";;", the mark chooseStatementFile splits on, and the first is the one it
// preselects. A pattern may stand in several entries, as *.xls and *.xml do.
QString statementFileFilter() {
    return QString::fromUtf8(
        "文本文件 (*.txt *.csv);;Excel 工作簿 (*.xlsx *.xls);;网页与 Excel 2003 XML 表格 (*.xls *.htm *.html *.xml);;"
        "MT940 与 camt.053 对账单 (*.sta *.mt940 *.940 *.txt *.xml);;所有文件 (*.*)");
}

QString chooseStatementFile(QWidget* parent, const QString& startDirectory) {
    QFileDialog dialog(parent);
    dialog.setObjectName("dlgFile");
    // This comes first because it turns the native dialog off, which Qt wants done before other
    // properties are set; the detail view it adjusts exists only in Qt's own dialog.
    FileDialogColumns::applyTo(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(statementFileFilter().split(";;"));
    dialog.selectNameFilter(dialog.nameFilters().front());
    if (!startDirectory.isEmpty()) dialog.setDirectory(startDirectory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
}

void OpenStatementFile(QWidget* parent, const OpenTypeServices& services,
                       const std::function<void(const std::string&, const std::string&)>& loadStatementFile,
                       const std::function<void()>& afterOpen, const QString& startDirectory) {
    // Trimming precedes the empty test, so a name left empty by it ends the flow just as a
    // cancelled dialog does.
    const std::string chosen = core::trimSpaces(chooseStatementFile(parent, startDirectory)).toString().toStdString();
    if (chosen.empty()) return;  // cancelled: nothing changes
    try {
        // The directory must keep its closing separator: OpenTypeDialog joins Path and FileName
        // with nothing in between.
        const auto [directory, fileName] = core::SplitPath(chosen);
        QString tag;
        std::string prepared;  // a converted file is loaded as the text it became
        {
            // The dialog lives in this inner block, so it is destroyed before the load begins;
            // what the load needs is copied out into tag and prepared first.
            OpenTypeDialog options(services, parent);
            core::KeyedRecord dict;
            dict.set("Path", core::Variant::text(QString::fromStdString(directory)));
            dict.set("FileName", core::Variant::text(QString::fromStdString(fileName)));
            options.setDict(dict);
            options.exec();
            tag = options.tag();
            prepared = options.preparedFileName();
            // Writes the remembered options now, before the file is loaded; the destructor's own
            // unload then finds the work done.
            options.unload();
        }
        // The directory stays that of the picked file; only the name may differ, when the file was
        // converted. A load that throws skips afterOpen and goes to the handler below.
        if (tag == "True") loadStatementFile(directory, prepared);
        if (afterOpen) afterOpen();
    } catch (const std::exception& failure) {
        if (services.messages) services.messages->reportError(core::toRuntimeError(failure, "OpenStatementFile"));
    }
}

// Sharing ownership keeps the table alive for as long as a grid shows it.
StatementGridSource::StatementGridSource(std::shared_ptr<const StatementTable> table) : table_(std::move(table)) {}

int StatementGridSource::columnCount() const { return table_->columnCount(); }

// The grid counts rows in int, so a larger count is capped: 3,000,000,000 rows would show as
// 2,147,483,647.
int StatementGridSource::rowCount() const {
    const std::size_t rows = table_->rowCount();
    return rows > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                            : static_cast<int>(rows);
}

// Each branch copies the characters into a QString, so the cell text does not depend on the
// table's storage. The size counts UTF-16 units for Wide and bytes for the other two; ASCII bytes
// read the same as Latin-1.
QString StatementGridSource::text(int column, int row) const {
    const formula::FieldText value = table_->fieldText(static_cast<std::size_t>(row), column);
    switch (value.form) {
        case formula::FieldText::Form::Wide:
            return QString::fromUtf16(value.wide().data(), static_cast<qsizetype>(value.size));
        case formula::FieldText::Form::Ascii:
            return QString::fromLatin1(value.bytes().data(), static_cast<qsizetype>(value.size));
        case formula::FieldText::Form::Utf8:
            return QString::fromUtf8(value.bytes().data(), static_cast<qsizetype>(value.size));
    }
    // A value in none of the three forms shows as an empty cell.
    return QString();
}

void showStatementInFileGrid(grid::GridModel& fileGrid, std::shared_ptr<const StatementTable> table) {
    grid::GridBulkUpdate bulk(fileGrid);
    const int columns = table->columnCount();
    auto source = std::make_shared<StatementGridSource>(table);
    fileGrid.setMaxCols(columns);
    fileGrid.setMaxRows(source->rowCount());
    // Table columns count from 0 and grid columns from 1: the caption of table column 0 goes to
    // grid column 1.
    for (int p = 0; p < columns; ++p) {
        const std::u16string caption = StatementTable::captionOf(p);
        fileGrid.setCaption(p + 1, QString::fromStdU16String(caption));
        fileGrid.setColumnWidth(p + 1, 12);
    }
    // The values are shown from the table itself (black text, zeros shown);
    // a million-row file needs no copy.
    fileGrid.showSource(source);
    // The block is taken from the grid's own limits, so it has to follow setMaxCols and
    // setMaxRows.
    fileGrid.setBlockLocked(1, 1, fileGrid.maxCols(), fileGrid.maxRows(), true);
}

}  // namespace brevantor::openfile
