// A kind of file that becomes a text table: the file is not read as text
// itself but converted into a comma-separated UTF-8 text file beside it,
// from one of its tables (a workbook's worksheets), and the ordinary road
// goes on with that text. A kind recognises its files, lists their tables,
// says which of the open options it decides itself, and converts one table.
// The conversion writes a temporary file that is renamed into place only
// when the whole table was converted, so a refused file leaves nothing
// behind; the text is named after the file's whole name ("june.xlsx" →
// "june.xlsx.csv"), so that it never replaces a file the program did not
// write, and a kind whose readers are not ours runs them in a process of
// its own (ConverterProcess.h). New kinds are added to TextTableKinds.
#pragma once

#include "conversion/ConversionError.h"

#include <string>
#include <string_view>
#include <vector>

namespace brevantor::conversion {

/// The open options a kind decides for the text it writes; the controls of
/// the options it decides are off in the open options dialog, and the
/// command line refuses another choice.
struct DecidedOptions {
    bool layout = true;    // the text is comma-separated (--format csv)
    bool encoding = true;  // the text is UTF-8 (--encoding auto)
};

class TextTableKind {
public:
    virtual ~TextTableKind() = default;

    /// Whether a file is of this kind, by its name and its first bytes
    /// (kFirstBytes of them, fewer for a short or unreadable file).
    virtual bool recognises(std::string_view fileName, std::string_view firstBytes) const = 0;

    /// What a file of the kind is called in the command line's refusals
    /// ("工作簿").
    virtual std::string_view noun() const = 0;

    virtual DecidedOptions decided() const = 0;

    /// The tables of the file at path, in the file's order; throws
    /// ConversionError.
    virtual std::vector<std::string> tables(const std::string& path) const = 0;

    /// Which of tables(path) is taken when none is chosen, from 0 (the
    /// first unless the kind knows better); throws ConversionError.
    virtual std::size_t defaultTable(const std::string& path) const {
        (void)path;
        return 0;
    }

    /// Converts directory + fileName (directory ends in "/") from the table
    /// named table (empty: the default table) into the text file beside it and
    /// returns that file's name; throws ConversionError.
    virtual std::string convert(const std::string& directory, const std::string& fileName,
                                const std::string& table) const = 0;

    /// The name of the text file beside fileName that convert writes (and
    /// that is read once the file has been converted and prepared).
    virtual std::string textName(const std::string& fileName) const = 0;

    static constexpr std::size_t kFirstBytes = 1024;  // room for an XML prolog and root element
};

}  // namespace brevantor::conversion
