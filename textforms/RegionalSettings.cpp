// The one set of regional settings of the system.
#include "formula/RegionalSettings.h"

namespace brevantor::formula {

const RegionalSettings& regionalSettings() {
    static constexpr RegionalSettings settings{
        u"yyyy-M-d", u"H:mm:ss", u'-', u':', u'.', u',', u"\u00A5\uFFE5",
    };
    return settings;
}

}  // namespace brevantor::formula
