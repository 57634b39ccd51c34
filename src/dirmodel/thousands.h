// Numbers with comma thousands separators.
#pragma once

#include <cstddef>
#include <cstdint>

// Enough for the largest 64-bit value with its separators and NUL.
constexpr size_t kThousandsSize = 27;

// text (kThousandsSize bytes) = value in decimal, "," between groups of
// three digits: 0, 999, 1,000, 6,442,450,944.
void FormatThousands(char* text, uint64_t value);
