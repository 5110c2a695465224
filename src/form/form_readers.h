// The values the core works with, read from the form (the window's boxes or
// quenfar-cli's options) and the catalogue files it names: the ephemeris
// settings, the aspect captions and the asteroid table.
#pragma once

#include <string>

#include "astro/ephemeris.h"
#include "form/quenfar_state.h"

namespace quenfar {

// The ephemeris settings of the form: its boxes, its asteroid table, and the
// place file in the program folder, read now.
EphemerisSettings ReadEphemerisSettings(const Quenfar& q);

// Slot 15's caption follows the custom-angle box.
void SyncCustomAspectCaption(Quenfar& q);

// Reads "aspect_definitions.txt" in the program folder into the slots'
// captions (ApplyAspectDefinitions). Returns false when the file cannot be
// opened or is no plain text (then *problem, when given, says so).
bool Get_aspect_data(Quenfar& q, std::string* problem = nullptr);

// Reads the asteroid specification file named by q.asteroidFilePath into
// q.asteroidTable (ParseAsteroidTable) and gives the captions of rows 1..16
// to body indices 21..36 in both sets. Returns false, changing nothing, when
// the file cannot be opened or is no plain text (UTF-16, binary: then
// *problem, when given, says so).
bool Get_asteroid_data(Quenfar& q, std::string* problem = nullptr);

}  // namespace quenfar
