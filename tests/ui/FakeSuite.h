// A small suite in memory for the dialog tests: the classes the import dialog
// creates, registered in a component registry of the test's own, with data
// that each test sets (periods, accounts, schemes, settings) and a record of
// what was posted.
#pragma once

#include "core/UserSettings.h"
#include "core/VariantConversions.h"
#include "suiteapi/AppPub.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankNoteUndo.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ClientBase.h"
#include "suiteapi/CMData.h"
#include "suiteapi/ComponentRegistry.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SettTypeInfo.h"
#include "suiteapi/ShareProps.h"
#include "suiteapi/SystemInfo.h"
#include "suiteapi/SystemProfile.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace brevantor::uitest {

// The state behind the fakes. Those that need data hold a reference to this one object and keep
// nothing of their own, so a test can change a field at any time and the next call sees it, and
// separately created fakes see each other's postings. The object must outlive the fakes that refer
// to it.
struct FakeSuiteData {
    std::int32_t currentYear = 2003, currentPeriod = 6, periodCount = 12;
    std::int32_t maxYear = 2003, maxPeriod = 6;
    struct Account {
        std::int32_t id;
        QString number, name;
    };
    std::vector<Account> accounts{{101, "1002.01", QString::fromUtf8("工商银行基本户")},
                                  {102, "1002.02", QString::fromUtf8("建设银行一般户")}};
    struct SchemeRow {
        QString name, column, formula;
    };
    std::vector<SchemeRow> schemes;
    std::map<std::tuple<QString, QString, QString>, QString> appSettings;
    std::map<std::tuple<std::string, std::string, std::string>, std::string> userSettings;
    std::vector<std::pair<QString, std::int32_t>> settlementTypes{{QString::fromUtf8("电汇"), 1},
                                                                  {QString::fromUtf8("转账支票"), 2}};
    std::vector<core::KeyedRecordList> posted;
    // A posting's number is its index here plus one, and postedAccounts has its account at the
    // same index. The two lists must grow together, and entries are never erased, or later numbers
    // would shift.
    std::vector<std::int32_t> postedAccounts;  // the account of each posting
    std::vector<std::int64_t> undone;          // the postings taken back (from 1), their lines emptied
    bool allPostedMeanwhile = false;  // a posting finds every line posted already, as if another desk had
};

