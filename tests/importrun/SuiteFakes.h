// Small stand-ins for the suite's services, enough for the import run: a
// profile that counts refreshes, June-style period dates, a settlement-type
// list that counts its reads, a bank-statement server (and its review) that
// records what it was handed, and a message service that keeps what would
// have been shown.
#pragma once

#include "core/MessageService.h"
#include "textforms/DateText.h"
#include "host/HostContext.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/CMData.h"
#include "suiteapi/ComponentRegistry.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SettTypeInfo.h"
#include "suiteapi/ShareProps.h"
#include "suiteapi/SystemProfile.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brevantor::fakes {

// Each fake that records or counts holds a reference to this one object, so what it wrote outlasts
// the fake itself, and a test sets the answers here before the run. Nothing resets it: a second
// run adds to the counts and overwrites the arguments.
struct FakeSuiteState {
    int refreshes = 0;
    int settlementLists = 0;  // GetList calls: one for each setup of the line checks
    int appendCalls = 0;
    std::int32_t appendedAccount = 0, appendedYear = 0, appendedPeriod = 0;
    QString appendedUser;
    std::int16_t appendedMode = 0;
    core::KeyedRecordList appended;
    bool failAppend = false;
    // A server that reads the lines one at a time and fails (disk full)
    // when it comes to the line at this place, before reading it.
    std::optional<std::size_t> failAtPlace;
    std::size_t linesRead = 0;  // the lines that server read
    int checkedCalls = 0;
    suiteapi::PostedLines checkedMode = suiteapi::PostedLines::Post;
    bool checkedKeep = false;
    std::vector<suiteapi::PostedMatch> postedAlready;  // what AppendChecked finds
    std::vector<std::pair<QString, std::int32_t>> settlementTypes{{"支票", 11}, {"电汇", 12}, {"汇兑", 13}};
};

class FakeProfile : public suiteapi::SystemProfile {
public:
    explicit FakeProfile(FakeSuiteState& s) : s_(s) {}
    core::Variant Item(const QString&, const QString& key) override {
        if (key == "IECurrentYear") return core::Variant::int32(2003);
        if (key == "IECurrentPeriod") return core::Variant::int32(6);
        // Any other key gets 12, so the period count agrees with GLGetPeriodCount, and a key this
        // fake does not know is answered, not refused.
        return core::Variant::int32(12);
    }
    std::int32_t GLGetPeriodCount() override { return 12; }
    void Refresh() override { ++s_.refreshes; }

private:
    FakeSuiteState& s_;
};

class FakeGLData : public suiteapi::GLData {
public:
    // Made once, so each SystemProfile call on this object gives the same profile.
    explicit FakeGLData(FakeSuiteState& s) : profile_(std::make_shared<FakeProfile>(s)) {}
    std::shared_ptr<suiteapi::SystemProfile> SystemProfile() override { return profile_; }

private:
    std::shared_ptr<FakeProfile> profile_;
};

// Calendar months.
class FakeCMData : public suiteapi::CMData {
public:
    core::Date IEPeriodToDate(std::int32_t year, std::int32_t period) override {
        return {textforms::dayNumberOf(year, period, 1)};
    }
    // The extra argument picks the overload and its value is ignored: this one gives the period's
    // last day, the other its first.
    core::Date IEPeriodToDate(std::int32_t year, std::int32_t period, std::int16_t) override {
        // The last day is the day before the next period's first, which spares a table of month
        // lengths. Period 6 of 2003 gives 1 July less one, 30 June; period 12 rolls over to 1
        // January 2004 and gives 31 December 2003.
        const int nextYear = period == 12 ? year + 1 : year;
        const int nextPeriod = period == 12 ? 1 : period + 1;
        return {textforms::dayNumberOf(nextYear, nextPeriod, 1) - 1};
    }
};

class FakeSettTypes : public suiteapi::SettTypeInfo {
public:
    explicit FakeSettTypes(FakeSuiteState& s) : s_(s) {}
    core::RecordSet GetList(const QString&) override {
        ++s_.settlementLists;
        // The values of each row below must follow this column order, name before id.
        core::RecordSet set(QStringList{"FName", "FItemID"});
        for (const auto& [name, id] : s_.settlementTypes) set.appendRow({core::Variant::text(name), core::Variant::int32(id)});
        return set;
    }

private:
    FakeSuiteState& s_;
};

