// SplitPath: at the last directory separator.
#include "core/SplitPath.h"

namespace brevantor::core {

PathParts SplitPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return {QString(), path};
    return {path.left(slash + 1), path.mid(slash + 1)};
}

}  // namespace brevantor::core
