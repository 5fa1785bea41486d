// The entry of a text into a date or number column worked out on the text
// alone, as the grid did while it kept every cell as its shown text: read the
// number or date, round or truncate it, check the range, write the shown
// form. Written out here on its own, so that the tests can hold the cells
// the grid now keeps as values to the texts this road gives.
#pragma once

#include "core/TextViews.h"
#include "textforms/DateText.h"
#include "textforms/NumberText.h"
#include "grid/GridCellKind.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <cmath>
#include <cstdint>
#include <optional>

namespace brevantor::testing {

inline grid::GridEntry textRoadEntry(const grid::GridCellKind& kind, QStringView text) {
    using grid::GridEntryStatus;
    if (kind.type == grid::GridCellType::Text) return grid::enterGridText(kind, text);
    if (text.isEmpty()) return {GridEntryStatus::Held, QString()};
    if (kind.type == grid::GridCellType::Date) {
        const std::optional<double> days = textforms::readDate(core::u16View(text));
        if (!days) return {GridEntryStatus::NotOfKind, QString()};
        const double day = std::trunc(*days);
        if (day == 0) return {GridEntryStatus::Held, QString()};
        if (std::fabs(day) > 3.0e6) return {GridEntryStatus::OutOfRange, QString()};
        const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(day));
        if ((kind.minDate.isValid() && date < kind.minDate) || (kind.maxDate.isValid() && date > kind.maxDate))
            return {GridEntryStatus::OutOfRange, QString()};
        const QString sep(kind.dateSeparator);
        return {GridEntryStatus::Held, QString::number(date.year()).rightJustified(4, u'0') + sep +
                                           QString::number(date.month()) + sep + QString::number(date.day())};
    }
    const std::optional<double> value = textforms::readNumber(core::u16View(text));
    if (!value) return {GridEntryStatus::NotOfKind, QString()};
    const std::optional<std::int64_t> scaled = grid::scaleHalfEven(*value, kind.decimals);
    if (!scaled || *scaled < kind.minScaled || *scaled > kind.maxScaled)
        return {GridEntryStatus::OutOfRange, QString()};
    std::uint64_t unit = 1;
    for (int d = 0; d < kind.decimals; ++d) unit *= 10;
    const std::uint64_t magnitude = *scaled < 0 ? 0 - static_cast<std::uint64_t>(*scaled) : *scaled;
    QString shown = QString::number(magnitude / unit);
    if (kind.decimals > 0) shown += u'.' + QString::number(magnitude % unit).rightJustified(kind.decimals, u'0');
    return {GridEntryStatus::Held, *scaled < 0 ? u'-' + shown : shown};
}

}  // namespace brevantor::testing
