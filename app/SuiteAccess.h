// How the suite, scheme and lines commands reach the embedded suite: the
// store of --store (which must exist; only suite init creates it), logged on
// for this process, with the suite's classes in a registry of the command's
// own.
#pragma once

#include "Cli.h"
#include "StoreOpening.h"

#include "suite/EmbeddedSuite.h"
#include "suiteapi/ComponentRegistry.h"

#include <QString>

#include <functional>
#include <memory>

namespace brevantor::cli {

struct SuiteAccess {
    std::shared_ptr<suite::EmbeddedSuite> suite;
    suiteapi::ComponentRegistry registry;
    QString props;  // the properties text of this process

    explicit SuiteAccess(const Context& ctx, suite::StoreOpening opening = suite::StoreOpening::ExistingOnly);
    suite::Store& store() { return suite->processSession().store; }
};

// Runs body; a failure becomes {"ok":false,"message":M,"check":C} with exit 1
// (see fail).
void runCommand(Context& ctx, const std::function<void()>& body);

inline QString qs(const std::string& text) { return QString::fromStdString(text); }
inline std::string ss(const QString& text) { return text.toStdString(); }

}  // namespace brevantor::cli
