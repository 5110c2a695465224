/*
 * Computes catalogue body and chart-angle positions for one thread through the library gateway,
 * with memories in front of it. A fixed-size table keyed by moment, body and flags holds recent
 * answers, stamped with the unit of work so FreshStart drops them at once. A two-entry memory
 * holds delta T, and two hash maps hold grid nodes, seeded ones for the command and computed ones
 * for the unit. At splits requests into chart angles, taken from the house angles, and library
 * bodies, passed through BodyAnswer and Library, noting each failure; CoverageOf probes At over a
 * range and bisects for the gaps.
 */
#include "astro/ephemeris.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "astro/comma_items.h"
#include "base/number_text.h"

namespace quenfar {
namespace {

const char* AngleName(int16_t body) { return body == kAscendant ? "the Ascendant" : "the Midheaven"; }

void Note(BodyNotes* notes, int16_t body, std::string reason) {
  if (!notes) return;
  // The text from " in PATH" to its end is replaced, so "SwissEph file 'x' not found in PATH ..."
  // becomes "SwissEph file 'x' not found in the ephemeris folders"; the set keeps one copy of a
  // repeated (body, reason) pair.
  const size_t where = reason.find(" in PATH");  // the search path adds nothing for the user
  if (where != std::string::npos) reason = reason.substr(0, where) + " in the ephemeris folders";
  while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
  notes->insert({body, std::move(reason)});
}

// Flags for the angles in the memory: no library body number uses them.
constexpr int32_t kAngleLongitudeKey = -1;
constexpr int32_t kAngleDeclinationKey = -2;
constexpr int32_t kObliquityKey = -3;

size_t Slot(double jd, int16_t body, int32_t flags, size_t size) {
  uint64_t bits = 0;
  std::memcpy(&bits, &jd, sizeof bits);
  uint64_t h = bits * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<uint64_t>(static_cast<uint16_t>(body)) << 32) ^ static_cast<uint32_t>(flags);
  h *= 0xC2B2AE3D27D4EB4Full;
  // Mixes the moment's bits, the body and the flags into an index below size; different keys may
  // share a slot, and the later one then replaces the earlier.
  return static_cast<size_t>(h >> 40) % size;
}

}  // namespace

std::optional<std::pair<double, double>> ReadPlaceFile(const std::string& folder, std::string* reason) {
  std::string problem;
  const auto text = ReadTextFile(folder + "/set_geographic_lng_lat.txt", 4096, &problem);
  if (!text) {
    *reason = "the place file set_geographic_lng_lat.txt cannot be read";
    return std::nullopt;
  }
  // Written on any system: CR LF, LF or CR alone end its two lines.
  const std::vector<std::string> lines = SplitTextLines(*text);
  // A missing line counts as 0, and only the latitude is range-checked.
  const double lng = lines.size() > 0 ? Val(lines[0]) : 0.0;
  const double lat = lines.size() > 1 ? Val(lines[1]) : 0.0;
  if (lat < -90.0 || lat > 90.0) {
    *reason = "the latitude " + GeneralNumberText(lat) + " in set_geographic_lng_lat.txt is not between -90 and 90";
    return std::nullopt;
  }
  return std::make_pair(lng, lat);
}

EphemerisSettings MakeEphemerisSettings(bool sidereal, bool latitudes, const AsteroidTable& asteroids,
                                        const std::string& programFolder) {
  EphemerisSettings s;
  s.sidereal = sidereal;
  if (s.sidereal) swe::SetSiderealLahiri();  // for every thread, before any of them computes
  s.latitudes = latitudes;
  // Every body index is resolved once here, so the workers use these identities rather than the
  // table.
  for (int16_t body = 0; body <= kLastBodyIndex; ++body)
    s.bodies[static_cast<size_t>(body)] = ResolveBody(asteroids, body);
  s.place = ReadPlaceFile(programFolder, &s.placeProblem);
  return s;
}

Ephemeris::Ephemeris(const EphemerisSettings& settings) : settings_(settings) {}

