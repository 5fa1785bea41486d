// compileProgram: runs the reference driver's passes once over the tokens of
// a formula, without a row, and writes down what they would compute.
//
// The token structure never depends on the row: the tokenizer only asks for
// the column count, a group's value always comes back as an operand token
// (categories 1002 to 1005, never a function name or a comma), and the
// reduction's shifts, matches and reductions follow from the token texts and
// the relation table alone. So the passes, the groups, the argument ranges
// and every reduction can be laid out here; the values they combine become
// registers, and the steps are emitted in the order the reference computes.
#include "formula/CompiledProgram.h"

#include "formula/BuiltinFunctions.h"
#include "formula/CompiledOperations.h"
#include "textforms/DateText.h"
#include "formula/FormulaEvaluator.h"
#include "textforms/NumberText.h"
#include "formula/TokenTable.h"
#include "formula/detail/ValueConversions.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

namespace brevantor::formula {

namespace {

constexpr std::u16string_view kEndSymbol = u"#";

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An operand before registers are numbered: constants, columns and step
// results are numbered apart and laid out one after the other at the end.
struct Ref {
    enum Kind { Constant, Field, Computed } kind;
    std::int32_t index;
};

// What a register is known to hold whenever the step that wrote it has
// succeeded: its kind (a failed step ends the run, so later steps may rely
// on it), and for a number whether it surely comes back from its text form
// as itself.
struct Shape {
    static constexpr std::size_t kAnyLength = SIZE_MAX;

    bool known = false;
    ValueKind kind = ValueKind::Error;
    bool sameThroughText = false;
    std::size_t maxLength = kAnyLength;  // of a text: the longest it can be

    static Shape of(ValueKind k, bool same = false) { return {true, k, same}; }
    static Shape text(std::size_t longest) { return {true, ValueKind::String, false, longest}; }
    bool is(ValueKind k) const { return known && kind == k; }
    // The longest text form of a value of this shape, as far as known.
    std::size_t longestText() const { return is(ValueKind::String) ? maxLength : kAnyLength; }
};

struct PendingStep {
    StepKind kind;
    std::uint8_t argc = 0;
    Symbol op = Symbol::Plus;
    std::int32_t function = 0;
    std::int32_t dest = -1;  // computed index
    Ref args[3] = {};
    std::int32_t message = -1;
};

// A token of the simulated table: as the tokenizer made it, or a group's
// value standing in for the group (slot set), which reads as an operand.
struct SimToken {
    std::int32_t category;
    std::u16string text;
    std::int32_t level;
    std::optional<Ref> slot;
};

class Compiler {
public:
    Compiler(CompiledProgram& program) : p_(program), relations_(BuildPrecedenceTable()) {}

    void compile(std::u16string_view formula) {
        FormulaEvaluator reference;
        TokenizeResult tokenized = reference.tokenize(formula, p_.columnCount);
        if (!tokenized.ok) {
            fail(tokenized.message);
            return;
        }
        if (tokenized.tokens.empty()) {  // no token: nothing to evaluate
            fail(u"");
            return;
        }
        std::vector<SimToken> tokens;
        tokens.reserve(tokenized.tokens.size());
        std::int32_t level = 0;
        for (Token& t : tokenized.tokens) {
            level = std::max(level, t.level);
            tokens.push_back({t.category, std::move(t.value), t.level, std::nullopt});
        }
        for (; level > 0; --level)
            if (!pass(tokens, level)) return;
        if (const auto value = reduce(tokens, 0, tokens.size() - 1)) {
            PendingStep result{StepKind::Result, 1};
            result.args[0] = *value;
            emit(result);
        }
    }