namespace fake {

using namespace suiteapi;
using namespace core;

class Profile final : public SystemProfile {
public:
    explicit Profile(FakeSuiteData& d) : d_(d) {}
    // The first argument is ignored. A key outside these three throws, so a lookup the fake does
    // not cover shows up as an error instead of an empty value.
    Variant Item(const QString&, const QString& key) override {
        if (key == "IECurrentYear") return Variant::int32(d_.currentYear);
        if (key == "IECurrentPeriod") return Variant::int32(d_.currentPeriod);
        if (key == "IEPeriodCount") return Variant::int32(d_.periodCount);
        throw RuntimeError(5, "Profile", "unknown key");
    }
    std::int32_t GLGetPeriodCount() override { return d_.periodCount; }
    void Refresh() override {}

private:
    FakeSuiteData& d_;
};

class GL final : public GLData {
public:
    // The profile is made once here, so repeated calls on one object return the same profile.
    explicit GL(FakeSuiteData& d) : profile_(std::make_shared<Profile>(d)) {}
    // The return type is qualified because the method's own name hides the type inside the class.
    std::shared_ptr<suiteapi::SystemProfile> SystemProfile() override { return profile_; }

private:
    std::shared_ptr<Profile> profile_;
};

class CM final : public CMData {
public:
    // A period is taken as the calendar month, so it must lie between 1 and 12.
    Date IEPeriodToDate(std::int32_t year, std::int32_t period) override { return dateOf(year, period, 1); }
    // The extra argument only selects this overload, which gives the period's last day instead of
    // its first: period 2 of 2004 gives 29 February. Its value is not read.
    Date IEPeriodToDate(std::int32_t year, std::int32_t period, std::int16_t) override {
        return dateOf(year, period, QDate(year, period, 1).daysInMonth());
    }
};

class Info final : public SystemInfo {
public:
    explicit Info(FakeSuiteData& d) : d_(d) {}
    RecordSet GetAcctList(const QString&) override {
        // The values in each row below follow the order of these names.
        RecordSet set({"FItemID", "FNumber", "FName"});
        for (const auto& a : d_.accounts) set.appendRow({Variant::int32(a.id), Variant::text(a.number), Variant::text(a.name)});
        return set;
    }
    KeyedRecord GetMaxPeriod(const QString&) override {
        KeyedRecord r;
        r.set("Year", Variant::int32(d_.maxYear));
        r.set("Period", Variant::int32(d_.maxPeriod));
        return r;
    }

private:
    FakeSuiteData& d_;
};

class Schemes final : public ImportInfo {
public:
    explicit Schemes(FakeSuiteData& d) : d_(d) {}
    RecordSet GetImportSet(const QString&) override {
        RecordSet set({"FID", "FDesignname", "FColumnName", "FFormula"});
        std::int32_t id = 0;
        // FID counts rows from 1, not schemes, so rows that share a scheme name still get
        // different numbers.
        for (const auto& s : d_.schemes)
            set.appendRow({Variant::int32(++id), Variant::text(s.name), Variant::text(s.column), Variant::text(s.formula)});
        return set;
    }

private:
    FakeSuiteData& d_;
};

class Poster final : public BankNoteUpdate {
public:
    explicit Poster(FakeSuiteData& d) : d_(d) {}
    // Stores the lines as they come, with no check for lines posted before; that check belongs to
    // Review. The account is recorded in the same step to keep both lists aligned.
    void Append(const QString&, std::int32_t account, std::int32_t, std::int32_t, const QString&,
                KeyedRecordList& lines, std::int16_t) override {
        d_.posted.push_back(lines);
        d_.postedAccounts.push_back(account);
    }
    // The posting's number (from 1) told to the source, as the suite tells it.
    void AppendFrom(const QString& props, std::int32_t account, std::int32_t year, std::int32_t period,
                    const QString& user, PostingLineSource& lines, std::int16_t mode) override {
        BankNoteUpdate::AppendFrom(props, account, year, period, user, lines, mode);
        // The size is read after the base call, since a posting's number is its place in posted
        // counted from 1: the first posting is told 1.
        lines.postedAs(static_cast<std::int64_t>(d_.posted.size()));
    }

private:
    FakeSuiteData& d_;
};

// Taking a posting back empties its lines; a posting unknown or taken back
// already is refused.
class Undo final : public BankNoteUndo {
public:
    explicit Undo(FakeSuiteData& d) : d_(d) {}
    std::int64_t UndoPosting(const QString&, std::int64_t posting, const QString&) override {
        if (posting < 1 || posting > static_cast<std::int64_t>(d_.posted.size()) ||
            std::find(d_.undone.begin(), d_.undone.end(), posting) != d_.undone.end())
            throw RuntimeError(5, "Ferrowind.BankNoteUndo", "引入记录不存在或已经撤销。");
        auto& lines = d_.posted[static_cast<std::size_t>(posting - 1)];
        // The count has to be taken before the lines are emptied, as it is the result.
        const auto count = static_cast<std::int64_t>(lines.count());
        // Only the contents go; the slot stays. After posting 2 of 3 is taken back, posting 3 is
        // still number 3. An emptied posting no longer matches anything in FindPosted, so the same
        // lines can be posted again.
        lines = KeyedRecordList();
        d_.undone.push_back(posting);
        return count;
    }

private:
    FakeSuiteData& d_;
};

// Lines already posted: a record equal in every field to one of an earlier
// posting's into the same account, each posted record matching once.
class Review final : public BankNoteReview {
public:
    explicit Review(FakeSuiteData& d) : d_(d) {}
    // Looks for matches first, then decides what to store. Refuse stores nothing if there is a
    // match, Skip stores the lines without one, and another mode stores them all. With keep false
    // nothing is stored and the call only reports. The matches are returned in each case, also
    // after storing.
    std::vector<PostedMatch> AppendChecked(const QString&, std::int32_t account, std::int32_t, std::int32_t,
                                           const QString&, KeyedRecordList& lines, PostedLines mode,
                                           bool keep) override {
        std::vector<PostedMatch> found = FindPosted({}, account, lines);
        // Replaces the real matches with one for every line, each naming posting 1, even if
        // nothing has been posted. This lets a test meet matches that an earlier FindPosted did
        // not report.
        if (d_.allPostedMeanwhile) {
            found.clear();
            for (std::size_t i = 0; i < lines.count(); ++i) found.push_back({i, 1, "2003-06-30T09:00:00+08:00"});
        }
        if (mode == PostedLines::Refuse && !found.empty()) return found;
        if (keep) {
            KeyedRecordList kept = lines;
            if (mode == PostedLines::Skip) {
                kept = KeyedRecordList();
                std::vector<bool> skipped(lines.count(), false);
                for (const PostedMatch& match : found) skipped[match.place] = true;
                for (std::size_t i = 0; i < lines.count(); ++i)
                    if (!skipped[i]) kept.add(lines.item(i));
            }
            d_.posted.push_back(kept);
            d_.postedAccounts.push_back(account);
        }
        return found;
    }
    std::vector<PostedMatch> AppendCheckedFrom(const QString& props, std::int32_t account, std::int32_t year,
                                               std::int32_t period, const QString& user, PostingLineSource& lines,
                                               PostedLines mode, bool keep) override {
        // Remembered because the base call may store nothing, when the lines are refused or keep
        // is false. The source is told a number only if posted has grown; otherwise it would be
        // given that of an older posting.
        const std::size_t before = d_.posted.size();
        std::vector<PostedMatch> found =
            BankNoteReview::AppendCheckedFrom(props, account, year, period, user, lines, mode, keep);
        if (d_.posted.size() > before) lines.postedAs(static_cast<std::int64_t>(d_.posted.size()));
        return found;
    }
    std::vector<PostedMatch> FindPosted(const QString&, std::int32_t account, const KeyedRecordList& lines) override {
        std::vector<PostedMatch> found;
        std::vector<std::vector<bool>> used;
        // One flag per posted record, so that a record answers for a single line. If a fee was
        // posted once and two equal lines come in, the first matches and the second counts as new.
        // The flags last for this call only.
        for (const auto& posting : d_.posted) used.emplace_back(posting.count(), false);
        for (std::size_t i = 0; i < lines.count(); ++i) {
            bool matched = false;
            // Postings are searched from the oldest, and the search stops at the first free match.
            // The account is tested in the inner loop's condition, so the records of a posting
            // into another account are not compared.
            for (std::size_t p = 0; p < d_.posted.size() && !matched; ++p)
                for (std::size_t k = 0; d_.postedAccounts[p] == account && k < d_.posted[p].count() && !matched; ++k)
                    if (!used[p][k] && same(d_.posted[p].item(k), lines.item(i))) {
                        used[p][k] = matched = true;
                        // The place counts lines from 0, while the posting number counts from 1.
                        found.push_back({i, static_cast<std::int64_t>(p + 1), "2003-06-30T09:00:00+08:00"});
                    }
        }
        return found;
    }

private:
    static bool same(const KeyedRecord& a, const KeyedRecord& b) {
        // These six fields alone decide, and they are compared as text, so values of different
        // types are equal if their texts are.
        for (const char* name : {"FDate", "FExp", "FSettleTypeID", "FSettleCode", "FDebit", "FCredit"})
            if (textOf(a.get(name)) != textOf(b.get(name))) return false;
        return true;
    }
    FakeSuiteData& d_;
};

class SettTypes final : public SettTypeInfo {
public:
    explicit SettTypes(FakeSuiteData& d) : d_(d) {}
    RecordSet GetList(const QString&) override {
        RecordSet set({"FName", "FItemID"});
        for (const auto& t : d_.settlementTypes) set.appendRow({Variant::text(t.first), Variant::int32(t.second)});
        return set;
    }

private:
    FakeSuiteData& d_;
};

class Props final : public ShareProps {
public:
    // An unknown name gives a default property instead of an error, and the number passed in is
    // ignored.
    SharedProperty GetProperty(std::int32_t, const QString& name) override {
        SharedProperty p;
        if (name == "PropsString") p.value = Variant::text("{\"store\":\"memory\"}");
        return p;
    }
};

class User final : public SystemData {
public:
    QString CurrentUserName() override { return QString::fromUtf8("出纳"); }
};

class Client final : public ClientBase {
public:
    // A new object for each call is enough, since User holds no state. The type is qualified
    // because the method hides its name.
    std::shared_ptr<suiteapi::SystemData> SystemData() override { return std::make_shared<User>(); }
};

class Settings final : public AppPub {
public:
    explicit Settings(FakeSuiteData& d) : d_(d) {}
    void SaveSetting(const QString& a, const QString& s, const QString& k, const QString& v) override {
        d_.appSettings[{a, s, k}] = v;
    }
    // The default is for a missing key only: a setting saved as empty text comes back empty.
    QString GetSetting(const QString& a, const QString& s, const QString& k, const QString& def) override {
        auto it = d_.appSettings.find({a, s, k});
        return it == d_.appSettings.end() ? def : it->second;
    }

private:
    FakeSuiteData& d_;
};

// Works like Settings but on a map of its own, so a value stored through one is not found through
// the other.
class KeyedSettings final : public UserSettings {
public:
    explicit KeyedSettings(FakeSuiteData& d) : d_(d) {}
    std::string loadUserSetting(const std::string& a, const std::string& s, const std::string& k,
                                const std::string& def) override {
        auto it = d_.userSettings.find({a, s, k});
        return it == d_.userSettings.end() ? def : it->second;
    }
    void storeUserSetting(const std::string& a, const std::string& s, const std::string& k,
                          const std::string& v) override {
        d_.userSettings[{a, s, k}] = v;
    }

private:
    FakeSuiteData& d_;
};

}  // namespace fake