double Ephemeris::DeltaTAt(double jd) {
  // Two moments are remembered and a new one replaces the older, so alternating between the same
  // two moments calls the library only for the first of each. The -1e300 starting moments match no
  // real question.
  for (int i = 0; i < 2; ++i)
    if (lastDeltaTJd_[i] == jd) return lastDeltaT_[i];
  const double value = swe::DeltaT(jd);
  lastDeltaTJd_[olderDeltaT_] = jd;
  lastDeltaT_[olderDeltaT_] = value;
  olderDeltaT_ = 1 - olderDeltaT_;
  return value;
}

Ephemeris::Entry* Ephemeris::Kept(double jd, int16_t body, int32_t flags) {
  Entry& e = entries_[Slot(jd, body, flags, kEntries)];
  // An entry counts only when its unit equals unit_: zeroed entries carry unit 0 while unit_
  // starts at 1, and each FreshStart raises unit_, so nothing from an earlier unit matches.
  return e.unit == unit_ && e.body == body && e.flags == flags && e.jd == jd ? &e : nullptr;
}

Ephemeris::Entry& Ephemeris::Keep(double jd, int16_t body, int32_t flags) {
  Entry& e = entries_[Slot(jd, body, flags, kEntries)];
  e.jd = jd;
  e.body = body;
  e.flags = flags;
  e.unit = unit_;
  // Clearing raw matters because the angle and obliquity keys write a single element of result;
  // without it a reused slot would keep the previous entry's other values.
  e.raw = Raw{};
  return e;
}

void Ephemeris::FreshStart() {
  swe::FreshStart();
  ++unit_;
  grid_.clear();
}

const Ephemeris::Raw& Ephemeris::Library(double jd, int16_t body, int32_t flags) {
  if (const Entry* kept = Kept(jd, body, flags)) return kept->raw;
  const BodyIdentity& id = settings_.bodies[static_cast<size_t>(body)];
  const double et = jd + DeltaTAt(jd);
  Raw raw;
  const swe::CallOutcome outcome =
      id.fixedStar ? swe::FixStar(id.lookupName, et, flags, raw.result) : swe::Calc(et, id.number, flags, raw.result);
  raw.ok = outcome.ok;
  // An empty library message is replaced, so a failure always carries a reason. Failures are kept
  // too, so asking again in the same unit returns the same failure without a second library call.
  if (!outcome.ok) raw.error = outcome.error.empty() ? "the library could not compute it" : outcome.error;
  Entry& e = Keep(jd, body, flags);
  e.raw = std::move(raw);
  return e.raw;
}

std::pair<double, double> Ephemeris::AngleAt(double jd, int16_t angle, BodyNotes* notes) {
  // A missing place is only noted; both values are still computed at 0 N 0 E.
  if (!settings_.place) Note(notes, angle, settings_.placeProblem);
  return {AngleLongitude(jd, angle), AngleDeclination(jd, angle)};
}

double Ephemeris::AngleLongitude(double jd, int16_t angle) {
  if (const Entry* kept = Kept(jd, angle, kAngleLongitudeKey)) return kept->raw.result[0];
  // Both angles at the place of the place file.
  const double latitude = settings_.place ? settings_.place->second : 0.0;
  const double longitude = settings_.place ? settings_.place->first : 0.0;
  int32_t flags = swe::kSwiEph + swe::kSpeed;
  if (settings_.sidereal) flags += swe::kSidereal;
  double asc = 0, mc = 0;
  // One call gives both angles; only the one asked for is kept, under its own body index.
  swe::HouseAngles(jd, flags, latitude, longitude, asc, mc);
  Entry& e = Keep(jd, angle, kAngleLongitudeKey);
  e.raw.result[0] = angle == kAscendant ? asc : mc;
  return e.raw.result[0];
}

double Ephemeris::AngleDeclination(double jd, int16_t angle) {
  if (const Entry* kept = Kept(jd, angle, kAngleDeclinationKey)) return kept->raw.result[1];
  const double longitude = AngleLongitude(jd, angle);
  const double declination = swe::EclipticToDeclination(longitude, swe::TrueObliquity(jd));
  Keep(jd, angle, kAngleDeclinationKey).raw.result[1] = declination;  // after AngleLongitude, which may share the slot
  return declination;
}

