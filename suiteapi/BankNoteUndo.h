// The bank-statement server's taking back of one posting, as the command
// line's "posting undo" does: the posting's lines go in one transaction and
// the posting stays, marked with who took it back and when. The import
// dialog offers it in its completion box for the posting it has just made,
// whose id the server told the posted lines' source (PostingLineSource).
#pragma once

#include "suiteapi/SuiteObject.h"

#include <QString>

#include <cstdint>

namespace brevantor::suiteapi {

class BankNoteUndo : public SuiteObject {
public:
    // Takes posting back for userName (the session's user when empty) and
    // returns the number of lines taken out. Throws a RuntimeError for a
    // posting that does not exist or was taken back already; nothing changes
    // then.
    virtual std::int64_t UndoPosting(const QString& propsString, std::int64_t posting, const QString& userName) = 0;
};

}  // namespace brevantor::suiteapi
