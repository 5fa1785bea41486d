// A converted file read whole, within the bound of what a conversion reads
// (the workbooks' bound of expanded bytes): into memory in one piece (the
// 2003 XML spreadsheets, the web pages), as UTF-8 text (MT940: a UTF-8
// byte-order mark is dropped, and a file that is not valid UTF-8 is read
// as GB18030, as the statement reader guesses), or a piece at a time for a
// reader that takes its document as it arrives (camt.053).
#pragma once

#include "conversion/Workbook.h"
#include "statement/StatementText.h"

#include <functional>
#include <optional>
#include <string>

namespace brevantor::conversion {

/// The bytes of path; throws ConversionError naming noun and path when the
/// file cannot be read, is a directory, or is larger than the bound.
std::string readWholeFile(const std::string& path, std::string_view noun, const WorkbookLimits& limits = {});

/// The bytes readWholeFile(path, noun, limits) would return, with the same
/// refusals, handed to piece a megabyte at a time, the last with last true:
/// for a reader that takes its document as it arrives.
void readFilePieces(const std::string& path, std::string_view noun, const WorkbookLimits& limits,
                    const std::function<void(std::string_view piece, bool last)>& piece);

/// The bytes as UTF-8 (see above); returns bytes itself when they are.
std::string asUtf8Text(std::string bytes);

/// A file's text as UTF-8: a UTF-8 file's bytes as they were read, else
/// the file decoded.
class Utf8Text {
public:
    explicit Utf8Text(statement::KeptBytes kept) : kept_(std::move(kept)) {}
    explicit Utf8Text(std::string decoded) : decoded_(std::move(decoded)) {}
    std::string_view view() const { return kept_ ? kept_->bytes.view() : std::string_view(decoded_); }

private:
    std::optional<statement::KeptBytes> kept_;
    std::string decoded_;
};

/// The text of path as asUtf8Text(readWholeFile(path, noun, limits)) gives
/// it, with the same refusals; a UTF-8 file is read straight into its text
/// and checked as it arrives, without a copy of its bytes beside it.
Utf8Text readUtf8File(const std::string& path, std::string_view noun, const WorkbookLimits& limits = {});

}  // namespace brevantor::conversion
