// The reader's refusals and the names of their kinds.
#include "statement/ReaderError.h"

#include "statement/StatementError.h"

namespace brevantor::statement {

// The views refer to string literals, so they stay valid for the whole run. With no default label,
// compilers that check enum switches can warn when a new kind lacks its name here.
std::string_view readerErrorName(ReaderErrorKind kind) {
    switch (kind) {
        case ReaderErrorKind::UnclosedQuote: return "unclosed quote";
        case ReaderErrorKind::TooManyColumns: return "too many columns";
        case ReaderErrorKind::InvalidBytes: return "invalid bytes";
        case ReaderErrorKind::NulCharacter: return "nul character";
        case ReaderErrorKind::NotATextFile: return "not a text file";
        case ReaderErrorKind::CannotOpen: return "cannot open";
        case ReaderErrorKind::CannotRead: return "cannot read";
        case ReaderErrorKind::TooLarge: return "too large";
        case ReaderErrorKind::NoLayout: return "no layout";
        case ReaderErrorKind::UnknownLayout: return "unknown layout";
        case ReaderErrorKind::NoConverter: return "no converter";
        case ReaderErrorKind::DecodingFailed: return "decoding failed";
        case ReaderErrorKind::OutOfMemory: return "out of memory";
        case ReaderErrorKind::Other: return "other";
    }
    // Reached only by a value that matches no enumerator.
    return "other";
}

// Every kind carries the same error number and source, so code that catches core::RuntimeError
// sees them alike; only kind() and place() tell refusals apart.
ReaderError::ReaderError(ReaderErrorKind kind, std::string description, std::optional<ReaderPlace> place)
    : core::RuntimeError(kStatementErrorNumber, kStatementErrorSource, std::move(description)),
      kind_(kind),
      place_(place) {}

// For failures with no kind of their own: the result is Other, and place() stays empty.
void throwStatementError(std::string description) { throw ReaderError(ReaderErrorKind::Other, std::move(description)); }

void throwReaderError(ReaderErrorKind kind, std::string description, std::optional<ReaderPlace> place) {
    throw ReaderError(kind, std::move(description), place);
}

}  // namespace brevantor::statement
