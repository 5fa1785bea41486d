// How many threads the process's bulk work takes: the CPUs it may run on
// (so "taskset -c 0" means one), or the count BREVANTOR_THREADS gives.
#pragma once

namespace brevantor::core {

// The most threads BREVANTOR_THREADS may ask for; a larger count takes this.
inline constexpr unsigned kMostThreads = 1024;

// The CPUs this process may run on (its affinity mask), at least one.
unsigned usableCpus();

// The thread count a setting of BREVANTOR_THREADS gives: a positive decimal
// integer (at most kMostThreads), else `cpus`. Null, empty, zero, negative,
// signed, spaced or not a number: the setting is ignored.
unsigned threadCountFor(const char* setting, unsigned cpus);

// threadCountFor(BREVANTOR_THREADS, usableCpus()).
unsigned threadCountFromEnvironment();

}  // namespace brevantor::core