    void finish() {
        const auto constants = static_cast<std::int32_t>(p_.constants.size());
        const auto fields = static_cast<std::int32_t>(p_.columns.size());
        auto reg = [&](Ref r) {
            switch (r.kind) {
                case Ref::Constant: return r.index;
                case Ref::Field: return constants + r.index;
                case Ref::Computed: return constants + fields + r.index;
            }
            return -1;
        };
        for (const PendingStep& s : steps_) {
            CompiledStep out{s.kind, s.argc, s.op, s.function, s.dest < 0 ? -1 : constants + fields + s.dest, {}};
            for (int i = 0; i < s.argc; ++i) out.args[i] = reg(s.args[i]);
            if (s.kind == StepKind::Fail) out.args[0] = s.message;
            // Positions and counts written as numbers are converted once here.
            for (int i = 0; i < s.argc; ++i) {
                const bool position = (s.kind == StepKind::Mid && i > 0) ||
                                      ((s.kind == StepKind::Left || s.kind == StepKind::Right) && i == 1) ||
                                      (s.kind == StepKind::Instr && i == 0);
                if (!position || s.args[i].kind != Ref::Constant) continue;
                if (const auto whole = compiled::toWholeNumber(p_.constants[static_cast<std::size_t>(s.args[i].index)])) {
                    out.constantWholes |= static_cast<std::uint8_t>(1u << i);
                    out.whole[i] = *whole;
                }
            }
            p_.steps.push_back(out);
        }
        p_.registerCount = constants + fields + computed_;
    }

private:
    // One pass of the driver for one nesting level: pair the level's "(" and
    // ")" in order, evaluate every group, then put each group's value, through
    // a token, in place of the group.
    bool pass(std::vector<SimToken>& tokens, std::int32_t level) {
        struct Replacement {
            std::size_t from, to;
            Ref value;
        };
        std::vector<Replacement> replacements;
        std::ptrdiff_t opening = -1, closing = -1;
        std::int32_t categoryBefore = 0;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].level != level) continue;
            if (opening == -1 && closing == -1) {
                opening = static_cast<std::ptrdiff_t>(i);
                categoryBefore = i > 0 ? tokens[i - 1].category : 0;
            } else if (closing == -1) {
                closing = static_cast<std::ptrdiff_t>(i);
                std::optional<Ref> value;
                if (category::isFunction(categoryBefore)) {
                    value = call(tokens, static_cast<std::size_t>(opening - 1), static_cast<std::size_t>(closing));
                    opening -= 1;
                } else {
                    value = reduce(tokens, static_cast<std::size_t>(opening), static_cast<std::size_t>(closing));
                }
                if (!value) return false;
                replacements.push_back({static_cast<std::size_t>(opening), static_cast<std::size_t>(closing), *value});
                opening = closing = -1;
            }
        }
        // From the last group to the first, as the driver replaces; then the
        // tokens are compacted in one sweep (the groups lie in order and never
        // overlap), not erased group by group, which would cost the groups
        // times the tokens.
        for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
            const Ref stored = store(it->value);
            tokens[it->from] = {category::kNumber, u"", 0, stored};
        }
        std::size_t kept = 0;
        auto group = replacements.begin();
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (kept != i) tokens[kept] = std::move(tokens[i]);
            ++kept;
            if (group != replacements.end() && group->from == i) i = (group++)->to;
        }
        tokens.resize(kept);
        return true;
    }

    // A function call from its name token to its ")": commas, argument
    // count, every argument reduced in order, then the function.
    std::optional<Ref> call(const std::vector<SimToken>& tokens, std::size_t name, std::size_t close) {
        std::vector<std::size_t> commas;
        for (std::size_t i = name; i <= close; ++i)
            if (!tokens[i].slot && tokens[i].category == category::kComma) commas.push_back(i);
        const BuiltinFunction* function = builtinFunction(tokens[name].category);
        if (!function) return fail(u"");
        if (commas.size() != static_cast<std::size_t>(function->commas))
            return fail(u"函数" + tokens[name].text + u"的参数数目不对!");
        std::vector<Ref> args;
        std::size_t first = name + 2;
        for (std::size_t i = 0; i <= commas.size(); ++i) {
            const std::size_t last = i < commas.size() ? commas[i] - 1 : close - 1;
            const auto value = reduce(tokens, first, last);
            if (!value) return std::nullopt;
            args.push_back(*value);
            if (i < commas.size()) first = commas[i] + 1;
        }
        PendingStep step{StepKind::Call, static_cast<std::uint8_t>(args.size())};
        step.function = function->category;
        std::copy(args.begin(), args.end(), step.args);
        Shape shape;
        const auto argShape = [&](std::size_t i) { return shapeOf(args[i]); };
        switch (function->category) {
            case category::kMid:
                step.kind = StepKind::Mid;
                shape = Shape::text(std::min(argShape(0).longestText(), constantCount(args[2])));
                break;
            case category::kLeft:
                step.kind = StepKind::Left;
                shape = Shape::text(std::min(argShape(0).longestText(), constantCount(args[1])));
                break;
            case category::kRight:
                step.kind = StepKind::Right;
                shape = Shape::text(std::min(argShape(0).longestText(), constantCount(args[1])));
                break;
            case category::kTrim:
                step.kind = StepKind::Trim;
                shape = Shape::text(argShape(0).longestText());
                break;
            case category::kLtrim:
            case category::kRtrim:
            case category::kCstr: shape = Shape::text(argShape(0).longestText()); break;
            case category::kLen: step.kind = StepKind::Len; shape = Shape::of(ValueKind::Double, true); break;
            case category::kInstr: step.kind = StepKind::Instr; shape = Shape::of(ValueKind::Double, true); break;
            case category::kIif: {
                step.kind = StepKind::Iif;
                const Shape yes = argShape(1), no = argShape(2);
                if (yes.known && no.known && yes.kind == no.kind) {
                    shape = Shape::of(yes.kind, yes.sameThroughText && no.sameThroughText);
                    shape.maxLength = std::max(yes.maxLength, no.maxLength);
                }
                break;
            }
            case category::kClng:
            case category::kCdbl: step.kind = StepKind::ToNumber; shape = Shape::of(ValueKind::Double); break;
            case category::kCbool: shape = Shape::of(ValueKind::Boolean); break;
            case category::kCdate: shape = Shape::of(ValueKind::Date); break;
            default: break;
        }
        return emitWithDest(step, shape);
    }

    // The reduction of tokens [start, end] (0-based) with the end marker
    // standing at end + 1: the reference's walk with its two stacks, where
    // the operand stack holds registers.
    std::optional<Ref> reduce(const std::vector<SimToken>& tokens, std::size_t start, std::size_t end) {
        std::vector<std::u16string> operators{std::u16string(kEndSymbol)};
        std::vector<Ref> operands;
        for (std::size_t i = start;; ++i) {
            const bool marker = i == end + 1;
            if (!marker) {
                const SimToken& t = tokens[i];
                if (t.slot) {
                    operands.push_back(*t.slot);
                    continue;
                }
                if (category::isOperand(t.category)) {
                    operands.push_back(constant(operandOf(t.category, t.text)));
                    continue;
                }
                if (t.category == category::kField) {
                    const auto f = field(t.text);
                    if (!f) return fail(u"");
                    operands.push_back(*f);
                    continue;
                }
            }
            const std::u16string incoming = marker ? std::u16string(kEndSymbol) : tokens[i].text;
            for (;;) {
                if (incoming == kEndSymbol && operators.back() == kEndSymbol) {
                    if (operands.empty()) return fail(u"");
                    return operands.back();  // the last operand standing
                }
                const std::u16string_view relation = relations_.lookup(operators.back(), incoming);
                if (relation == u">") {
                    if (operands.size() < 2) return fail(u"");  // an operator without two operands
                    const Ref right = operands.back();
                    operands.pop_back();
                    const Ref left = operands.back();
                    operands.pop_back();
                    const auto op = symbolOf(operators.back());
                    if (!op) return fail(u"");
                    PendingStep step{StepKind::Apply, 2};
                    step.op = *op;
                    step.args[0] = left;
                    step.args[1] = right;
                    Shape shape;
                    specialise(step, shapeOf(left), shapeOf(right), shape);
                    operands.push_back(emitWithDest(step, shape));
                    operators.pop_back();
                    continue;
                }
                if (relation == u"=") {
                    operators.pop_back();
                    break;
                }
                if (relation == u"<") {
                    operators.push_back(incoming);
                    break;
                }
                return fail(u"'" + operators.back() + u"'和'" + incoming + u"'之间不存在优先关系!");
            }
            if (marker) return fail(u"");  // the marker was shifted or matched: cannot happen
        }
    }

    // The value an operand token of the tokenizer stands for.
    CompiledValue operandOf(std::int32_t cat, const std::u16string& text) {
        switch (cat) {
            case category::kWholeLiteral:
            case category::kNumber: {
                const double number = textforms::readNumber(text).value_or(0.0);
                return CompiledValue::ofNumber(number, sameBits(compiled::numberThroughText(number), number));
            }
            case category::kBoolean: return CompiledValue::ofBoolean(lowerAscii(text) == u"true");
            case category::kDate: return CompiledValue::ofDate(textforms::readDate(text).value_or(textforms::dayNumberOf(1900, 1, 1)));
            default: return CompiledValue::ofText(p_.texts.emplace_back(text), false);
        }
    }

    Ref constant(CompiledValue value) {
        p_.constants.push_back(value);
        return {Ref::Constant, static_cast<std::int32_t>(p_.constants.size() - 1)};
    }

    // The register of a field reference such as "F3": one per column read.
    std::optional<Ref> field(const std::u16string& name) {
        std::int64_t position = 0;
        for (std::size_t i = 1; i < name.size() && position <= p_.columnCount; ++i) {
            if (name[i] < u'0' || name[i] > u'9') return std::nullopt;
            position = position * 10 + (name[i] - u'0');
        }
        if (name.size() < 2 || position >= p_.columnCount) return std::nullopt;
        const auto column = static_cast<int>(position);
        const auto at = std::find(p_.columns.begin(), p_.columns.end(), column);
        if (at != p_.columns.end()) return Ref{Ref::Field, static_cast<std::int32_t>(at - p_.columns.begin())};
        p_.columns.push_back(column);
        return Ref{Ref::Field, static_cast<std::int32_t>(p_.columns.size() - 1)};
    }

    Ref emitWithDest(PendingStep step, Shape shape = {}) {
        step.dest = computed_++;
        steps_.push_back(step);
        shapes_.push_back(shape);
        return {Ref::Computed, step.dest};
    }

    Shape shapeOf(Ref r) const {
        switch (r.kind) {
            case Ref::Constant: {
                const CompiledValue& c = p_.constants[static_cast<std::size_t>(r.index)];
                if (c.kind == ValueKind::String) return Shape::text(c.text.size());
                return Shape::of(c.kind, c.kind == ValueKind::Double && c.sameThroughText);
            }
            case Ref::Field: return Shape::text(Shape::kAnyLength);
            case Ref::Computed: return shapes_[static_cast<std::size_t>(r.index)];
        }
        return {};
    }

    // A count argument that is a constant whole number (mid's length, left's
    // and right's count): the longest text the call can give; else any.
    std::size_t constantCount(Ref r) const {
        if (r.kind != Ref::Constant) return Shape::kAnyLength;
        const CompiledValue& c = p_.constants[static_cast<std::size_t>(r.index)];
        if (c.kind != ValueKind::Double || !(c.number >= 0 && c.number <= 2147483647.0) ||
            c.number != static_cast<double>(static_cast<std::int32_t>(c.number)))
            return Shape::kAnyLength;
        return static_cast<std::size_t>(c.number);
    }

    static bool isComparison(Symbol op) {
        return op == Symbol::Greater || op == Symbol::GreaterEqual || op == Symbol::Less ||
               op == Symbol::LessEqual || op == Symbol::Equal || op == Symbol::NotEqual;
    }

    // The kind an operator's success gives, and its step for operands of
    // known kinds: "&" always gives a text and a comparison a boolean.
    static void specialise(PendingStep& step, Shape left, Shape right, Shape& shape) {
        const Symbol op = step.op;
        const bool arithmetic =
            op == Symbol::Plus || op == Symbol::Minus || op == Symbol::Times || op == Symbol::Divide;
        if (op == Symbol::Concat) {
            shape = Shape::of(ValueKind::String);
            if (left.is(ValueKind::String) && right.is(ValueKind::String)) {
                step.kind = StepKind::Join;
                if (left.maxLength <= Shape::kAnyLength - right.maxLength)
                    shape.maxLength = left.maxLength + right.maxLength;
            }
        } else if (isComparison(op)) {
            shape = Shape::of(ValueKind::Boolean);
            if (left.is(ValueKind::Double) && right.is(ValueKind::Double)) step.kind = StepKind::NumberApply;
        } else if (arithmetic && left.is(ValueKind::Double) && right.is(ValueKind::Double)) {
            shape = Shape::of(ValueKind::Double);
            step.kind = StepKind::NumberApply;
        }
    }

    // A group's value stored into a token and read back as an operand. What
    // the compiler knows spares the step: a boolean, a number known to come
    // back as itself and a constant come back as they are (a constant
    // number through its text form), a text only needs its length checked,
    // and not even that when it cannot be too long (mid(F0,5,2)).
    Ref store(Ref value) {
        const Shape shape = shapeOf(value);
        if (value.kind == Ref::Constant && shape.is(ValueKind::Double) && !shape.sameThroughText) {
            const double back = compiled::numberThroughText(p_.constants[static_cast<std::size_t>(value.index)].number);
            return constant(CompiledValue::ofNumber(back, sameBits(compiled::numberThroughText(back), back)));
        }
        if (shape.is(ValueKind::Boolean) || (shape.is(ValueKind::Double) && shape.sameThroughText)) return value;
        if (shape.is(ValueKind::String)) {
            if (shape.maxLength <= static_cast<std::size_t>(kTokenTextLimit)) return value;
            PendingStep check{StepKind::CheckText, 1};
            check.args[0] = value;
            emit(check);
            return value;
        }
        PendingStep step{StepKind::Store, 1};
        step.args[0] = value;
        Shape stored;
        if (shape.is(ValueKind::Double)) {
            step.kind = StepKind::StoreNumber;
            stored = Shape::of(ValueKind::Double);
        } else if (shape.is(ValueKind::Integer)) {
            stored = Shape::of(ValueKind::Double);
        } else if (shape.is(ValueKind::Date)) {
            stored = Shape::of(ValueKind::Date);
        }
        return emitWithDest(step, stored);
    }

    void emit(PendingStep step) { steps_.push_back(step); }

    // A failure known now: a Fail step here, and nothing after it.
    std::nullopt_t fail(const std::u16string& message) {
        p_.messages.push_back(p_.texts.emplace_back(message));
        PendingStep step{StepKind::Fail};
        step.message = static_cast<std::int32_t>(p_.messages.size() - 1);
        steps_.push_back(step);
        return std::nullopt;
    }

    CompiledProgram& p_;
    PrecedenceTable relations_;
    std::vector<PendingStep> steps_;
    std::vector<Shape> shapes_;  // of each computed register
    std::int32_t computed_ = 0;
};

