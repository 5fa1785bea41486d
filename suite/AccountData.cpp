// Accounts and settlement types in the store.
#include "suite/AccountData.h"

#include "suite/detail/SuiteError.h"

namespace brevantor::suite {

// Keeps the store's accounts and settlement types, both keyed by item_id, and reads them back as
// record sets. Each setter runs inside store_.write, locks its table first, then asks the matching
// existence check whether to UPDATE or INSERT, so the answer still holds when the change is made.
// Running a setter twice with the same values therefore leaves one row.
void AccountData::setAccount(std::int32_t itemId, const QString& number, const QString& name) {
    store_.write([&] {
        store_.lock("accounts");
        if (hasAccount(itemId))
            store_.run("UPDATE accounts SET number = ?, name = ? WHERE item_id = ?", {number, name, itemId});
        else
            store_.run("INSERT INTO accounts (item_id, number, name) VALUES (?, ?, ?)", {itemId, number, name});
    });
}

bool AccountData::hasAccount(std::int32_t itemId) {
    return store_.run("SELECT 1 FROM accounts WHERE item_id = ?", {itemId}).next();
}

core::RecordSet AccountData::accounts() {
    core::RecordSet set({"FItemID", "FNumber", "FName"});
    QSqlQuery query = store_.run("SELECT item_id, number, name FROM accounts ORDER BY number, item_id");
    // The value indexes follow the SELECT list and the appended cells follow the set's field
    // names, so a change to one order needs the others changed too.
    while (query.next())
        set.appendRow({core::Variant::int32(query.value(0).toInt()), core::Variant::text(query.value(1).toString()),
                       core::Variant::text(query.value(2).toString())});
    return set;
}

void AccountData::setSettlementType(std::int32_t itemId, const QString& name) {
    if (name.isEmpty()) raise(kRefused, "Quillastor.SettTypeInfo", "结算方式的名称不能为空。");
    store_.write([&] {
        store_.lock("settlement_types");
        QSqlQuery holder = store_.run("SELECT item_id FROM settlement_types WHERE name = ?", {name});
        // The type's own row does not count as a clash. With 支票 stored under id 1, setting id 2 to
        // 支票 is refused, while setting id 1 to 支票 again goes on to the UPDATE.
        if (holder.next() && holder.value(0).toInt() != itemId)
            raise(kRefused, "Quillastor.SettTypeInfo", "结算方式“" + name + "”已经存在。");
        if (hasSettlementType(itemId))
            store_.run("UPDATE settlement_types SET name = ? WHERE item_id = ?", {name, itemId});
        else
            store_.run("INSERT INTO settlement_types (item_id, name) VALUES (?, ?)", {itemId, name});
    });
}

bool AccountData::hasSettlementType(std::int32_t itemId) {
    return store_.run("SELECT 1 FROM settlement_types WHERE item_id = ?", {itemId}).next();
}

core::RecordSet AccountData::settlementTypes() {
    core::RecordSet set({"FName", "FItemID"});
    QSqlQuery query = store_.run("SELECT name, item_id FROM settlement_types ORDER BY item_id");
    while (query.next())
        set.appendRow({core::Variant::text(query.value(0).toString()), core::Variant::int32(query.value(1).toInt())});
    return set;
}

}  // namespace brevantor::suite
