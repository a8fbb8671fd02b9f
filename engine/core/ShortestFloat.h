#pragma once
// ShortestFloat: a float written with the fewest digits that read back to it, as the plain
// std::to_chars(first, last, float) writes it: fixed or scientific notation, whichever is shorter
// (fixed on a tie), fixed notation printing the exact value to the digits it needs (33556592.0f
// writes "33556592", not the shortest digits padded with a zero). Standard libraries without a
// floating-point to_chars (libc++ 13) take the portable writer, which copies that choice.

namespace engine {

// Writes `value` into [first, last); the end of the text, or nullptr when it does not fit.
char* WriteShortestFloat(char* first, char* last, float value);
// The same text without the standard library's writer (every build has it, so it can be tested
// against that writer).
char* WriteShortestFloatPortable(char* first, char* last, float value);

// The double nearest to the decimal the float writes as, so 0.1f gives 0.1.
double ShortestDecimal(float value);

}  // namespace engine
