// The formula editor's preview pass: the formula evaluated on every row of
// the open statement file, each value turned into the text the target field
// will receive. The dialog asks for the rows in batches, so that it can fill
// its grid batch by batch and show progress on long files.
//
// A batch is shared out over the process's pool of threads, each range with
// an evaluator of its own (evaluators keep all their state in themselves,
// and the table is only read), so a long file previews in a fraction of the
// time; the texts are the same as from one evaluator row after row.
#pragma once

#include "schemes/detail/PreviewText.h"

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace brevantor::statement {
class StatementTable;
}

namespace brevantor::schemes {

class FormulaPreview {
public:
    /// threads: how many ranges a batch is cut into, run on the process's
    /// pool of threads; 0 takes the pool's threads.
    FormulaPreview(const QString& formula, const QString& fieldName, unsigned threads = 0);

    PreviewFormat format() const { return format_; }
    unsigned threads() const { return threads_; }

    /// Replaces out by the preview texts of rows [first, first + count) of
    /// table (0-based, clipped to the table). A row whose evaluation fails
    /// gets the empty text, so no cell shows a value that is not its own.
    /// An amount outside the currency range throws core::RuntimeError (the
    /// one of the lowest such row).
    void computeRows(const statement::StatementTable& table, std::size_t first, std::size_t count,
                     std::vector<QString>& out) const;

private:
    // Rows [first, end) into texts[0 ...] with one evaluator. The reference
    // evaluator tokenizes the formula anew for each row; a compiled evaluator
    // for whole-file passes takes its place here once available, giving the
    // same values and messages.
    void computeSlice(const statement::StatementTable& table, std::size_t first, std::size_t end,
                      QString* texts) const;

    std::u16string formula_;
    PreviewFormat format_;
    unsigned threads_;
};

}  // namespace brevantor::schemes
