// RecordTable: shared row store, cursors with filter, sort and lazy views.
#include "formula/RecordTable.h"

#include "textforms/NumberText.h"
#include "textforms/Utf.h"
#include "formula/detail/ValueConversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brevantor::formula {

// Keeps typed rows in one Store that several cursors share, while each cursor holds its own list
// of visible row ids. Rows are marked dead rather than erased, so an id stays valid in views and
// indexes for the store's life. Reads and moves first go through ensureView, which builds the id
// list on first use or adds rows appended elsewhere, and then resolve pos_ to a row. setFilter
// rebuilds the list, from a sorted index where the filter allows it, and setSort reorders it.
// Deletions are noticed by comparing the store's deletion count with epoch_.
struct RecordTable::Store {
    struct Field {
        std::u16string name;
        FieldKind kind;
        int maxLength;
    };
    // Sorted (key, row) pairs of the live rows of one Int32 field, rebuilt
    // when a write to that field or an out-of-order append made it stale.
    struct Index {
        // False forces a rebuild at the next index() call. A deletion leaves it true, so entries
        // may name dead rows and readers must check alive.
        bool valid = false;
        std::vector<std::pair<std::int32_t, std::uint32_t>> entries;
    };

    std::vector<Field> fields;
    std::vector<std::vector<Cell>> rows;  // a row's id is its place here
    // 1 while the row lives, 0 once deleted; it must grow together with rows.
    std::vector<char> alive;
    std::vector<Index> indexes;  // one per field; used for Int32 fields only
    std::uint64_t deletions = 0;  // rows deleted so far, through any cursor

    // Returns the field's index, rebuilding it on demand. Null cells are left out, which agrees
    // with filters, where null meets no condition. Pairs order by key and then by row id.
    Index& index(int field) {
        Index& idx = indexes[static_cast<std::size_t>(field)];
        if (idx.valid) return idx;
        idx.entries.clear();
        for (std::uint32_t r = 0; r < rows.size(); ++r) {
            if (!alive[r]) continue;
            if (const auto* v = std::get_if<std::int32_t>(&rows[r][static_cast<std::size_t>(field)]))
                idx.entries.emplace_back(*v, r);
        }
        // Rows were visited by ascending id, so a column that already ascends costs only this
        // check.
        if (!std::is_sorted(idx.entries.begin(), idx.entries.end())) std::sort(idx.entries.begin(), idx.entries.end());
        idx.valid = true;
        return idx;
    }
};

