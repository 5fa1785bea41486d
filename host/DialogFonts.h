// The look every form of the component shares: the 宋体 9 pt default font
// (with a CJK fallback where 宋体 is not installed), the Arial 9 pt font of the
// account and period lists, twips-to-pixel conversion at 15 twips a pixel,
// and centring a fixed-size form on its screen.
#pragma once

#include <QFont>
#include <QRect>

class QGroupBox;
class QWidget;

namespace brevantor::host {

// 宋体 at pointSize, falling back to SimSun, then Noto Sans CJK SC.
QFont songtiFont(double pointSize = 9.0);
// Arial at pointSize, falling back to Liberation Sans, then the CJK font.
QFont arialFont(double pointSize = 9.0);

// Twips to pixels at 15 twips a pixel, rounded.
constexpr int twips(int value) { return (value + 7) / 15; }
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// Gives form a fixed client size of width × height twips, a fixed border
// without minimise and maximise buttons, and the default font.
void makeFixedForm(QWidget* form, int width, int height);

// Draws a frame as the classic dialogs do: one line around it that runs
// through the middle of its caption, so controls placed 240 twips below the
// frame's top sit inside it.
void makeClassicFrame(QGroupBox* frame);

// Moves form to the centre of the screen it is on (the primary one when it
// has none yet).
void centerOnScreen(QWidget* form);

}  // namespace brevantor::host
