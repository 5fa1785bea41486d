// Splitting a full path into its directory (ending in "/") and file name.
#pragma once

#include <QString>

namespace brevantor::core {

struct PathParts {
    QString directory;  // up to and including the last "/"; "" without one
    QString fileName;   // the rest
};

PathParts SplitPath(const QString& path);

}  // namespace brevantor::core
