// Building a form's controls the one way every dialog does: each helper takes
// the parent first, then the control's name (its objectName, which the tests
// and the accessibility names find it by), its caption, and its place in
// pixels (host::twipsRect of the form's design).
#pragma once

#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace brevantor::host {

// A push button that does not become the default on focus, so Enter goes
// where the form sends it (a grid, a list) instead of to the focused button.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, QRect place);

// A label in 宋体 at pointSize with a see-through background, its top-left
// corner at `at`, sized to its caption.
QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, QPoint at, double pointSize);

// Shows text in label whole: at the label's own point size when it fits the
// label's width, else at the largest smaller size that fits (down to
// minimumPoints, under which the text is cut at its end, not its start).
void setFittingText(QLabel* label, const QString& text, double minimumPoints = 6.0);

// A frame drawn as the classic dialogs draw it (host::makeClassicFrame).
QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, QRect place);

}  // namespace brevantor::host