class FakeBankNotes : public suiteapi::BankNoteUpdate {
public:
    explicit FakeBankNotes(FakeSuiteState& s) : s_(s) {}
    void Append(const QString&, std::int32_t account, std::int32_t year, std::int32_t period, const QString& user,
                core::KeyedRecordList& lines, std::int16_t mode) override {
        // Counted before the throw, so a failed call counts too, while the recorded arguments keep
        // what an earlier call left.
        ++s_.appendCalls;
        if (s_.failAppend) throw core::RuntimeError(-2147467259, "Ferrowind.BankNoteUpdate", "磁盘已满");
        s_.appendedAccount = account;
        s_.appendedYear = year;
        s_.appendedPeriod = period;
        s_.appendedUser = user;
        s_.appendedMode = mode;
        s_.appended = lines;
    }
    void AppendFrom(const QString& props, std::int32_t account, std::int32_t year, std::int32_t period,
                    const QString& user, suiteapi::PostingLineSource& lines, std::int16_t mode) override {
        // Without failAtPlace the base class handles the call. With it, only the call and the
        // lines read are recorded, not the account or the period.
        if (!s_.failAtPlace) return BankNoteUpdate::AppendFrom(props, account, year, period, user, lines, mode);
        ++s_.appendCalls;
        for (std::size_t place = 0; place < lines.lineCount(); ++place) {
            if (place == *s_.failAtPlace) throw core::RuntimeError(-2147467259, "Ferrowind.BankNoteUpdate", "磁盘已满");
            lines.line(place);
            ++s_.linesRead;
        }
    }

private:
    FakeSuiteState& s_;
};

// Finds the lines of postedAlready; with PostedLines::Skip leaves them out
// of the list, as the server does.
class FakeBankNoteReview : public suiteapi::BankNoteReview {
public:
    explicit FakeBankNoteReview(FakeSuiteState& s) : s_(s) {}
    std::vector<suiteapi::PostedMatch> AppendChecked(const QString&, std::int32_t account, std::int32_t year,
                                                     std::int32_t period, const QString& user,
                                                     core::KeyedRecordList& lines, suiteapi::PostedLines postedLines,
                                                     bool keep) override {
        ++s_.checkedCalls;
        s_.appendedAccount = account;
        s_.appendedYear = year;
        s_.appendedPeriod = period;
        s_.appendedUser = user;
        s_.checkedMode = postedLines;
        s_.checkedKeep = keep;
        // Taken before the skipping below, so appended holds the full list handed in, while the
        // caller's own list may come back shorter.
        s_.appended = lines;
        if (postedLines == suiteapi::PostedLines::Skip && !s_.postedAlready.empty()) {
            core::KeyedRecordList kept;
            std::size_t next = 0;
            for (std::size_t i = 0; i < lines.count(); ++i) {
                if (next < s_.postedAlready.size() && s_.postedAlready[next].place == i)
                    ++next;
                else
                    kept.add(lines.item(i));
            }
            lines = kept;
        }
        // The matches come back whatever the mode; Skip alone also alters the list.
        return s_.postedAlready;
    }
    // Gives the same matches whatever lines are passed, and leaves no trace in the state.
    std::vector<suiteapi::PostedMatch> FindPosted(const QString&, std::int32_t,
                                                  const core::KeyedRecordList&) override {
        return s_.postedAlready;
    }

private:
    FakeSuiteState& s_;
};

class FakeShareProps : public suiteapi::ShareProps {
public:
    suiteapi::SharedProperty GetProperty(std::int32_t, const QString&) override {
        return {core::Variant::text("store=test;user=cashier"), nullptr};
    }
};

class RecordingMessages : public core::MessageService {
public:
    int showMessage(const std::string& prompt, int code, const std::string&) override {
        shown.push_back({QString::fromStdString(prompt), code});
        // Each prompt is answered with OK at once, so no test waits for a user.
        return core::kButtonOk;
    }
    // Kept apart from shown, so a test can tell a reported error from a prompt.
    void reportError(const core::RuntimeError& error) override { errors.push_back(error); }
    std::vector<std::pair<QString, int>> shown;
    std::vector<core::RuntimeError> errors;
};

// A registry with every fake registered, and a host context on it.
struct FakeHost {
    FakeSuiteState state;
    suiteapi::ComponentRegistry registry;
    RecordingMessages messages;
    // Declared last, so it is destroyed first, while the registry and messages it was built on
    // still exist.
    std::unique_ptr<host::HostContext> context;

    FakeHost() {
        // The factories capture this to reach state, so a FakeHost must stay where it was built;
        // in a moved one they would still point at the old object.
        registry.registerClass(suiteapi::progid::kGLData, [this] { return std::make_shared<FakeGLData>(state); });
        registry.registerClass(suiteapi::progid::kCMData, [] { return std::make_shared<FakeCMData>(); });
        registry.registerClass(suiteapi::progid::kSettTypeInfo, [this] { return std::make_shared<FakeSettTypes>(state); });
        registry.registerClass(suiteapi::progid::kBankNoteUpdate, [this] { return std::make_shared<FakeBankNotes>(state); });
        registry.registerClass(suiteapi::progid::kBankNoteReview,
                               [this] { return std::make_shared<FakeBankNoteReview>(state); });
        registry.registerClass(suiteapi::progid::kShareProps, [] { return std::make_shared<FakeShareProps>(); });
        context = std::make_unique<host::HostContext>(registry, messages);
    }
};

}  // namespace brevantor::fakes
