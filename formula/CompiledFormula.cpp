// The run loop of compiled formulas: the program's steps in order over the
// registers, stopping at the first failure.
#include "formula/CompiledFormula.h"

#include "formula/CompiledOperations.h"
#include "formula/FormulaEvaluator.h"
#include "formula/TokenTable.h"

namespace brevantor::formula {

// Turns a formula into a shared, read-only program and runs it over a row's texts. A run loads the
// constants once per scratch and the field texts once per row, then walks the steps, each reading
// registers that earlier ones filled. It ends with a pointer to the result register or with null
// and a filled failure. The other entry points wrap this loop: one copies the value out, the
// others fetch the fields from a row and build a FormulaResult. Every run needs a program set by
// compiling first.
CompiledFormula CompiledFormula::compile(std::u16string_view formula, int columnCount) {
    CompiledFormula compiled;
    compiled.program_ = std::make_shared<const CompiledProgram>(compileProgram(formula, columnCount));
    return compiled;
}

const CompiledValue* CompiledFormula::runInPlace(std::span<const std::u16string_view> fields, CompiledScratch& scratch,
                                                 CompiledFailure& failure) const {
    const CompiledProgram& p = *program_;
    std::vector<CompiledValue>& regs = scratch.registers_;
    // Constants are loaded only when the scratch last served another program. They survive from
    // row to row because steps write to their own registers, which lie after the constants and
    // fields.
    if (scratch.boundTo_.get() != &p) {
        regs.assign(static_cast<std::size_t>(p.registerCount), CompiledValue{});
        std::copy(p.constants.begin(), p.constants.end(), regs.begin());
        scratch.boundTo_ = program_;
    }
    // Taken after the assign above, which may move the registers.
    CompiledValue* const r = regs.data();
    CompiledValue* const fieldRegs = r + p.constants.size();
    // Surplus fields are ignored and absent ones read as empty: with three columns and two texts
    // given, the third register gets an empty text. Each register is rewritten, so nothing of the
    // previous row remains.
    const std::size_t given = std::min(fields.size(), p.columns.size());
    for (std::size_t k = 0; k < given; ++k) fieldRegs[k].setText(fields[k], false);
    for (std::size_t k = given; k < p.columns.size(); ++k) fieldRegs[k].setText({}, false);

    // Each step writes its own fresh register, never one of its arguments,
    // so results go straight into place. A failed step leaves its register
    // half written, which nothing reads: the run stops there.
    TextArena& arena = scratch.arena;
    // Clears the failure as well, so a message left from an earlier run is not reported for this
    // one.
    const auto fail = [&failure]() -> const CompiledValue* {
        failure = {};
        return nullptr;
    };
    for (const CompiledStep& step : p.steps) {
        // The registers of the arguments and of the result, formed only where
        // a step has them (a Fail step's argument is a message, CheckText
        // has no result).
        const auto arg = [r, &step](int i) -> CompiledValue& { return r[step.args[i]]; };
        const auto out = [r, &step]() -> CompiledValue& { return r[step.dest]; };
        // The whole number of a position or count argument.
        const auto whole = [&arg, &step](int i, std::int32_t& n) {
            // Bit i says that argument i was already converted at compile time. With
            // constantWholes 6 (binary 110), arguments 1 and 2 come from step.whole and their
            // registers are not read.
            if (step.constantWholes & (1u << i)) {
                n = step.whole[i];
                return true;
            }
            return compiled::wholeNumberOf(arg(i), n);
        };
        std::int32_t n1 = 0, n2 = 0;
        switch (step.kind) {
            case StepKind::Apply: {
                const CompiledValue& right = arg(1);
                // Kinds are compared before the operator is looked at, since this failure alone in
                // Apply carries a message. The right operand is named first in it.
                if (arg(0).kind != right.kind) {
                    failure.message = compiled::typeMismatchMessage(right, arg(0), arena);
                    failure.messageInArena = true;
                    return nullptr;
                }
                if (step.op == Symbol::Concat && arg(0).kind == ValueKind::String) {
                    compiled::joinStrings(arg(0), right, arena, out());
                    break;
                }
                // Fails without a message, for example when Integer 32767 + 1 gives 32768, beyond
                // 16 bits, or on division by zero.
                if (!compiled::applyOperator(step.op, arg(0), right, arena, out())) return fail();
                break;
            }
            case StepKind::Join: compiled::joinStrings(arg(0), arg(1), arena, out()); break;
            case StepKind::JoinAll:
                // Here args[0] is an offset into joinParts and args[1] a count, not register
                // numbers, so arg() must not be used on them.
                compiled::joinAll(r, p.joinParts.data() + step.args[0], static_cast<std::size_t>(step.args[1]), arena,
                                  out());
                break;
            case StepKind::NumberApply:
                if (!compiled::numberOperation(step.op, arg(0).number, arg(1).number, out())) return fail();
                // A comparison leaves a Boolean, which has no such flag to set. For a Double, the
                // flag lets a later Store or StoreNumber skip the trip through text.
                if (out().kind == ValueKind::Double)
                    out().sameThroughText = compiled::keepsTextForm(out().number, arg(0), arg(1));
                break;
            case StepKind::Call: {
                // Unused entries stay null, so argc must cover every argument the function reads;
                // mid, for one, reads all three.
                const CompiledValue* args[3] = {&arg(0), nullptr, nullptr};
                if (step.argc > 1) args[1] = r + step.args[1];
                if (step.argc > 2) args[2] = r + step.args[2];
                if (!compiled::applyFunction(step.function, args, arena, out())) return fail();
                break;
            }
            case StepKind::Mid:
                if (!whole(1, n1) || !whole(2, n2) || !compiled::midWith(arg(0), n1, n2, arena, out())) return fail();
                break;
            case StepKind::Left:
                if (!whole(1, n1) || !compiled::leftWith(arg(0), n1, arena, out())) return fail();
                break;
            case StepKind::Right:
                if (!whole(1, n1) || !compiled::rightWith(arg(0), n1, arena, out())) return fail();
                break;
            case StepKind::Trim: compiled::trimOf(arg(0), arena, out()); break;
            case StepKind::Len: compiled::lenOf(arg(0), arena, out()); break;
            case StepKind::Instr:
                // The start position is argument 0 here, whereas Mid, Left and Right have their
                // text there.
                if (!whole(0, n1) || !compiled::instrWith(n1, arg(1), arg(2), arena, out())) return fail();
                break;
            case StepKind::Iif:
                if (!compiled::iifOf(arg(0), arg(1), arg(2), out())) return fail();
                break;
            case StepKind::ToNumber:
                if (!compiled::toNumberOf(arg(0), out())) return fail();
                break;
            case StepKind::CheckText:
                // The text does not fit a token.
                if (arg(0).text.size() > static_cast<std::size_t>(kTokenTextLimit)) return fail();
                break;
            case StepKind::StoreNumber:
                // A number not known to survive its text form becomes what that text reads back
                // as: 0.1 + 0.2, held as 0.30000000000000004, is rounded to 15 digits and stored
                // as 0.3.
                out().setNumber(arg(0).sameThroughText ? arg(0).number : compiled::numberThroughText(arg(0).number),
                               arg(0).sameThroughText);
                break;
            case StepKind::Store: {
                // A text that fits a token, and a number known to, read back
                // as themselves.
                if ((arg(0).kind == ValueKind::String && arg(0).text.size() <= static_cast<std::size_t>(kTokenTextLimit)) ||
                    (arg(0).kind == ValueKind::Double && arg(0).sameThroughText)) {
                    out().setFrom(arg(0));
                    break;
                }
                // Also turns an Integer into a Double and sends a Date through its written form,
                // so the stored kind can differ from the argument's.
                if (!compiled::throughToken(arg(0), out())) return fail();  // the text does not fit a token
                break;
            }
            case StepKind::Fail:
                // args[0] is an index into the program's messages. The view points into the
                // program, not the arena, so an arena reset leaves it valid.
                failure.message = p.messages[static_cast<std::size_t>(step.args[0])];
                failure.messageInArena = false;
                return nullptr;
            case StepKind::Result: return &arg(0);
        }
    }
    return fail();  // a program always ends in Fail or Result
}

CompiledOutcome CompiledFormula::run(std::span<const std::u16string_view> fields, CompiledScratch& scratch) const {
    CompiledOutcome outcome;
    CompiledFailure failure;
    if (const CompiledValue* value = runInPlace(fields, scratch, failure)) {
        outcome.value = *value;
    } else {
        // The flag is needed because a failure's message may be empty.
        outcome.failed = true;
        outcome.message = failure.message;
        outcome.messageInArena = failure.messageInArena;
    }
    return outcome;
}

FormulaResult CompiledFormula::evaluate(const FormulaRow& row, CompiledScratch& scratch) const {
    // The compiled column indexes hold only for the compiled column count; other rows take the
    // uncompiled path and leave the scratch untouched.
    if (row.fieldCount() != program_->columnCount) return EvaluateFormula(program_->formula, row);
    std::u16string_view fields[16];
    std::vector<std::u16string_view> many;
    std::span<std::u16string_view> texts(fields, program_->columns.size());
    // Up to 16 columns fit the local array, so only a formula reading more allocates here for each
    // row.
    if (program_->columns.size() > std::size(fields)) {
        many.resize(program_->columns.size());
        texts = many;
    }
    for (std::size_t k = 0; k < texts.size(); ++k) texts[k] = row.field(program_->columns[k]).value_or(u"");
    // run() does not reset the arena, so without this it would grow with each row. Arena texts
    // from earlier runs on this scratch become invalid here.
    scratch.arena.reset();
    const CompiledOutcome outcome = run(texts, scratch);
    // Copied into an owned string, since the message may lie in the arena that the next row
    // resets.
    if (outcome.failed) return FormulaResult::failure(std::u16string(outcome.message));
    return FormulaResult::success(toFormulaValue(outcome.value));
}

FormulaResult CompiledFormula::evaluate(const FormulaRow& row) const {
    // A new scratch means loading the constants again on every call; loops over many rows should
    // pass their own.
    CompiledScratch scratch;
    return evaluate(row, scratch);
}

}  // namespace brevantor::formula
