// The forms' progress dialog; see BusyProgress.h.
#include "host/BusyProgress.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

namespace brevantor::host {

namespace {

// Feeds a QProgressDialog from report() calls and watches the whole application for message boxes.
// The constructor installs this object as an event filter on qApp. Its count of visible boxes is
// what report() consults before it moves the bar.
constexpr int kSteps = 1000;       // the bar counts thousandths of the work
constexpr int kDelayMs = 500;      // short work shows no progress dialog

}  // namespace

BusyProgress::BusyProgress(QWidget* parent, const QString& title, const QString& label)
    : dialog_(label, QString(), 0, kSteps, parent) {
    dialog_.setObjectName(QStringLiteral("dlgProgress"));
    dialog_.setWindowTitle(title);
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setCancelButton(nullptr);
    dialog_.setMinimumDuration(kDelayMs);
    dialog_.setAutoClose(true);
    dialog_.setAutoReset(false);
    // Starts the wait of kDelayMs, so it follows setMinimumDuration().
    dialog_.setValue(0);
    qApp->installEventFilter(this);
}

BusyProgress::~BusyProgress() { qApp->removeEventFilter(this); }

// The constructor removed the cancel button; setting a caption makes QProgressDialog create one
// again.
void BusyProgress::allowCancel(const QString& name, const QString& cancelCaption) {
    dialog_.setObjectName(name);
    dialog_.setCancelButtonText(cancelCaption);
}

void BusyProgress::report(std::size_t done, std::size_t total) {
    // Also catches a total of 0, which would otherwise be divided by below.
    if (done >= total) {
        dialog_.cancel();
        return;
    }
    if (messagesShown_ > 0) return;
    // Multiplied before dividing to keep the fraction: 1 of 3 gives 333. As done is below total
    // here, the result stays under kSteps.
    const int value = static_cast<int>(done * kSteps / total);
    // On a modal dialog setValue() processes pending events, so an unchanged thousandth is
    // skipped.
    if (value != dialog_.value()) dialog_.setValue(value);
}

bool BusyProgress::eventFilter(QObject* watched, QEvent* event) {
    if (qobject_cast<QMessageBox*>(watched)) {
        if (event->type() == QEvent::Show) {
            ++messagesShown_;
            dialog_.cancel();  // hides it and stops its timer to appear
        } else if (event->type() == QEvent::Hide && messagesShown_ > 0) {
            --messagesShown_;
        }
    }
    // The events are only observed; each still reaches its object.
    return false;
}

}  // namespace brevantor::host
