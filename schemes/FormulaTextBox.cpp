// The formula box: the focus rule, the typing limit and Enter.
#include "schemes/FormulaTextBox.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace brevantor::schemes {

FormulaTextBox::FormulaTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

int FormulaTextBox::selectionStart() const { return textCursor().selectionStart(); }

int FormulaTextBox::selectionLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void FormulaTextBox::setCaret(int position) {
    QTextCursor cursor = textCursor();
    // Out-of-range positions go to the nearest end: with 10 characters, 50 becomes 10 and -1
    // becomes 0.
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(toPlainText().size())));
    setTextCursor(cursor);
}

void FormulaTextBox::selectWholeText() {
    QTextCursor cursor = textCursor();
    // The anchor is set at the end first and the caret then moves back to 0; the reverse order
    // would select the same text but leave the caret at the end.
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(0, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void FormulaTextBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    selectWholeText();
}

int FormulaTextBox::room() const {
    // Selected characters count as free because typing replaces them. The result is negative once
    // a list insertion has passed the limit: 300 characters with 10 selected and a limit of 255
    // give 255 - (300 - 10) = -35.
    return maxLength_ - (static_cast<int>(toPlainText().size()) - selectionLength());
}

void FormulaTextBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();  // the dialog's default button takes it
        return;
    }
    const QString text = event->text();
    // Keys without printable text, such as Backspace, and Ctrl or Alt combinations skip the limit,
    // so a full box can still be edited and navigated.
    const bool typing = !text.isEmpty() && text.at(0).isPrint() &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typing && room() < text.size()) {
        event->accept();  // the box is full
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void FormulaTextBox::inputMethodEvent(QInputMethodEvent* event) {
    // A negative room is raised to 0, because left() with a negative count would return the whole
    // string.
    const int limit = std::max(room(), 0);
    if (event->commitString().size() > limit) {
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(event->commitString().left(limit), event->replacementStart(),
                            event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void FormulaTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    // Cut to what fits instead of refused: with room for 5, pasting 8 characters inserts the first
    // 5.
    insertPlainText(source->text().left(std::max(room(), 0)));
}

}  // namespace brevantor::schemes