// Registers the fake classes in registry, all reading and writing data.
inline void registerFakeSuite(suiteapi::ComponentRegistry& registry, FakeSuiteData& data) {
    using namespace suiteapi;
    // The factories capture data by reference, so data must live for as long as the registry may
    // create objects or these are in use. A new object starts with the current state, because that
    // state is in data.
    registry.registerClass(progid::kGLData, [&data] { return std::make_shared<fake::GL>(data); });
    registry.registerClass(progid::kCMData, [] { return std::make_shared<fake::CM>(); });
    registry.registerClass(progid::kSystemInfo, [&data] { return std::make_shared<fake::Info>(data); });
    registry.registerClass(progid::kImportInfo, [&data] { return std::make_shared<fake::Schemes>(data); });
    registry.registerClass(progid::kBankNoteUpdate, [&data] { return std::make_shared<fake::Poster>(data); });
    registry.registerClass(progid::kBankNoteReview, [&data] { return std::make_shared<fake::Review>(data); });
    registry.registerClass(progid::kBankNoteUndo, [&data] { return std::make_shared<fake::Undo>(data); });
    registry.registerClass(progid::kSettTypeInfo, [&data] { return std::make_shared<fake::SettTypes>(data); });
    registry.registerClass(progid::kShareProps, [] { return std::make_shared<fake::Props>(); });
    registry.registerClass(progid::kClientBase, [] { return std::make_shared<fake::Client>(); });
    registry.registerClass(progid::kAppPub, [&data] { return std::make_shared<fake::Settings>(data); });
    // The user settings are handed over as one ready object, not as a factory like the classes
    // above.
    registry.setUserSettings(std::make_shared<fake::KeyedSettings>(data));
}

}  // namespace brevantor::uitest
