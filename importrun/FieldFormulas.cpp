// Building the field formula map of a computation: each scheme row whose
// FColumnName is a target field's caption gives the formula under that
// field's key.
#include "importrun/detail/FieldFormulas.h"

#include "core/TextViews.h"
#include "core/VariantConversions.h"

#include <optional>

namespace brevantor::importrun {

namespace {

QString keyOf(const core::TargetFieldRow& row) { return core::qText(row.key); }

}  // namespace

core::KeyedRecord FieldFormulas(core::RecordSet& schemeRecords, const QString& schemeName) {
    core::KeyedRecord formulas;
    const QString designName = QStringLiteral("FDesignname");
    const QString columnName = QStringLiteral("FColumnName");
    const QString formula = QStringLiteral("FFormula");
    for (schemeRecords.moveFirst(); !schemeRecords.atEnd(); schemeRecords.moveNext()) {
        if (core::textOf(schemeRecords.field(designName)) != schemeName) continue;
        const QString name = core::textOf(schemeRecords.field(columnName));
        if (const std::optional<core::TargetField> field = core::targetFieldOf(core::u16View(name)))
            formulas.set(keyOf(core::targetField(*field)),
                         core::Variant::text(core::textOf(schemeRecords.field(formula))));
    }
    return formulas;
}

QString fieldFormula(const core::KeyedRecord& formulas, int column) {
    const core::Variant value = formulas.get(keyOf(resultField(column)));
    return value.isNull() ? QString() : core::textOf(value);
}

}  // namespace brevantor::importrun
