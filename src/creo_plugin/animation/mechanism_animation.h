// Mechanism animation records (CreoPlugin::writeAnimation) and their times.
#pragma once

#include <cstdint>

// The time of a frame in milliseconds: frame x ((1 / frameRate) x 1000),
// every step in single precision, truncated. A time beyond the int range
// ends at its limit rather than overflowing the conversion.
int animationTimestamp(int32_t frame, int32_t frameRate);
