// Numbers as the scene file writes them, byte for byte what printf writes
// in the "C" locale, without printf's per-call cost.
#pragma once

#include <cstddef>

// The longest text either function writes (a finite double in fixed form
// with 16 decimals), with room to spare.
constexpr std::size_t kNumberTextSize = 400;

// printf("%16.16f", value) into out (kNumberTextSize bytes, not
// terminated); returns the length.
std::size_t fixed16Text(char* out, double value);
// printf("%g", value) into out (kNumberTextSize bytes, not terminated);
// returns the length.
std::size_t generalText(char* out, double value);
