// The 18 aspect slots, identified by their aspect index 0..17: fifteen fixed
// longitude angles, the custom angle (15), parallel (16) and contra-parallel
// (17). A slot's angle is the leading number of its caption.
#pragma once

#include <cstdint>
#include <string>

#include "base/quenfar_state.h"

namespace quenfar {

// Caption, tick and orb text of a slot before the aspect file is read.
const std::string& DefaultAspectCaption(int16_t slot);
bool DefaultAspectTicked(int16_t slot);
const std::string& DefaultAspectOrb(int16_t slot);

// Angle of a slot in degrees, single precision as the scans hold it.
float AspectAngle(const Quenfar& q, int16_t slot);

// "" when every ticked longitude slot (0..15) has a finite angle in single
// precision; else a message naming the first slot without one (a caption
// such as "1e39" or forty digits gives an infinite angle, which matches no
// separation and would find nothing without a word).
std::string CheckAspectAngles(const Quenfar& q);

// Orb of a slot in degrees (its one-digit orb box).
double AspectOrb(const Quenfar& q, int16_t slot);

// Code written into the data-output rows for a longitude slot 0..15
// (slot 15 takes the number in txtAspectCode).
double AspectCode(const Quenfar& q, int16_t slot);

// Slot 15's caption follows the custom-angle box.
void SyncCustomAspectCaption(Quenfar& q);

// Reads "aspect_definitions.txt" in the program folder: item k, without
// surrounding blanks (quoted or not), becomes the caption of slot k; items
// beyond the eighteenth are ignored, slots beyond the last item keep their
// captions. Returns false when the file
// cannot be opened or is no plain text (then *problem, when given, says so).
bool Get_aspect_data(Quenfar& q, std::string* problem = nullptr);

inline constexpr const char* kAspectFileMissing = "I cannot find your 'aspect_definitions.txt' file";

}  // namespace quenfar
