// The run-time error of the component: what a failing handler catches and
// hands to ReportError. Kept free of Qt so every subsystem can throw it.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace brevantor::core {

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

// A caught failure as the run-time error ReportError takes: a RuntimeError as
// it is, any other exception as error 5 of source with its description.
inline RuntimeError toRuntimeError(const std::exception& failure, const std::string& source) {
    if (const auto* error = dynamic_cast<const RuntimeError*>(&failure)) return *error;
    return RuntimeError(5, source, failure.what());
}

}  // namespace brevantor::core
