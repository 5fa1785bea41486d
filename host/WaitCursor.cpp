// The wait count and the hourglass it drives.
#include "host/WaitCursor.h"

#include "core/RuntimeError.h"

namespace brevantor::host {

void WaitCounter::enter() {
    if (count_++ == 0 && hook_) hook_(true);
}

void WaitCounter::leave() {
    if (count_ <= 0) throw core::RuntimeError(1, "WaitCursor", "等待光标的释放次数多于创建次数。");
    if (--count_ == 0 && hook_) hook_(false);
}

WaitCursor::WaitCursor(WaitCounter& counter) : counter_(&counter) { counter_->enter(); }

WaitCursor::~WaitCursor() {
    // The count cannot be at 0 while this cursor lives, so leave() never fails here.
    if (counter_) counter_->leave();
}

void WaitCursor::release() {
    if (!counter_) return;
    WaitCounter* counter = counter_;
    counter_ = nullptr;
    counter->leave();
}

}  // namespace brevantor::host
