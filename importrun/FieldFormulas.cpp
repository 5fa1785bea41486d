// Building the field formula map of a computation.
#include "importrun/FieldFormulas.h"

#include "core/VariantConversions.h"

namespace brevantor::importrun {

// Paired by position with kResultCaptions: the key at index i stores the formula of the target
// name at index i, so both arrays must keep the same order.
const std::array<const char16_t*, kResultColumnCount> kFieldKeys = {u"Date", u"Exp", u"Jsfs", u"Jsh", u"Jfje",
                                                                     u"Dfje"};

core::KeyedRecord FieldFormulas(core::RecordSet& schemeRecords, const QString& schemeName) {
    core::KeyedRecord formulas;
    const QString designName = QStringLiteral("FDesignname");
    const QString columnName = QStringLiteral("FColumnName");
    const QString formula = QStringLiteral("FFormula");
    // The record set is reused for later computations and its cursor stands at the end after a
    // walk, so the search has to begin with moveFirst.
    for (schemeRecords.moveFirst(); !schemeRecords.atEnd(); schemeRecords.moveNext()) {
        if (core::textOf(schemeRecords.field(designName)) != schemeName) continue;
        const QString name = core::textOf(schemeRecords.field(columnName));
        for (std::size_t i = 0; i < kResultCaptions.size(); ++i) {
            if (name == QStringView(kResultCaptions[i])) {
                formulas.set(QString::fromUtf16(kFieldKeys[i]),
                             core::Variant::text(core::textOf(schemeRecords.field(formula))));
                break;
            }
        }
    }
    return formulas;
}

QString fieldFormula(const core::KeyedRecord& formulas, int column) {
    // Result columns count from 1 and the array from 0: column 3 reads index 2, "Jsfs". The caller
    // must pass 1 through kResultColumnCount, as the range is not checked here.
    const core::Variant value = formulas.get(QString::fromUtf16(kFieldKeys[static_cast<std::size_t>(column - 1)]));
    return value.isNull() ? QString() : core::textOf(value);
}

}  // namespace brevantor::importrun
