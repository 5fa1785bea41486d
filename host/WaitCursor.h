// The hourglass of long operations. A WaitCounter counts the live wait
// cursors; the first one shows the hourglass and the last one to go shows
// the default pointer again, so nested or overlapping operations show one
// hourglass throughout. The pointer itself is changed through a hook that the
// dialogs set; without one only the count is kept.
#pragma once

#include <cstdint>
#include <functional>

namespace brevantor::host {

class WaitCounter {
public:
    // Called with true when the hourglass should show, false when it should go.
    using CursorHook = std::function<void(bool busy)>;

    void setCursorHook(CursorHook hook) { hook_ = std::move(hook); }

    void enter();
    // Fails with error number 1 when no wait cursor is live; the count then
    // stays at 0, so later wait cursors still show the hourglass.
    void leave();

    std::int32_t count() const { return count_; }

private:
    std::int32_t count_ = 0;
    CursorHook hook_;
};

// One wait cursor: shows the hourglass from creation to release (or
// destruction, whichever comes first).
class WaitCursor {
public:
    explicit WaitCursor(WaitCounter& counter);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Ends this wait cursor now; later calls do nothing.
    void release();

private:
    WaitCounter* counter_;
};

}  // namespace brevantor::host
