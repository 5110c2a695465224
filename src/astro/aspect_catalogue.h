// The 18 aspect slots, identified by their aspect index 0..17: fifteen fixed
// longitude angles, the custom angle (15), parallel (16) and contra-parallel
// (17). A slot's angle is the leading number of its caption.
#pragma once

#include <cstdint>
#include <string>

#include <array>

#include "base/catalogue_indices.h"

namespace quenfar {

// Caption, tick and orb text of a slot before the aspect file is read.
const std::string& DefaultAspectCaption(int16_t slot);
bool DefaultAspectTicked(int16_t slot);
const std::string& DefaultAspectOrb(int16_t slot);

// Angle of a slot in degrees, single precision as the scans hold it: the
// leading number of its caption.
float AspectAngle(const SlotTexts& captions, int16_t slot);

// "" when every ticked longitude slot (0..15) has a finite angle in single
// precision; else a message naming the first slot without one (a caption
// such as "1e39" or forty digits gives an infinite angle, which matches no
// separation and would find nothing without a word).
std::string CheckAspectAngles(const SlotTexts& captions, const std::array<CheckValue, kAspectCount>& ticks);

// Orb of a slot in degrees (its one-digit orb box).
double AspectOrb(const OrbTexts& orbs, int16_t slot);

// Code written into the data-output rows for a longitude slot 0..15
// (slot 15 takes the number of the custom slot's code box, txtAspectCode).
double AspectCode(const std::string& customCode, int16_t slot);

// The captions of "aspect_definitions.txt" (its text): item k, without
// surrounding blanks (quoted or not), becomes the caption of slot k; items
// beyond the eighteenth are ignored, slots beyond the last item keep their
// captions.
void ApplyAspectDefinitions(const std::string& text, SlotTexts& captions);

inline constexpr const char* kAspectFileMissing = "I cannot find your 'aspect_definitions.txt' file";

}  // namespace quenfar
