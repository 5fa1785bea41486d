// The suite's profile and service classes: Sorrelgate.GLData with its system
// profile, Velmorran.CMData, Halvermoor.SystemInfo, Quillastor.SettTypeInfo,
// Dunmereth.ShareProps, Olvistane.ClientBase with its system data, and
// Pyrewick.AppPub. Classes without a properties-text argument work for the
// store and user of this process's "PropsString", read on every call.
#include "suite/detail/SuiteClasses.h"

#include "core/VariantConversions.h"
#include "suite/AccountData.h"
#include "suite/EmbeddedSuite.h"
#include "suite/detail/ErrorLog.h"
#include "suite/ProfileData.h"
#include "suite/detail/SettingData.h"
#include "suite/detail/SuiteError.h"
#include "suite/detail/UserSettingsService.h"
#include "suiteapi/AppPub.h"
#include "suiteapi/ClientBase.h"
#include "suiteapi/CMData.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SettTypeInfo.h"
#include "suiteapi/ShareProps.h"
#include "suiteapi/SystemInfo.h"
#include "suiteapi/SystemProfile.h"

namespace brevantor::suite {
namespace {

using SuitePtr = std::shared_ptr<EmbeddedSuite>;

// Rebuilds the day from its calendar numbers, so 2024-02-29 becomes dateOf(2024, 2, 29); no time
// of day or zone comes into it.
core::Date toDate(const QDate& date) {
    return core::dateOf(date.year(), date.month(), date.day());
}

class SuiteSystemProfile : public suiteapi::SystemProfile {
public:
    // Holds the suite, not a store or session: each call asks the suite for the process session
    // anew, so one profile object can outlive a change of "PropsString".
    explicit SuiteSystemProfile(SuitePtr suite) : suite_(std::move(suite)) {}

    // Gives the value a type by its content: "12" and " 12 " come back as the int32 12, while
    // "12a", an empty text or a number too large for an int come back as text exactly as stored,
    // spaces included. Leading zeros do not survive, as "007" becomes 7.
    core::Variant Item(const QString& system, const QString& key) override {
        ProfileData profile(suite_->processSession().store);
        const auto value = profile.value(system, key);
        // Only a missing row is an error; a stored empty text passes and is returned as text.
        if (!value)
            raise(kNotFound, suiteapi::progid::kGLData,
                  "系统参数 " + system + "." + key + " 没有设置，请先用 brevantor suite period set 设置期间。");
        bool whole = false;
        const int number = value->trimmed().toInt(&whole);
        return whole ? core::Variant::int32(number) : core::Variant::text(*value);
    }

    // Stricter than Item: it goes through wholeValue, so a count that is not a whole number raises
    // kRefused instead of coming back as text.
    std::int32_t GLGetPeriodCount() override { return ProfileData(suite_->processSession().store).periodCount(); }

    // Every value is read from the store when asked, so refreshing only
    // makes sure the store still answers.
    void Refresh() override { ProfileData(suite_->processSession().store).periodCount(); }

private:
    SuitePtr suite_;
};

class SuiteGLData : public suiteapi::GLData {
public:
    explicit SuiteGLData(SuitePtr suite) : suite_(std::move(suite)) {}
    // Makes a new profile object per call. It carries no state but the suite pointer, so profiles
    // fetched at different times read the same store values, and each keeps the suite alive while
    // a caller holds it.
    std::shared_ptr<suiteapi::SystemProfile> SystemProfile() override {
        return std::make_shared<SuiteSystemProfile>(suite_);
    }

private:
    SuitePtr suite_;
};

class SuiteCMData : public suiteapi::CMData {
public:
    explicit SuiteCMData(SuitePtr suite) : suite_(std::move(suite)) {}

    // The two-argument form gives the period's first day; the overload with a day gives its last.
    core::Date IEPeriodToDate(std::int32_t year, std::int32_t period) override {
        return toDate(ProfileData(suite_->processSession().store).firstDay({year, period}));
    }

    // Here 31 is a marker for the last day, not a day of the month: (2024, 2, 31) gives 2024-02-29
    // in a year of 12 calendar months, and the stored last day where the period has explicit
    // dates. Other days are refused rather than counted from the period's start.
    core::Date IEPeriodToDate(std::int32_t year, std::int32_t period, std::int16_t day) override {
        if (day != 31)
            raise(kRefused, suiteapi::progid::kCMData,
                  QString("IEPeriodToDate 的第三个参数只能是 31（期间的最后一天），给出的是 %1。").arg(day));
        return toDate(ProfileData(suite_->processSession().store).lastDay({year, period}));
    }

private:
    SuitePtr suite_;
};

class SuiteSystemInfo : public suiteapi::SystemInfo {
public:
    explicit SuiteSystemInfo(SuitePtr suite) : suite_(std::move(suite)) {}

    core::RecordSet GetAcctList(const QString& propsString) override {
        return AccountData(suite_->sessionOf(propsString).store).accounts();
    }

