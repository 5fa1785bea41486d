// The suite's bank-statement server: Ferrowind.ImportInfo and
// Ferrowind.ImportUpdate keep the import schemes, Ferrowind.BankNoteUpdate
// posts statement lines and Ferrowind.BankNoteUndo takes a posting back. Each works for the store and user of the properties
// text it is given. A list of records posts as a source over the list, so
// that lists and sources go into the store by one road.
#include "suite/detail/SuiteClasses.h"

#include "suite/EmbeddedSuite.h"
#include "suite/LineData.h"
#include "suite/PostingData.h"
#include "suite/detail/PostedLineSearch.h"
#include "suite/detail/RecordLineSource.h"
#include "suite/detail/SchemeData.h"
#include "suite/detail/SuiteError.h"
#include "suite/detail/UnmatchedLineSource.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankNoteUndo.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <algorithm>

namespace brevantor::suite {
namespace {

using SuitePtr = std::shared_ptr<EmbeddedSuite>;

// The one posting mode: add the lines to those already posted in the period.
constexpr std::int16_t kAppendLines = 1;

class SuiteImportInfo : public suiteapi::ImportInfo {
public:
    explicit SuiteImportInfo(SuitePtr suite) : suite_(std::move(suite)) {}
    core::RecordSet GetImportSet(const QString& propsString) override {
        return SchemeData(suite_->sessionOf(propsString).store).importSet();
    }

private:
    SuitePtr suite_;
};

class SuiteImportUpdate : public suiteapi::ImportUpdate {
public:
    explicit SuiteImportUpdate(SuitePtr suite) : suite_(std::move(suite)) {}

    void InsertImportSet(const QString& propsString, const QString& name) override {
        schemes(propsString).insert(name);
    }
    void SaveAsImportSet(const QString& propsString, const QString& sourceName, const QString& newName) override {
        schemes(propsString).saveAs(sourceName, newName);
    }
    void DeleteImportSet(const QString& propsString, const QString& name) override {
        schemes(propsString).remove(name);
    }
    void UpdateFormula(const QString& propsString, const QString& name, const QString& columnName,
                       const QString& formula) override {
        schemes(propsString).updateFormula(name, columnName, formula);
    }

private:
    SchemeData schemes(const QString& propsString) { return SchemeData(suite_->sessionOf(propsString).store); }
    SuitePtr suite_;
};

class SuiteBankNoteUpdate : public suiteapi::BankNoteUpdate {
public:
    explicit SuiteBankNoteUpdate(SuitePtr suite) : suite_(std::move(suite)) {}

    void Append(const QString& propsString, std::int32_t accountItemId, std::int32_t year, std::int32_t period,
                const QString& userName, core::KeyedRecordList& lines, std::int16_t mode) override {
        // All lines are posted or none, so the list stays as it came: its
        // count is the number posted.
        RecordLineSource source(lines);
        AppendFrom(propsString, accountItemId, year, period, userName, source, mode);
    }
    void AppendFrom(const QString& propsString, std::int32_t accountItemId, std::int32_t year, std::int32_t period,
                    const QString& userName, suiteapi::PostingLineSource& lines, std::int16_t mode) override {
        if (mode != kAppendLines)
            raise(kRefused, suiteapi::progid::kBankNoteUpdate,
                  QString("不支持的引入方式 %1，没有引入任何数据！").arg(mode));
        Session session = suite_->sessionOf(propsString);
        const QString user = userName.isEmpty() ? session.user : userName;
        lines.postedAs(LineData(session.store).append(accountItemId, {year, period}, user, lines));
    }

private:
    SuitePtr suite_;
};

// Ends a transaction that must leave nothing behind: Store::write rolls back
// on any exception.
struct RolledBack {};

// Calls keep(i) for each place i in [0, count) that is not the place of a
// match (matches ascending by place).
template <class Keep>
void forEachUnmatched(std::size_t count, const std::vector<suiteapi::PostedMatch>& matches, Keep keep) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (next < matches.size() && matches[next].place == i) {
            ++next;
            continue;
        }
        keep(i);
    }
}

// The records of lines without those at the places of matches.
core::KeyedRecordList withoutMatches(const core::KeyedRecordList& lines,
                                     const std::vector<suiteapi::PostedMatch>& matches) {
    core::KeyedRecordList kept;
    kept.reserve(lines.count() - std::min(lines.count(), matches.size()));
    forEachUnmatched(lines.count(), matches, [&](std::size_t i) { kept.add(lines.item(i)); });
    return kept;
}

// keys (by place) without those at the places of matches.
std::vector<std::int64_t> keysWithout(const std::vector<std::int64_t>& keys,
                                      const std::vector<suiteapi::PostedMatch>& matches) {
    std::vector<std::int64_t> kept;
    kept.reserve(keys.size() - std::min(keys.size(), matches.size()));
    forEachUnmatched(keys.size(), matches, [&](std::size_t i) { kept.push_back(keys[i]); });
    return kept;
}

