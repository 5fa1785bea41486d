// The host context: cached suite objects (a failed creation is retried, a
// success is kept), the shared properties of this process read anew for
// every call, and the wait count behind the hourglass.
#include "HostFakes.h"

#include "host/WaitCursor.h"

#include <gtest/gtest.h>

#include <functional>

namespace brevantor::host {
namespace {

using testing::FakeHost;

// Checks when the host context creates a suite object, when it keeps one and when it asks again,
// using the creation counters of FakeHost as evidence. The accessor cases run through one
// parameterised test; the shared properties, which must not be cached, have tests of their own.
// The later tests leave the host aside and drive WaitCounter through its cursors, with CursorLog
// recording each change of the hourglass, and finally check the error numbers of the bare
// registry.
struct AccessorCase {
    const char* name;
    const char* progId;  // the class the accessor creates
    // The raw pointer serves for comparison and owns nothing; the object lives on through its
    // other owners.
    std::function<suiteapi::SuiteObject*(HostContext&)> call;
};

class CachedAccessor : public ::testing::TestWithParam<AccessorCase> {};

TEST_P(CachedAccessor, AFailedCreationIsRetriedAndASuccessKept) {
    const AccessorCase& c = GetParam();
    FakeHost fake;
    // Without the class the accessor fails and caches nothing …
    fake.registry.unregisterClass(c.progId);
    // Caught by hand rather than with EXPECT_THROW, because the error number is checked too.
    try {
        c.call(fake.host);
        ADD_FAILURE() << c.name << ": no failure without the class";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), 429);
    }

    // … and with it the object is created once and then kept.
    FakeHost working;
    // A separate host starts with its counters at zero. Failure followed by success on one and the
    // same host is covered by the AppPub test further down.
    suiteapi::SuiteObject* first = c.call(working.host);
    suiteapi::SuiteObject* second = c.call(working.host);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Equal pointers alone would not prove caching: the GLData and AppPub factories return the
    // same fake on every creation. The count does, since a second creation would make it 2.
    EXPECT_EQ(working.creations[c.progId], 1);
}