size_t Ephemeris::GridKeyHash::operator()(const GridKey& k) const {
  size_t h = std::hash<int64_t>()(k.index);
  h = h * 1000003u ^ std::hash<double>()(k.step);
  h = h * 1000003u ^ static_cast<size_t>(k.body);
  h = h * 1000003u ^ (k.helio ? 8u : 0u) ^ static_cast<size_t>(k.coordinate);
  return h;
}

Position Ephemeris::GridAt(int64_t index, double step, int16_t body, bool helio, Coordinate coordinate,
                           BodyNotes* notes) {
  const GridKey key{index, step, body, helio, coordinate};
  // Seeded nodes are looked up first; they outlive FreshStart, which empties grid_ only.
  if (const auto found = seeded_.find(key); found != seeded_.end()) return found->second;
  if (const auto found = grid_.find(key); found != grid_.end()) return found->second;
  const Position p = At(gridOrigin_ + static_cast<double>(index) * step, body, helio, coordinate, notes);
  if (p.ok) grid_.emplace(key, p);
  return p;
}

void Ephemeris::SetGridOrigin(double jd) {
  // Nodes are keyed by index and not by moment, so under a new origin every stored node would
  // stand for another moment; both maps are emptied.
  if (jd == gridOrigin_) return;
  gridOrigin_ = jd;
  seeded_.clear();
  grid_.clear();
}

void Ephemeris::SeedGrid(int64_t index, double step, int16_t body, bool helio, Coordinate coordinate,
                         const Position& p) {
  if (p.ok) seeded_.emplace(GridKey{index, step, body, helio, coordinate}, p);
}

Position Ephemeris::At(double jd, int16_t body, bool helio, Coordinate coordinate, BodyNotes* notes) {
  Position p;
  if (body < 0 || body > kLastBodyIndex) {
    p.ok = false;
    Note(notes, body, "there is no body index " + std::to_string(body));
    return p;
  }
  if (body == kAscendant || body == kMidheaven) {
    if (helio) {
      p.ok = false;
      Note(notes, body,
           std::string(AngleName(body)) + " is a point of the sky seen from a place on Earth "
                                          "and has no heliocentric position");
      return p;
    }
    if (!settings_.place) Note(notes, body, settings_.placeProblem);
    if (coordinate != Coordinate::kDeclination) {
      p.value = AngleLongitude(jd, body);
      return p;
    }
    // Half a second is 1/172800 of a day (86400 s times 2), so the two declinations lie one second
    // apart.
    const double halfSecond = 1.0 / 172800.0;
    const double after = AngleDeclination(jd + halfSecond, body);
    const double before = AngleDeclination(jd - halfSecond, body);
    p.value = AngleDeclination(jd, body);
    p.speed = after - before;  // change over one second, as the program defines it
    return p;
  }
  int32_t flags = swe::kSwiEph + swe::kSpeed;
  if (helio) flags += swe::kHelio;
  // Without equatorial coordinates result[1] is the ecliptic latitude, which is what "Use
  // latitudes" asks for; with them it is the declination.
  if (coordinate == Coordinate::kDeclination && !settings_.latitudes) flags += swe::kEquatorial;
  if (coordinate == Coordinate::kMeanLongitude) flags += swe::kNoNutation;
  if (settings_.sidereal) flags += swe::kSidereal;
  const Raw* raw = BodyAnswer(jd, body, flags, notes);
  if (!raw) {
    p.ok = false;
    return p;
  }
  const bool longitude = coordinate != Coordinate::kDeclination;
  p.value = raw->result[longitude ? 0 : 1];
  p.speed = raw->result[longitude ? 3 : 4];
  return p;
}

const Ephemeris::Raw* Ephemeris::BodyAnswer(double jd, int16_t body, int32_t flags, BodyNotes* notes) {
  const BodyIdentity& id = settings_.bodies[static_cast<size_t>(body)];
  // An identity problem from the asteroid file is noted without asking the library.
  if (!id.problem.empty()) {
    Note(notes, body, id.problem);
    return nullptr;
  }
  const Raw& raw = Library(jd, body, flags);
  if (!raw.ok) {
    // A missing ephemeris file is noted in the library's own words; any other failure gets the
    // kLibraryFailureNote prefix.
    Note(notes, body, MissingFileReason(raw.error) ? raw.error : std::string(kLibraryFailureNote) + raw.error);
    return nullptr;
  }
  return &raw;
}

