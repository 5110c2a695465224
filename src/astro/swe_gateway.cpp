#include "astro/swe_gateway.h"

#include <swephexp.h>

#include <array>
#include <atomic>
#include <limits>
#include <cstring>
#include <vector>

namespace quenfar::swe {
namespace {
std::atomic<uint64_t> g_calls{0};
std::atomic<uint64_t> g_hits{0};
inline void Count() { g_calls.fetch_add(1, std::memory_order_relaxed); }

// Results of recent position calls, keyed by (Ephemeris Time, body, flags).
// A scan asks for the same body at the same moment at the end of one step
// and at the start of the next, and again when its solver starts; the
// library's answer for the same question is always the same.
struct CachedPosition {
  bool used = false;
  double jdEt = 0;
  int32_t body = 0, flags = 0;
  Result result{};
  CallOutcome outcome;
};
constexpr size_t kCacheSize = 4096;
std::array<CachedPosition, kCacheSize> g_positions;

size_t CacheSlot(double jdEt, int32_t body, int32_t flags) {
  uint64_t bits = 0;
  std::memcpy(&bits, &jdEt, sizeof bits);
  uint64_t h = bits * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(body)) << 32) ^ static_cast<uint32_t>(flags);
  h *= 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>(h >> 52) % kCacheSize;
}

void ClearPositionCache() {
  for (auto& e : g_positions) e.used = false;
}

// Fills out from the library's result array; a failed call gives zeros and the library's text.
CallOutcome Outcome(int32_t rc, const double (&xx)[6], const char* err, Result& out) {
  CallOutcome outcome;
  if (rc < 0) {
    outcome.ok = false;
    outcome.error = err;
  }
  for (size_t i = 0; i < 6; ++i) out[i] = rc < 0 ? 0.0 : xx[i];
  return outcome;
}
}  // namespace

void SetEphePath(const std::string& path) {
  Count();
  ClearPositionCache();
  std::vector<char> buf(path.begin(), path.end());
  buf.push_back('\0');
  swe_set_ephe_path(buf.data());
}

double DeltaT(double jdUt) {
  // The snapshots of a scan alternate between the two ends of a step.
  static double lastJd[2] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  static double lastDeltaT[2] = {0, 0};
  static int older = 0;
  for (int i = 0; i < 2; ++i) {
    if (jdUt == lastJd[i]) {
      g_hits.fetch_add(1, std::memory_order_relaxed);
      return lastDeltaT[i];
    }
  }
  Count();
  const double value = swe_deltat(jdUt);
  lastJd[older] = jdUt;
  lastDeltaT[older] = value;
  older = 1 - older;
  return value;
}

void SetSiderealLahiri() {
  Count();
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
}

CallOutcome Calc(double jdEt, int32_t body, int32_t flags, Result& out) {
  CachedPosition& entry = g_positions[CacheSlot(jdEt, body, flags)];
  if (entry.used && entry.jdEt == jdEt && entry.body == body && entry.flags == flags) {
    g_hits.fetch_add(1, std::memory_order_relaxed);
    out = entry.result;
    return entry.outcome;
  }
  Count();
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[AS_MAXCH] = {0};
  const int32_t rc = swe_calc(jdEt, body, flags, xx, err);
  const CallOutcome outcome = Outcome(rc, xx, err, out);
  entry = CachedPosition{true, jdEt, body, flags, out, outcome};
  return outcome;
}

CallOutcome FixStar(const std::string& name, double jdEt, int32_t flags, Result& out) {
  Count();
  // The library writes the star's full name back into the buffer.
  char star[SE_MAX_STNAME * 2 + 2] = {0};
  std::strncpy(star, name.c_str(), SE_MAX_STNAME);
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[AS_MAXCH] = {0};
  const int32_t rc = swe_fixstar2(star, jdEt, flags, xx, err);
  return Outcome(rc, xx, err, out);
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

uint64_t CacheHits() { return g_hits.load(std::memory_order_relaxed); }

}  // namespace quenfar::swe
