// Lines of the result grid that the account already holds, as the import
// dialog shows them: each such line marked (a background and a tooltip that
// says in which posting and when it went in), their count on the totals line,
// and the question before 引入 posts them again. The look itself is the
// bank-statement server's FindPosted on the lines as they would be posted.
#pragma once

#include "grid/GridModel.h"
#include "host/HostContext.h"
#include "importrun/CheckedLines.h"
#include "importrun/PostingTarget.h"
#include "suiteapi/BankNoteReview.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace brevantor::importrun {

// The background of a line already posted: light red.
inline constexpr grid::GridColour kPostedLineColour = 0xC0C0FF;

// The kind of such a note among the result grid's row notes.
inline constexpr int kPostedLineNote = 1;

// Whether lines can be looked for among target's posted lines: an account
// is chosen and the suite has Ferrowind.BankNoteReview.
bool canFindPosted(host::HostContext& host, const PostingTarget& target);

// The lines of checked (place = grid row - 1) already posted into target's
// account; none when a line failed its checks (the posting then refuses it
// anyway). Outside failures throw.
std::vector<suiteapi::PostedMatch> findPostedResultLines(host::HostContext& host, CheckedLines& checked,
                                                         const PostingTarget& target);

// Marks exactly the lines of matches, each with its tooltip; earlier marks of
// posted lines go. A line marked for a failed formula keeps that mark.
void markPostedLines(grid::GridModel& resultGrid, const std::vector<suiteapi::PostedMatch>& matches);

// The tooltip of a marked line: "此行已经在第 P 次引入（T）中引入过", T in
// local time.
QString postedLineNote(const suiteapi::PostedMatch& match);

// The totals line with the count of marked lines after it, when there are any.
QString totalsLineWithPostedLines(const QString& totalsLine, std::size_t postedLines);

// The question before posting lines already posted among lineCount lines,
// with the counts of each choice.
QString postedLinesQuestion(const std::vector<suiteapi::PostedMatch>& matches, std::size_t lineCount);

// The answers to that question, in the order of their buttons; Cancel is
// the default (Esc too). PostNew is offered only when some line is new.
enum class PostedLinesAnswer { PostNew, PostAll, Cancel };
inline constexpr const char* kPostNewCaption = "只引入新的行(&N)";
inline constexpr const char* kPostAllCaption = "全部引入(&A)";
inline constexpr const char* kCancelCaption = "取消";

// How the posting treats the lines already posted after answer; none for
// Cancel, which posts nothing.
std::optional<DuplicateLines> duplicateLinesFor(PostedLinesAnswer answer);

}  // namespace brevantor::importrun