Position Ephemeris::LongitudeOnly(double jd, int16_t body, bool helio, BodyNotes* notes) {
  if (body < 0 || body > kLastBodyIndex || body == kAscendant || body == kMidheaven)
    return At(jd, body, helio, Coordinate::kLongitude, notes);
  Position p;
  int32_t flags = swe::kSwiEph;
  if (helio) flags += swe::kHelio;
  if (settings_.sidereal) flags += swe::kSidereal;
  const Raw* raw = BodyAnswer(jd, body, flags, notes);
  if (!raw) {
    p.ok = false;
    return p;
  }
  p.value = raw->result[0];
  return p;
}

double Ephemeris::Obliquity(double jd) {
  if (const Entry* kept = Kept(jd, 0, kObliquityKey)) return kept->raw.result[0];
  const double value = swe::TrueObliquity(jd);
  Keep(jd, 0, kObliquityKey).raw.result[0] = value;
  return value;
}

Coverage CoverageOf(Ephemeris& ephemeris, int16_t body, bool helio, double fromJd, double toJd) {
  Coverage c;
  auto gives = [&](double jd, std::string* reason) {
    BodyNotes notes;
    const bool ok = ephemeris.At(jd, body, helio, Coordinate::kLongitude, &notes).ok;
    if (!ok && reason && !notes.empty()) *reason = notes.begin()->second;
    return ok;
  };
  // Probes lie evenly with at most kCoverageProbeDays between neighbours: for 219150 days the
  // ceiling is 2, so probes is 3, k runs 0..3, and moments fall 0, 73050, 146100 and 219150 days
  // after fromJd.
  const int probes = 1 + static_cast<int>(std::ceil((toJd - fromJd) / kCoverageProbeDays));
  std::vector<double> at;
  std::vector<char> ok;
  bool any = false, all = true;
  for (int k = 0; k <= probes; ++k) {
    at.push_back(fromJd + (toJd - fromJd) * k / probes);
    ok.push_back(gives(at.back(), nullptr));
    any = any || ok.back();
    all = all && ok.back();
  }
  // A body given everywhere or nowhere stays whole; only a mix of successes and failures is
  // located.
  if (all || !any) return c;
  // Where the giving ends (or begins) between two probes, to within a day.
  auto edge = [&](double good, double bad) {
    // Bisection keeps good on the side that gives the body and stops once the two lie at most a
    // day apart, returning the giving side.
    while (std::fabs(bad - good) > 1.0) {
      const double middle = (good + bad) / 2.0;
      (gives(middle, nullptr) ? good : bad) = middle;
    }
    return good;
  };
  c.whole = false;
  size_t first = 0;
  while (ok[first]) ++first;  // the first probe that fails
  // The first failing probe is asked again only to record its reason.
  gives(at[first], &c.reason);
  const double kNone = std::nan("");
  // When the first probe fails, the gap reaches the range's start; otherwise the edge lies between
  // the last good probe and the first failing one.
  c.givenUntil = first == 0 ? kNone : edge(at[first - 1], at[first]);
  size_t last = first;
  while (last + 1 < ok.size() && !ok[last + 1]) ++last;
  // last is the final probe of the first run of failures; if it is the last probe the gap reaches
  // the range's end, otherwise the body is given again between last and last + 1.
  c.givenAgainFrom = last + 1 == ok.size() ? kNone : edge(at[last + 1], at[last]);
  return c;
}

bool MissingFileReason(std::string_view reason) {
  return reason.rfind("SwissEph file '", 0) == 0 && reason.find("' not found") != std::string_view::npos;
}

bool Ephemeris::Computable(double jd, int16_t body, bool helio, BodyNotes* notes) {
  const Position p = At(jd, body, helio, Coordinate::kLongitude, notes);
  // For the angles At succeeds even without a place, computing at 0 N 0 E, so this check refuses
  // them explicitly.
  if (p.ok && (body == kAscendant || body == kMidheaven) && !settings_.place) {
    Note(notes, body, settings_.placeProblem);
    return false;
  }
  return p.ok;
}

}  // namespace quenfar
