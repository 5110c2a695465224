/*
 * Answers single position questions over the window's state. Each builds an Ephemeris from the
 * current settings in q and asks it for one body or angle. It records the speed in q.bodySpeed and
 * lets the ephemeris note any body it cannot compute in q.unavailableBodies. Those notes are later
 * read back to decide whether the run failed and to write one message line per reason.
 */
#include "app/form_readers.h"
#include "app/positions.h"

#include <map>
#include <string>
#include <vector>

#include "astro/comma_items.h"
#include "astro/ephemeris.h"
#include "astro/time_conversions.h"

namespace quenfar {
namespace {

Position Ask(Quenfar& q, double jd, int16_t body, bool helio, Coordinate coordinate) {
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  const Position p = ephemeris.At(jd, body, helio, coordinate, &q.unavailableBodies);
  q.bodySpeed = p.speed;
  return p;
}

void AngleAt(Quenfar& q, double jd, int16_t angle, std::array<double, 2>& into) {
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  const auto [longitude, declination] = ephemeris.AngleAt(jd, angle, &q.unavailableBodies);
  into = {longitude, declination};
}

}  // namespace

double Get_1_Planet_geo(Quenfar& q, double jd, int16_t body) {
  return Ask(q, jd, body, false, Coordinate::kLongitude).value;
}

double Get_1_Planet_helio(Quenfar& q, double jd, int16_t body) {
  return Ask(q, jd, body, true, Coordinate::kLongitude).value;
}

double Get_1_Planet_decl(Quenfar& q, double jd, int16_t body) {
  return Ask(q, jd, body, false, Coordinate::kDeclination).value;
}

double Get_1_Planet_latitude(Quenfar& q, double jd, int16_t body) {
  return Ask(q, jd, body, true, Coordinate::kDeclination).value;
}

double Get_correct_planet_calculation(Quenfar& q, double jd, int16_t body, int16_t selector) {
  if (selector == 0) return Get_1_Planet_decl(q, jd, body);
  if (selector == 1) return Get_1_Planet_latitude(q, jd, body);
  return 0.0;
}

void AscendantAt(Quenfar& q, double jd) { AngleAt(q, jd, kAscendant, q.ascendantValues); }

void MidheavenAt(Quenfar& q, double jd) { AngleAt(q, jd, kMidheaven, q.midheavenValues); }

bool BodyComputable(Quenfar& q, double jd, int16_t body, bool helio) {
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  return ephemeris.Computable(jd, body, helio, &q.unavailableBodies);
}

std::string PartWayReason(const DateStyle& dates, const TimeZone& zone, const std::string& reason, double jd) {
  return reason + " (from " + FormatEventTime(dates, zone, jd).Both() + " on" + std::string(kPartWayNote);
}

bool LibraryFailedInRange(const BodyNotes& notes) {
  // rfind with position 0 tests whether the reason begins with the library-failure note.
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
  // groups merges bodies by reason, while order keeps the reasons in the order first seen, since
  // the map itself sorts them by text.
  std::map<std::string, Group> groups;
  std::vector<std::string> order;
  const std::string missingFile = "SwissEph file '";
  for (const auto& [body, reason] : notes) {
    std::string key = reason, file;
    // Missing-file reasons share one key, so all bodies lacking files make one line; the file name
    // is the text between the quoted prefix and the next quote. A part-way note keeps its own
    // reason.
    if (MissingFileReason(reason) && reason.find(kPartWayNote) == std::string::npos) {
      file = reason.substr(missingFile.size(), reason.find('\'', missingFile.size()) - missingFile.size());
      key = "no ephemeris file in the program folder or the system's ephemeris folder";
    }
    std::string caption = TrimBlanks(captions[static_cast<size_t>(body)]);
    if (caption.empty()) caption = "body " + std::to_string(body);
    Group& g = groups[key];
    if (g.bodies.empty()) order.push_back(key);
    g.bodies += (g.bodies.empty() ? "" : ", ") + caption + " (body " + std::to_string(body) + ")";
    if (!file.empty()) g.files += (g.files.empty() ? "" : ", ") + file;
  }
  std::string text;
  for (const auto& key : order) {
    const Group& g = groups[key];
    const bool partWay = key.find(kPartWayNote) != std::string::npos;
    // Example: two bodies lacking files A and B give "Could not compute X (body 20), Y (body 21):
    // no ephemeris file in ... (A, B); left out of the results." A part-way reason already ends in
    // ")" and takes only a full stop.
    text += "Could not compute " + g.bodies + ": " + key + (g.files.empty() ? "" : " (" + g.files + ")") +
            (partWay ? ".\n" : "; left out of the results.\n");
  }
  return text;
}

}  // namespace quenfar
