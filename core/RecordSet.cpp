// Cursor, sorting and searching of the suite's read-only record sets.
#include "core/RecordSet.h"

#include "core/RuntimeError.h"

#include <algorithm>
#include <optional>

namespace brevantor::core {
namespace {

// Rows stay in memory and one index serves as the cursor, with an index equal to the row count
// meaning past the end. Since appendRow holds each row to the length of the field list, the other
// methods can use a field's position as a column subscript without checking the row. Sorting and
// searching both go through numberOf, so values of different numeric types compare by amount.
// Failures leave as RuntimeError.
constexpr const char* kSource = "RecordSet";

// The value as a number, when it is one.
std::optional<double> numberOf(const Variant& value) {
    // Currency 125000 becomes 12.5, and true counts as -1, so a search for -1 matches it. A text
    // gives no number even when it spells one.
    switch (value.type()) {
    case Variant::Type::Int16: return value.asInt16();
    case Variant::Type::Int32: return value.asInt32();
    case Variant::Type::Double: return value.asDouble();
    case Variant::Type::Currency: return static_cast<double>(value.asCurrency().tenThousandths) / 10000.0;
    case Variant::Type::Date: return value.asDate().days;
    case Variant::Type::Boolean: return value.asBoolean() ? -1.0 : 0.0;
    default: return std::nullopt;
    }
}

// Three-way order of two field values: null first, then numbers, then texts.
int compareValues(const Variant& a, const Variant& b) {
    // Null against a value gives 0 - 1 = -1, and two nulls give 0, which leaves their order to the
    // stable sort.
    if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
    const auto na = numberOf(a), nb = numberOf(b);
    if (na && nb) return (*na > *nb) - (*na < *nb);
    if (na) return -1;
    if (nb) return 1;
    // Only texts get this far, so asText cannot throw.
    const int c = a.asText().compare(b.asText());
    return (c > 0) - (c < 0);
}

}  // namespace

RecordSet::RecordSet(QStringList fieldNames) : fieldNames_(std::move(fieldNames)) {}

void RecordSet::appendRow(Row row) {
    if (row.size() != static_cast<std::size_t>(fieldNames_.size()))
        throw RuntimeError(5, kSource, "记录的值个数与字段个数不符。");
    rows_.push_back(std::move(row));
}

void RecordSet::moveNext() {
    // Stepping off the last row is allowed and ends at the row count; only a further step fails.
    if (atEnd()) throw RuntimeError(3021, kSource, "BOF 或 EOF 中有一个是“真”，或者当前记录已被删除。");
    ++position_;
}

int RecordSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const Variant& RecordSet::field(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw RuntimeError(3265, kSource, "在对应所需名称或序数的集合中，未找到项目：" + name.toStdString());
    if (atEnd()) throw RuntimeError(3021, kSource, "BOF 或 EOF 中有一个是“真”，或者当前记录已被删除。");
    return rows_[position_][static_cast<std::size_t>(index)];
}

void RecordSet::sort(const QString& fieldName) {
    const int index = fieldIndex(fieldName);
    if (index < 0)
        throw RuntimeError(3265, kSource, "在对应所需名称或序数的集合中，未找到项目：" + fieldName.toStdString());
    const auto column = static_cast<std::size_t>(index);
    std::stable_sort(rows_.begin(), rows_.end(),
                     [column](const Row& a, const Row& b) { return compareValues(a[column], b[column]) < 0; });
    // The old index would now point at an arbitrary row.
    position_ = 0;
}

bool RecordSet::find(const QString& criterion) {
    // Only the first equals sign splits, so "Name=a=b" looks for the text a=b.
    const qsizetype equals = criterion.indexOf('=');
    if (equals < 0) throw RuntimeError(3001, kSource, "查找条件无效：" + criterion.toStdString());
    const int index = fieldIndex(criterion.left(equals).trimmed());
    if (index < 0)
        throw RuntimeError(3265, kSource, "在对应所需名称或序数的集合中，未找到项目：" + criterion.toStdString());
    QString wanted = criterion.mid(equals + 1).trimmed();
    const bool quoted = wanted.size() >= 2 && wanted.startsWith('\'') && wanted.endsWith('\'');
    if (quoted) wanted = wanted.mid(1, wanted.size() - 2);
    // Quotes force a text comparison: '12' matches only the text 12, while a bare 12 matches
    // numeric values equal to 12 but not that text.
    bool numeric = false;
    const double wantedNumber = quoted ? 0.0 : wanted.toDouble(&numeric);

    const auto column = static_cast<std::size_t>(index);
    // The current row is tested too, so call moveNext before searching for the next match, or the
    // same row is found again.
    for (; position_ < rows_.size(); ++position_) {
        const Variant& value = rows_[position_][column];
        if (numeric) {
            if (const auto n = numberOf(value); n && *n == wantedNumber) return true;
        } else if (value.type() == Variant::Type::Text && value.asText() == wanted) {
            return true;
        }
    }
    return false;
}

}  // namespace brevantor::core
