// The scheme operations of the suite's bank-statement server reached through
// the host context, for the scheme manager opened from the import dialog:
// each call creates its server component (Ferrowind.ImportInfo or
// Ferrowind.ImportUpdate) for that call and hands it the properties text.
#pragma once

#include "host/HostContext.h"
#include "schemes/SchemeServer.h"

#include <memory>
#include <vector>

namespace brevantor::suiteapi {
class ImportUpdate;
}

namespace brevantor::schemes {

class HostSchemeServer final : public SchemeServer {
public:
    explicit HostSchemeServer(host::HostContext& host) : host_(host) {}
    std::vector<SchemeRow> getImportSet() override;
    void insertImportSet(const QString& name) override;
    void saveAsImportSet(const QString& source, const QString& name) override;
    void deleteImportSet(const QString& name) override;
    void updateFormula(const QString& scheme, const QString& field, const QString& formula) override;

private:
    std::shared_ptr<suiteapi::ImportUpdate> update();
    host::HostContext& host_;
};

}  // namespace brevantor::schemes
