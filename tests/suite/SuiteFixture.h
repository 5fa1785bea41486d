// A fresh embedded suite over a store in a temporary directory, logged on for
// this process, with its classes in a registry of the test's own.
#pragma once

#include "host/ComponentRegistry.h"
#include "host/KeyedRecordList.h"
#include "host/VariantConversions.h"
#include "suite/EmbeddedSuite.h"
#include "suite/ProfileData.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevantor::suite::testing {

class SuiteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(dir.isValid());
        suite->registerWith(registry);
        props = suite->logOn(storePath());
    }

    QString storePath() const { return dir.filePath("suite.db"); }
    Store& store() { return suite->processSession().store; }

    template <class T>
    std::shared_ptr<T> create(const char* progId) { return registry.create<T>(progId); }

    QTemporaryDir dir;
    std::shared_ptr<EmbeddedSuite> suite = EmbeddedSuite::create();
    host::ComponentRegistry registry;
    QString props;
};

// A posted line as the import run builds it.
inline host::KeyedRecord postedRecord(int year, int month, int day, const QString& summary, host::Variant settleType,
                                      const QString& code, std::int64_t debit, std::int64_t credit) {
    host::KeyedRecord record;
    record.set("FDate", host::Variant::date(host::dateOf(year, month, day)));
    record.set("FExp", host::Variant::text(summary));
    record.set("FSettleTypeID", settleType);
    record.set("FSettleCode", host::Variant::text(code));
    record.set("FDebit", host::Variant::currency({debit}));
    record.set("FCredit", host::Variant::currency({credit}));
    record.set("FSource", host::Variant::int16(2));
    return record;
}

}  // namespace brevantor::suite::testing
