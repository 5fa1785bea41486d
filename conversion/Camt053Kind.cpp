// The camt.053 kind on the camt.053 reading.
#include "conversion/Camt053Kind.h"

#include "conversion/detail/Camt053Statements.h"

namespace brevantor::conversion {

bool Camt053Kind::recognises(std::string_view, std::string_view firstBytes) const {
    return looksLikeCamt053(firstBytes);
}

void Camt053Kind::readEntries(std::string bytes, const std::string& path,
                              const StatementEntrySink& sink) const {
    readCamt053Statements(bytes, path, sink);
}

const ConverterRefusals& Camt053Kind::refusals() const {
    static const ConverterRefusals refusals = ConverterRefusals::of("camt.053对账单");
    return refusals;
}

}  // namespace brevantor::conversion
