// The one form of an amount in the command line's answers: decimal text
// with two places ("12500.00", "0.00", "-50.25"), for the summary's totals,
// the posted lines and the postings alike. An amount that has more places
// (the store keeps ten-thousandths) keeps them ("1.2345"): no answer rounds
// away what is stored.
#pragma once

#include <string>

namespace brevantor::cli {

// tenThousandths as that text.
std::string amountText(__int128 tenThousandths);

}  // namespace brevantor::cli
