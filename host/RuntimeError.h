// The run-time error of the component: what a failing handler catches and
// hands to ReportError. Kept free of Qt so every subsystem can throw it.
#pragma once

#include <stdexcept>
#include <string>

namespace brevantor::host {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, std::string source, std::string description)
        : std::runtime_error(description),
          number_(number),
          source_(std::move(source)),
          description_(std::move(description)) {}

    int number() const { return number_; }
    const std::string& source() const { return source_; }            // UTF-8
    const std::string& description() const { return description_; }  // UTF-8

private:
    int number_;
    std::string source_;
    std::string description_;
};

}  // namespace brevantor::host