class SuiteBankNoteReview : public suiteapi::BankNoteReview {
public:
    explicit SuiteBankNoteReview(SuitePtr suite) : suite_(std::move(suite)) {}

    std::vector<suiteapi::PostedMatch> AppendChecked(const QString& propsString, std::int32_t accountItemId,
                                                     std::int32_t year, std::int32_t period,
                                                     const QString& userName, core::KeyedRecordList& lines,
                                                     suiteapi::PostedLines postedLines, bool keep) override {
        RecordLineSource source(lines);
        std::vector<suiteapi::PostedMatch> matches =
            AppendCheckedFrom(propsString, accountItemId, year, period, userName, source, postedLines, keep);
        // The list holds what was (or would have been) posted.
        if (postedLines == suiteapi::PostedLines::Skip && !matches.empty()) lines = withoutMatches(lines, matches);
        return matches;
    }
    std::vector<suiteapi::PostedMatch> AppendCheckedFrom(const QString& propsString, std::int32_t accountItemId,
                                                         std::int32_t year, std::int32_t period,
                                                         const QString& userName, suiteapi::PostingLineSource& lines,
                                                         suiteapi::PostedLines postedLines, bool keep) override {
        using suiteapi::PostedLines;
        Session session = suite_->sessionOf(propsString);
        Store& store = session.store;
        const QString user = userName.isEmpty() ? session.user : userName;
        std::vector<suiteapi::PostedMatch> matches;
        std::int64_t posting = 0;
        try {
            store.write([&] {
                // One look-and-post at a time: a second import of the same
                // file waits, then finds the first one's lines.
                store.lock("postings");
                // An account with no posting has no line posted: nothing is
                // looked for, and the lines go in in one walk.
                if (!store.run("SELECT 1 FROM postings WHERE account = ? LIMIT 1", {accountItemId}).next()) {
                    posting = LineData(store).appendInOneWalk(accountItemId, {year, period}, user, lines);
                    if (!keep) throw RolledBack{};
                    return;
                }
                // One reading of every line gives the keys to look for and
                // what the posting must know before its first line.
                std::vector<std::int64_t> keys;
                const LineSummary all = LineData::summaryOf(lines, &keys);
                matches = findPostedLinesInTransaction(store, accountItemId, lines, keys);
                if (postedLines == PostedLines::Refuse && !matches.empty()) return;
                const bool skipping = postedLines == PostedLines::Skip && !matches.empty();
                UnmatchedLineSource kept(lines, matches);
                if (skipping)
                    posting = LineData(store).append(accountItemId, {year, period}, user, kept,
                                                     LineData::summaryOf(kept), &(keys = keysWithout(keys, matches)));
                else
                    posting = LineData(store).append(accountItemId, {year, period}, user, lines, all, &keys);
                // Nothing new is no posting at all, not an empty one.
                if (!keep || (skipping && kept.lineCount() == 0)) throw RolledBack{};
            });
            if (posting) lines.postedAs(posting);
        } catch (const RolledBack&) {
        }
        return matches;
    }
    std::vector<suiteapi::PostedMatch> FindPosted(const QString& propsString, std::int32_t accountItemId,
                                                  const core::KeyedRecordList& lines) override {
        RecordLineSource source(lines);
        return FindPostedFrom(propsString, accountItemId, source);
    }
    std::vector<suiteapi::PostedMatch> FindPostedFrom(const QString& propsString, std::int32_t accountItemId,
                                                      suiteapi::PostingLineSource& lines) override {
        return findPostedLines(suite_->sessionOf(propsString).store, accountItemId, lines);
    }

private:
    SuitePtr suite_;
};

class SuiteBankNoteUndo : public suiteapi::BankNoteUndo {
public:
    explicit SuiteBankNoteUndo(SuitePtr suite) : suite_(std::move(suite)) {}

    std::int64_t UndoPosting(const QString& propsString, std::int64_t posting, const QString& userName) override {
        Session session = suite_->sessionOf(propsString);
        return PostingData(session.store).undo(posting, userName.isEmpty() ? session.user : userName).lineCount;
    }

private:
    SuitePtr suite_;
};

}  // namespace

void registerServerClasses(const SuitePtr& suite, suiteapi::ComponentRegistry& registry) {
    registry.registerClass(suiteapi::progid::kImportInfo, factoryOf<SuiteImportInfo>(suite));
    registry.registerClass(suiteapi::progid::kImportUpdate, factoryOf<SuiteImportUpdate>(suite));
    registry.registerClass(suiteapi::progid::kBankNoteUpdate, factoryOf<SuiteBankNoteUpdate>(suite));
    registry.registerClass(suiteapi::progid::kBankNoteReview, factoryOf<SuiteBankNoteReview>(suite));
    registry.registerClass(suiteapi::progid::kBankNoteUndo, factoryOf<SuiteBankNoteUndo>(suite));
}

}  // namespace brevantor::suite