namespace {

// Turns an input into the cell type that the field's kind demands, or throws without touching the
// table. Callers convert before they store, so a rejected value leaves the old data in place.
Cell convertInput(const RecordTable&, FieldKind kind, int maxLength, FieldInput input) {
    switch (kind) {
        case FieldKind::Int32: {
            if (const auto* i = std::get_if<std::int32_t>(&input)) return *i;
            // A text is wrapped as a FormulaValue so that texts and values share one route to a
            // whole number.
            const FormulaValue value = std::holds_alternative<std::u16string>(input)
                                           ? FormulaValue::text(std::get<std::u16string>(input))
                                           : std::get<FormulaValue>(input);
            const auto whole = toWholeNumber(value);
            if (!whole) throw RecordTableError("value is not a whole number");
            return *whole;
        }
        case FieldKind::Text: {
            std::u16string text;
            if (const auto* i = std::get_if<std::int32_t>(&input)) {
                const std::string digits = std::to_string(*i);
                text.assign(digits.begin(), digits.end());
            } else if (auto* s = std::get_if<std::u16string>(&input)) {
                text = std::move(*s);
            } else {
                text = valueText(std::get<FormulaValue>(input));
            }
            // Checked after conversion, so the limit also binds numbers and values. It counts
            // UTF-16 units: with maxLength 3, the number -100 has four and is rejected.
            if (text.size() > static_cast<std::size_t>(maxLength))
                throw RecordTableError("text longer than " + std::to_string(maxLength) + " characters");
            return text;
        }
        case FieldKind::Value: {
            if (const auto* i = std::get_if<std::int32_t>(&input)) return FormulaValue::number(*i);
            if (auto* s = std::get_if<std::u16string>(&input)) return FormulaValue::text(std::move(*s));
            return std::get<FormulaValue>(std::move(input));
        }
    }
    return std::monostate{};
}

bool isNumericKind(ValueKind k) { return k == ValueKind::Double || k == ValueKind::Integer || k == ValueKind::Date; }

// Needs only operator<, so numbers, texts and variant indexes share one -1, 0, 1 convention.
template <typename T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares a cell with a filter literal; std::nullopt when they cannot be
// compared (a null cell matches no condition).
std::optional<int> compareWithLiteral(const Cell& cell, const std::variant<double, std::u16string>& literal) {
    // Exactly one of these two pointers is non-null, so once one is ruled out the other can be
    // dereferenced.
    const double* number = std::get_if<double>(&literal);
    const std::u16string* text = std::get_if<std::u16string>(&literal);
    if (const auto* i = std::get_if<std::int32_t>(&cell)) {
        if (number) return threeWay(static_cast<double>(*i), *number);
        const auto n = textforms::readNumber(*text);
        if (!n) return std::nullopt;
        return threeWay(static_cast<double>(*i), *n);
    }
    if (const auto* s = std::get_if<std::u16string>(&cell)) {
        // The literal's type decides the comparison: a text cell "10" comes before the literal
        // text "9" because '1' < '9', but is greater than the literal number 9.
        if (text) return threeWay(std::u16string_view(*s), std::u16string_view(*text));
        const auto n = textforms::readNumber(*s);
        if (!n) return std::nullopt;
        return threeWay(*n, *number);
    }
    if (const auto* v = std::get_if<FormulaValue>(&cell)) {
        // Compared as numbers only when both sides are numeric; otherwise both become text. The
        // dereference relies on toNumber giving a result for the kinds isNumericKind accepts.
        if (number && isNumericKind(v->kind())) return threeWay(*toNumber(*v), *number);
        const std::u16string own = valueText(*v);
        return threeWay(own, text ? *text : textforms::numberText(*number));
    }
    return std::nullopt;
}

// The order is that of the cell relative to the literal: a cell 3 against the literal 5 gives -1,
// which satisfies Less, LessEqual and NotEqual.
bool holds(CompareOp op, int order) {
    switch (op) {
        case CompareOp::Equal: return order == 0;
        case CompareOp::NotEqual: return order != 0;
        case CompareOp::Less: return order < 0;
        case CompareOp::LessEqual: return order <= 0;
        case CompareOp::Greater: return order > 0;
        case CompareOp::GreaterEqual: return order >= 0;
    }
    return false;
}

int compareCells(const Cell& a, const Cell& b) {
    // Within one field the non-null cells share one alternative, so differing indexes mean that
    // one side is null; monostate has index 0.
    if (a.index() != b.index()) return threeWay(a.index(), b.index());  // null first
    if (const auto* i = std::get_if<std::int32_t>(&a)) return threeWay(*i, std::get<std::int32_t>(b));
    if (const auto* s = std::get_if<std::u16string>(&a)) return threeWay(*s, std::get<std::u16string>(b));
    if (const auto* v = std::get_if<FormulaValue>(&a)) {
        const auto& w = std::get<FormulaValue>(b);
        if (isNumericKind(v->kind()) && isNumericKind(w.kind())) return threeWay(*toNumber(*v), *toNumber(w));
        return threeWay(valueText(*v), valueText(w));
    }
    return 0;
}

}  // namespace

RecordTable::RecordTable() : store_(std::make_shared<Store>()) {}

// Adds a field and its index slot together, since both are addressed by field position. Rows take
// their width from the field list when appended, which is why a store that has ever held a row,
// even a deleted one, refuses new fields.
void RecordTable::declareField(std::u16string name, FieldKind kind, int maxLength) {
    if (!store_->rows.empty()) throw RecordTableError("fields are declared before the first row");
    if (fieldIndex(name) >= 0) throw RecordTableError("field declared twice: " + textforms::toUtf8(name));
    store_->fields.push_back({std::move(name), kind, maxLength});
    store_->indexes.emplace_back();
}

int RecordTable::fieldCount() const { return static_cast<int>(store_->fields.size()); }

const std::u16string& RecordTable::fieldName(int position) const {
    if (position < 0 || position >= fieldCount()) throw RecordTableError("no field at that position");
    return store_->fields[static_cast<std::size_t>(position)].name;
}

