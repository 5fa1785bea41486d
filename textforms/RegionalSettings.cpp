// The one set of regional settings of the system.
#include "textforms/RegionalSettings.h"

namespace brevantor::textforms {

const RegionalSettings& regionalSettings() {
    static constexpr RegionalSettings settings{
        u"yyyy-M-d", u"H:mm:ss", u'-', u':', u'.', u',', u"\u00A5\uFFE5",
    };
    return settings;
}

}  // namespace brevantor::textforms
