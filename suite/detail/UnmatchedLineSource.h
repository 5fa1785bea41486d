// The lines of a source without those found already posted: what a posting
// that skips such lines posts, without a list of the lines it keeps.
#pragma once

#include "suiteapi/BankNoteReview.h"
#include "suiteapi/PostingLineSource.h"

#include <vector>

namespace brevantor::suite {

class UnmatchedLineSource : public suiteapi::PostingLineSource {
public:
    // matches in ascending place, each place once (as the look for lines
    // already posted gives them); both must outlive the source.
    UnmatchedLineSource(suiteapi::PostingLineSource& lines, const std::vector<suiteapi::PostedMatch>& matches)
        : lines_(lines), matches_(matches) {}
    std::size_t lineCount() const override { return lines_.lineCount() - matches_.size(); }
    suiteapi::PostingLine line(std::size_t place) override;

private:
    suiteapi::PostingLineSource& lines_;
    const std::vector<suiteapi::PostedMatch>& matches_;
    // Where the last line was found, so that reading the lines in order
    // costs no search: its place here, in lines_, and the matches before it.
    std::size_t place_ = 0;
    std::size_t inner_ = 0;
    std::size_t passed_ = 0;
};

}  // namespace brevantor::suite