// Exact, case-sensitive match; declareField refuses duplicates, so at most one field can match.
int RecordTable::fieldIndex(std::u16string_view name) const {
    for (std::size_t i = 0; i < store_->fields.size(); ++i)
        if (store_->fields[i].name == name) return static_cast<int>(i);
    return -1;
}

int RecordTable::requireField(std::u16string_view name) const {
    const int position = fieldIndex(name);
    if (position < 0) throw RecordTableError("no field named " + textforms::toUtf8(name));
    return position;
}

// Builds the whole row before touching the store, so an unknown field or unfit value throws with
// nothing added. A field named twice keeps its last value. The new row joins this cursor's view
// even when it fails the filter, so that pos_ can stand on it.
void RecordTable::appendRow(std::initializer_list<std::pair<std::u16string_view, FieldInput>> values) {
    // Takes in rows that other cursors appended; setting seenRows_ to the new total below would
    // otherwise hide them until the next rebuild.
    ensureView();
    std::vector<Cell> row(store_->fields.size());
    for (const auto& [name, input] : values) {
        const int f = requireField(name);
        const auto& field = store_->fields[static_cast<std::size_t>(f)];
        row[static_cast<std::size_t>(f)] = convertInput(*this, field.kind, field.maxLength, input);
    }
    const auto id = static_cast<std::uint32_t>(store_->rows.size());
    for (std::size_t f = 0; f < row.size(); ++f) {
        Store::Index& idx = store_->indexes[f];
        if (!idx.valid) continue;
        const auto* key = std::get_if<std::int32_t>(&row[f]);
        if (!key) continue;
        // The new id is larger than every earlier one, so adding at the end keeps the order while
        // keys do not fall. After keys 1, 2, 3 a 3 or 4 is simply added, while a 2 marks the index
        // stale.
        if (idx.entries.empty() || idx.entries.back().first <= *key) idx.entries.emplace_back(*key, id);
        else idx.valid = false;
    }
    store_->rows.push_back(std::move(row));
    store_->alive.push_back(1);
    view_.push_back(id);
    ++liveInView_;
    seenRows_ = store_->rows.size();
    pos_ = static_cast<std::ptrdiff_t>(view_.size()) - 1;
}

// Maps the cursor to a store row id for read, write and deleteCurrent. The view can still list a
// row deleted through some cursor, hence the check of alive after the range check.
std::uint32_t RecordTable::currentRow() const {
    ensureView();
    if (pos_ < 0 || pos_ >= static_cast<std::ptrdiff_t>(view_.size())) throw RecordTableError("no current row");
    const std::uint32_t row = view_[static_cast<std::size_t>(pos_)];
    if (!store_->alive[row]) throw RecordTableError("the current row was deleted");
    return row;
}

// The reference points into the shared store, so a later write to the same cell through any cursor
// changes what it shows.
const Cell& RecordTable::read(int position) const {
    if (position < 0 || position >= fieldCount()) throw RecordTableError("no field at that position");
    return store_->rows[currentRow()][static_cast<std::size_t>(position)];
}

// No conversion takes place: null, text and Value cells throw, even if their content looks like a
// number.
std::int32_t RecordTable::readInt(int position) const {
    const Cell& cell = read(position);
    if (const auto* i = std::get_if<std::int32_t>(&cell)) return *i;
    throw RecordTableError("field is not a whole number");
}

std::u16string RecordTable::readText(int position) const {
    const Cell& cell = read(position);
    if (const auto* i = std::get_if<std::int32_t>(&cell)) {
        const std::string digits = std::to_string(*i);
        return std::u16string(digits.begin(), digits.end());
    }
    if (const auto* s = std::get_if<std::u16string>(&cell)) return *s;
    if (const auto* v = std::get_if<FormulaValue>(&cell)) return valueText(*v);
    return u"";
}

// Unlike readText, which turns null into an empty text, this throws for null.
FormulaValue RecordTable::readValue(int position) const {
    const Cell& cell = read(position);
    if (const auto* v = std::get_if<FormulaValue>(&cell)) return *v;
    if (const auto* i = std::get_if<std::int32_t>(&cell)) return FormulaValue::number(*i);
    if (const auto* s = std::get_if<std::u16string>(&cell)) return FormulaValue::text(*s);
    throw RecordTableError("field is null");
}

