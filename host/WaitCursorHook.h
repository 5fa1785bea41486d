// Puts Qt's wait cursor behind a WaitCounter: the first live wait cursor
// shows it over every window of the application, the last one to go takes it
// away. The counter does the nesting; the hook only shows and hides.
#pragma once

namespace brevantor::host {

class WaitCounter;

// Sets counter's cursor hook to Qt's application-wide override cursor. Needs
// a QGuiApplication whenever the hook runs; without one it does nothing.
void installQtWaitCursor(WaitCounter& counter);

}  // namespace brevantor::host
