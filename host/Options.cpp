// SaveOption and GetOption over Pyrewick.AppPub.
#include "host/Options.h"

#include "host/Messages.h"

#include <exception>

namespace brevantor::host {
namespace {

// Reads and writes remembered settings through the suite's application services, in one fixed
// section. Both calls first replace an empty application name by the component's own, so they
// address the same entry.
QString applicationOrDefault(const QString& application) {
    return application.isEmpty() ? QString(kApplicationTitle) : application;
}

}  // namespace

void SaveOption(HostContext& host, const QString& key, const QString& value, const QString& application) {
    try {
        // GetAppPub is called inside the try, so failing to obtain the services is reported like a
        // failed save.
        host.GetAppPub()->SaveSetting(applicationOrDefault(application), kOptionSection, key, value);
    } catch (const std::exception& failure) {
        ReportError(host, failure, "SaveOption");
    }
}

QString GetOption(HostContext& host, const QString& key, const QString& defaultValue, const QString& application) {
    try {
        return host.GetAppPub()->GetSetting(applicationOrDefault(application), kOptionSection, key, defaultValue);
    } catch (const std::exception& failure) {
        ReportError(host, failure, "GetOption");
        // After a failure even a caller with a non-empty defaultValue gets an empty string.
        return {};
    }
}

}  // namespace brevantor::host
