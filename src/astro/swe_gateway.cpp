#include "astro/swe_gateway.h"

#include <swephexp.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace quenfar::swe {
namespace {
std::atomic<uint64_t> g_calls{0};
inline void Count() { g_calls.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

void SetEphePath(const std::string& path) {
  Count();
  std::vector<char> buf(path.begin(), path.end());
  buf.push_back('\0');
  swe_set_ephe_path(buf.data());
}

double DeltaT(double jdUt) {
  Count();
  return swe_deltat(jdUt);
}

void SetSiderealLahiri() {
  Count();
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
}

CallOutcome Calc(double jdEt, int32_t body, int32_t flags, Result& out) {
  Count();
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[AS_MAXCH] = {0};
  int32_t rc = swe_calc(jdEt, body, flags, xx, err);
  CallOutcome outcome;
  if (rc < 0) {
    outcome.ok = false;
    outcome.error = err;
    for (double& v : xx) v = 0;
  }
  for (int i = 0; i < 6; ++i) out[static_cast<size_t>(i)] = xx[i];
  return outcome;
}

CallOutcome FixStar(const std::string& name, double jdEt, int32_t flags, Result& out) {
  Count();
  // The library writes the star's full name back into the buffer.
  char star[SE_MAX_STNAME * 2 + 2] = {0};
  std::strncpy(star, name.c_str(), SE_MAX_STNAME);
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[AS_MAXCH] = {0};
  int32_t rc = swe_fixstar2(star, jdEt, flags, xx, err);
  CallOutcome outcome;
  if (rc < 0) {
    outcome.ok = false;
    outcome.error = err;
    for (double& v : xx) v = 0;
  }
  for (int i = 0; i < 6; ++i) out[static_cast<size_t>(i)] = xx[i];
  return outcome;
}

void HouseAngles(double jdUt, int32_t flags, double latitude, double longitude,
                 double& ascendant, double& midheaven) {
  Count();
  double cusps[37] = {0};
  double ascmc[11] = {0};
  swe_houses_ex(jdUt, flags, latitude, longitude, 'p', cusps, ascmc);
  ascendant = ascmc[0];
  midheaven = ascmc[1];
}

double TrueObliquity(double jdUt) {
  Count();
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[AS_MAXCH] = {0};
  swe_calc_ut(jdUt, SE_ECL_NUT, 0, xx, err);
  return xx[0];
}

double EclipticToDeclination(double longitude, double obliquity) {
  Count();
  double in[3] = {longitude, 0, 0};
  double outp[3] = {0, 0, 0};
  swe_cotrans(in, outp, -obliquity);
  return outp[1];
}

void RevJulGregorian(double jd, int& year, int& month, int& day, double& hour) {
  Count();
  swe_revjul(jd, SE_GREG_CAL, &year, &month, &day, &hour);
}

std::string PlanetName(int32_t body) {
  Count();
  char name[AS_MAXCH] = {0};
  swe_get_planet_name(body, name);
  return std::string(name);
}

uint64_t CallCount() { return g_calls.load(std::memory_order_relaxed); }

}  // namespace quenfar::swe
