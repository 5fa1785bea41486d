// A fresh embedded suite over an empty store of one engine, logged on for
// this process, with its classes in a registry of the test's own. Tests that
// run on both engines derive from it with the engine as (part of) their
// parameter and say so in engine().
#pragma once

#include "TestStores.h"

#include "core/KeyedRecordList.h"
#include "core/VariantConversions.h"
#include "suite/EmbeddedSuite.h"
#include "suite/ProfileData.h"
#include "suiteapi/ComponentRegistry.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace brevantor::suite::testing {

class SuiteFixture : public ::testing::Test {
protected:
    virtual Engine engine() const { return Engine::SQLite; }

    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        testStore = std::make_unique<TestStore>(engine());
        BREVANTOR_SKIP_WITHOUT(*testStore);
        suite->registerWith(registry);
        props = suite->logOn(storeUrl(), {}, StoreOpening::CreateIfMissing);  // as suite init
    }
    // Derived SetUps call this after SuiteFixture::SetUp().
    bool skipped() const { return IsSkipped() || HasFatalFailure(); }

    const QString& storeUrl() const { return testStore->url(); }
    QString canonicalUrl() const { return StoreUrl::parse(storeUrl()).canonical; }
    Store& store() { return suite->processSession().store; }

    template <class T>
    std::shared_ptr<T> create(const char* progId) { return registry.create<T>(progId); }

    std::unique_ptr<TestStore> testStore;  // outlives the suite below
    std::shared_ptr<EmbeddedSuite> suite = EmbeddedSuite::create();
    suiteapi::ComponentRegistry registry;
    QString props;
};

// A fixture on the engine of the test's parameter.
class EngineFixture : public SuiteFixture, public ::testing::WithParamInterface<Engine> {
protected:
    Engine engine() const override { return GetParam(); }
};

// A posted line as the import run builds it.
inline core::KeyedRecord postedRecord(int year, int month, int day, const QString& summary, core::Variant settleType,
                                      const QString& code, std::int64_t debit, std::int64_t credit) {
    core::KeyedRecord record;
    record.set("FDate", core::Variant::date(core::dateOf(year, month, day)));
    record.set("FExp", core::Variant::text(summary));
    record.set("FSettleTypeID", settleType);
    record.set("FSettleCode", core::Variant::text(code));
    record.set("FDebit", core::Variant::currency({debit}));
    record.set("FCredit", core::Variant::currency({credit}));
    record.set("FSource", core::Variant::int16(2));
    return record;
}

}  // namespace brevantor::suite::testing
