// The bank-statement server's scheme operations as the scheme manager uses
// them: list every scheme row, create, copy and delete a scheme, and save one
// field's formula. Each call creates the server component for that one call
// and releases it afterwards; a failure comes back as core::RuntimeError.
#pragma once

#include "schemes/SchemeList.h"

#include <QString>

#include <vector>

namespace brevantor::schemes {

class SchemeServer {
public:
    virtual ~SchemeServer() = default;
    /// Ferrowind.ImportInfo.GetImportSet: the rows of all schemes, the rows of
    /// one scheme next to each other.
    virtual std::vector<SchemeRow> getImportSet() = 0;
    /// Ferrowind.ImportUpdate.InsertImportSet: a new scheme, one row per target field.
    virtual void insertImportSet(const QString& name) = 0;
    /// Ferrowind.ImportUpdate.SaveAsImportSet: a copy of source's rows under name.
    virtual void saveAsImportSet(const QString& source, const QString& name) = 0;
    /// Ferrowind.ImportUpdate.DeleteImportSet: every row of the scheme gone.
    virtual void deleteImportSet(const QString& name) = 0;
    /// Ferrowind.ImportUpdate.UpdateFormula: the formula of one target field,
    /// or under "行条件" the scheme's row condition (blank: none).
    virtual void updateFormula(const QString& scheme, const QString& field, const QString& formula) = 0;
};

}  // namespace brevantor::schemes
