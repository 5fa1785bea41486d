// The run loop of compiled formulas: the program's steps in order over the
// registers, stopping at the first failure.
#include "formula/CompiledFormula.h"

#include "formula/CompiledOperations.h"
#include "formula/FormulaEvaluator.h"
#include "formula/TokenTable.h"

namespace brevantor::formula {

CompiledFormula CompiledFormula::compile(std::u16string_view formula, int columnCount) {
    CompiledFormula compiled;
    compiled.program_ = std::make_shared<const CompiledProgram>(compileProgram(formula, columnCount));
    return compiled;
}

CompiledOutcome CompiledFormula::run(std::span<const std::u16string_view> fields, CompiledScratch& scratch) const {
    const CompiledProgram& p = *program_;
    std::vector<CompiledValue>& regs = scratch.registers_;
    if (scratch.boundTo_.get() != &p) {
        regs.assign(static_cast<std::size_t>(p.registerCount), CompiledValue{});
        std::copy(p.constants.begin(), p.constants.end(), regs.begin());
        scratch.boundTo_ = program_;
    }
    const std::size_t fieldBase = p.constants.size();
    for (std::size_t k = 0; k < p.columns.size(); ++k)
        regs[fieldBase + k].setText(k < fields.size() ? fields[k] : std::u16string_view(), false);

    // Each step writes its own fresh register, never one of its arguments,
    // so results go straight into place. A failed step leaves its register
    // half written, which nothing reads: the run stops there.
    CompiledOutcome outcome;
    CompiledValue* const r = regs.data();
    for (const CompiledStep& step : p.steps) {
        switch (step.kind) {
            case StepKind::Apply: {
                const CompiledValue& left = r[step.args[0]];
                const CompiledValue& right = r[step.args[1]];
                if (left.kind != right.kind) {
                    outcome.failed = true;
                    outcome.message = compiled::typeMismatchMessage(right, left, scratch.arena);
                    outcome.messageInArena = true;
                    return outcome;
                }
                if (step.op == Symbol::Concat && left.kind == ValueKind::String) {
                    compiled::joinStrings(left, right, scratch.arena, r[step.dest]);
                    break;
                }
                if (!compiled::applyOperator(step.op, left, right, scratch.arena, r[step.dest])) {
                    outcome.failed = true;
                    return outcome;
                }
                break;
            }
            case StepKind::Call: {
                const CompiledValue* args[3] = {r + step.args[0], nullptr, nullptr};
                if (step.argc > 1) args[1] = r + step.args[1];
                if (step.argc > 2) args[2] = r + step.args[2];
                if (!compiled::applyFunction(step.function, args, scratch.arena, r[step.dest])) {
                    outcome.failed = true;
                    return outcome;
                }
                break;
            }
            case StepKind::Store: {
                const CompiledValue& value = r[step.args[0]];
                // A text that fits a token, and a number known to, read back
                // as themselves.
                if ((value.kind == ValueKind::String && value.text.size() <= static_cast<std::size_t>(kTokenTextLimit)) ||
                    (value.kind == ValueKind::Double && value.sameThroughText)) {
                    r[step.dest] = value;
                    break;
                }
                if (!compiled::throughToken(value, r[step.dest])) {
                    outcome.failed = true;  // the text does not fit a token
                    return outcome;
                }
                break;
            }
            case StepKind::Fail:
                outcome.failed = true;
                outcome.message = p.messages[static_cast<std::size_t>(step.args[0])];
                return outcome;
            case StepKind::Result:
                outcome.value = r[step.args[0]];
                return outcome;
        }
    }
    outcome.failed = true;  // a program always ends in Fail or Result
    return outcome;
}

FormulaResult CompiledFormula::evaluate(const FormulaRow& row, CompiledScratch& scratch) const {
    if (row.fieldCount() != program_->columnCount) return EvaluateFormula(program_->formula, row);
    std::u16string_view fields[16];
    std::vector<std::u16string_view> many;
    std::span<std::u16string_view> texts(fields, program_->columns.size());
    if (program_->columns.size() > std::size(fields)) {
        many.resize(program_->columns.size());
        texts = many;
    }
    for (std::size_t k = 0; k < texts.size(); ++k) texts[k] = row.field(program_->columns[k]).value_or(u"");
    scratch.arena.reset();
    const CompiledOutcome outcome = run(texts, scratch);
    if (outcome.failed) return FormulaResult::failure(std::u16string(outcome.message));
    return FormulaResult::success(toFormulaValue(outcome.value));
}

FormulaResult CompiledFormula::evaluate(const FormulaRow& row) const {
    CompiledScratch scratch;
    return evaluate(row, scratch);
}

}  // namespace brevantor::formula
