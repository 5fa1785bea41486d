// Settings the dialogs remember for the user, kept by the suite's application
// services under (application, "GA_Option_Setting", key). The application ""
// stands for the component's own, "Brevantor". Failures are reported, not
// passed on.
#pragma once

#include "host/HostContext.h"

#include <QString>

namespace brevantor::host {

inline constexpr const char* kApplicationTitle = "Brevantor";
inline constexpr const char* kOptionSection = "GA_Option_Setting";

void SaveOption(HostContext& host, const QString& key, const QString& value, const QString& application = {});
// The stored value or defaultValue; "" after a failure (which is reported).
QString GetOption(HostContext& host, const QString& key, const QString& defaultValue,
                  const QString& application = {});

}  // namespace brevantor::host
