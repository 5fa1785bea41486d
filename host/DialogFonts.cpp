// Fonts, fixed borders and centring of the component's forms.
#include "host/DialogFonts.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace brevantor::host {

// Builds the shared fonts and sets up a form's window flags, fixed size, frame style and position.
// Each font carries an ordered family list, and Qt takes the first family it can find.
QFont songtiFont(double pointSize) {
    QFont font;
    font.setFamilies({QString::fromUtf8("宋体"), "SimSun", "NSimSun", "Noto Sans CJK SC", "Noto Sans CJK"});
    font.setPointSizeF(pointSize);
    return font;
}

QFont arialFont(double pointSize) {
    QFont font;
    font.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans", "Noto Sans CJK SC"});
    font.setPointSizeF(pointSize);
    return font;
}

void makeFixedForm(QWidget* form, int width, int height) {
    // Qt hides a visible widget when its window flags change, so this belongs before the form is
    // shown.
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
    form->setFixedSize(twips(width), twips(height));
    form->setFont(songtiFont(9.0));
}

void makeClassicFrame(QGroupBox* frame) {
    // The border starts 7 px below the frame's top, so a control at 240 twips (16 px) sits 9 px
    // under the line.
    frame->setStyleSheet(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 0px; margin-top: 7px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0px 1px; }");
}

void centerOnScreen(QWidget* form) {
    // With no screen at all the form stays where it is.
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = form->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

}  // namespace brevantor::host
