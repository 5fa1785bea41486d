// The one progress dialog of the forms: it appears only when the work takes
// more than half a second (the wait cursor shows meanwhile through the host's
// counter), has a title of its own, and never stands over a message box:
// while one is shown (a refusal, a question, an error) it is hidden and stays
// so. Once the work is reported done it is hidden for good, so that it never
// shows up late over the message that follows.
#pragma once

#include <QObject>
#include <QProgressDialog>
#include <QString>

#include <cstddef>

class QWidget;

namespace brevantor::host {

class BusyProgress : public QObject {
public:
    // Named "dlgProgress", without a cancel button.
    BusyProgress(QWidget* parent, const QString& title, const QString& label);
    ~BusyProgress() override;
    BusyProgress(const BusyProgress&) = delete;
    BusyProgress& operator=(const BusyProgress&) = delete;

    // A name of its own and a cancel button with that caption, for work the
    // user may stop; wasCanceled() then tells whether they did.
    void allowCancel(const QString& name, const QString& cancelCaption);
    bool wasCanceled() const { return dialog_.wasCanceled(); }

    // How far the work got, as core::Progress reports it.
    void report(std::size_t done, std::size_t total);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QProgressDialog dialog_;
    int messagesShown_ = 0;  // message boxes open now
};

}  // namespace brevantor::host
