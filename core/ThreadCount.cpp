// The thread count of bulk work; see ThreadCount.h.
#include "core/detail/ThreadCount.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace brevantor::core {

unsigned usableCpus() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
#endif
    // Reached on Linux too when the affinity call fails; hardware_concurrency() may return 0 for
    // an unknown count, hence the floor of 1.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned threadCountFor(const char* setting, unsigned cpus) {
    cpus = std::max(cpus, 1u);
    if (!setting || *setting < '0' || *setting > '9') return cpus;
    const char* end = setting + std::strlen(setting);
    unsigned long long count = 0;
    const auto [stop, error] = std::from_chars(setting, end, count);
    // Checked before the overflow: from_chars passes over all digits even when they overflow, so
    // thirty nines give kMostThreads, but "8x" or thirty nines and an "x" give cpus.
    if (stop != end) return cpus;
    if (error == std::errc::result_out_of_range) return kMostThreads;
    if (error != std::errc() || count == 0) return cpus;
    // Capped while still 64 bits wide, as narrowing first would turn 4294967297 into 1.
    return static_cast<unsigned>(std::min<unsigned long long>(count, kMostThreads));
}

unsigned threadCountFromEnvironment() { return threadCountFor(std::getenv("BREVANTOR_THREADS"), usableCpus()); }

}  // namespace brevantor::core