// What a step reads a constant register by: its kind and the fields that
// kind is read by (a number bit for bit, so 0 and -0 stay apart).
struct ConstantKey {
    ValueKind kind = ValueKind::Error;
    std::uint64_t bits = 0;
    bool flag = false;  // a number's sameThroughText, a text's inArena
    std::u16string_view text;

    static ConstantKey of(const CompiledValue& c) {
        ConstantKey key;
        key.kind = c.kind;
        switch (c.kind) {
            case ValueKind::String:
                key.text = c.text;
                key.flag = c.inArena;
                break;
            case ValueKind::Double:
                key.bits = std::bit_cast<std::uint64_t>(c.number);
                key.flag = c.sameThroughText;
                break;
            case ValueKind::Date: key.bits = std::bit_cast<std::uint64_t>(c.number); break;
            case ValueKind::Boolean: key.bits = c.boolean; break;
            case ValueKind::Integer: key.bits = static_cast<std::uint16_t>(c.integer); break;
            case ValueKind::Error: break;
        }
        return key;
    }
    auto operator<=>(const ConstantKey&) const = default;
};

// What a step computes from: its kind and constant fields, and per argument
// either its register or, for a position or count given as a constant, that
// whole number (the run loop then does not read the register).
struct StepKey {
    StepKind kind;
    std::uint8_t argc;
    Symbol op;
    std::int32_t function;
    std::uint8_t constantWholes;
    std::int32_t operand[3];

