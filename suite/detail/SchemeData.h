// The import schemes of a store: one row (FID, FDesignname, FColumnName,
// FFormula) per scheme and target field, ascending FID being the order of a
// scheme's rows (a new scheme's rows in the target fields' scheme order), and
// a row under core::kRowConditionCaption for a scheme that has a row
// condition. Scheme names are unique ignoring letter case, because the
// scheme manager tells schemes apart that way; every change of the schemes
// holds the schemes' lock, so two desks cannot both find a name free.
#pragma once

#include "core/RecordSet.h"
#include "suite/Store.h"

#include <QString>

#include <optional>

namespace brevantor::suite {

class SchemeData {
public:
    explicit SchemeData(Store& store) : store_(store) {}

    // The rows of all schemes, each scheme's rows together in ascending FID,
    // the schemes in the order they were made.
    core::RecordSet importSet();
    // True when a scheme of that name exists in any letter case.
    bool exists(const QString& name) { return storedName(name).has_value(); }
    // A new scheme with one row per target field and empty formulas; refuses
    // an empty name and one that exists in any letter case.
    void insert(const QString& name);
    // A copy of the source's rows, in FID order, under newName.
    void saveAs(const QString& sourceName, const QString& newName);
    void remove(const QString& name);
    // The formula of the scheme's row under columnName. The row condition's
    // row is added when the scheme has none and removed when the formula is
    // blank.
    void updateFormula(const QString& name, const QString& columnName, const QString& formula);

private:
    // The stored spelling of name (matched ignoring case), if there is one.
    std::optional<QString> storedName(const QString& name);
    // name when a scheme of exactly that name exists; refused otherwise.
    QString existingName(const QString& name);
    void refuseTaken(const QString& name);
    // updateFormula of the row condition of scheme, which exists.
    void updateCondition(const QString& scheme, const QString& formula);

    Store& store_;
};

}  // namespace brevantor::suite
