// How long a store waits for a lock that another program holds. Every wait of
// one operation (the engine's own busy handler, the pauses between attempts of
// a writing transaction) draws on one budget: 30 seconds, or the seconds that
// BREVANTOR_BUSY_TIMEOUT gives. Once the budget is spent the operation is
// refused with the store's busy message. A wait that lasts more than a moment
// is noted on the terminal (stderr, when it is one), so that a command held
// up by a lock does not sit there in silence.
#pragma once

#include <chrono>
#include <functional>

namespace brevantor::suite {

class BusyWait {
public:
    using Duration = std::chrono::milliseconds;
    // Told once an operation has waited for a while; given the budget.
    using Notice = std::function<void(Duration budget)>;

    static constexpr Duration kDefaultBudget{30000};
    // How long a wait goes unremarked: a neighbour's commit takes far less.
    static constexpr Duration kNoticeAfter{1000};

    explicit BusyWait(Duration budget = kDefaultBudget, Notice notice = terminalNotice);

    // The budget BREVANTOR_BUSY_TIMEOUT gives (seconds, a fraction allowed,
    // at most a day), kDefaultBudget when it is unset or empty; fails with
    // kStoreRefused when it holds anything else.
    static Duration budgetFromEnvironment();
    // The note on stderr when stderr is a terminal; nothing otherwise.
    static void terminalNotice(Duration budget);

    // A new operation: none of the budget is used yet.
    void restart();
    // Waits about step (no longer than what is left of the budget) and
    // returns true; returns false at once when the budget is spent.
    bool pause(Duration step);

    Duration budget() const { return budget_; }
    Duration waited() const { return waited_; }

private:
    Duration budget_;
    Notice notice_;
    Duration waited_{0};
    bool noticed_ = false;
};

}  // namespace brevantor::suite
