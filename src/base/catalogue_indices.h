// The body indices, the aspect slots and the values of a check box, as
// every layer names them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quenfar {

constexpr int16_t kLastBodyIndex = 38;    // lastBodyIndex: Midheaven
constexpr int16_t kAscendant = 37;        // lastBodyIndex - 1
constexpr int16_t kMidheaven = 38;        // lastBodyIndex
constexpr int16_t kLastAspectIndex = 17;  // the last aspect slot: contra-parallel
constexpr int16_t kCustomSlot = 15;       // kLastAspectIndex - 2
constexpr int16_t kParallelSlot = 16;     // kLastAspectIndex - 1
constexpr int16_t kContraParallelSlot = 17;
constexpr int16_t kEventLastColumn = 13;       // the last column of the event table
constexpr int kBodyCount = kLastBodyIndex + 1;
constexpr int kAspectCount = kLastAspectIndex + 1;
constexpr int kAsteroidRows = 16;

// Check-box values: 0 clear, 1 ticked, 2 greyed.
using CheckValue = int16_t;

// The asteroid specification file's rows 1..16 (row 0 unused): name, body
// index, library number, caption.
using AsteroidTable = std::array<std::array<std::string, 4>, kAsteroidRows + 1>;

// A text per aspect slot (the captions), and the orb boxes (one more, hidden).
using SlotTexts = std::array<std::string, kAspectCount>;
using OrbTexts = std::array<std::string, kAspectCount + 1>;

}  // namespace quenfar