// Changes the cell but not the view: a row that stops matching the filter stays visible until the
// view is rebuilt, and one whose sort key changes keeps its place until the next sort.
void RecordTable::write(int position, FieldInput value) {
    const std::uint32_t row = currentRow();
    if (position < 0 || position >= fieldCount()) throw RecordTableError("no field at that position");
    const auto& field = store_->fields[static_cast<std::size_t>(position)];
    Cell& target = store_->rows[row][static_cast<std::size_t>(position)];
    if (const auto* whole = std::get_if<std::int32_t>(&value); whole && field.kind == FieldKind::Int32) {
        auto* old = std::get_if<std::int32_t>(&target);
        // Writing the same number again leaves the index valid and saves a rebuild.
        if (old && *old == *whole) return;
        store_->indexes[static_cast<std::size_t>(position)].valid = false;
        target = *whole;
        return;
    }
    // Conversion can throw, so it runs before the index is marked stale and before the cell
    // changes.
    Cell cell = convertInput(*this, field.kind, field.maxLength, std::move(value));
    if (field.kind == FieldKind::Int32 && target != cell) store_->indexes[static_cast<std::size_t>(position)].valid = false;
    target = std::move(cell);
}

void RecordTable::deleteCurrent() {
    const std::uint32_t row = currentRow();
    // Read before the deletion count goes up: only a cursor whose own count was current may
    // subtract one and move its epoch along. With 5 live rows and both epochs at 2, it ends with 4
    // rows at epoch 3. A stale cursor keeps its old epoch, so liveVisible recounts.
    const bool counted = epoch_ == store_->deletions;
    store_->alive[row] = 0;
    ++store_->deletions;
    // The deleted row was visible here, so the own count stays exact.
    if (counted) {
        --liveInView_;
        epoch_ = store_->deletions;
    }
}

// Parses the expression and resolves its field names into locals first, so an unknown field throws
// and leaves the old filter in force. The flat field list follows the order of the conditions,
// which matches relies on.
void RecordTable::setFilter(std::u16string_view expression) {
    FilterExpression parsed = FilterExpression::parse(expression);
    std::vector<int> fields;
    for (const auto& conjunct : parsed.conjuncts)
        for (const auto& condition : conjunct) fields.push_back(requireField(condition.field));
    filter_ = std::move(parsed);
    filterFields_ = std::move(fields);
    rebuildView();
}

void RecordTable::setSort(std::u16string_view expression) {
    std::vector<SortKey> keys = parseSortExpression(expression);
    std::vector<std::pair<int, bool>> fields;
    for (const auto& key : keys) fields.emplace_back(requireField(key.field), key.descending);
    sort_ = std::move(keys);
    sortFields_ = std::move(fields);
    // The visible rows stay what the filter made them; only their order
    // changes. Deleted rows drop out on the way.
    ensureView();
    // Without sort keys the view needs the store's order back, which a rebuild from the rows
    // gives.
    if (sortFields_.empty()) {
        rebuildView();
        return;
    }
    std::erase_if(view_, [this](std::uint32_t r) { return !store_->alive[r]; });
    // With the dead ids gone, the list length is the live count, so no scan is needed.
    liveInView_ = view_.size();
    epoch_ = store_->deletions;
    sortView();
    pos_ = firstLive(0);
}

// The filter is an OR of conjuncts, each an AND of conditions. A comparison that yields nullopt
// counts as not met, even for "<>".
bool RecordTable::matches(std::uint32_t row) const {
    if (filter_.matchesAll()) return true;
    const auto& cells = store_->rows[row];
    std::size_t f = 0;
    for (const auto& conjunct : filter_.conjuncts) {
        bool all = true;
        for (const auto& condition : conjunct) {
            // The loop has no early exit, because f must advance once per condition to stay in
            // step with filterFields_. After a conjunct of 2 conditions, the next one starts at
            // filterFields_[2].
            const auto order = compareWithLiteral(cells[static_cast<std::size_t>(filterFields_[f++])], condition.literal);
            all = all && order && holds(condition.op, *order);
        }
        if (all) return true;
    }
    return false;
}