    // The record's "Year" and "Period" are the names a caller reads the values by. When no latest
    // period is set, they hold the current period.
    core::KeyedRecord GetMaxPeriod(const QString& propsString) override {
        const YearPeriod max = ProfileData(suite_->sessionOf(propsString).store).maxPeriod();
        core::KeyedRecord record;
        record.set("Year", core::Variant::int32(max.year));
        record.set("Period", core::Variant::int32(max.period));
        return record;
    }

private:
    SuitePtr suite_;
};

class SuiteSettTypeInfo : public suiteapi::SettTypeInfo {
public:
    explicit SuiteSettTypeInfo(SuitePtr suite) : suite_(std::move(suite)) {}
    core::RecordSet GetList(const QString& propsString) override {
        return AccountData(suite_->sessionOf(propsString).store).settlementTypes();
    }

private:
    SuitePtr suite_;
};

class SuiteShareProps : public suiteapi::ShareProps {
public:
    explicit SuiteShareProps(SuitePtr suite) : suite_(std::move(suite)) {}
    // Shared properties hang on the suite itself and are looked up by process and name, so this
    // call needs no session and works before any store is named by "PropsString".
    suiteapi::SharedProperty GetProperty(std::int32_t processId, const QString& name) override {
        return suite_->sharedProperties().get(processId, name);
    }

private:
    SuitePtr suite_;
};

class SuiteSystemData : public suiteapi::SystemData {
public:
    explicit SuiteSystemData(SuitePtr suite) : suite_(std::move(suite)) {}
    QString CurrentUserName() override {
        // An empty user is turned into an error here, so a caller that gets a name back need not
        // check it for emptiness.
        QString user = suite_->processSession().user;
        if (user.isEmpty())
            raise(kNotLoggedOn, suiteapi::progid::kClientBase, "没有登录用户，请先用 brevantor suite user set 设置用户。");
        return user;
    }

private:
    SuitePtr suite_;
};

class SuiteClientBase : public suiteapi::ClientBase {
public:
    explicit SuiteClientBase(SuitePtr suite) : suite_(std::move(suite)) {}
    std::shared_ptr<suiteapi::SystemData> SystemData() override { return std::make_shared<SuiteSystemData>(suite_); }

private:
    SuitePtr suite_;
};

class SuiteAppPub : public suiteapi::AppPub {
public:
    explicit SuiteAppPub(SuitePtr suite) : suite_(std::move(suite)) {}

    void SaveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override {
        // One session supplies both store and user. Asking twice could pair the store of one
        // "PropsString" with the user of another if the property changed in between.
        Session session = suite_->processSession();
        SettingData(session.store).setValue(session.user, application, section, key, value);
    }

    QString GetSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) override {
        Session session = suite_->processSession();
        // The default stands in only when SettingData gives no value; an empty text it gives is
        // returned as it is. The default is not saved.
        return SettingData(session.store).value(session.user, application, section, key).value_or(defaultValue);
    }

private:
    SuitePtr suite_;
};

}  // namespace

// unregisterSuiteClasses also calls this with a null suite, just to collect the class names, so
// nothing here or in the constructors may dereference the suite.
void registerProfileClasses(const SuitePtr& suite, suiteapi::ComponentRegistry& registry) {
    registry.registerClass(suiteapi::progid::kGLData, factoryOf<SuiteGLData>(suite));
    registry.registerClass(suiteapi::progid::kCMData, factoryOf<SuiteCMData>(suite));
    registry.registerClass(suiteapi::progid::kSystemInfo, factoryOf<SuiteSystemInfo>(suite));
    registry.registerClass(suiteapi::progid::kSettTypeInfo, factoryOf<SuiteSettTypeInfo>(suite));
    registry.registerClass(suiteapi::progid::kShareProps, factoryOf<SuiteShareProps>(suite));
    registry.registerClass(suiteapi::progid::kClientBase, factoryOf<SuiteClientBase>(suite));
    registry.registerClass(suiteapi::progid::kAppPub, factoryOf<SuiteAppPub>(suite));
}

void registerSuiteClasses(const SuitePtr& suite, suiteapi::ComponentRegistry& registry) {
    registerProfileClasses(suite, registry);
    registerServerClasses(suite, registry);
    // The two services are not classes and have no ProgID, so unregisterSuiteClasses cannot find
    // them through its scratch registry. A further service set here needs its own reset there.
    registry.setErrorReportService(std::make_shared<ErrorLog>(suite));
    registry.setUserSettings(std::make_shared<UserSettingsService>(suite));
}

void unregisterSuiteClasses(suiteapi::ComponentRegistry& registry) {
    // The classes are those registerSuiteClasses registers, read off a
    // registration into a scratch registry, so that the two never disagree:
    // a class left behind would keep the suite alive past Qt's end.
    suiteapi::ComponentRegistry registered;
    // With a null suite the factories are of no use, but they are never asked for an object: the
    // scratch registry serves only for its list of names.
    registerProfileClasses(nullptr, registered);
    registerServerClasses(nullptr, registered);
    for (const QString& progId : registered.registeredClasses()) registry.unregisterClass(progId);
    // Drops the registry's hold on the two service objects, which were built with the suite.
    registry.setErrorReportService(nullptr);
    registry.setUserSettings(nullptr);
}

}  // namespace brevantor::suite
