#include "astro/positions.h"

#include <fstream>
#include <string>

#include "app/number_text.h"
#include "astro/body_catalogue.h"
#include "astro/swe_gateway.h"

namespace quenfar {
namespace {

constexpr double kMidheavenLatitude = 40.705921;
constexpr double kMidheavenLongitude = -74.009399;

enum class Coordinate { Longitude, Declination };

// The common steps of the four position procedures.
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
  if (body == kAscendant || body == kMidheaven) return r;  // no library body: the angles are handled by the callers
  const BodyIdentity id = ResolveBody(q, body);
  swe::CallOutcome outcome = id.fixedStar ? swe::FixStar(id.lookupName, et, flags, r)
                                          : swe::Calc(et, id.number, flags, r);
  if (!outcome.ok) {
    *ok = false;
    std::string reason = outcome.error.empty() ? "the library could not compute it" : outcome.error;
    const size_t where = reason.find(" in PATH");  // the search path adds nothing for the user
    if (where != std::string::npos) reason = reason.substr(0, where) + " in the ephemeris folders";
    q.unavailableBodies.insert({body, reason});
  }
  return r;
}

double PlaceFileLine(const std::string& path, int line) {
  std::ifstream f(path);
  std::string text;
  for (int i = 1; i <= line; ++i) {
    if (!std::getline(f, text)) return 0.0;
  }
  return Val(text);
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
  const std::string place = q.programFolder + "/set_geographic_lng_lat.txt";
  const double longitude = PlaceFileLine(place, 1);
  const double latitude = PlaceFileLine(place, 2);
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
  if (body == kAscendant || body == kMidheaven) return true;
  bool ok = true;
  Compute(q, jd, body, helio, Coordinate::Longitude, &ok);
  return ok;
}

std::string UnavailableBodiesMessage(const Quenfar& q) {
  std::string text;
  for (const auto& [body, reason] : q.unavailableBodies) {
    std::string caption = q.chkP1PlanetsCaption[static_cast<size_t>(body)];
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    if (caption.empty()) caption = "body " + std::to_string(body);
    text += "Could not compute " + caption + " (body " + std::to_string(body) + "): " + reason +
            "; its events are left out.\n";
  }
  return text;
}

}  // namespace quenfar
