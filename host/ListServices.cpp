// SelectListItem and SelectedListText on Qt's list widgets.
#include "host/ListServices.h"

#include <QComboBox>
#include <QListWidget>

namespace brevantor::host {

// Reads and sets the selection of drop-down lists and list boxes by entry text. With nothing
// selected, reading gives an empty string.
QString SelectedListText(const QComboBox* list) {
    return list->currentIndex() < 0 ? QString() : list->currentText();
}

QString SelectedListText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // The current item may be unselected, so both states are checked.
    return item && item->isSelected() ? item->text() : QString();
}

void SelectListItem(QComboBox* list, const QString& text, bool fallBack) {
    if (list->isEditable()) {
        list->setCurrentText(text);
        return;
    }
    for (int i = 0; i < list->count(); ++i) {
        // Case is ignored here, unlike in the list box overload, and the first match wins.
        if (list->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            list->setCurrentIndex(i);
            return;
        }
    }
    // Without a match an existing selection stays; the first entry is taken only when none was
    // current.
    if (list->count() > 0 && list->currentIndex() < 0 && fallBack) list->setCurrentIndex(0);
}

void SelectListItem(QListWidget* list, const QString& text, bool /*fallBack*/) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text) {
            list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
    // No match leaves the list box with neither a selected nor a current entry.
    list->clearSelection();
    list->setCurrentRow(-1);
}

}  // namespace brevantor::host
