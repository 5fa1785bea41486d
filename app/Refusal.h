// A refusal of the command line: the message, which says what to do next
// where there is something to do, and the name of the check that refused,
// which a script matches by ("not prepared", "period dates", …). Thrown
// from inside a command; the run answers {"ok":false,"message":M,"check":C}
// with exit 1.
#pragma once

#include <stdexcept>
#include <string>

namespace brevantor::cli {

class Refusal : public std::runtime_error {
public:
    Refusal(std::string check, const std::string& message) : std::runtime_error(message), check_(std::move(check)) {}
    const std::string& check() const { return check_; }

private:
    std::string check_;
};

}  // namespace brevantor::cli
