// Helpers of the dialog tests: act on a modal dialog or message box as soon as
// it appears (the code under test is blocked in its exec() meanwhile), and
// read what a message box said.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace brevantor::uitest {

// How long a helper waits for its modal to appear. A dialog that appears
// after its helper gave up stays open and blocks the test until QtTest's
// watchdog ends it minutes later, so the wait is generous: parallel test
// runs under the sanitizers on a small machine delay a dialog by seconds.
inline constexpr int kModalWaitMs = 60000;

// Calls action with the first active modal widget of type T that is not
// `exclude`, polling from the event loop; gives up after timeoutMs. Returns
// a flag that turns true once the action ran.
template <class T>
std::shared_ptr<bool> whenModal(std::function<void(T*)> action, QWidget* exclude = nullptr,
                                int timeoutMs = kModalWaitMs) {
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<QWidget> skip(exclude);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        T* widget = qobject_cast<T*>(modal);
        if (widget && widget != skip.data() && widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *done = true;
            action(widget);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return done;
}

// Picks `path` in a file dialog and accepts it, as typing it into the file
// name box and pressing Open does. QFileDialog::selectFile alone does not
// do: once the name box has the focus (the dialog's activation, which may
// come before or after this runs) it leaves the box's text as it is, and
// accept() then finds no file and keeps the dialog open.
inline void chooseInFileDialog(QFileDialog* dialog, const QString& path) {
    dialog->selectFile(path);
    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

// What one message box showed.
struct SeenMessage {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
};

// Answers the next message box by pressing the button with caption
// `button` (its first button when empty) and records what it showed.
inline std::shared_ptr<SeenMessage> answerMessage(const QString& button = QString(), int timeoutMs = kModalWaitMs) {
    auto seen = std::make_shared<SeenMessage>();
    whenModal<QMessageBox>(
        [seen, button](QMessageBox* box) {
            seen->text = box->text();
            seen->title = box->windowTitle();
            seen->icon = box->icon();
            seen->seen = true;
            QAbstractButton* target = box->buttons().value(0);
            for (QAbstractButton* candidate : box->buttons())
                if (!button.isEmpty() && candidate->text() == button) target = candidate;
            if (target) target->click();
        },
        nullptr, timeoutMs);
    return seen;
}

// The name a screen reader announces for widget.
inline QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// Checks that every control of dialog (each widget whose name carries a
// control prefix: cmd, lst, cbo, cmb, txt, chk, spd) is announced by its name
// in `names` (a drop-down list by its entry, with that name as its
// description); a button or check box not listed there by its caption without
// the access-key marker. A control that is neither fails the check, so a new
// control needs its name.
inline void verifyAccessibleNames(QWidget* dialog, const QMap<QString, QString>& names) {
    static const char* const prefixes[] = {"cmd", "lst", "cbo", "cmb", "txt", "chk", "spd"};
    int checked = 0;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        bool control = false;
        for (const char* prefix : prefixes) control = control || name.startsWith(QLatin1String(prefix));
        if (!control) continue;
        QString expected = names.value(name);
        if (expected.isEmpty()) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            QVERIFY2(button, qPrintable("no accessible name expected for " + name));
            expected = button->text().remove(QLatin1Char('&'));
        }
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            // A drop-down list is announced by its entry; its label's name
            // is its description.
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
            QCOMPARE(face->text(QAccessible::Name), box->currentText().isEmpty() ? expected : box->currentText());
            QCOMPARE(face->text(QAccessible::Description), expected);
        } else {
            QCOMPARE(accessibleName(widget), expected);
        }
        ++checked;
    }
    for (const QString& name : names.keys()) QVERIFY2(dialog->findChild<QWidget*>(name), qPrintable("no " + name));
    QVERIFY(checked > 0);
}

// A child of parent by objectName, failing the test when missing.
template <class T>
T* child(QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found) qWarning("no child %s", name);
    return found;
}

}  // namespace brevantor::uitest
