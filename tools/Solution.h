#pragma once

#include <array>

// The seven crossings the solution animation shows, as the board's pictures
// clicked in turn: the goat over, Vincent back alone, the wolf over, the goat
// back, the cabbage over, Vincent back alone, the goat over.
inline constexpr std::array<const char *, 7> solutionClicks{
    "chevre1", "Vincent3", "loup1", "chevre3", "chou1", "Vincent3", "chevre1"};
