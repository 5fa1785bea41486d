// The camt.053 kind on the camt.053 reading.
#include "conversion/Camt053Kind.h"

#include "conversion/detail/Camt053Statements.h"
#include "conversion/detail/WholeFile.h"

namespace brevantor::conversion {

// Accepts a file on its first bytes alone, then gives the camt.053 reader a function that delivers
// the file in pieces, so rows reach the sink while reading goes on.
bool Camt053Kind::recognises(std::string_view, std::string_view firstBytes) const {
    return looksLikeCamt053(firstBytes);
}

void Camt053Kind::readEntries(const std::string& path, const WorkbookLimits& limits,
                              const StatementEntrySink& sink) const {
    const auto pieces = [&](const std::function<void(std::string_view, bool)>& piece) {
        readFilePieces(path, noun(), limits, piece);
    };
    readCamt053Statements(pieces, path, sink);
}

const ConverterRefusals& Camt053Kind::refusals() const {
    // Built on the first call and kept, so the returned reference stays valid.
    static const ConverterRefusals refusals = ConverterRefusals::of("camt.053对账单");
    return refusals;
}

}  // namespace brevantor::conversion
