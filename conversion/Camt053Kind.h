// ISO 20022 camt.053 statements as a file kind that becomes a text table:
// told by their first bytes (Camt053Statements.h), whatever the name; one
// row per booked entry, or per transaction detail of a batched entry, with
// the counterparty's name and account after the shared columns.
#pragma once

#include "conversion/EntryMessageKind.h"

namespace brevantor::conversion {

class Camt053Kind : public EntryMessageKind {
public:
    using EntryMessageKind::EntryMessageKind;
    bool recognises(std::string_view fileName, std::string_view firstBytes) const override;
    std::string_view noun() const override { return "camt.053对账单"; }
    std::string_view readerName() const override { return "camt053"; }
    const ConverterRefusals& refusals() const override;

protected:
    void readEntries(const std::string& path, const WorkbookLimits& limits,
                     const StatementEntrySink& sink) const override;
    EntryColumns columns() const override { return EntryColumns::WithCounterparty; }
};

}  // namespace brevantor::conversion
