// A scheme proposed from a statement file's bytes: the open options, the six
// field formulas, the row condition (true for the rows that are statement
// lines; empty when every row is one), the roles given to the columns, and
// the fields left empty with the reason. A pure function: the same bytes
// give the same proposal, nothing is written or shown.
//
// Sniff, then verify: the options and the roles are decided from the first
// lines, then every proposed formula is evaluated on every row and kept only
// where what the result grid would hold equals what the row's cells say. A
// field it cannot decide for every row is left empty: a wrong value is worse
// than an empty one.
#pragma once

#include "proposal/ColumnPlan.h"
#include "proposal/ProposedOptions.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::proposal {

struct ProposedColumn {
    int column = 0;
    std::u16string header;  // empty without a header line
    std::u16string role;
};

struct SchemeProposal {
    ProposedOptions options;
    std::array<std::u16string, kFieldCount> formulas;  // by Field
    std::u16string condition;
    std::vector<ProposedColumn> columns;
    std::vector<UnsureReason> unsure;
    std::vector<std::size_t> leftOut;  // 1-based rows the condition leaves out
};

/// Rows the roles are decided from; every row is checked.
inline constexpr std::size_t kSampleRows = 4000;

/// Proposes a scheme for the file's bytes; label names the file in the
/// reader's messages. Throws core::RuntimeError when the bytes cannot be
/// read as a table under the options it finds.
SchemeProposal proposeScheme(std::string_view bytes, const std::string& label);

/// How much of a scheme a proposal holds: its formulas that are not empty
/// (which of a workbook's tables holds the statement is the one whose
/// proposal holds most).
int filledFormulas(const SchemeProposal& proposal);

}  // namespace brevantor::proposal
