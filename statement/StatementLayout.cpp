// The layout of a file to prepare.
#include "statement/StatementLayout.h"

namespace brevantor::statement {

// Fills a default StatementLayout but leaves columns empty, so the readers work out the columns
// from the file's text.
StatementLayout layoutOf(FieldLayout fields, bool header, char16_t separator, ReadingOptions reading) {
    StatementLayout layout;
    layout.header = header;
    layout.fields = fields;
    // The argument counts only for Delimited: CsvDelimited given u';' still yields u','. A new
    // enumerator without a case here would keep the struct's initial comma.
    switch (fields) {
        case FieldLayout::CsvDelimited: layout.separator = u','; break;
        case FieldLayout::TabDelimited: layout.separator = u'\t'; break;
        case FieldLayout::FixedLength: layout.separator = 0; break;
        case FieldLayout::Delimited: layout.separator = separator; break;
    }
    layout.reading = reading;
    return layout;
}

}  // namespace brevantor::statement
