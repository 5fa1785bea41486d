// Where a posting goes and how it treats lines the account already holds:
// what the import dialog's account and period lists choose, or what the
// command line's options say.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace brevantor::importrun {

// What to do with lines the account already holds.
enum class DuplicateLines {
    Post,    // post them again, unlooked for (the dialog asks before it posts)
    Refuse,  // post nothing when there are any
    Skip,    // post only the new lines
};

// What the import dialog (or the command line) chose.
struct PostingTarget {
    std::optional<std::int32_t> accountItemId;  // none: no account selected (a failure)
    std::int32_t year = 0;
    std::int32_t period = 0;
    QString periodLabel;  // 2003年6期
    QString userName;     // the logged-on user, read when the dialog loaded
    bool checkOnly = false;  // every check, the server's included, but nothing kept (a dry run)
    DuplicateLines duplicates = DuplicateLines::Post;
    // With Post: look for the lines already posted in the posting's own
    // transaction too, so that the outcome says how many went in again.
    bool findPostedAgain = false;

    friend bool operator==(const PostingTarget&, const PostingTarget&) = default;
};

}  // namespace brevantor::importrun
