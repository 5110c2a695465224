#include "astro/positions.h"

#include <sys/stat.h>

#include <map>
#include <vector>

#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "base/number_text.h"
#include "astro/body_catalogue.h"
#include "astro/comma_items.h"
#include "astro/swe_gateway.h"

namespace quenfar {
namespace {

constexpr double kMidheavenLatitude = 40.705921;
constexpr double kMidheavenLongitude = -74.009399;

enum class Coordinate { Longitude, Declination };

const char* AngleName(int16_t body) { return body == kAscendant ? "the Ascendant" : "the Midheaven"; }

// Notes a body the program could not compute, with the reason.
void NoteUnavailable(Quenfar& q, int16_t body, std::string reason) {
  const size_t where = reason.find(" in PATH");  // the search path adds nothing for the user
  if (where != std::string::npos) reason = reason.substr(0, where) + " in the ephemeris folders";
  q.unavailableBodies.insert({body, reason});
}

// The common steps of the four position procedures: the library's six result
// elements (degrees, degrees per day) for a body index at jd (UT). All zero,
// with the body noted in q.unavailableBodies, when it cannot be computed.
// The chart angles are not library bodies: geocentrically their callers
// compute them; they have no heliocentric position.
swe::Result Compute(Quenfar& q, double jd, int16_t body, bool helio, Coordinate what, bool* ok) {
  const double et = jd + swe::DeltaT(jd);
  const bool sidereal = q.chkUseSiderealZodiac != 0;
  if (sidereal) swe::SetSiderealLahiri();
  int32_t flags = swe::kSwiEph + swe::kSpeed;
  if (helio) flags += swe::kHelio;
  if (what == Coordinate::Declination && q.chkUseLatitudes == 0) flags += swe::kEquatorial;
  if (sidereal) flags += swe::kSidereal;
  swe::Result r{};
  *ok = true;
  if (body < 0 || body > kLastBodyIndex) {
    *ok = false;
    NoteUnavailable(q, body, "there is no body index " + std::to_string(body));
    return r;
  }
  if (body == kAscendant || body == kMidheaven) {
    if (helio) {
      *ok = false;
      NoteUnavailable(q, body, std::string(AngleName(body)) + " is a point of the sky seen from a place on Earth "
                                                              "and has no heliocentric position");
    }
    return r;
  }
  const BodyIdentity id = ResolveBody(q, body);
  if (!id.problem.empty()) {
    *ok = false;
    NoteUnavailable(q, body, id.problem);
    return r;
  }
  swe::CallOutcome outcome = id.fixedStar ? swe::FixStar(id.lookupName, et, flags, r)
                                          : swe::Calc(et, id.number, flags, r);
  if (!outcome.ok) {
    *ok = false;
    NoteUnavailable(q, body, outcome.error.empty() ? "the library could not compute it" : outcome.error);
  }
  return r;
}

// The place of the place file: geographic longitude (line 1, east positive)
// and latitude (line 2, north positive), degrees, each line read as its
// leading number. Nothing when the file cannot be read or the latitude is
// not between -90 and 90; the reason goes into *reason.
std::optional<std::pair<double, double>> ReadPlaceFile(const std::string& path, std::string* reason);

// The place file is asked for at every Ascendant; its content is read again
// only when the file's identity, size or modification time has changed, so
// that an edited file counts at once.
std::optional<std::pair<double, double>> ReadPlace(const Quenfar& q, std::string* reason) {
  struct Seen {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{};
    std::optional<std::pair<double, double>> place;
    std::string reason;
  };
  static Seen seen;
  const std::string path = q.programFolder + "/set_geographic_lng_lat.txt";
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (seen.path == path && seen.dev == st.st_dev && seen.ino == st.st_ino && seen.size == st.st_size &&
        seen.mtime.tv_sec == st.st_mtim.tv_sec && seen.mtime.tv_nsec == st.st_mtim.tv_nsec) {
      if (!seen.place) *reason = seen.reason;
      return seen.place;
    }
    seen = Seen{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, std::nullopt, std::string()};
    seen.place = ReadPlaceFile(path, &seen.reason);
    if (!seen.place) *reason = seen.reason;
    return seen.place;
  }
  seen = Seen{};
  return ReadPlaceFile(path, reason);
}

std::optional<std::pair<double, double>> ReadPlaceFile(const std::string& path, std::string* reason) {
  const auto text = ReadFileHead(path, 4096);
  if (!text) {
    *reason = "the place file set_geographic_lng_lat.txt cannot be read";
    return std::nullopt;
  }
  std::istringstream lines(*text);
  std::string longitude, latitude;
  std::getline(lines, longitude);
  std::getline(lines, latitude);
  const double lng = Val(longitude), lat = Val(latitude);
  if (lat < -90.0 || lat > 90.0) {
    *reason = "the latitude " + GeneralNumberText(lat) + " in set_geographic_lng_lat.txt is not between -90 and 90";
    return std::nullopt;
  }
  return std::make_pair(lng, lat);
}

}  // namespace