    static StepKey of(const CompiledStep& s) {
        StepKey key{s.kind, s.argc, s.op, s.function, s.constantWholes, {-1, -1, -1}};
        for (int i = 0; i < s.argc; ++i) key.operand[i] = (s.constantWholes & (1u << i)) ? s.whole[i] : s.args[i];
        return key;
    }
    auto operator<=>(const StepKey&) const = default;
};

// Value numbering over the finished steps: a step that computes what an
// earlier one computes from the same registers is dropped, and the steps
// after it read the earlier one's result. "cdbl(F6)" or "Instr(1,F5,'-')"
// written twice in a formula is computed once per row.
//
// Sound because every step but Fail and Result is a pure function of the
// registers it reads and its constant fields: it reads nothing else, and it
// sets its result's kind and the fields that kind is read by (a text's
// inArena, a number's sameThroughText) from its arguments alone. A text it
// writes into the arena stays valid for the whole row; a join that grows the
// arena's last text in place writes only past that text's end, where no
// register looks. The steps run in a straight line and each writes its own
// register once, so the earlier step has run and its result still holds
// where the repeat would run; had it failed, the run would have stopped
// there, so the repeat would only have given the same value again (or, for
// CheckText, which has no result, passed: the same text fits again).
// Constant registers of equal values are read alike and count as one (each
// literal has its own register).
void reuseRepeatedSteps(CompiledProgram& p) {
    std::vector<std::int32_t> sameAs(static_cast<std::size_t>(p.registerCount));
    for (std::size_t i = 0; i < sameAs.size(); ++i) sameAs[i] = static_cast<std::int32_t>(i);
    std::map<ConstantKey, std::int32_t> constants;
    for (std::size_t i = 0; i < p.constants.size(); ++i)
        sameAs[i] = constants.try_emplace(ConstantKey::of(p.constants[i]), static_cast<std::int32_t>(i)).first->second;

    std::map<StepKey, std::int32_t> computed;  // the step's key to its result register
    std::vector<CompiledStep> kept;
    kept.reserve(p.steps.size());
    for (CompiledStep step : p.steps) {
        if (step.kind != StepKind::Fail)  // a Fail step's argument is a message
            for (int i = 0; i < step.argc; ++i) step.args[i] = sameAs[static_cast<std::size_t>(step.args[i])];
        if (step.kind != StepKind::Fail && step.kind != StepKind::Result) {
            const auto [earlier, first] = computed.try_emplace(StepKey::of(step), step.dest);
            if (!first) {
                if (step.dest >= 0) sameAs[static_cast<std::size_t>(step.dest)] = earlier->second;
                continue;
            }
        }
        kept.push_back(step);
    }
    p.steps = std::move(kept);
}

