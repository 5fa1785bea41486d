// The file dialog's columns in the application's language: Qt's file list
// writes 修改日期 in the system's locale (QLocale::system(), the process's
// LANG, often C), not in the application's default locale (zh_CN once the
// component has installed its Chinese texts), so the dates read "4 Jan
// 2027" beside Chinese type names. This proxy over the dialog's file list
// gives the dates in the default locale, and the dialog's columns of size,
// type and date are made as wide as what they show.
#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

namespace brevantor::openfile {

class FileDialogColumns : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    /// The modification date (column 3) in QLocale()'s short form.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// Sets the proxy on a non-native dialog and fits its detail columns.
    static void applyTo(QFileDialog& dialog);
};

}  // namespace brevantor::openfile