INSTANTIATE_TEST_SUITE_P(
    HostContext, CachedAccessor,
    ::testing::Values(
        AccessorCase{"GetGLData", suiteapi::progid::kGLData, [](HostContext& h) -> suiteapi::SuiteObject* { return h.GetGLData().get(); }},
        AccessorCase{"GetSystemProfile", suiteapi::progid::kGLData,
                     [](HostContext& h) -> suiteapi::SuiteObject* { return h.GetSystemProfile().get(); }},
        AccessorCase{"GetCMData", suiteapi::progid::kCMData, [](HostContext& h) -> suiteapi::SuiteObject* { return h.GetCMData().get(); }},
        AccessorCase{"GetAppPub", suiteapi::progid::kAppPub, [](HostContext& h) -> suiteapi::SuiteObject* { return h.GetAppPub().get(); }},
        AccessorCase{"GetSystemData", suiteapi::progid::kClientBase,
                     [](HostContext& h) -> suiteapi::SuiteObject* { return h.GetSystemData().get(); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(HostContext, AFirstFailingCallThenASucceedingOneCachesTheSecondObject) {
    FakeHost fake;
    int attempts = 0;
    auto made = std::make_shared<testing::FakeAppPub>();
    // Takes the place of the factory FakeHost registered. It doesn't go through add, so attempts
    // does the counting here.
    fake.registry.registerClass(suiteapi::progid::kAppPub, [&]() -> std::shared_ptr<suiteapi::SuiteObject> {
        if (++attempts == 1) throw std::runtime_error("服务没有启动");
        return made;
    });
    EXPECT_THROW(fake.host.GetAppPub(), core::RuntimeError);
    EXPECT_EQ(fake.host.GetAppPub().get(), made.get());
    EXPECT_EQ(fake.host.GetAppPub().get(), made.get());
    // The first call fails at attempt 1, the second succeeds at attempt 2, and the third is
    // answered from the cache.
    EXPECT_EQ(attempts, 2);
}

TEST(HostContext, KeepsOnlyTheSystemDataNotTheClientBase) {
    FakeHost fake;
    auto data = fake.host.GetSystemData();
    EXPECT_EQ(data->CurrentUserName(), "张三");
    // The test still holds data, yet the client is gone: neither the host nor the system data kept
    // it alive.
    EXPECT_TRUE(fake.lastClientBase.expired());
}

TEST(HostContext, ReadsTheSharedPropertyOfThisProcessAskingTwice) {
    FakeHost fake;
    fake.sharedTable[{testing::ownProcessId(), "PropsString"}] = {core::Variant::text("mine"), nullptr};
    // A neighbouring process id with the same name, so a lookup that ignored the id could return
    // the wrong text.
    fake.sharedTable[{testing::ownProcessId() + 1, "PropsString"}] = {core::Variant::text("another process"), nullptr};
    const suiteapi::SharedProperty property = fake.host.GetSharedProperty("PropsString");
    EXPECT_EQ(property.value, core::Variant::text("mine"));
    EXPECT_FALSE(property.isObject());
    // One GetSharedProperty call makes two GetProperty calls, both on the single ShareProps object
    // counted below.
    EXPECT_EQ(fake.getPropertyCalls, 2);
    EXPECT_EQ(fake.creations[suiteapi::progid::kShareProps], 1);
}

TEST(HostContext, AnObjectPropertyComesBackAsTheObject) {
    FakeHost fake;
    auto object = std::make_shared<testing::FakeSystemData>();
    // Value and object are both set here; the object wins and the value comes back null.
    fake.sharedTable[{testing::ownProcessId(), "Session"}] = {core::Variant::text("ignored"), object};
    const suiteapi::SharedProperty property = fake.host.GetSharedProperty("Session");
    EXPECT_EQ(property.object.get(), object.get());
    EXPECT_TRUE(property.value.isNull());
    // The properties text must be a text.
    fake.sharedTable[{testing::ownProcessId(), "PropsString"}] = {core::Variant(), object};
    EXPECT_THROW(fake.host.GetPropsString(), core::RuntimeError);
}

TEST(HostContext, ThePropertiesTextIsReadAnewForEveryCall) {
    FakeHost fake;
    EXPECT_EQ(fake.host.GetPropsString(), "");  // nothing stored
    fake.setProps("store one");
    EXPECT_EQ(fake.host.GetPropsString(), "store one");
    fake.setProps("store two");
    EXPECT_EQ(fake.host.GetPropsString(), "store two");
    // Three reads, three creations: the ShareProps object isn't cached either, unlike those of the
    // accessors above.
    EXPECT_EQ(fake.creations[suiteapi::progid::kShareProps], 3);
}

TEST(HostContext, AFailingSharedPropertiesObjectPassesItsFailureOn) {
    FakeHost fake;
    fake.registry.unregisterClass(suiteapi::progid::kShareProps);
    // A missing class is an error, whereas a missing entry merely gives an empty text.
    EXPECT_THROW(fake.host.GetPropsString(), core::RuntimeError);
}

struct CursorLog {
    std::vector<bool> changes;
    void attach(WaitCounter& counter) {
        // The hook keeps a pointer to this log, so the log must stay in place for as long as the
        // counter can still change. True means the hourglass appears, false that it goes.
        counter.setCursorHook([this](bool busy) { changes.push_back(busy); });
    }
};

TEST(WaitCursor, TwoOverlappingCursorsShowOneHourglassUntilBothAreReleased) {
    // Both release orders are tried. The count runs 1, 2, 1, 0 either way, and the hook fires just
    // on the steps from 0 to 1 and from 1 to 0.
    for (bool firstGoesFirst : {true, false}) {
        WaitCounter counter;
        CursorLog log;
        log.attach(counter);
        auto first = std::make_unique<WaitCursor>(counter);
        auto second = std::make_unique<WaitCursor>(counter);
        EXPECT_EQ(log.changes, std::vector<bool>{true});
        (firstGoesFirst ? first : second).reset();
        EXPECT_EQ(log.changes, std::vector<bool>{true}) << "hourglass gone while one cursor lives";
        EXPECT_EQ(counter.count(), 1);
        (firstGoesFirst ? second : first).reset();
        EXPECT_EQ(log.changes, (std::vector<bool>{true, false}));
        EXPECT_EQ(counter.count(), 0);
    }
}

TEST(WaitCursor, AReleaseBelowZeroFailsWithErrorOneAndLeavesTheCountUsable) {
    WaitCounter counter;
    CursorLog log;
    log.attach(counter);
    try {
        // With the count at 0 this must throw before touching the count or calling the hook, as
        // the checks below confirm.
        counter.leave();
        FAIL() << "no failure";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), 1);
    }
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(log.changes.empty());
    { WaitCursor cursor(counter); }
    EXPECT_EQ(log.changes, (std::vector<bool>{true, false}));
}

TEST(WaitCursor, AnExplicitReleaseEndsItOnce) {
    WaitCounter counter;
    // The outer cursor keeps the count above zero, so a surplus release by inner would show as 0
    // instead of failing. The count goes 1, 2, then 1 at the first release, and neither the second
    // release nor the destructor lowers it again.
    WaitCursor outer(counter);
    {
        WaitCursor inner(counter);
        inner.release();
        inner.release();
        EXPECT_EQ(counter.count(), 1);
    }
    EXPECT_EQ(counter.count(), 1);
}

TEST(ComponentRegistry, RefusesWhatItCannotCreate) {
    suiteapi::ComponentRegistry registry;
    registry.registerClass("X.Throws", []() -> std::shared_ptr<suiteapi::SuiteObject> { throw std::runtime_error("坏了"); });
    registry.registerClass("X.Null", [] { return std::shared_ptr<suiteapi::SuiteObject>(); });
    // Creation succeeds here, but the object isn't an AppPub, hence 430 where the other cases give
    // 429.
    registry.registerClass("X.Other", [] { return std::make_shared<testing::FakeSystemData>(); });
    struct Case { const char* progId; int number; } cases[] = {
        {"X.Missing", 429}, {"X.Throws", 429}, {"X.Null", 429}, {"X.Other", 430}};
    for (const Case& c : cases) {
        try {
            registry.create<suiteapi::AppPub>(c.progId);
            ADD_FAILURE() << c.progId;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number) << c.progId;
            // The error source carries the program identifier, which tells the reader of a report
            // which class failed.
            EXPECT_EQ(e.source(), c.progId);
        }
    }
}

}  // namespace
}  // namespace brevantor::host
