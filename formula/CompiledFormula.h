// A formula compiled once for rows of one column count, evaluated row after
// row without tokenizing again and without record tables, or a pass of rows
// at a time, a step over all of them before the next (runPass). It gives exactly
// what EvaluateFormula gives on every row: the same kind, the same value, the
// same failure with the same message, the first failure first. A formula that
// does not tokenize compiles to that failure.
//
// Use: compile once per file (formula text and the file's column count),
// then run() per row with the texts of the columns the formula reads
// (columnsRead()), or evaluate() with a FormulaRow. CompiledColumn.h
// evaluates a whole range of rows of a table into a column of results.
//
// A compiled formula is immutable and may be shared between threads; each
// thread brings its own CompiledScratch.
#pragma once

#include "formula/CompiledProgram.h"
#include "formula/CompiledValue.h"
#include "formula/FormulaResult.h"
#include "formula/FormulaRow.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::formula {

class PassColumns;
class PassScratch;

/// The working memory of evaluations: registers and the arena for the texts
/// made while evaluating. One per thread; reused from row to row.
class CompiledScratch {
public:
    TextArena arena{4096};

private:
    friend class CompiledFormula;
    std::vector<CompiledValue> registers_;
    // The program whose constants registers_ holds; kept alive so that its
    // address cannot come back as another program's.
    std::shared_ptr<const CompiledProgram> boundTo_;
};

/// What one run gives: the value, or the failure and its message. Texts are
/// views valid until the scratch's arena is reset (those with inArena) or
/// while the row's texts and the compiled formula live (the others).
struct CompiledOutcome {
    bool failed = false;
    CompiledValue value;             // on success
    std::u16string_view message;     // on failure
    bool messageInArena = false;
};

/// A failed run's message (empty for a failure without one).
struct CompiledFailure {
    std::u16string_view message;
    bool messageInArena = false;
};

class CompiledFormula {
public:
    /// Compiles `formula` for rows of `columnCount` columns.
    static CompiledFormula compile(std::u16string_view formula, int columnCount);

    const std::u16string& formula() const { return program_->formula; }
    int columnCount() const { return program_->columnCount; }
    /// The 0-based columns the formula reads, in the order run() takes them.
    std::span<const int> columnsRead() const { return program_->columns; }
    const CompiledProgram& program() const { return *program_; }

    /// Evaluates one row given the texts of columnsRead() in that order (a
    /// null column as the empty text). Does not reset the scratch's arena.
    CompiledOutcome run(std::span<const std::u16string_view> fields, CompiledScratch& scratch) const;

    /// run() without copying the value out: the value in the scratch's
    /// registers, valid until the scratch runs again, or nullptr with the
    /// failure in `failure`.
    const CompiledValue* runInPlace(std::span<const std::u16string_view> fields, CompiledScratch& scratch,
                                    CompiledFailure& failure) const;

    /// Evaluates rows [0, pass.rows()) of a pass (which holds every column
    /// the formula reads) a step at a time: each step over all the rows not
    /// failed before it, a constant step once for all (CompiledPass.h).
    /// cells[i] gets row i's result as CompiledColumn keeps it: the value of
    /// runInPlace() with its texts made while evaluating copied into `keep`,
    /// or kind Error with the failure's message as text. The same results as
    /// runInPlace() row after row, which stays the reference.
    void runPass(PassColumns& pass, PassScratch& scratch, TextArena& keep, CompiledValue* cells) const;

    /// Evaluates one row as EvaluateFormula does. A row whose column count
    /// differs from the compiled one is evaluated by the reference evaluator.
    FormulaResult evaluate(const FormulaRow& row, CompiledScratch& scratch) const;
    FormulaResult evaluate(const FormulaRow& row) const;

private:
    // runPass over rows [first, first + rows) of the pass, cells at the
    // first of them, `stride` rows to each step register's column.
    void runRows(PassColumns& pass, std::size_t first, std::size_t rows, std::size_t stride, PassScratch& scratch,
                 TextArena& keep, CompiledValue* cells) const;

    std::shared_ptr<const CompiledProgram> program_;
};

}  // namespace brevantor::formula
