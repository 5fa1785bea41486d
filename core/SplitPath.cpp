// SplitPath: at the last directory separator, the same for Qt texts and for
// UTF-8 paths ("/" is one byte in UTF-8 and never part of another character).
#include "core/SplitPath.h"

namespace brevantor::core {

PathParts SplitPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) return {QString(), path};
    return {path.left(slash + 1), path.mid(slash + 1)};
}

BasicPathParts<std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace brevantor::core