// Recomputes the visible ids from the store and puts the cursor on the first live row. It is const
// so that reading methods can trigger it; it changes only the mutable view members and, through
// store_, an index.
void RecordTable::rebuildView() const {
    view_.clear();
    const Store& store = *store_;
    // One conjunct of number comparisons (no "<>") on one Int32 field: take
    // the rows from that field's index instead of scanning.
    bool indexed = filter_.conjuncts.size() == 1 && !filter_.conjuncts[0].empty();
    if (indexed) {
        for (std::size_t i = 0; i < filter_.conjuncts[0].size(); ++i) {
            const auto& c = filter_.conjuncts[0][i];
            indexed = indexed && filterFields_[i] == filterFields_[0] &&
                      store.fields[static_cast<std::size_t>(filterFields_[0])].kind == FieldKind::Int32 &&
                      std::holds_alternative<double>(c.literal) && c.op != CompareOp::NotEqual;
        }
    }
    if (indexed) {
        // The conditions narrow one inclusive range of whole numbers that starts unbounded: > 2.5
        // and < 7 give lo 3 and hi 6.
        double lo = -std::numeric_limits<double>::infinity();
        double hi = std::numeric_limits<double>::infinity();
        for (const auto& c : filter_.conjuncts[0]) {
            const double x = std::get<double>(c.literal);
            switch (c.op) {
                // No integer equals a fraction: = 2.5 gives lo 3 and hi 2, an empty range.
                case CompareOp::Equal: lo = std::max(lo, std::ceil(x)); hi = std::min(hi, std::floor(x)); break;
                case CompareOp::Greater: lo = std::max(lo, std::floor(x) + 1); break;
                case CompareOp::GreaterEqual: lo = std::max(lo, std::ceil(x)); break;
                case CompareOp::Less: hi = std::min(hi, std::ceil(x) - 1); break;
                case CompareOp::LessEqual: hi = std::min(hi, std::floor(x)); break;
                case CompareOp::NotEqual: break;
            }
        }
        // An empty range, or one wholly outside 32 bits, leaves the view empty. The bounds are
        // clamped before the casts because converting an infinite or too large double to int32_t
        // is undefined.
        if (lo <= hi && lo <= 2147483647.0 && hi >= -2147483648.0) {
            const auto from = static_cast<std::int32_t>(std::max(lo, -2147483648.0));
            const auto to = static_cast<std::int32_t>(std::min(hi, 2147483647.0));
            auto& entries = store_->index(filterFields_[0]).entries;
            // Row id 0 is the smallest, so the search lands on the first entry whose key is at
            // least from.
            auto it = std::lower_bound(entries.begin(), entries.end(),
                                       std::pair<std::int32_t, std::uint32_t>(from, 0));
            for (; it != entries.end() && it->first <= to; ++it)
                if (store.alive[it->second]) view_.push_back(it->second);
            // Entries come out in key order; sorting the ids restores the store order that the
            // scanning branches give.
            std::sort(view_.begin(), view_.end());
        }
    } else if (filter_.matchesAll()) {
        view_.reserve(store.rows.size());
        for (std::uint32_t r = 0; r < store.rows.size(); ++r)
            if (store.alive[r]) view_.push_back(r);
    } else {
        for (std::uint32_t r = 0; r < store.rows.size(); ++r)
            if (store.alive[r] && matches(r)) view_.push_back(r);
    }
    sortView();
    viewBuilt_ = true;
    seenRows_ = store.rows.size();
    liveInView_ = view_.size();
    epoch_ = store.deletions;
    pos_ = firstLive(0);
}

void RecordTable::sortView() const {
    if (sortFields_.empty()) return;
    // The first key that differs decides. Rows equal in every key return false both ways, as a
    // strict ordering requires.
    auto less = [this](std::uint32_t a, std::uint32_t b) {
        for (const auto& [field, descending] : sortFields_) {
            const int order = compareCells(store_->rows[a][static_cast<std::size_t>(field)],
                                           store_->rows[b][static_cast<std::size_t>(field)]);
            if (order != 0) return descending ? order > 0 : order < 0;
        }
        return false;
    };
    // One whole-number key: compare the integers directly.
    if (sortFields_.size() == 1 && store_->fields[static_cast<std::size_t>(sortFields_[0].first)].kind == FieldKind::Int32) {
        const auto field = static_cast<std::size_t>(sortFields_[0].first);
        const bool descending = sortFields_[0].second;
        // Widened to 64 bits so that null can take a value below any 32-bit key; a descending sort
        // therefore puts nulls last.
        auto key = [this, field](std::uint32_t r) -> std::int64_t {
            const auto* v = std::get_if<std::int32_t>(&store_->rows[r][field]);
            return v ? *v : INT64_MIN;  // null first
        };
        auto intLess = [&](std::uint32_t a, std::uint32_t b) { return descending ? key(a) > key(b) : key(a) < key(b); };
        if (!std::is_sorted(view_.begin(), view_.end(), intLess)) std::stable_sort(view_.begin(), view_.end(), intLess);
        return;
    }
    if (!std::is_sorted(view_.begin(), view_.end(), less)) std::stable_sort(view_.begin(), view_.end(), less);
}

