// Selecting and reading list entries by their text, the way every dialog of
// the component does it. A drop-down list without typing (a non-editable
// QComboBox) is searched ignoring case and may fall back to its first entry;
// an editable drop-down and a list box (QListWidget) take the text itself.
#pragma once

#include <QString>

class QComboBox;
class QListWidget;

namespace brevantor::host {

// The text of the selected entry; "" when none is selected.
QString SelectedListText(const QComboBox* list);
QString SelectedListText(const QListWidget* list);

// Non-editable drop-down: selects the first entry equal to text ignoring
// case; when none matches and nothing is selected, selects the first entry if
// fallBack is set (a former selection that no entry matches stays).
// Editable drop-down: sets its text to text.
void SelectListItem(QComboBox* list, const QString& text, bool fallBack);

// List box: selects the entry whose text is exactly text (scheme names differ
// by case); when none holds it, nothing is selected, so that no other entry is
// taken for the one that was asked for. fallBack is not used.
void SelectListItem(QListWidget* list, const QString& text, bool fallBack);

}  // namespace brevantor::host
