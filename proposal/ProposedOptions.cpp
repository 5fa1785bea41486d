// The texts and the reading layout of proposed open options.
#include "proposal/ProposedOptions.h"

#include "proposal/detail/LayoutSniff.h"
#include "textforms/Utf.h"

namespace brevantor::proposal {

// Translates proposed options into the forms their users need: the command-line texts for format
// and encoding, and the layout the statement reader takes. sniffOptions passes straight through to
// the sniffing code, and the other functions depend on nothing but their arguments. The separator
// is written out only for the delimited layout, so '|' gives "delimited:|".
std::string formatText(const ProposedOptions& options) {
    using statement::FieldLayout;
    switch (options.fields) {
    case FieldLayout::CsvDelimited: return "csv";
    case FieldLayout::TabDelimited: return "tab";
    case FieldLayout::FixedLength: return "fixed";
    case FieldLayout::Delimited: return "delimited:" + textforms::toUtf8(std::u16string(1, options.separator));
    }
    return "csv";
}

ProposedOptions sniffOptions(std::string_view bytes) { return sniffLayout(bytes); }

std::string encodingText(statement::CharacterSet characterSet) {
    using statement::CharacterSet;
    switch (characterSet) {
    case CharacterSet::Automatic: return "auto";
    case CharacterSet::Utf8: return "utf-8";
    case CharacterSet::Gb18030: return "gb18030";
    case CharacterSet::Utf16Le: return "utf-16le";
    case CharacterSet::Utf16Be: return "utf-16be";
    }
    return "auto";
}

// The separator in the options counts only for Delimited. Tab-delimited always gets a tab, and the
// CSV and fixed layouts get a comma, whatever the options hold.
statement::StatementLayout layoutOf(const ProposedOptions& options) {
    statement::StatementLayout layout;
    layout.header = options.header;
    layout.fields = options.fields;
    layout.separator = options.fields == statement::FieldLayout::TabDelimited ? u'\t'
                       : options.fields == statement::FieldLayout::Delimited  ? options.separator
                                                                               : u',';
    layout.reading.skipLines = options.skipLines;
    layout.reading.characterSet = options.characterSet;
    return layout;
}

}  // namespace brevantor::proposal
