/*
 * Holds the default caption, tick and orb of each of the 18 aspect slots. It reads a slot's angle,
 * orb and data-output code from its texts with Val, so a text without a leading number gives 0.
 * CheckAspectAngles rejects ticked longitude slots whose angle is not finite.
 * ApplyAspectDefinitions overwrites captions from the definitions file.
 */
#include "astro/aspect_catalogue.h"

#include <array>
#include <cmath>

#include "base/number_text.h"
#include "astro/body_catalogue.h"
#include "astro/comma_items.h"

namespace quenfar {
namespace {
const std::array<std::string, kAspectCount> kCaptions = {
    "000", "030", "036", "040", "045", "060", "072", "090", "108",
    "120", "135", "144", "150", "165", "180", "51.43", "par", "c.p"};
const std::array<bool, kAspectCount> kTicked = {
    true, false, false, false, false, true, false, true, false,
    true, false, false, true, false, true, false, false, false};
const std::array<std::string, kAspectCount> kOrbs = {
    "3", "2", "2", "2", "2", "1", "2", "1", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2"};
// Data-output codes of slots 0..14.
const std::array<int, 15> kCodes = {1, 8, 14, 15, 12, 2, 10, 3, 16, 4, 13, 11, 9, 17, 5};
}  // namespace

// at() throws std::out_of_range for a slot outside 0..17 instead of reading past the table.
const std::string& DefaultAspectCaption(int16_t slot) { return kCaptions.at(static_cast<size_t>(slot)); }
bool DefaultAspectTicked(int16_t slot) { return kTicked.at(static_cast<size_t>(slot)); }
const std::string& DefaultAspectOrb(int16_t slot) { return kOrbs.at(static_cast<size_t>(slot)); }

float AspectAngle(const SlotTexts& captions, int16_t slot) {
  return static_cast<float>(Val(captions.at(static_cast<size_t>(slot))));
}

std::string CheckAspectAngles(const SlotTexts& captions, const std::array<CheckValue, kAspectCount>& ticks) {
  for (int16_t k = 0; k <= kCustomSlot; ++k) {
    // Unticked slots are skipped, and the loop stops at kCustomSlot, so parallel and
    // contra-parallel are never checked.
    if (ticks[static_cast<size_t>(k)] == 0 || std::isfinite(AspectAngle(captions, k))) continue;
    return "The aspect slot " + std::to_string(k) + (k == kCustomSlot ? " (the custom angle)" : "") +
           " has no angle the program can hold: its caption \"" + captions[static_cast<size_t>(k)] +
           "\" is beyond the largest angle a search takes (about 3.4e38 degrees). Untick the slot or change "
           "its angle.";
  }
  return std::string();
}

double AspectOrb(const OrbTexts& orbs, int16_t slot) { return Val(orbs.at(static_cast<size_t>(slot))); }

double AspectCode(const std::string& customCode, int16_t slot) {
  // Any slot outside 0..14, negative ones included, takes the custom code box's number; "abc"
  // there gives code 0.
  if (slot >= 0 && slot < 15) return kCodes[static_cast<size_t>(slot)];
  return Val(customCode);
}

void ApplyAspectDefinitions(const std::string& text, SlotTexts& captions) {
  const auto items = SplitCommaItems(text);
  // Items beyond the eighteenth have no slot and are ignored.
  for (size_t k = 0; k < items.size() && k < static_cast<size_t>(kAspectCount); ++k)
    captions[k] = TrimBlanks(items[k]);
}

}  // namespace quenfar
