// Building the field formula map of a computation.
#include "importrun/FieldFormulas.h"

#include "host/VariantConversions.h"

namespace brevantor::importrun {

const std::array<const char16_t*, kResultColumnCount> kFieldKeys = {u"Date", u"Exp", u"Jsfs", u"Jsh", u"Jfje",
                                                                     u"Dfje"};

host::KeyedRecord FieldFormulas(host::RecordSet& schemeRecords, const QString& schemeName) {
    host::KeyedRecord formulas;
    const QString designName = QStringLiteral("FDesignname");
    const QString columnName = QStringLiteral("FColumnName");
    const QString formula = QStringLiteral("FFormula");
    for (schemeRecords.moveFirst(); !schemeRecords.atEnd(); schemeRecords.moveNext()) {
        if (host::textOf(schemeRecords.field(designName)) != schemeName) continue;
        const QString name = host::textOf(schemeRecords.field(columnName));
        for (std::size_t i = 0; i < kResultCaptions.size(); ++i) {
            if (name == QStringView(kResultCaptions[i])) {
                formulas.set(QString::fromUtf16(kFieldKeys[i]),
                             host::Variant::text(host::textOf(schemeRecords.field(formula))));
                break;
            }
        }
    }
    return formulas;
}

QString fieldFormula(const host::KeyedRecord& formulas, int column) {
    const host::Variant value = formulas.get(QString::fromUtf16(kFieldKeys[static_cast<std::size_t>(column - 1)]));
    return value.isNull() ? QString() : host::textOf(value);
}

}  // namespace brevantor::importrun
