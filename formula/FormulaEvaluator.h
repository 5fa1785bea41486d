// The formula evaluator: tokenizes a formula against a file row, reduces its
// parenthesised groups from the innermost level outwards (each by the
// operator-precedence reduction or, after a function name, as a function
// call), stores every group's value back into the token table as a token,
// and reduces what remains to the formula's value.
//
// All state of one evaluation (scanner, formulaError_, the two reduction
// stacks, topOperator_, the precedence table) lives in this object and is
// cleared at the start of every evaluation. One object runs one evaluation at
// a time; separate objects may run at the same time on different threads.
//
// The steps are public so that tests and the compiled evaluator can check
// them one by one; callers normally use EvaluateFormula() and tokenize().
#pragma once

#include "formula/FormulaResult.h"
#include "formula/FormulaRow.h"
#include "formula/FormulaValue.h"
#include "formula/PrecedenceTable.h"
#include "formula/RecordTable.h"
#include "formula/TokenTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::formula {

/// The names of the two reduction stacks for PushStack and PopStack.
inline constexpr std::u16string_view kOperandStackName = u"操作数";
inline constexpr std::u16string_view kOperatorStackName = u"操作符";

/// What tokenize() gives: the token rows, or the failure message.
struct TokenizeResult {
    bool ok = false;
    std::vector<Token> tokens;
    std::u16string message;
};

class FormulaEvaluator {
public:
    /// Tokenizes a formula against a row of the given number of columns,
    /// with the state cleared first as for an evaluation.
    TokenizeResult tokenize(std::u16string_view formula, int columnCount);

    // ---- The driver ----------------------------------------------------

    /// The one entry point: tokenize, run the passes, reduce the rest.
    FormulaResult EvaluateFormula(std::u16string_view formula, const FormulaRow& row);

    /// Clears the state an evaluation starts from.
    void clearModuleState();

    // ---- The tokenizer -------------------------------------------------

    /// The token table of a formula (no filter, sorted by 序号, formulaError_
    /// ""), or std::nullopt with the message in formulaError_. The row is only
    /// asked for its number of columns.
    std::optional<RecordTable> TokenizeFormula(std::u16string_view formula, const FormulaRow& row);

    // ---- The reduction -------------------------------------------------

    /// Reduces the tokens whose 序号 lie in [start, end] to one value, with
    /// the end marker standing at end + 1 meanwhile; the error marker on
    /// failure (with or without a message in formulaError_). After a success
    /// the token table holds exactly what it held before.
    FormulaValue ReduceTokens(RecordTable& tokens, const FormulaRow& row, std::int32_t start, std::int32_t end);

    /// Creates both stacks empty.
    void NewReductionStacks();
    /// Pushes onto the stack named "操作数" or "操作符" (the latter also sets
    /// topOperator_); any other name does nothing.
    void PushStack(std::u16string_view name, FormulaValue value);
    /// Pops the top of the named stack; the error marker when it is empty.
    FormulaValue PopStack(std::u16string_view name);
    /// The relation of stack symbol S to incoming text T; builds the
    /// precedence table at the first lookup of an evaluation.
    std::u16string_view LookupPrecedence(std::u16string_view stackSymbol, std::u16string_view incoming);

    // ---- Function calls ------------------------------------------------

    /// Evaluates the call whose name token has 序号 nameSeq and whose ")"
    /// has closeSeq; the error marker on failure.
    FormulaValue EvaluateFunctionCall(RecordTable& tokens, const FormulaRow& row, std::int32_t nameSeq,
                                      std::int32_t closeSeq);

    // ---- State, readable for tests ---------------------------------------

    const std::u16string& formulaError() const { return formulaError_; }
    const std::u16string& topOperator() const { return topOperator_; }
    std::size_t operandDepth() const { return operandStack_.size(); }
    std::size_t operatorDepth() const { return operatorStack_.size(); }

private:
    // Scanner steps over formulaText_.
    void NextChar();
    void SkipBlanks();
    void AppendChar();
    bool IsLetter() const;
    bool IsDigit() const;
    void Retract();
    void addToken(RecordTable& tokens, std::int32_t seq, std::int32_t category, std::u16string text);

    FormulaValue operandOf(std::int32_t category, const std::u16string& text) const;

    // Scanner state.
    std::u16string formulaText_;             // the formula being scanned
    std::size_t scanPos_ = 1;                // 1-based position of the next character
    std::optional<char16_t> currentChar_;    // the character last read; nullopt is "" (past the end)
    std::u16string currentLexeme_;           // the text of the token being built

    std::u16string formulaError_;            // message of the last formula error, "" when none

    // Reduction state. The stacks' entries are numbered by their place: the
    // bottom entry is 1, a push takes the highest number plus one.
    std::vector<FormulaValue> operandStack_;   // "操作数"
    std::vector<FormulaValue> operatorStack_;  // "操作符": symbols as texts
    std::u16string topOperator_;               // the symbol on top of operatorStack_
    std::optional<PrecedenceTable> precedence_;  // the PrecedenceTable, built at the first lookup
};

/// Evaluates one formula on one row with a fresh evaluator.
FormulaResult EvaluateFormula(std::u16string_view formula, const FormulaRow& row);

}  // namespace brevantor::formula
