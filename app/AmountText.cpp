// Amounts as the command line writes them.
#include "AmountText.h"

#include <algorithm>

namespace brevantor::cli {

std::string amountText(__int128 tenThousandths) {
    // The magnitude in unsigned arithmetic, so that the most negative value
    // is defined too.
    const bool negative = tenThousandths < 0;
    unsigned __int128 magnitude = negative ? 0 - static_cast<unsigned __int128>(tenThousandths)
                                           : static_cast<unsigned __int128>(tenThousandths);
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    digits.resize(std::max<std::size_t>(digits.size(), 5), '0');  // at least one whole digit
    std::reverse(digits.begin(), digits.end());
    std::string fraction = digits.substr(digits.size() - 4);
    while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
    return (negative ? "-" : "") + digits.substr(0, digits.size() - 4) + "." + fraction;
}

}  // namespace brevantor::cli
