// The thread count BREVANTOR_THREADS gives: a positive integer sets it, any
// other setting leaves the CPUs the process may use.
#include "core/detail/ThreadCount.h"

#include <gtest/gtest.h>

using namespace brevantor::core;

TEST(ThreadCount, APositiveIntegerSetsItAndAnythingElseIsIgnored) {
    constexpr unsigned kCpus = 6;
    const struct {
        const char* setting;
        unsigned threads;
    } cases[] = {
        {nullptr, kCpus}, {"", kCpus},      {"1", 1},         {"3", 3},         {"16", 16},
        {"007", 7},       {"0", kCpus},     {"-2", kCpus},    {"+2", kCpus},    {" 2", kCpus},
        {"2 ", kCpus},    {"2x", kCpus},    {"x", kCpus},     {"1.5", kCpus},   {"0x10", kCpus},
        {"1024", kMostThreads},             {"1025", kMostThreads},             {"99999999999999999999999", kMostThreads},
    };
    for (const auto& c : cases)
        EXPECT_EQ(threadCountFor(c.setting, kCpus), c.threads) << (c.setting ? c.setting : "(unset)");
    EXPECT_EQ(threadCountFor("x", 0), 1u);  // never fewer than one
}