// A chain of joins of texts, "a & b & c & …", becomes one JoinAll step:
// the parts are copied once into one place instead of a growing text per
// "&", and the run loop takes one step instead of one per "&". A join whose
// left side is the result of another join, read nowhere else, takes over that
// join's parts. Sound because a join never fails and is a pure function of
// its parts, which are written once and before it; the inner join's result
// is read by the outer one only, so leaving it out changes nothing else.
void joinChains(CompiledProgram& p) {
    std::vector<int> reads(static_cast<std::size_t>(p.registerCount), 0);
    for (const CompiledStep& step : p.steps)
        if (step.kind != StepKind::Fail)
            for (int i = 0; i < step.argc; ++i) ++reads[static_cast<std::size_t>(step.args[i])];
    std::vector<std::vector<std::int32_t>> partsOf(static_cast<std::size_t>(p.registerCount));
    std::vector<std::size_t> stepOf(static_cast<std::size_t>(p.registerCount), 0);
    std::vector<bool> merged(p.steps.size(), false);
    for (std::size_t k = 0; k < p.steps.size(); ++k) {
        const CompiledStep& step = p.steps[k];
        if (step.kind != StepKind::Join) continue;
        const auto left = static_cast<std::size_t>(step.args[0]);
        std::vector<std::int32_t> parts;
        if (reads[left] == 1 && !partsOf[left].empty()) {
            parts = std::move(partsOf[left]);
            merged[stepOf[left]] = true;
        } else {
            parts.push_back(step.args[0]);
        }
        parts.push_back(step.args[1]);
        partsOf[static_cast<std::size_t>(step.dest)] = std::move(parts);
        stepOf[static_cast<std::size_t>(step.dest)] = k;
    }
    std::vector<CompiledStep> kept;
    kept.reserve(p.steps.size());
    for (std::size_t k = 0; k < p.steps.size(); ++k) {
        if (merged[k]) continue;
        CompiledStep step = p.steps[k];
        if (step.kind == StepKind::Join) {
            const std::vector<std::int32_t>& parts = partsOf[static_cast<std::size_t>(step.dest)];
            if (parts.size() > 2) {
                step.kind = StepKind::JoinAll;
                step.argc = 0;  // the registers it reads are in joinParts
                step.args[0] = static_cast<std::int32_t>(p.joinParts.size());
                step.args[1] = static_cast<std::int32_t>(parts.size());
                step.args[2] = -1;
                p.joinParts.insert(p.joinParts.end(), parts.begin(), parts.end());
            }
        }
        kept.push_back(step);
    }
    p.steps = std::move(kept);
}

}  // namespace

CompiledProgram compileProgram(std::u16string_view formula, int columnCount) {
    CompiledProgram program;
    program.formula.assign(formula);
    program.columnCount = std::max(columnCount, 0);
    Compiler compiler(program);
    compiler.compile(formula);
    compiler.finish();
    reuseRepeatedSteps(program);
    joinChains(program);
    return program;
}

}  // namespace brevantor::formula
