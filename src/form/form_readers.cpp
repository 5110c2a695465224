/*
 * Fills the parts of the form that come from outside its boxes: the ephemeris settings from check
 * boxes and the asteroid table, the aspect captions from aspect_definitions.txt, and the asteroid
 * captions from the asteroid file.
 */
#include "form/form_readers.h"

#include "astro/aspect_catalogue.h"
#include "astro/body_catalogue.h"
#include "astro/comma_items.h"

namespace quenfar {

EphemerisSettings ReadEphemerisSettings(const Quenfar& q) {
  // A check value counts as on when it is nonzero, so 2 turns an option on just as 1 does.
  return MakeEphemerisSettings(q.chkUseSiderealZodiac != 0, q.chkUseLatitudes != 0, q.asteroidTable, q.programFolder);
}

void SyncCustomAspectCaption(Quenfar& q) { q.chkAspectsCaption[kCustomSlot] = q.txtUserDefinedAngle; }

bool Get_aspect_data(Quenfar& q, std::string* problem) {
  const auto text = ReadCatalogueFile(q.programFolder + "/aspect_definitions.txt", kCatalogueFileLimit, problem);
  // A failed read returns before ApplyAspectDefinitions, so the captions stay as they were.
  if (!text) return false;
  ApplyAspectDefinitions(*text, q.chkAspectsCaption);
  return true;
}

bool Get_asteroid_data(Quenfar& q, std::string* problem) {
  // Only the first records are used: a file of any size is read no further
  // than kCatalogueFileLimit bytes.
  const auto text = ReadCatalogueFile(q.asteroidFilePath, kCatalogueFileLimit, problem);
  if (!text) return false;
  q.asteroidTable = ParseAsteroidTable(*text);
  // Row k's column 3 becomes the caption of body 20 + k in both P1 and P2, so row 1 goes to body
  // 21.
  for (int k = 1; k <= kAsteroidRows; ++k) {
    const std::string& caption = q.asteroidTable[static_cast<size_t>(k)][3];
    q.chkP1PlanetsCaption[static_cast<size_t>(20 + k)] = caption;
    q.chkP2PlanetsCaption[static_cast<size_t>(20 + k)] = caption;
  }
  return true;
}

}  // namespace quenfar
