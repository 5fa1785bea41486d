// The scheme operations of the bank-statement server over the host context.
#include "schemes/HostSchemeServer.h"

#include "core/VariantConversions.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <utility>

namespace brevantor::schemes {

// Translates scheme operations into calls on components obtained from the host, reading through
// ImportInfo and writing through ImportUpdate. No component or properties text is kept between
// calls; both are fetched anew each time. Failures are not caught here, so they reach the caller.
std::vector<SchemeRow> HostSchemeServer::getImportSet() {
    core::RecordSet rows =
        host_.create<suiteapi::ImportInfo>(suiteapi::progid::kImportInfo)->GetImportSet(host_.GetPropsString());
    std::vector<SchemeRow> result;
    result.reserve(rows.rowCount());
    // Rows keep the record set's order; nothing is sorted, merged or filtered.
    for (rows.moveFirst(); !rows.atEnd(); rows.moveNext()) {
        SchemeRow row;
        row.id = core::wholeNumberOf(rows.field("FID"));
        row.designName = core::textOf(rows.field("FDesignname"));
        row.columnName = core::textOf(rows.field("FColumnName"));
        row.formula = core::textOf(rows.field("FFormula"));
        result.push_back(std::move(row));
    }
    return result;
}

void HostSchemeServer::insertImportSet(const QString& name) {
    update()->InsertImportSet(host_.GetPropsString(), name);
}

void HostSchemeServer::saveAsImportSet(const QString& source, const QString& name) {
    update()->SaveAsImportSet(host_.GetPropsString(), source, name);
}

void HostSchemeServer::deleteImportSet(const QString& name) { update()->DeleteImportSet(host_.GetPropsString(), name); }

void HostSchemeServer::updateFormula(const QString& scheme, const QString& field, const QString& formula) {
    // All three texts are QStrings, so the compiler would not notice scheme, field and formula
    // being swapped.
    update()->UpdateFormula(host_.GetPropsString(), scheme, field, formula);
}

std::shared_ptr<suiteapi::ImportUpdate> HostSchemeServer::update() {
    // Callers use the returned pointer as a temporary, which holds the component until their call
    // has finished.
    return host_.create<suiteapi::ImportUpdate>(suiteapi::progid::kImportUpdate);
}

}  // namespace brevantor::schemes
