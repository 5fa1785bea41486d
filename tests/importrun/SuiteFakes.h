// Small stand-ins for the suite's services, enough for the import run: a
// profile that counts refreshes, June-style period dates, a settlement-type
// list, a bank-statement server that records what it was handed, and a
// message service that keeps what would have been shown.
#pragma once

#include "formula/DateText.h"
#include "host/BankStatementServer.h"
#include "host/CMData.h"
#include "host/ComponentRegistry.h"
#include "host/HostContext.h"
#include "host/MessageService.h"
#include "host/ProgIds.h"
#include "host/SettTypeInfo.h"
#include "host/ShareProps.h"
#include "host/SystemProfile.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace brevantor::fakes {

struct FakeSuiteState {
    int refreshes = 0;
    int appendCalls = 0;
    std::int32_t appendedAccount = 0, appendedYear = 0, appendedPeriod = 0;
    QString appendedUser;
    std::int16_t appendedMode = 0;
    host::KeyedRecordList appended;
    bool failAppend = false;
    std::vector<std::pair<QString, std::int32_t>> settlementTypes{{"支票", 11}, {"电汇", 12}, {"汇兑", 13}};
};

class FakeProfile : public host::SystemProfile {
public:
    explicit FakeProfile(FakeSuiteState& s) : s_(s) {}
    host::Variant Item(const QString&, const QString& key) override {
        if (key == "IECurrentYear") return host::Variant::int32(2003);
        if (key == "IECurrentPeriod") return host::Variant::int32(6);
        return host::Variant::int32(12);
    }
    std::int32_t GLGetPeriodCount() override { return 12; }
    void Refresh() override { ++s_.refreshes; }

private:
    FakeSuiteState& s_;
};

class FakeGLData : public host::GLData {
public:
    explicit FakeGLData(FakeSuiteState& s) : profile_(std::make_shared<FakeProfile>(s)) {}
    std::shared_ptr<host::SystemProfile> SystemProfile() override { return profile_; }

private:
    std::shared_ptr<FakeProfile> profile_;
};

// Calendar months.
class FakeCMData : public host::CMData {
public:
    host::Date IEPeriodToDate(std::int32_t year, std::int32_t period) override {
        return {formula::dayNumberOf(year, period, 1)};
    }
    host::Date IEPeriodToDate(std::int32_t year, std::int32_t period, std::int16_t) override {
        const int nextYear = period == 12 ? year + 1 : year;
        const int nextPeriod = period == 12 ? 1 : period + 1;
        return {formula::dayNumberOf(nextYear, nextPeriod, 1) - 1};
    }
};

class FakeSettTypes : public host::SettTypeInfo {
public:
    explicit FakeSettTypes(FakeSuiteState& s) : s_(s) {}
    host::RecordSet GetList(const QString&) override {
        host::RecordSet set(QStringList{"FName", "FItemID"});
        for (const auto& [name, id] : s_.settlementTypes) set.appendRow({host::Variant::text(name), host::Variant::int32(id)});
        return set;
    }

private:
    FakeSuiteState& s_;
};

class FakeBankNotes : public host::BankNoteUpdate {
public:
    explicit FakeBankNotes(FakeSuiteState& s) : s_(s) {}
    void Append(const QString&, std::int32_t account, std::int32_t year, std::int32_t period, const QString& user,
                host::KeyedRecordList& lines, std::int16_t mode) override {
        ++s_.appendCalls;
        if (s_.failAppend) throw host::RuntimeError(-2147467259, "Ferrowind.BankNoteUpdate", "磁盘已满");
        s_.appendedAccount = account;
        s_.appendedYear = year;
        s_.appendedPeriod = period;
        s_.appendedUser = user;
        s_.appendedMode = mode;
        s_.appended = lines;
    }

private:
    FakeSuiteState& s_;
};

class FakeShareProps : public host::ShareProps {
public:
    host::SharedProperty GetProperty(std::int32_t, const QString&) override {
        return {host::Variant::text("store=test;user=cashier"), nullptr};
    }
};

class RecordingMessages : public host::MessageService {
public:
    int showMessage(const std::string& prompt, int code, const std::string&) override {
        shown.push_back({QString::fromStdString(prompt), code});
        return host::kButtonOk;
    }
    void reportError(const host::RuntimeError& error) override { errors.push_back(error); }
    std::vector<std::pair<QString, int>> shown;
    std::vector<host::RuntimeError> errors;
};

// A registry with every fake registered, and a host context on it.
struct FakeHost {
    FakeSuiteState state;
    host::ComponentRegistry registry;
    RecordingMessages messages;
    std::unique_ptr<host::HostContext> context;

    FakeHost() {
        registry.registerClass(host::progid::kGLData, [this] { return std::make_shared<FakeGLData>(state); });
        registry.registerClass(host::progid::kCMData, [] { return std::make_shared<FakeCMData>(); });
        registry.registerClass(host::progid::kSettTypeInfo, [this] { return std::make_shared<FakeSettTypes>(state); });
        registry.registerClass(host::progid::kBankNoteUpdate, [this] { return std::make_shared<FakeBankNotes>(state); });
        registry.registerClass(host::progid::kShareProps, [] { return std::make_shared<FakeShareProps>(); });
        context = std::make_unique<host::HostContext>(registry, messages);
    }
};

}  // namespace brevantor::fakes
