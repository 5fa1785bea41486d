// The question with buttons of the caller's; see ChoiceBox.h.
#include "host/ChoiceBox.h"

#include "core/MessageService.h"

#include <QMessageBox>
#include <QPushButton>

namespace brevantor::host {

// Builds a modal question box from the caller's buttons and blocks in exec() until it is answered.
// The box owns the push buttons; a vector keeps pointers to them in the caller's order, so that a
// position in it is the caller's index.
int askChoice(QWidget* parent, const QString& text, const std::vector<ChoiceButton>& buttons, int defaultIndex,
              int cancelIndex) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(core::kMessageTitle), text, QMessageBox::NoButton, parent);
    std::vector<QPushButton*> made;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto index = static_cast<int>(i);
        QPushButton* button = box.addButton(buttons[i].caption, index == cancelIndex ? QMessageBox::RejectRole
                                                                                     : QMessageBox::AcceptRole);
        button->setEnabled(buttons[i].enabled);
        made.push_back(button);
    }
    // An index out of range, such as -1, leaves the choice of default to QMessageBox.
    if (defaultIndex >= 0 && defaultIndex < static_cast<int>(made.size())) box.setDefaultButton(made[defaultIndex]);
    if (cancelIndex >= 0 && cancelIndex < static_cast<int>(made.size())) box.setEscapeButton(made[cancelIndex]);
    box.exec();
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return static_cast<int>(i);
    // Reached when no button of the list was clicked. cancelIndex is returned unchecked, so a
    // caller that passed -1 gets -1 back.
    return cancelIndex;
}

}  // namespace brevantor::host
