// Stand-in suite classes for the host-context and shared-service tests: each
// records how it was called, and the registry they go into counts creations.
#pragma once

#include "host/AppPub.h"
#include "host/ClientBase.h"
#include "host/CMData.h"
#include "host/ComponentRegistry.h"
#include "host/ConsoleMessageService.h"
#include "host/HostContext.h"
#include "host/ProgIds.h"
#include "host/ShareProps.h"
#include "host/SystemInfo.h"
#include "host/SystemProfile.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace brevantor::host::testing {

struct FakeProfile : SystemProfile {
    std::map<QString, Variant> values;  // key in "CM"
    Variant Item(const QString& system, const QString& key) override {
        if (system != "CM" || !values.count(key)) throw RuntimeError(5, "FakeProfile", "no " + key.toStdString());
        return values[key];
    }
    std::int32_t GLGetPeriodCount() override { return 12; }
    void Refresh() override {}
};

struct FakeGLData : GLData {
    std::shared_ptr<FakeProfile> profile = std::make_shared<FakeProfile>();
    std::shared_ptr<host::SystemProfile> SystemProfile() override { return profile; }
};

struct FakeShareProps : ShareProps {
    std::map<std::pair<std::int32_t, QString>, SharedProperty>* table = nullptr;
    int* calls = nullptr;
    SharedProperty GetProperty(std::int32_t processId, const QString& name) override {
        ++*calls;
        const auto found = table->find({processId, name});
        return found == table->end() ? SharedProperty{} : found->second;
    }
};

struct FakeSystemData : SystemData {
    QString CurrentUserName() override { return "张三"; }
};

struct FakeClientBase : ClientBase {
    std::shared_ptr<FakeSystemData> data = std::make_shared<FakeSystemData>();
    std::shared_ptr<host::SystemData> SystemData() override { return data; }
};

struct FakeAppPub : AppPub {
    std::vector<std::tuple<QString, QString, QString, QString>> saved;
    std::map<QString, QString> stored;  // by key
    bool failing = false;
    void SaveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override {
        if (failing) throw RuntimeError(70, "Pyrewick.AppPub", "拒绝访问");
        saved.emplace_back(application, section, key, value);
        stored[application + "|" + section + "|" + key] = value;
    }
    QString GetSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) override {
        if (failing) throw RuntimeError(70, "Pyrewick.AppPub", "拒绝访问");
        const auto found = stored.find(application + "|" + section + "|" + key);
        return found == stored.end() ? defaultValue : found->second;
    }
};

struct FakeSystemInfo : SystemInfo {
    std::int32_t year = 0, period = 0;
    RecordSet GetAcctList(const QString&) override { return RecordSet({"FItemID", "FNumber", "FName"}); }
    KeyedRecord GetMaxPeriod(const QString&) override {
        KeyedRecord record;
        record.set("Year", Variant::int32(year));
        record.set("Period", Variant::int32(period));
        return record;
    }
};

inline std::int32_t ownProcessId() { return static_cast<std::int32_t>(QCoreApplication::applicationPid()); }

// A registry with the fakes, a console message service that keeps what it
// was told, and a host context over both.
struct FakeHost {
    ComponentRegistry registry;
    std::ostringstream console;
    ConsoleMessageService messages{{}, &console};
    HostContext host{registry, messages};

    std::map<std::pair<std::int32_t, QString>, SharedProperty> sharedTable;
    int getPropertyCalls = 0;
    std::map<QString, int> creations;
    std::shared_ptr<FakeGLData> glData = std::make_shared<FakeGLData>();
    std::shared_ptr<FakeAppPub> appPub = std::make_shared<FakeAppPub>();
    std::shared_ptr<FakeSystemInfo> systemInfo = std::make_shared<FakeSystemInfo>();
    std::weak_ptr<FakeClientBase> lastClientBase;

    FakeHost() {
        add(progid::kGLData, [this] { return glData; });
        add(progid::kCMData, [] { return std::make_shared<CMDataStub>(); });
        add(progid::kAppPub, [this] { return appPub; });
        add(progid::kSystemInfo, [this] { return systemInfo; });
        add(progid::kClientBase, [this] {
            auto client = std::make_shared<FakeClientBase>();
            lastClientBase = client;
            return client;
        });
        add(progid::kShareProps, [this] {
            auto props = std::make_shared<FakeShareProps>();
            props->table = &sharedTable;
            props->calls = &getPropertyCalls;
            return props;
        });
    }

    void add(const char* progId, std::function<std::shared_ptr<SuiteObject>()> make) {
        registry.registerClass(progId, [this, progId, make] {
            ++creations[progId];
            return make();
        });
    }

    void setProps(const QString& text) { sharedTable[{ownProcessId(), "PropsString"}] = {Variant::text(text), nullptr}; }

    struct CMDataStub : CMData {
        Date IEPeriodToDate(std::int32_t, std::int32_t) override { return {}; }
        Date IEPeriodToDate(std::int32_t, std::int32_t, std::int16_t) override { return {}; }
    };
};

}  // namespace brevantor::host::testing
