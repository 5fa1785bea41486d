// Counting past the matched places to the line a place stands for.
#include "suite/detail/UnmatchedLineSource.h"

namespace brevantor::suite {

suiteapi::PostingLine UnmatchedLineSource::line(std::size_t place) {
    if (place < place_) place_ = inner_ = passed_ = 0;  // read again from the start
    // inner_ is the place in lines_ of place_: place_ + the matches before it.
    for (;;) {
        while (passed_ < matches_.size() && matches_[passed_].place == inner_) {
            ++passed_;
            ++inner_;
        }
        if (place_ == place) return lines_.line(inner_);
        ++place_;
        ++inner_;
    }
}

}  // namespace brevantor::suite
