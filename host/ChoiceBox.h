// A question whose answers are buttons of the caller's own captions, for a
// choice that Yes and No do not say: the question icon and the message
// boxes' title, one button the default, Esc and the close box giving the
// cancelling one.
#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace brevantor::host {

struct ChoiceButton {
    QString caption;
    bool enabled = true;
};

// Shows text with buttons in their order and returns the index of the one
// pressed: defaultIndex answers Enter, cancelIndex Esc and the close box.
int askChoice(QWidget* parent, const QString& text, const std::vector<ChoiceButton>& buttons, int defaultIndex,
              int cancelIndex);

}  // namespace brevantor::host
