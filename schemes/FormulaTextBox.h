// txtFormula, the formula editor's multi-line formula box. Whenever it gets
// the focus its whole text becomes selected (caret at 0), so a list entry
// inserted next replaces the formula. The user may type at most maxLength
// characters (insertions from the editor's lists are not limited here; OK
// checks the length). Enter is left to the dialog, whose OK answers it.
#pragma once

#include <QPlainTextEdit>

namespace brevantor::schemes {

class FormulaTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FormulaTextBox(QWidget* parent = nullptr);

    int maxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = length; }

    /// The selection as start and length, with the caret at the start when
    /// nothing is selected.
    int selectionStart() const;
    int selectionLength() const;
    /// Sets the caret (and clears the selection).
    void setCaret(int position);
    /// Selects the whole text with the caret at 0.
    void selectWholeText();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Characters the user may still type in place of the selection.
    int room() const;

    int maxLength_ = 255;
};

}  // namespace brevantor::schemes
