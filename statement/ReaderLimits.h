// The bounds the statement reader reads within, shared by the read in turn
// and the read in pieces.
#pragma once

namespace brevantor::statement {

/// The most columns a statement has (the platform driver's limit); a line
/// with more fields is refused with its line number rather than cut.
inline constexpr int kMostColumns = 255;

}  // namespace brevantor::statement
