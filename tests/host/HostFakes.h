// Stand-in suite classes for the host-context and shared-service tests: each
// records how it was called, and the registry they go into counts creations.
#pragma once

#include "core/ConsoleMessageService.h"
#include "host/HostContext.h"
#include "suiteapi/AppPub.h"
#include "suiteapi/ClientBase.h"
#include "suiteapi/CMData.h"
#include "suiteapi/ComponentRegistry.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/ShareProps.h"
#include "suiteapi/SystemInfo.h"
#include "suiteapi/SystemProfile.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace brevantor::host::testing {

// Builds a complete host in memory, so that code reaching for suite objects can run without the
// suite. FakeHost registers a factory for each program identifier, and the HostContext on top of
// it gets its objects from that registry. Some factories hand out one lasting fake that a test
// fills in beforehand; others build a new object per creation and leave their traces in FakeHost
// itself. A test sets values first, then calls the host, then reads the counters and records.
struct FakeProfile : suiteapi::SystemProfile {
    std::map<QString, core::Variant> values;  // key in "CM"
    core::Variant Item(const QString& system, const QString& key) override {
        // An unset key fails with error 5 instead of giving a null, so a test must fill in each
        // key its code reads. The check comes before values[key], which would otherwise insert an
        // empty entry.
        if (system != "CM" || !values.count(key)) throw core::RuntimeError(5, "FakeProfile", "no " + key.toStdString());
        return values[key];
    }
    std::int32_t GLGetPeriodCount() override { return 12; }
    void Refresh() override {}
};

struct FakeGLData : suiteapi::GLData {
    std::shared_ptr<FakeProfile> profile = std::make_shared<FakeProfile>();
    std::shared_ptr<suiteapi::SystemProfile> SystemProfile() override { return profile; }
};

struct FakeShareProps : suiteapi::ShareProps {
    // Both pointers are null until the kShareProps factory in FakeHost sets them, and GetProperty
    // uses them unchecked.
    std::map<std::pair<std::int32_t, QString>, suiteapi::SharedProperty>* table = nullptr;
    int* calls = nullptr;
    suiteapi::SharedProperty GetProperty(std::int32_t processId, const QString& name) override {
        // Counted before the lookup, so a miss counts too. A miss returns a default property
        // rather than failing.
        ++*calls;
        const auto found = table->find({processId, name});
        return found == table->end() ? suiteapi::SharedProperty{} : found->second;
    }
};

struct FakeSystemData : suiteapi::SystemData {
    QString CurrentUserName() override { return "张三"; }
};

struct FakeClientBase : suiteapi::ClientBase {
    std::shared_ptr<FakeSystemData> data = std::make_shared<FakeSystemData>();
    std::shared_ptr<suiteapi::SystemData> SystemData() override { return data; }
};

struct FakeAppPub : suiteapi::AppPub {
    // Keeps each successful save in order, repeats included, while stored holds just the latest
    // value per key.
    std::vector<std::tuple<QString, QString, QString, QString>> saved;
    std::map<QString, QString> stored;  // by key
    bool failing = false;
    void SaveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override {
        // Thrown before either container changes, so a failed save leaves no trace.
        if (failing) throw core::RuntimeError(70, "Pyrewick.AppPub", "拒绝访问");
        saved.emplace_back(application, section, key, value);
        stored[application + "|" + section + "|" + key] = value;
    }
    QString GetSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) override {
        if (failing) throw core::RuntimeError(70, "Pyrewick.AppPub", "拒绝访问");
        const auto found = stored.find(application + "|" + section + "|" + key);
        return found == stored.end() ? defaultValue : found->second;
    }
};

struct FakeSystemInfo : suiteapi::SystemInfo {
    // Read at each GetMaxPeriod call, so a test may still change them after the object was handed
    // out.
    std::int32_t year = 0, period = 0;
    core::RecordSet GetAcctList(const QString&) override { return core::RecordSet({"FItemID", "FNumber", "FName"}); }
    core::KeyedRecord GetMaxPeriod(const QString&) override {
        core::KeyedRecord record;
        record.set("Year", core::Variant::int32(year));
        record.set("Period", core::Variant::int32(period));
        return record;
    }
};

// Narrowed to 32 bits because the shared table is keyed by a 32-bit process id.
inline std::int32_t ownProcessId() { return static_cast<std::int32_t>(QCoreApplication::applicationPid()); }

// A registry with the fakes, a console message service that keeps what it
// was told, and a host context over both.
struct FakeHost {
    // The order of these four members matters: messages takes the address of console, and host
    // takes registry and messages, so each must be built before its user.
    suiteapi::ComponentRegistry registry;
    std::ostringstream console;
    core::ConsoleMessageService messages{{}, &console};
    HostContext host{registry, messages};

    std::map<std::pair<std::int32_t, QString>, suiteapi::SharedProperty> sharedTable;
    int getPropertyCalls = 0;
    std::map<QString, int> creations;
    std::shared_ptr<FakeGLData> glData = std::make_shared<FakeGLData>();
    std::shared_ptr<FakeAppPub> appPub = std::make_shared<FakeAppPub>();
    std::shared_ptr<FakeSystemInfo> systemInfo = std::make_shared<FakeSystemInfo>();
    // Weak, so that it doesn't keep the client alive and expired() shows whether anyone else does.
    std::weak_ptr<FakeClientBase> lastClientBase;

    // The factories capture this, so a FakeHost must stay at the address where it was built.
    FakeHost() {
        add(suiteapi::progid::kGLData, [this] { return glData; });
        add(suiteapi::progid::kCMData, [] { return std::make_shared<CMDataStub>(); });
        add(suiteapi::progid::kAppPub, [this] { return appPub; });
        add(suiteapi::progid::kSystemInfo, [this] { return systemInfo; });
        add(suiteapi::progid::kClientBase, [this] {
            auto client = std::make_shared<FakeClientBase>();
            lastClientBase = client;
            return client;
        });
        add(suiteapi::progid::kShareProps, [this] {
            auto props = std::make_shared<FakeShareProps>();
            props->table = &sharedTable;
            props->calls = &getPropertyCalls;
            return props;
        });
    }

    // Counts before calling make, so a creation that fails inside make is counted as well. Classes
    // registered directly on the registry bypass the counter. The progId pointer is kept, not
    // copied, so its text must outlive the registry.
    void add(const char* progId, std::function<std::shared_ptr<suiteapi::SuiteObject>()> make) {
        registry.registerClass(progId, [this, progId, make] {
            ++creations[progId];
            return make();
        });
    }

    void setProps(const QString& text) { sharedTable[{ownProcessId(), "PropsString"}] = {core::Variant::text(text), nullptr}; }

    struct CMDataStub : suiteapi::CMData {
        core::Date IEPeriodToDate(std::int32_t, std::int32_t) override { return {}; }
        core::Date IEPeriodToDate(std::int32_t, std::int32_t, std::int16_t) override { return {}; }
    };
};

}  // namespace brevantor::host::testing