// Looks only at rows from seenRows_ on. Matching ones go to the end of the view without sorting,
// so pos_ keeps standing on the same row.
void RecordTable::ensureView() const {
    if (!viewBuilt_) {
        rebuildView();
        return;
    }
    const std::size_t total = store_->rows.size();
    if (total == seenRows_) return;
    // Taken before the view grows, since EOF is the position view_.size(). With 3 visible rows EOF
    // is 3, and one more matching row would otherwise turn it into that row's position.
    const bool atEof = pos_ >= static_cast<std::ptrdiff_t>(view_.size());
    for (std::size_t r = seenRows_; r < total; ++r) {
        if (store_->alive[r] && matches(static_cast<std::uint32_t>(r))) {
            view_.push_back(static_cast<std::uint32_t>(r));
            ++liveInView_;
        }
    }
    seenRows_ = total;
    if (atEof) pos_ = static_cast<std::ptrdiff_t>(view_.size());
}

// Gives the first position at or after from whose row is live, or view_.size(), which is EOF, if
// there is none.
std::ptrdiff_t RecordTable::firstLive(std::ptrdiff_t from) const {
    const auto size = static_cast<std::ptrdiff_t>(view_.size());
    std::ptrdiff_t i = std::max<std::ptrdiff_t>(from, 0);
    while (i < size && !store_->alive[view_[static_cast<std::size_t>(i)]]) ++i;
    return i;
}

// Recounts only when a row was deleted since the last count; appends adjust the number themselves.
std::size_t RecordTable::liveVisible() const {
    ensureView();
    if (epoch_ != store_->deletions) {
        liveInView_ = 0;
        for (std::uint32_t r : view_) liveInView_ += store_->alive[r] ? 1 : 0;
        epoch_ = store_->deletions;
    }
    return liveInView_;
}

int RecordTable::count() { return static_cast<int>(liveVisible()); }

// A row can be deleted only once, as currentRow throws on a dead row, so the difference is exact.
int RecordTable::rowCount() const { return static_cast<int>(store_->rows.size() - store_->deletions); }

void RecordTable::moveFirst() {
    ensureView();
    pos_ = firstLive(0);
}

void RecordTable::moveLast() {
    ensureView();
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(view_.size()) - 1;
    while (i >= 0 && !store_->alive[view_[static_cast<std::size_t>(i)]]) --i;
    // With no live row the cursor goes to EOF, not BOF.
    pos_ = i < 0 ? static_cast<std::ptrdiff_t>(view_.size()) : i;
}

void RecordTable::moveNext() {
    ensureView();
    if (pos_ >= static_cast<std::ptrdiff_t>(view_.size())) return;
    // From BOF, pos_ + 1 is 0, so the first live row comes next.
    pos_ = firstLive(pos_ + 1);
}

void RecordTable::movePrevious() {
    ensureView();
    if (pos_ < 0) return;
    // From EOF the search starts at the last id; running off the front leaves -1, which is BOF.
    std::ptrdiff_t i = std::min<std::ptrdiff_t>(pos_, static_cast<std::ptrdiff_t>(view_.size())) - 1;
    while (i >= 0 && !store_->alive[view_[static_cast<std::size_t>(i)]]) --i;
    pos_ = i;
}

bool RecordTable::bof() {
    ensureView();
    return pos_ < 0 || liveVisible() == 0;
}

// A deleted current row does not make this true while other visible rows live; reading there
// throws until the cursor moves.
bool RecordTable::eof() {
    ensureView();
    return pos_ >= static_cast<std::ptrdiff_t>(view_.size()) || liveVisible() == 0;
}

// The clone swaps the empty store from its constructor for this one. Its viewBuilt_ is still
// false, so first use builds an unfiltered view.
RecordTable RecordTable::clone() const {
    RecordTable other;
    other.store_ = store_;
    return other;
}

}  // namespace brevantor::formula
