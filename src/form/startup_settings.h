// The startup settings file "Quenfar.ini" beside the program: the most used
// inputs of the main window, written when the window closes and read when it
// opens.
#pragma once

#include <optional>
#include <string>

#include "astro/time_conversions.h"
#include "form/quenfar_state.h"

namespace quenfar {

// Today's date as a first start takes it: the system clock's local date,
// unless a fixed day has been given in its place (the tests give one, so
// that what they expect never depends on the day they run).
CalendarDate StartupToday();
void FixStartupToday(std::optional<CalendarDate> day);

// The date and natal boxes as a first start shows them: the current month in
// the mode's order (year and month given for tests; 0 takes StartupToday's).
void SetStartupDateDefaults(Quenfar& q, int year = 0, int month = 0);

// Text of the file for the current controls (106 lines, CR LF); the dates
// as yyyy-mm-dd (DateTextForFile), so that they read the same in every language.
std::string StartupSettingsText(const Quenfar& q);

// Takes the date format mode (the locale's, or the one the file's
// date-format boxes select), sets the defaults in that order, then applies
// the lines of the file at path (the first bad line ends the reading and
// keeps what came before). A missing file leaves the defaults. A file that
// cannot be read, or is UTF-16, UTF-32 or binary, leaves them too, with the
// message in q.startupSettingsProblem for the front end to show. A text its
// box does not take leaves that box at its default and is refused in
// q.refusedValues; an empty one leaves the default without a word.
void LoadStartupSettings(Quenfar& q, const std::string& path);
// Applies the lines of a startup settings text (the defaults are not set);
// the texts their boxes do not take are refused in q.refusedValues, naming
// the file at path and the key.
void ApplyStartupSettingsText(Quenfar& q, const std::string& text, const std::string& path);

// Writes the file whole or not at all; returns an error message or "".
std::string SaveStartupSettings(const Quenfar& q, const std::string& path);

// Path of the file: beside the program, or in the user's data folder when
// the program's folder cannot be written (Quenfar::writableFolder).
std::string StartupSettingsPath(const Quenfar& q);

}  // namespace quenfar
