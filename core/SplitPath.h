// Splitting a full path at its last "/" into its directory (ending in "/")
// and file name: for the dialogs' texts and for the UTF-8 paths the reader,
// the open-file flow and the command line pass on. The one splitter of the
// system; both kinds of text split by the same rule.
#pragma once

#include <QString>

#include <string>

namespace brevantor::core {

template <class Text>
struct BasicPathParts {
    Text directory;  // up to and including the last "/"; "" without one
    Text fileName;   // the rest
};
using PathParts = BasicPathParts<QString>;

PathParts SplitPath(const QString& path);
BasicPathParts<std::string> SplitPath(const std::string& path);

}  // namespace brevantor::core
