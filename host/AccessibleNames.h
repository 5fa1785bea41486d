// The names by which a screen reader announces the dialogs' controls: each
// control takes the text of the label beside it (which becomes its buddy) or
// the caption of the frame that holds it. A drop-down list is announced as
// Qt announces one on Linux, by its current entry, so that the screen reader
// (which reads AT-SPI, where Qt passes no value of a drop-down list) says
// which entry is chosen; the label's name is its description, and the label
// is the list's labelled-by relation through its buddy. Its popup's entries
// are selected as the current entry is, also when the entry changes with the
// popup closed. A list
// box takes an entry selected in any way, also through the accessibility
// interface's Toggle action, as its current entry, which is what the dialogs
// read.
#pragma once

#include <QString>

class QLabel;
class QListWidget;
class QWidget;

namespace brevantor::host {

// The name a label's or caption's text gives: without the access-key marker
// and the blanks around it, and without a closing colon ("账户：" → "账户",
// " 计算结果 " → "计算结果").
QString accessibleNameOf(const QString& text);

// control is announced by label's text; label becomes its buddy.
void nameByLabel(QLabel* label, QWidget* control);

// control is announced by caption (a frame's, or a name of its own).
void nameByCaption(QWidget* control, const QString& caption);

// An entry of list selected in any way becomes its current entry.
void currentFollowsSelection(QListWidget* list);

}  // namespace brevantor::host
