// SWIFT MT940 statements as a file kind that becomes a text table: told by
// their first bytes (Mt940Messages.h), whatever the name, or by the names
// ".sta", ".mt940" and ".940"; one row per :61: entry.
#pragma once

#include "conversion/EntryMessageKind.h"

namespace brevantor::conversion {

class Mt940Kind : public EntryMessageKind {
public:
    using EntryMessageKind::EntryMessageKind;
    bool recognises(std::string_view fileName, std::string_view firstBytes) const override;
    std::string_view noun() const override { return "MT940对账单"; }
    std::string_view readerName() const override { return "mt940"; }
    const ConverterRefusals& refusals() const override;

protected:
    void readEntries(const std::string& path, const WorkbookLimits& limits,
                     const StatementEntrySink& sink) const override;
    EntryColumns columns() const override { return EntryColumns::Shared; }
};

}  // namespace brevantor::conversion
