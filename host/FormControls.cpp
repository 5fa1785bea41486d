// The form-building helpers of FormControls.h.
#include "host/FormControls.h"

#include "host/DialogFonts.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace brevantor::host {

// Creates buttons, labels and frames for forms and fits a text into a label of given width. Each
// new control belongs to its parent, so the returned pointer must not outlive it. Captions are
// read as UTF-8, object names as Latin-1.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, QPoint at, double pointSize) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(songtiFont(pointSize));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(at);
    // Measures with the current font, so the font has to be set first.
    label->adjustSize();
    return label;
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    makeClassicFrame(frame);
    return frame;
}

// Tries sizes downwards in half points and stops at the first whose text width fits. With an own
// size of 9 and a minimum of 6 that is 9, 8.5 and so on to 6.
void setFittingText(QLabel* label, const QString& text, double minimumPoints) {
    // The label's own size is kept the first time, so that a shorter text
    // later goes back to it.
    static constexpr const char* kOwnPoints = "brevantorOwnPoints";
    if (!label->property(kOwnPoints).isValid()) label->setProperty(kOwnPoints, label->font().pointSizeF());
    QFont font = label->font();
    const int room = label->contentsRect().width() - 2 * label->margin();
    // Starts from the stored size, not the current one, which an earlier long text may have
    // reduced. If the stored size is below minimumPoints, as the -1 of a font set in pixels is,
    // the loop is skipped and the font stays as it is.
    for (double points = label->property(kOwnPoints).toDouble(); points >= minimumPoints; points -= 0.5) {
        font.setPointSizeF(points);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
    }
    label->setFont(font);
    // The loop also ends when no size fitted, so the width is measured again before the text is
    // shown whole.
    label->setText(QFontMetrics(font).horizontalAdvance(text) <= room
                       ? text
                       : QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
}

}  // namespace brevantor::host
