// The lines of a source already posted into an account. The lines' keys go
// into a hash table once (equal keys chained in list order), with a bit map
// of their low bits in front, so that most stored keys are turned away by one
// bit; a stored line whose key is in the list, or that has no key (posted
// before keys were kept), is read in full and compared field by field.
#include "suite/detail/PostedLineSearch.h"

#include "suite/LineData.h"
#include "suite/detail/LineKey.h"
#include "suite/detail/StoreValues.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>

namespace brevantor::suite {
namespace {

constexpr int kFilterBits = 24;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

bool sameLine(const StatementLine& a, const StatementLine& b) {
    return a.date == b.date && a.summary == b.summary && a.settleTypeId == b.settleTypeId &&
           a.settleCode == b.settleCode && a.debit == b.debit && a.credit == b.credit;
}

std::int64_t keyOf(const StatementLine& line) {
    const QByteArray date = line.date.toLatin1();
    return lineKey({date.constData(), static_cast<std::size_t>(date.size())}, line.summary, line.settleTypeId,
                   line.settleCode, line.debit, line.credit);
}

// The list's places by key: for each key the chain of its places in list
// order, from the first not yet matched.
class ListKeys {
public:
    explicit ListKeys(const std::vector<std::int64_t>& keys)
        : filter_((std::size_t{1} << kFilterBits) / 64), next_(keys.size(), kNone) {
        std::size_t capacity = 16;
        while (capacity < keys.size() + keys.size() / 2) capacity *= 2;
        mask_ = capacity - 1;
        slots_.assign(capacity, Slot{});
        for (std::size_t place = 0; place < keys.size(); ++place) {
            const std::int64_t key = keys[place];
            const std::uint64_t low = static_cast<std::uint64_t>(key) & ((1ULL << kFilterBits) - 1);
            filter_[low / 64] |= 1ULL << (low % 64);
            Slot& slot = slotOf(key);
            const auto at = static_cast<std::uint32_t>(place);
            if (slot.head == kNone) {
                slot.key = key;
                slot.head = at;
            } else {
                next_[slot.tail] = at;
            }
            slot.tail = at;
        }
    }

    bool holds(std::int64_t key) const {
        const std::uint64_t low = static_cast<std::uint64_t>(key) & ((1ULL << kFilterBits) - 1);
        if (!((filter_[low / 64] >> (low % 64)) & 1ULL)) return false;
        return find(key) != nullptr;
    }

    // The first place of key's chain, not yet matched, for which equal()
    // holds; marks it matched. kNone when there is none.
    template <class Equal>
    std::uint32_t match(std::int64_t key, std::vector<bool>& matched, const Equal& equal) {
        Slot* slot = const_cast<Slot*>(find(key));
        if (!slot) return kNone;
        while (slot->head != kNone && matched[slot->head]) slot->head = next_[slot->head];
        for (std::uint32_t place = slot->head; place != kNone; place = next_[place]) {
            if (matched[place] || !equal(place)) continue;
            matched[place] = true;
            return place;
        }
        return kNone;
    }

private:
    struct Slot {
        std::int64_t key = 0;
        std::uint32_t head = kNone;  // kNone: an empty slot
        std::uint32_t tail = kNone;
    };
    std::size_t start(std::int64_t key) const { return static_cast<std::size_t>(static_cast<std::uint64_t>(key) >> 11) & mask_; }
    Slot& slotOf(std::int64_t key) {
        std::size_t i = start(key);
        while (slots_[i].head != kNone && slots_[i].key != key) i = (i + 1) & mask_;
        return slots_[i];
    }
    const Slot* find(std::int64_t key) const {
        for (std::size_t i = start(key);; i = (i + 1) & mask_) {
            if (slots_[i].head == kNone && slots_[i].tail == kNone) return nullptr;
            if (slots_[i].key == key && slots_[i].tail != kNone) return &slots_[i];
        }
    }

