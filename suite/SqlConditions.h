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

    void equal(const char* column, const std::optional<std::int32_t>& value) {
        if (!value) return;
        where += (where.isEmpty() ? " WHERE " : " AND ") + QString(column) + " = ?";
        values << *value;
    }
};

}  // namespace brevantor::suite
