// The check that lets a statement table keep a UTF-8 file's own bytes: the
// bytes must be valid UTF-8 (what the decoder would read without replacing
// anything), and the table learns on the way whether all of them are ASCII,
// so that its values need no check of their own later.
#pragma once

#include <cstddef>

namespace brevantor::statement {

struct Utf8Check {
    bool valid = true;  // strict UTF-8: no overlong forms, no surrogates, at most U+10FFFF
    bool ascii = true;  // every byte below 0x80 (only meaningful when valid)
};

/// Checks [s, s + n): sixteen ASCII bytes a step, one branch per multi-byte
/// sequence. A sequence cut off at the end is not valid.
Utf8Check checkUtf8(const char* s, std::size_t n);

/// The same, one multi-byte sequence at a time (what checkUtf8 does where
/// the CPU has no table lookups of sixteen bytes).
Utf8Check checkUtf8Sequences(const char* s, std::size_t n);

/// The bytes at the end of [s, s + n) that begin a multi-byte sequence not
/// yet complete (0 to 3), for checking a text as it is read chunk by chunk.
std::size_t incompleteUtf8Tail(const char* s, std::size_t n);

}  // namespace brevantor::statement