    std::vector<std::uint64_t> filter_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> next_;
    std::size_t mask_ = 0;
};

}  // namespace

std::vector<suiteapi::PostedMatch> findPostedLines(Store& store, std::int32_t account,
                                                   suiteapi::PostingLineSource& lines) {
    std::vector<suiteapi::PostedMatch> found;
    store.readConsistently([&] {
        std::vector<std::int64_t> keys;
        LineData::summaryOf(lines, &keys);
        found = findPostedLinesInTransaction(store, account, lines, keys);
    });
    return found;
}

std::vector<suiteapi::PostedMatch> findPostedLinesInTransaction(Store& store, std::int32_t account,
                                                                suiteapi::PostingLineSource& source,
                                                                const std::vector<std::int64_t>& lineKeys) {
    std::vector<suiteapi::PostedMatch> found;
    if (lineKeys.empty()) return found;
    ListKeys keys(lineKeys);

    [&] {
        std::vector<std::int64_t> postings;  // the account's, ascending
        std::map<std::int64_t, QString> postedAt;
        QSqlQuery postingQuery = store.run("SELECT id, posted_at FROM postings WHERE account = ? ORDER BY id", {account});
        while (postingQuery.next()) {
            postings.push_back(postingQuery.value(0).toLongLong());
            postedAt.emplace(postings.back(), momentText(postingQuery.value(1)));
        }
        postingQuery.finish();
        if (postings.empty()) return;
        const auto ofAccount = [&](std::int64_t posting) {
            return std::binary_search(postings.begin(), postings.end(), posting);
        };

        // The stored lines that may be in the list, by id: a scan of numbers
        // only, through the engine's own interface where it has one. In
        // SQLite a plain walk of the table in key order beats the posting
        // index, which would fetch each line by its key.
        std::vector<std::int64_t> candidates;
        if (std::unique_ptr<RowStatement> scan = store.prepareRows("SELECT id, posting, line_key FROM statement_lines")) {
            while (store.next(*scan))
                if ((scan->isNull(2) || keys.holds(scan->integer(2))) && ofAccount(scan->integer(1)))
                    candidates.push_back(scan->integer(0));
        } else {
            QSqlQuery scanQuery = store.run(
                "SELECT l.id, l.line_key FROM statement_lines l JOIN postings p ON p.id = l.posting"
                " WHERE p.account = ? ORDER BY l.id",
                {account});
            while (scanQuery.next())
                if (scanQuery.value(1).isNull() || keys.holds(scanQuery.value(1).toLongLong()))
                    candidates.push_back(scanQuery.value(0).toLongLong());
        }
        if (candidates.empty()) return;
        std::sort(candidates.begin(), candidates.end());

        // The candidates in full, in id order, each matched to the first
        // line of the source not yet matched that holds the same fields.
        std::vector<bool> matched(lineKeys.size(), false);
        std::unordered_map<std::uint32_t, StatementLine> lines;  // the source's lines compared so far
        const auto lineAt = [&](std::uint32_t place) -> const StatementLine& {
            auto at = lines.find(place);
            if (at == lines.end()) at = lines.emplace(place, LineData::lineOf(source, place)).first;
            return at->second;
        };
        QSqlQuery full = store.run(
            "SELECT l.id, l.posting, l.FDate, l.FExp, l.FSettleTypeID, l.FSettleCode, l.FDebit, l.FCredit"
            " FROM statement_lines l JOIN postings p ON p.id = l.posting"
            " WHERE p.account = ? AND l.id >= ? AND l.id <= ? ORDER BY l.id",
            {account, static_cast<qlonglong>(candidates.front()), static_cast<qlonglong>(candidates.back())});
        std::size_t next = 0;
        while (next < candidates.size() && full.next()) {
            if (full.value(0).toLongLong() != candidates[next]) continue;
            ++next;
            StatementLine stored;
            stored.date = dayTimeText(full.value(2));
            stored.summary = full.value(3).toString();
            if (!full.value(4).isNull()) stored.settleTypeId = full.value(4).toInt();
            stored.settleCode = full.value(5).toString();
            stored.debit = full.value(6).toLongLong();
            stored.credit = full.value(7).toLongLong();
            const std::uint32_t place =
                keys.match(keyOf(stored), matched, [&](std::uint32_t at) { return sameLine(lineAt(at), stored); });
            if (place == kNone) continue;
            const std::int64_t posting = full.value(1).toLongLong();
            found.push_back({place, posting, postedAt[posting]});
        }
    }();
    std::sort(found.begin(), found.end(),
              [](const suiteapi::PostedMatch& a, const suiteapi::PostedMatch& b) { return a.place < b.place; });
    return found;
}

}  // namespace brevantor::suite
