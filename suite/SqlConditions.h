// The WHERE clause of a listing query: one equality for each filter value
// that is given, the values bound in their order, so that what a user typed
// never becomes SQL text.
#pragma once

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <optional>

namespace brevantor::suite {

struct SqlConditions {
    QString where;  // "" or " WHERE a = ? AND b = ?"
    QVariantList values;

    void equal(const QString& column, const std::optional<std::int32_t>& value) {
        if (!value) return;
        where += (where.isEmpty() ? " WHERE " : " AND ") + column + " = ?";
        values << *value;
    }
};

// A listing of postings or of their lines narrowed to an account, a year
// and a period, each when given.
struct AccountPeriodFilter {
    std::optional<std::int32_t> account;
    std::optional<std::int32_t> year;
    std::optional<std::int32_t> period;
};

// The conditions of filter on the postings table, its columns named with
// prefix ("" or "p.").
inline SqlConditions accountPeriodConditions(const AccountPeriodFilter& filter, const QString& prefix) {
    SqlConditions conditions;
    conditions.equal(prefix + "account", filter.account);
    conditions.equal(prefix + "year", filter.year);
    conditions.equal(prefix + "period", filter.period);
    return conditions;
}

}  // namespace brevantor::suite
