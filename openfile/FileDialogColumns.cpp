// The file dialog's dates in the default locale; see FileDialogColumns.h.
#include "openfile/FileDialogColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

namespace brevantor::openfile {

namespace {

constexpr int kDateColumn = 3;  // QFileSystemModel: name, size, type, date

}  // namespace

QVariant FileDialogColumns::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole && index.column() == kDateColumn)
        if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
            const QDateTime modified = files->lastModified(mapToSource(index));
            if (modified.isValid()) return QLocale().toString(modified, QLocale::ShortFormat);
        }
    return QIdentityProxyModel::data(index, role);
}

void FileDialogColumns::applyTo(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new FileDialogColumns(&dialog));
    // Size, type and date as wide as their texts, so that none is cut.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        for (int column = 1; column <= kDateColumn; ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace brevantor::openfile
