// Qt's wait cursor for the WaitCounter; see WaitCursorHook.h.
#include "host/WaitCursorHook.h"

#include "host/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace brevantor::host {

// Shows and hides Qt's wait cursor for a counter. Qt stacks override cursors, so each set needs
// one restore; the counter's first-in, last-out calls pair them.
void installQtWaitCursor(WaitCounter& counter) {
    counter.setCursorHook([](bool busy) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
        if (busy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

}  // namespace brevantor::host
