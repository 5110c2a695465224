// The influence window of a longitude aspect: the moments the P1 body enters
// and leaves the orb of the aspect, with the P2 side held at its longitude at
// the exact time.
#pragma once

#include <cstdint>
#include <string>

#include "base/quenfar_state.h"

namespace quenfar {

// Texts the start (or end) texts hold before their searches. Whether a
// search found a time is told by its result, not by these texts: in
// month/day/year order a real start or end can read the same.
inline constexpr const char* kInfluenceStartSentinel = "02/22/1902";
inline constexpr const char* kInfluenceEndSentinel = "12/22/2062";

// Searches day by day from fromJd, back up to 367 days (startOrEnd 1) or
// forward up to 368 days (startOrEnd 2), for the moment P1 makes aspect k
// exactly to the degree in txtZodiacDegree, and sets the influence start (or
// end) date and time texts to it. Leaves them unchanged when none is found.
// Returns whether a time was found.
bool find_start_or_end_of_influence(Quenfar& q, double fromJd, int16_t p1, int16_t p2, int16_t k, int startOrEnd);

// Fills event-table columns 10 and 11 of the row being recorded for slot k
// (the exact snapshot of the event is in q). eventDate is the event's local
// date text. Keeps q.exactJd and the text of txtZodiacDegree as they were.
void FillInfluenceWindow(Quenfar& q, int16_t k, const std::string& eventDate);

}  // namespace quenfar
