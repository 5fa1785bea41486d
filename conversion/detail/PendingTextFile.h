// The text file a converted file becomes, as the calling process owns it:
// a temporary file beside the target that takes the target's name only by
// commit(), when the converting process wrote the whole table; otherwise
// it is removed, so a refused file leaves nothing behind (and the last
// converted text as it was). It is made with at most the converted file's
// own permissions (the umask takes away more), so that the text of a
// statement only its owner may read is no more readable.
#pragma once

#include "conversion/ConverterRefusals.h"

#include <string>
#include <sys/types.h>

namespace brevantor::conversion {

class PendingTextFile {
public:
    /// Opens the temporary file beside target (in directory, which ends in
    /// "/"); refuses through refusals with the directory messages of
    /// "Schema.ini" when it cannot be made.
    PendingTextFile(const std::string& directory, const std::string& target, mode_t mode,
                    const ConverterRefusals& refusals);
    ~PendingTextFile();
    PendingTextFile(const PendingTextFile&) = delete;
    PendingTextFile& operator=(const PendingTextFile&) = delete;

    /// The descriptor the converting process writes the text to.
    int fd() const { return fd_; }

    /// Syncs the text and renames it into place; refuses as the
    /// constructor does.
    void commit();

private:
    std::string target_, temporary_, directory_;
    const ConverterRefusals& refusals_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace brevantor::conversion
