/*
 * Each position procedure forwards to one Ephemeris call, differing only in the heliocentric flag
 * and the coordinate asked for, so every search reads the same library answers. The angle
 * procedures ask that same Ephemeris for the Ascendant or Midheaven. The notes these calls fill
 * are read twice: LibraryFailedInRange decides whether the run failed, and
 * UnavailableBodiesMessage groups them by reason into lines for the user.
 */
#include "astro/positions.h"

#include <map>
#include <string>
#include <vector>

#include "astro/comma_items.h"
#include "astro/swe_gateway.h"
#include "astro/time_conversions.h"

namespace quenfar {

Position Get_1_Planet_geo(Ephemeris& ephemeris, double jd, int16_t body, BodyNotes* notes) {
  return ephemeris.At(jd, body, false, Coordinate::kLongitude, notes);
}

Position Get_1_Planet_helio(Ephemeris& ephemeris, double jd, int16_t body, BodyNotes* notes) {
  return ephemeris.At(jd, body, true, Coordinate::kLongitude, notes);
}

Position Get_1_Planet_decl(Ephemeris& ephemeris, double jd, int16_t body, BodyNotes* notes) {
  return ephemeris.At(jd, body, false, Coordinate::kDeclination, notes);
}

// Same coordinate as Get_1_Planet_decl; only the heliocentric flag differs.
Position Get_1_Planet_latitude(Ephemeris& ephemeris, double jd, int16_t body, BodyNotes* notes) {
  return ephemeris.At(jd, body, true, Coordinate::kDeclination, notes);
}

Position Get_correct_planet_calculation(Ephemeris& ephemeris, double jd, int16_t body, int16_t selector,
                                        BodyNotes* notes) {
  if (selector == 0) return Get_1_Planet_decl(ephemeris, jd, body, notes);
  if (selector == 1) return Get_1_Planet_latitude(ephemeris, jd, body, notes);
  return Position{};
}

std::pair<double, double> AscendantAt(Ephemeris& ephemeris, double jd, BodyNotes* notes) {
  return ephemeris.AngleAt(jd, kAscendant, notes);
}

std::pair<double, double> MidheavenAt(Ephemeris& ephemeris, double jd, BodyNotes* notes) {
  return ephemeris.AngleAt(jd, kMidheaven, notes);
}

std::string PartWayReason(const DateStyle& dates, const TimeZone& zone, const std::string& reason, double jd) {
  return reason + " (from " + FormatEventTime(dates, zone, jd).Both() + " on" + std::string(kPartWayNote);
}

bool LibraryFailedInRange(const BodyNotes& notes) {
  // rfind at position 0 matches only at the start, so a library failure note counts only as a
  // prefix, while the part-way note may sit anywhere in the reason.
  for (const auto& [body, reason] : notes)
    if (reason.rfind(kLibraryFailureNote, 0) == 0 || reason.find(kPartWayNote) != std::string::npos) return true;
  return false;
}

std::string UnavailableBodiesMessage(const BodyNotes& notes, const std::array<std::string, kBodyCount>& captions) {
  // One line per reason, naming every body it left out: twelve minor planets
  // without their ephemeris files make one line, not twelve.
  struct Group {
    std::string bodies, files;
  };
  std::map<std::string, Group> groups;
  std::vector<std::string> order;
  const std::string missingFile = "SwissEph file '";
  for (const auto& [body, reason] : notes) {
    std::string key = reason, file;
    // Missing-file reasons that are not part-way share one key naming the folders searched, so
    // every body lacking its file merges into one line; the file name is the text between the
    // opening mark and the next quote.
    if (MissingFileReason(reason) && reason.find(kPartWayNote) == std::string::npos) {
      file = reason.substr(missingFile.size(), reason.find('\'', missingFile.size()) - missingFile.size());
      key = "no ephemeris file in " + EphemerisFoldersWording(swe::EphePathInUse());
    }
    std::string caption = TrimBlanks(captions[static_cast<size_t>(body)]);
    if (caption.empty()) caption = "body " + std::to_string(body);
    Group& g = groups[key];
    // order keeps keys in first-seen order, since the map would list them alphabetically.
    if (g.bodies.empty()) order.push_back(key);
    g.bodies += (g.bodies.empty() ? "" : ", ") + caption + " (body " + std::to_string(body) + ")";
    if (!file.empty()) g.files += (g.files.empty() ? "" : ", ") + file;
  }
  std::string text;
  for (const auto& key : order) {
    const Group& g = groups[key];
    const bool partWay = key.find(kPartWayNote) != std::string::npos;
    // A part-way reason already says earlier finds are listed, so such a body is not called left
    // out.
    text += "Could not compute " + g.bodies + ": " + key + (g.files.empty() ? "" : " (" + g.files + ")") +
            (partWay ? ".\n" : "; left out of the results.\n");
  }
  return text;
}

}  // namespace quenfar