double Get_1_Planet_geo(Quenfar& q, double jd, int16_t body) {
  bool ok = true;
  const swe::Result r = Compute(q, jd, body, false, Coordinate::Longitude, &ok);
  if (body == kAscendant) {
    AscendantAt(q, jd);
    q.bodySpeed = 0;
    return q.ascendantValues[0];
  }
  if (body == kMidheaven) {
    MidheavenAt(q, jd);
    q.bodySpeed = 0;
    return q.midheavenValues[0];
  }
  q.bodySpeed = r[3];
  return r[0];
}

double Get_1_Planet_helio(Quenfar& q, double jd, int16_t body) {
  bool ok = true;
  const swe::Result r = Compute(q, jd, body, true, Coordinate::Longitude, &ok);
  q.bodySpeed = r[3];
  return r[0];
}

double Get_1_Planet_decl(Quenfar& q, double jd, int16_t body) {
  bool ok = true;
  const swe::Result r = Compute(q, jd, body, false, Coordinate::Declination, &ok);
  if (body == kAscendant || body == kMidheaven) {
    auto angleDecl = [&](double t) {
      if (body == kAscendant) {
        AscendantAt(q, t);
        return q.ascendantValues[1];
      }
      MidheavenAt(q, t);
      return q.midheavenValues[1];
    };
    const double halfSecond = 1.0 / 172800.0;
    const double after = angleDecl(jd + halfSecond);
    const double before = angleDecl(jd - halfSecond);
    const double value = angleDecl(jd);  // leaves the angle's values at jd
    q.bodySpeed = after - before;        // change over one second, as the program defines it
    return value;
  }
  q.bodySpeed = r[4];
  return r[1];
}

double Get_1_Planet_latitude(Quenfar& q, double jd, int16_t body) {
  bool ok = true;
  const swe::Result r = Compute(q, jd, body, true, Coordinate::Declination, &ok);
  q.bodySpeed = r[4];
  return r[1];
}

double Get_correct_planet_calculation(Quenfar& q, double jd, int16_t body, int16_t selector) {
  if (selector == 0) return Get_1_Planet_decl(q, jd, body);
  if (selector == 1) return Get_1_Planet_latitude(q, jd, body);
  return 0.0;
}

void AscendantAt(Quenfar& q, double jd) {
  std::string reason;
  const auto place = ReadPlace(q, &reason);  // read at every call: a changed file counts at once
  if (!place) NoteUnavailable(q, kAscendant, reason);
  const double longitude = place ? place->first : 0.0;
  const double latitude = place ? place->second : 0.0;
  int32_t flags = swe::kSwiEph + swe::kSpeed;
  if (q.chkUseSiderealZodiac != 0) {
    swe::SetSiderealLahiri();
    flags += swe::kSidereal;
  }
  double asc = 0, mc = 0;
  swe::HouseAngles(jd, flags, latitude, longitude, asc, mc);
  q.ascendantValues[0] = asc;
  q.ascendantValues[1] = swe::EclipticToDeclination(asc, swe::TrueObliquity(jd));
}

void MidheavenAt(Quenfar& q, double jd) {
  int32_t flags = swe::kSwiEph + swe::kSpeed;
  if (q.chkUseSiderealZodiac != 0) {
    swe::SetSiderealLahiri();
    flags += swe::kSidereal;
  }
  double asc = 0, mc = 0;
  swe::HouseAngles(jd, flags, kMidheavenLatitude, kMidheavenLongitude, asc, mc);
  q.midheavenValues[0] = mc;
  q.midheavenValues[1] = swe::EclipticToDeclination(mc, swe::TrueObliquity(jd));
}

bool BodyComputable(Quenfar& q, double jd, int16_t body, bool helio) {
  bool ok = true;
  Compute(q, jd, body, helio, Coordinate::Longitude, &ok);
  if (ok && body == kAscendant) {
    std::string reason;
    if (!ReadPlace(q, &reason)) {
      NoteUnavailable(q, body, reason);
      ok = false;
    }
  }
  return ok;
}

std::string UnavailableBodiesMessage(const Quenfar& q) {
  // One line per reason, naming every body it left out: twelve minor planets
  // without their ephemeris files make one line, not twelve.
  struct Group {
    std::string bodies, files;
  };
  std::map<std::string, Group> groups;
  std::vector<std::string> order;
  const std::string missingFile = "SwissEph file '";
  for (const auto& [body, reason] : q.unavailableBodies) {
    std::string key = reason, file;
    if (reason.rfind(missingFile, 0) == 0 && reason.find("' not found") != std::string::npos) {
      file = reason.substr(missingFile.size(), reason.find('\'', missingFile.size()) - missingFile.size());
      key = "no ephemeris file in the program folder or the system's ephemeris folder";
    }
    std::string caption = TrimBlanks(q.chkP1PlanetsCaption[static_cast<size_t>(body)]);
    if (caption.empty()) caption = "body " + std::to_string(body);
    Group& g = groups[key];
    if (g.bodies.empty()) order.push_back(key);
    g.bodies += (g.bodies.empty() ? "" : ", ") + caption + " (body " + std::to_string(body) + ")";
    if (!file.empty()) g.files += (g.files.empty() ? "" : ", ") + file;
  }
  std::string text;
  for (const auto& key : order) {
    const Group& g = groups[key];
    text += "Could not compute " + g.bodies + ": " + key + (g.files.empty() ? "" : " (" + g.files + ")") +
            "; left out of the results.\n";
  }
  return text;
}

}  // namespace quenfar
