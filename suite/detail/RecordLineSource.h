// The records of a list as the lines of a posting, so that a list posts
// through the same road as any other source: each record is read when its
// line is, and a record whose values are missing or of the wrong kind is
// refused, naming its place (from 1) in the list.
#pragma once

#include "core/KeyedRecordList.h"
#include "suiteapi/PostingLineSource.h"

namespace brevantor::suite {

class RecordLineSource : public suiteapi::PostingLineSource {
public:
    // records must outlive the source.
    explicit RecordLineSource(const core::KeyedRecordList& records) : records_(records) {}
    std::size_t lineCount() const override { return records_.count(); }
    suiteapi::PostingLine line(std::size_t place) override;

    // The line of record at place (from 0), refused as line() refuses it.
    static suiteapi::PostingLine lineOf(const core::KeyedRecord& record, std::size_t place);

private:
    const core::KeyedRecordList& records_;
};

}  // namespace brevantor::suite
