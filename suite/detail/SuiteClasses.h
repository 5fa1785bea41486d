// Registration of the embedded suite's classes under their programmatic
// identifiers.
#pragma once

#include "suiteapi/ComponentRegistry.h"

#include <memory>

namespace brevantor::suite {

class EmbeddedSuite;

// The profile and service classes (ProfileClasses.cpp), the bank-statement
// server (ServerClasses.cpp), the error log and the user settings.
void registerProfileClasses(const std::shared_ptr<EmbeddedSuite>& suite, suiteapi::ComponentRegistry& registry);
void registerServerClasses(const std::shared_ptr<EmbeddedSuite>& suite, suiteapi::ComponentRegistry& registry);
void registerSuiteClasses(const std::shared_ptr<EmbeddedSuite>& suite, suiteapi::ComponentRegistry& registry);
// Takes out of registry what registerSuiteClasses put in.
void unregisterSuiteClasses(suiteapi::ComponentRegistry& registry);

// The factory of a class whose objects are made for one suite.
template <class T>
suiteapi::ComponentRegistry::Factory factoryOf(const std::shared_ptr<EmbeddedSuite>& suite) {
    return [suite] { return std::make_shared<T>(suite); };
}

}  // namespace brevantor::suite
