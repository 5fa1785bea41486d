// The compiled form of one formula for rows of one column count: a straight
// list of steps over numbered registers, in exactly the order the reference
// evaluator would compute them.
//
// Everything about the reference's passes that does not depend on the row is
// decided when compiling: which tokens form which group, which groups are
// function calls, how each range reduces (shift, match, reduce against the
// relation table), where an operand or a relation is missing. What depends on
// the row stays a step: a field read, an operator with its kind check, a
// function, the trip of a group's value through a token between two passes.
// A failure known when compiling becomes a Fail step at the place it would
// occur, so that failures of earlier steps still come first.
//
// A step that repeats an earlier one (the same work on the same registers,
// "cdbl(F6)" or "Instr(1,F5,'-')" written twice) is left out once the list
// is complete, and the steps after it read the earlier result
// (reuseRepeatedSteps in FormulaCompiler.cpp).
//
// Registers: constants first (filled once per scratch), then one per column
// read (filled per row), then one per step result as the compiler made them;
// the registers of steps left out are never written nor read.
#pragma once

#include "formula/CompiledValue.h"
#include "formula/PrecedenceTable.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace brevantor::formula {

enum class StepKind : std::uint8_t {
    Apply,   // dest = args[0] op args[1], after the kind check
    Call,    // dest = function(args[0 .. argc))
    Store,   // dest = args[0] stored into a token and read back
    Fail,    // failure with messages[args[0]]
    Result,  // success with args[0]
    // Steps for what the compiler knows of its arguments' kinds (a step
    // that fails stops the run, so whatever follows it knows the kind its
    // success gives). Each computes exactly what its general form would.
    CheckText,    // the trip of args[0], a text, through a token: fails when too long; no dest
    StoreNumber,  // Store of args[0], a number
    Join,         // Apply "&" of two texts
    NumberApply,  // Apply of an arithmetic or comparison operator to two numbers
    Mid,          // Call of mid, left, right, trim, len, instr, iif, cdbl or clng
    Left,
    Right,
    Trim,
    Len,
    Instr,
    Iif,
    ToNumber,
    JoinAll,  // a chain of "&" of texts in one: the texts of registers joinParts[args[0] .. args[0] + args[1])
};

struct CompiledStep {
    StepKind kind;
    std::uint8_t argc = 0;
    Symbol op = Symbol::Plus;     // Apply
    std::int32_t function = 0;    // Call: the function's category
    std::int32_t dest = -1;
    std::int32_t args[3] = {-1, -1, -1};
    // Mid, Left, Right, Instr: bit i set when args[i] is a position or count
    // given as a constant, whose whole number whole[i] then is.
    std::uint8_t constantWholes = 0;
    std::int32_t whole[3] = {0, 0, 0};
};

struct CompiledProgram {
    std::u16string formula;
    int columnCount = 0;
    std::deque<std::u16string> texts;      // constant texts and messages; views into them stay valid
    std::vector<CompiledValue> constants;  // registers [0, constants.size())
    std::vector<int> columns;              // register constants.size() + k holds column columns[k]
    std::vector<std::u16string_view> messages;
    std::vector<CompiledStep> steps;
    std::vector<std::int32_t> joinParts;  // JoinAll steps' registers, left to right
    std::int32_t registerCount = 0;

    std::int32_t fieldRegister(std::size_t k) const { return static_cast<std::int32_t>(constants.size() + k); }
};

/// Compiles a formula for rows of `columnCount` columns (defined in
/// FormulaCompiler.cpp).
CompiledProgram compileProgram(std::u16string_view formula, int columnCount);

}  // namespace brevantor::formula
