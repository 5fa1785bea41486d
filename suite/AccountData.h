// The bank accounts and the settlement types of a store, as record sets in
// the shape the suite's services return them.
#pragma once

#include "core/RecordSet.h"
#include "suite/Store.h"

#include <QString>

#include <cstdint>

namespace brevantor::suite {

class AccountData {
public:
    explicit AccountData(Store& store) : store_(store) {}

    // Adds the account, or renames and renumbers the one with that item id.
    void setAccount(std::int32_t itemId, const QString& number, const QString& name);
    bool hasAccount(std::int32_t itemId);
    // FItemID, FNumber, FName ordered by account number, then item id.
    core::RecordSet accounts();

    // Adds the settlement type, or renames the one with that item id; a name
    // held by another type is refused.
    void setSettlementType(std::int32_t itemId, const QString& name);
    bool hasSettlementType(std::int32_t itemId);
    // FName, FItemID ordered by item id.
    core::RecordSet settlementTypes();

private:
    Store& store_;
};

}  // namespace brevantor::suite
