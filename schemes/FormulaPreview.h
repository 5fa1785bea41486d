// The formula editor's preview pass: the formula evaluated on every row of
// the open statement file, each value turned into the text the target field
// will receive. The dialog asks for the rows in chunks, so that it can fill
// its grid column by column chunk and show progress on long files.
#pragma once

#include "schemes/PreviewText.h"

#include "formula/FormulaEvaluator.h"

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
    FormulaPreview(const QString& formula, const QString& fieldName);

    PreviewFormat format() const { return format_; }

    /// Replaces out by the preview texts of rows [first, first + count) of
    /// table (0-based, clipped to the table). A row whose evaluation fails
    /// gets the empty text, so no cell shows a value that is not its own.
    /// An amount outside the currency range throws host::RuntimeError.
    void computeRows(const statement::StatementTable& table, std::size_t first, std::size_t count,
                     std::vector<QString>& out);

private:
    std::u16string formula_;
    PreviewFormat format_;
    // Evaluates the formula anew for each row, as the reference evaluator
    // does; a compiled evaluator for whole-file passes takes its place here
    // once available, giving the same values and messages.
    formula::FormulaEvaluator evaluator_;
};

}  // namespace brevantor::schemes
