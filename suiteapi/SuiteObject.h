// The common base of every object a suite component hands out: what the
// component registry creates and what a shared property may hold. The typed
// interfaces of the suite's classes derive from it.
#pragma once

namespace brevantor::suiteapi {

class SuiteObject {
public:
    virtual ~SuiteObject() = default;
};

}  // namespace brevantor::suiteapi
