// The budget of waiting for a store's lock; see BusyWait.h.
#include "suite/BusyWait.h"

#include "suite/detail/SuiteError.h"

#include <QString>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace brevantor::suite {

// Spends one waiting budget, in milliseconds, over however many pauses an operation makes. restart
// sets the time used back to zero, and each pause sleeps, adds the measured time and reports
// whether there was budget left to wait. The notice goes out at most once between restarts.
BusyWait::BusyWait(Duration budget, Notice notice) : budget_(budget), notice_(std::move(notice)) {}

BusyWait::Duration BusyWait::budgetFromEnvironment() {
    const char* value = std::getenv("BREVANTOR_BUSY_TIMEOUT");
    if (!value || !*value) return kDefaultBudget;
    const QString text = QString::fromLocal8Bit(value).trimmed();
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // The finite test is needed for NaN, which fails both range comparisons and would otherwise
    // reach llround.
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
        raise(kStoreRefused, "Store",
              "环境变量 BREVANTOR_BUSY_TIMEOUT 的值“" + text + "”无效：应为等待存储的秒数（0 至 86400）。");
    // Rounded to whole milliseconds: 2.5 gives 2500, and 0 gives a budget with which the first
    // pause already returns false.
    return Duration(static_cast<Duration::rep>(std::llround(seconds * 1000)));
}

void BusyWait::terminalNotice(Duration budget) {
    if (!::isatty(STDERR_FILENO)) return;
    const QString note = QString("存储正被其他程序占用，正在等待（最多 %1 秒）……\n")
                             .arg(QString::number(static_cast<double>(budget.count()) / 1000));
    const QByteArray bytes = note.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void BusyWait::restart() {
    waited_ = Duration(0);
    noticed_ = false;
}

bool BusyWait::pause(Duration step) {
    if (waited_ >= budget_) return false;
    if (!noticed_ && waited_ >= kNoticeAfter) {
        noticed_ = true;
        if (notice_) notice_(budget_);
    }
    const auto start = std::chrono::steady_clock::now();
    // The last sleep is cut to what is left: with 29950 of 30000 ms used, a step of 100 sleeps for
    // 50.
    std::this_thread::sleep_for(std::min(step, budget_ - waited_));
    // What the sleep really took: a loaded machine oversleeps.
    waited_ += std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start);
    return true;
}

}  // namespace brevantor::suite
