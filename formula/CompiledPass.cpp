// The run of a compiled formula over a pass of rows, a step at a time: each
// step of the program goes over every row still running before the next
// step starts, its result a column of values. A row whose step fails leaves
// the rows running with its failure as its result, so every row ends at its
// own first failure, as it does when the program runs row after row
// (CompiledFormula::runInPlace, the reference this run is held to).
//
// Registers are columns: a step's register holds a value for each row of the
// pass, a field's register is the pass's column of that field
// (PassColumns), and a constant is one value for all rows (its mask 0 makes
// every row read its one place). A step whose arguments are all such single
// values gives the same for every row: it is run once and its register
// becomes a single value too, or its failure is every running row's. cdbl of
// a field takes the pass's numbers of that field, converted once for every
// formula that reads them.
#include "formula/CompiledPass.h"

#include "formula/CompiledFormula.h"
#include "formula/CompiledOperations.h"
#include "formula/TokenTable.h"

#include <algorithm>
#include <cassert>

namespace brevantor::formula {

PassColumns::Numbers PassColumns::numbers(std::size_t place) {
    CompiledValue* const numbers = numbers_.data() + place * room_;
    std::uint8_t* const read = numberRead_.data() + place * room_;
    if (!numbersMade_[place]) {
        const CompiledValue* const texts = values(place);
        for (std::size_t i = 0; i < rows_; ++i) read[i] = compiled::toNumberOf(texts[i], numbers[i]);
        numbersMade_[place] = true;
    }
    return {numbers, read};
}

namespace {

// A text made in the scratch arena, copied into `keep`.
inline void keepText(TextArena& keep, CompiledValue& cell) {
    if ((cell.kind == ValueKind::String) & cell.inArena) cell.text = keep.copy(cell.text);
    cell.inArena = false;
}

// A result as CompiledColumn keeps it, a text made in the scratch arena
// copied into `keep`. The value is copied whole and then mended, with one
// branch that is nearly always taken the same way: the kinds of a column's
// values vary from row to row, and a branch on them would be guessed wrong
// half the time.
void keepValue(const CompiledValue& value, TextArena& keep, CompiledValue& cell) {
    cell = value;
    keepText(keep, cell);
}

void keepFailure(const CompiledFailure& failure, TextArena& keep, CompiledValue& cell) {
    cell = CompiledValue{};
    cell.text = failure.messageInArena ? keep.copy(failure.message) : failure.message;
}

}  // namespace

void CompiledFormula::runPass(PassColumns& pass, PassScratch& scratch, TextArena& keep, CompiledValue* cells) const {
    const CompiledProgram& p = *program_;
    const std::size_t rows = pass.rows();
    if (rows == 0) return;
    assert(rows <= UINT32_MAX);
    // The rows a step goes over at once: all of the pass, unless the
    // formula's registers would then need more than kStepRegisterBytes (a
    // formula of thousands of steps goes a few rows at a time).
    const std::size_t registers = static_cast<std::size_t>(p.registerCount);
    const std::size_t preset = p.constants.size() + p.columns.size();
    const std::size_t stepRegisters = registers > preset ? registers - preset : 0;
    const std::size_t chunk = std::clamp<std::size_t>(
        kStepRegisterBytes / (std::max<std::size_t>(stepRegisters, 1) * sizeof(CompiledValue)), 1, rows);
    if (scratch.steps_.size() < stepRegisters * chunk) scratch.steps_.resize(stepRegisters * chunk);
    scratch.base_.resize(registers);
    scratch.mask_.resize(registers);
    for (std::size_t first = 0; first < rows; first += chunk)
        runRows(pass, first, std::min(chunk, rows - first), chunk, scratch, keep, cells + first);
}

void CompiledFormula::runRows(PassColumns& pass, std::size_t first, std::size_t rows, std::size_t stride,
                              PassScratch& scratch, TextArena& keep, CompiledValue* cells) const {
    const CompiledProgram& p = *program_;
    const std::size_t registers = static_cast<std::size_t>(p.registerCount);
    const std::size_t preset = p.constants.size() + p.columns.size();
    CompiledValue** const base = scratch.base_.data();
    std::uint32_t* const mask = scratch.mask_.data();
    for (std::size_t r = 0; r < p.constants.size(); ++r) {
        // Constants are only read: no step writes a register it does not own.
        base[r] = const_cast<CompiledValue*>(&p.constants[r]);
        mask[r] = 0;
    }
    for (std::size_t k = 0; k < p.columns.size(); ++k) {
        const int place = pass.placeOf(p.columns[k]);
        assert(place >= 0);
        base[p.constants.size() + k] = pass.values(static_cast<std::size_t>(place)) + first;
        mask[p.constants.size() + k] = ~0u;
    }
    const auto ownColumn = [&](std::size_t r) { return scratch.steps_.data() + (r - preset) * stride; };
    for (std::size_t r = preset; r < registers; ++r) {
        base[r] = ownColumn(r);
        mask[r] = ~0u;
    }
    // The register of the result goes straight into the cells: only the
    // rows' texts made in the scratch arena are copied at the end.
    const std::int32_t resultRegister =
        !p.steps.empty() && p.steps.back().kind == StepKind::Result ? p.steps.back().args[0] : -1;
    if (resultRegister >= static_cast<std::int32_t>(preset)) base[resultRegister] = cells;
    scratch.running_.resize(rows);
    std::uint32_t* const running = scratch.running_.data();
    for (std::size_t i = 0; i < rows; ++i) running[i] = static_cast<std::uint32_t>(i);
    std::size_t live = rows;
    TextArena& arena = scratch.arena;
    arena.reset();

    for (const CompiledStep& step : p.steps) {
        if (live == 0) return;
        // The registers the step reads; whether all are single values.
        bool single = step.kind != StepKind::Fail && step.kind != StepKind::Result;
        if (single) {
            if (step.kind == StepKind::JoinAll) {
                for (std::int32_t k = 0; k < step.args[1]; ++k)
                    single = single && mask[p.joinParts[step.args[0] + k]] == 0;
            } else {
                for (int k = 0; k < step.argc; ++k) single = single && mask[step.args[k]] == 0;
            }
        }
        if (single && step.dest >= 0) {
            // One value for all rows: kept in the step's own register, not in
            // the cells, whose first may be a failed row's.
            mask[step.dest] = 0;
            base[step.dest] = ownColumn(static_cast<std::size_t>(step.dest));
        }
        // The arguments' and the result's columns, looked up once a step.
        const CompiledValue* in[3] = {nullptr, nullptr, nullptr};
        std::uint32_t inMask[3] = {0, 0, 0};
        if (step.kind != StepKind::Fail && step.kind != StepKind::JoinAll)
            for (int k = 0; k < step.argc; ++k) {
                in[k] = base[step.args[k]];
                inMask[k] = mask[step.args[k]];
            }
        CompiledValue* const result = step.dest >= 0 ? base[step.dest] : nullptr;
        const std::uint32_t resultMask = step.dest >= 0 ? mask[step.dest] : 0;
        const auto arg = [&in, &inMask](int k, std::uint32_t i) -> const CompiledValue& {
            return in[k][i & inMask[k]];
        };
        const auto out = [result, resultMask](std::uint32_t i) -> CompiledValue& { return result[i & resultMask]; };
        const auto whole = [&arg, &step](int k, std::uint32_t i, std::int32_t& n) {
            if (step.constantWholes & (1u << k)) {
                n = step.whole[k];
                return true;
            }
            return compiled::wholeNumberOf(arg(k, i), n);
        };
        // Runs op(i, failure) for the running rows (for the first only when
        // the step is single) and takes the rows it fails out of them.
        const auto each = [&](auto&& op) __attribute__((always_inline)) {
            if (single) {
                CompiledFailure failure;
                if (op(running[0], failure)) return;
                for (std::size_t j = 0; j < live; ++j) keepFailure(failure, keep, cells[running[j]]);
                live = 0;
                return;
            }
            std::size_t j = 0;
            if (live == rows) {
                // Every row still running, the list of them 0, 1, …: it is
                // read and written only from the first row that fails on.
                for (; j < rows; ++j) {
                    CompiledFailure failure;
                    if (!op(static_cast<std::uint32_t>(j), failure)) {
                        keepFailure(failure, keep, cells[j]);
                        break;
                    }
                }
                if (j == rows) return;
                ++j;
            }
            std::size_t kept = j == 0 ? 0 : j - 1;
            for (; j < live; ++j) {
                const std::uint32_t i = running[j];
                CompiledFailure failure;
                if (op(i, failure))
                    running[kept++] = i;
                else
                    keepFailure(failure, keep, cells[i]);
            }
            live = kept;
        };
        // The same for a step that cannot fail.
        const auto every = [&](auto&& op) __attribute__((always_inline)) {
            if (single) {
                op(running[0]);
            } else if (live == rows) {
                for (std::size_t i = 0; i < rows; ++i) op(static_cast<std::uint32_t>(i));
            } else {
                for (std::size_t j = 0; j < live; ++j) op(running[j]);
            }
        };
        switch (step.kind) {
            case StepKind::Apply:
                each([&](std::uint32_t i, CompiledFailure & failure) __attribute__((always_inline)) {
                    const CompiledValue& left = arg(0, i);
                    const CompiledValue& right = arg(1, i);
                    if (left.kind != right.kind) {
                        failure.message = compiled::typeMismatchMessage(right, left, arena);
                        failure.messageInArena = true;
                        return false;
                    }
                    if (step.op == Symbol::Concat && left.kind == ValueKind::String) {
                        compiled::joinStrings(left, right, arena, out(i));
                        return true;
                    }
                    return compiled::applyOperator(step.op, left, right, arena, out(i));
                });
                break;
            case StepKind::Join:
                every([&](std::uint32_t i) __attribute__((always_inline)) {
                    compiled::joinStrings(arg(0, i), arg(1, i), arena, out(i));
                });
                break;
            case StepKind::JoinAll: {
                const std::int32_t* const parts = p.joinParts.data() + step.args[0];
                const auto count = static_cast<std::size_t>(step.args[1]);
                // A join that is the result is written where the cells' texts
                // are kept.
                const bool intoCells = result == cells;
                TextArena& into = intoCells ? keep : arena;
                every([&](std::uint32_t i) __attribute__((always_inline)) {
                    // As compiled::joinAll over a row's registers.
                    const auto part = [&](std::size_t k) -> const CompiledValue& {
                        return base[parts[k]][i & mask[parts[k]]];
                    };
                    std::size_t total = 0, filled = 0, only = 0;
                    for (std::size_t k = 0; k < count; ++k) {
                        const std::size_t n = part(k).text.size();
                        total += n;
                        if (n) {
                            ++filled;
                            only = k;
                        }
                    }
                    if (filled <= 1) {
                        const CompiledValue& value = part(filled ? only : 0);
                        out(i).setText(value.text, value.inArena);
                        return;
                    }
                    char16_t* const joined = into.allocate(total);
                    char16_t* at = joined;
                    for (std::size_t k = 0; k < count; ++k) {
                        const std::u16string_view text = part(k).text;
                        std::char_traits<char16_t>::copy(at, text.data(), text.size());
                        at += text.size();
                    }
                    out(i).setText({joined, total}, !intoCells);
                });
                break;
            }
            case StepKind::NumberApply:
                each([&](std::uint32_t i, CompiledFailure&) __attribute__((always_inline)) {
                    const CompiledValue& left = arg(0, i);
                    const CompiledValue& right = arg(1, i);
                    CompiledValue& value = out(i);
                    if (!compiled::numberOperation(step.op, left.number, right.number, value)) return false;
                    if (value.kind == ValueKind::Double)
                        value.sameThroughText = compiled::keepsTextForm(value.number, left, right);
                    return true;
                });
                break;
            case StepKind::Call:
                each([&](std::uint32_t i, CompiledFailure&) __attribute__((always_inline)) {
                    const CompiledValue* args[3] = {nullptr, nullptr, nullptr};
                    if (step.argc > 0) args[0] = &arg(0, i);
                    if (step.argc > 1) args[1] = &arg(1, i);
                    if (step.argc > 2) args[2] = &arg(2, i);
                    return compiled::applyFunction(step.function, args, arena, out(i));
                });
                break;
            case StepKind::Mid:
                each([&](std::uint32_t i, CompiledFailure&) __attribute__((always_inline)) {
                    std::int32_t from = 0, length = 0;
                    return whole(1, i, from) && whole(2, i, length) &&
                           compiled::midWith(arg(0, i), from, length, arena, out(i));
                });
                break;
            case StepKind::Left:
                each([&](std::uint32_t i, CompiledFailure&) __attribute__((always_inline)) {
                    std::int32_t n = 0;
                    return whole(1, i, n) && compiled::leftWith(arg(0, i), n, arena, out(i));
                });
                break;
            case StepKind::Right:
                each([&](std::uint32_t i, CompiledFailure&) __attribute__((always_inline)) {
                    std::int32_t n = 0;
                    return whole(1, i, n) && compiled::rightWith(arg(0, i), n, arena, out(i));
                });
                break;
            case StepKind::Trim:
                every([&](std::uint32_t i)
                          __attribute__((always_inline)) { compiled::trimOf(arg(0, i), arena, out(i)); });
                break;
            case StepKind::Len:
                every([&](std::uint32_t i)
                          __attribute__((always_inline)) { compiled::lenOf(arg(0, i), arena, out(i)); });
                break;
            case StepKind::Instr:
                each([&](std::uint32_t i, CompiledFailure&) __attribute__((always_inline)) {
                    std::int32_t from = 0;
                    return whole(0, i, from) && compiled::instrWith(from, arg(1, i), arg(2, i), arena, out(i));
                });
                break;
            case StepKind::Iif:
                each([&](std::uint32_t i, CompiledFailure&) __attribute__((always_inline)) {
                    const CompiledValue& condition = arg(0, i);
                    if (condition.kind == ValueKind::Boolean) {
                        // The choice copied whole, without a branch on it.
                        const CompiledValue* const choices[2] = {&arg(2, i), &arg(1, i)};
                        out(i) = *choices[condition.boolean];
                        return true;
                    }
                    return compiled::iifOf(condition, arg(1, i), arg(2, i), out(i));
                });
                break;
            case StepKind::ToNumber: {
                const auto field = static_cast<std::size_t>(step.args[0]) - p.constants.size();
                if (!single && static_cast<std::size_t>(step.args[0]) >= p.constants.size() &&
                    field < p.columns.size()) {
                    // A field's numbers, converted once a pass for every
                    // formula: the register is the pass's column of them.
                    const PassColumns::Numbers numbers =
                        pass.numbers(static_cast<std::size_t>(pass.placeOf(p.columns[field])));
                    base[step.dest] = const_cast<CompiledValue*>(numbers.numbers) + first;
                    const std::uint8_t* const read = numbers.read + first;
                    each([&](std::uint32_t i, CompiledFailure&)
                             __attribute__((always_inline)) { return read[i] != 0; });
                    break;
                }
                each([&](std::uint32_t i, CompiledFailure&)
                         __attribute__((always_inline)) { return compiled::toNumberOf(arg(0, i), out(i)); });
                break;
            }
            case StepKind::CheckText:
                // The text does not fit a token.
                each([&](std::uint32_t i, CompiledFailure&) __attribute__((always_inline)) {
                    return arg(0, i).text.size() <= static_cast<std::size_t>(kTokenTextLimit);
                });
                break;
            case StepKind::StoreNumber:
                every([&](std::uint32_t i) __attribute__((always_inline)) {
                    const CompiledValue& value = arg(0, i);
                    out(i).setNumber(value.sameThroughText ? value.number : compiled::numberThroughText(value.number),
                                     value.sameThroughText);
                });
                break;
            case StepKind::Store:
                each([&](std::uint32_t i, CompiledFailure&) __attribute__((always_inline)) {
                    // A text that fits a token, and a number known to, read
                    // back as themselves.
                    const CompiledValue& value = arg(0, i);
                    // Worked out without a branch on the kind (see keepValue).
                    const bool same = ((value.kind == ValueKind::String) &
                                       (value.text.size() <= static_cast<std::size_t>(kTokenTextLimit))) |
                                      ((value.kind == ValueKind::Double) & value.sameThroughText);
                    if (same) {
                        out(i) = value;
                        return true;
                    }
                    return compiled::throughToken(value, out(i));  // the text does not fit a token
                });
                break;
            case StepKind::Fail: {
                const CompiledFailure failure{p.messages[static_cast<std::size_t>(step.args[0])], false};
                for (std::size_t j = 0; j < live; ++j) keepFailure(failure, keep, cells[running[j]]);
                return;
            }
            case StepKind::Result:
                // Without texts made in the scratch arena, the values are
                // kept as they are.
                if (in[0] == cells && inMask[0] != 0) {
                    if (!arena.untouched())
                        for (std::size_t j = 0; j < live; ++j) keepText(keep, cells[running[j]]);
                    return;
                }
                if (arena.untouched()) {
                    for (std::size_t j = 0; j < live; ++j) cells[running[j]] = arg(0, running[j]);
                    return;
                }
                for (std::size_t j = 0; j < live; ++j) keepValue(arg(0, running[j]), keep, cells[running[j]]);
                return;
        }
    }
    // A program always ends in Fail or Result.
    for (std::size_t j = 0; j < live; ++j) keepFailure({}, keep, cells[running[j]]);
}

}  // namespace brevantor::formula
