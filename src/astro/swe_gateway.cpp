#include "astro/swe_gateway.h"

#include <swephexp.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace quenfar::swe {

static_assert(kEclipseTotal == SE_ECL_TOTAL && kEclipseAnnular == SE_ECL_ANNULAR && kEclipsePartial == SE_ECL_PARTIAL &&
              kEclipseHybrid == SE_ECL_ANNULAR_TOTAL && kEclipsePenumbral == SE_ECL_PENUMBRAL);

namespace {

std::atomic<uint64_t> g_calls{0};
std::atomic<uint64_t> g_positionCalls{0};

void Count() { g_calls.fetch_add(1, std::memory_order_relaxed); }

std::atomic<bool> g_countUnique{false};
std::mutex g_uniqueMutex;
std::unordered_set<std::string> g_unique;
std::vector<Question> g_bodyQuestions;  // the distinct "calc" questions, first asked first

void CountPosition(double jd = 0, int32_t body = 0, int32_t flags = 0, const char* what = "") {
  g_calls.fetch_add(1, std::memory_order_relaxed);
  g_positionCalls.fetch_add(1, std::memory_order_relaxed);
  if (!g_countUnique.load(std::memory_order_relaxed)) return;
  std::string key(what);
  key.append(reinterpret_cast<const char*>(&jd), sizeof jd);
  key.append(reinterpret_cast<const char*>(&body), sizeof body);
  key.append(reinterpret_cast<const char*>(&flags), sizeof flags);
  std::lock_guard<std::mutex> lock(g_uniqueMutex);
  if (g_unique.insert(key).second && std::strcmp(what, "calc") == 0) g_bodyQuestions.push_back({jd, body, flags});
}

// The settings every thread applies, and their generation: a thread whose
// applied generation is older applies them before its next call.
struct Settings {
  std::string ephePath;
  CheckedEphemerisPath checkedPath;  // the folders of ephePath (or of SE_EPHE_PATH)
  bool haveEphePath = false;
  bool siderealLahiri = false;
};
std::mutex g_settingsMutex;
Settings g_settings;
std::atomic<uint64_t> g_generation{0};
thread_local uint64_t t_appliedGeneration = 0;
// No generation is ever this one: a thread that has it applies the settings again.
constexpr uint64_t kNotApplied = ~uint64_t{0};
// Whether this thread asked the library anything since its last fresh start.
thread_local bool t_used = false;

// The library keeps open files and buffers per thread; a thread that used it
// closes them when it ends, or they would stay allocated for good.
struct CloseAtThreadExit {
  ~CloseAtThreadExit() { swe_close(); }
};

void ApplySettingsToThisThread() {
  // Made the first time a thread comes here, ended when the thread ends.
  thread_local CloseAtThreadExit closer;
  (void)closer;
  t_used = true;
  const uint64_t current = g_generation.load(std::memory_order_acquire);
  if (current == t_appliedGeneration) return;
  Settings s;
  {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    s = g_settings;
  }
  if (s.haveEphePath) {
    std::vector<char> buf(s.ephePath.begin(), s.ephePath.end());
    buf.push_back('\0');
    swe_set_ephe_path(buf.data());
  }
  if (s.siderealLahiri) swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  t_appliedGeneration = current;
}

// Changes the settings; a change that leaves them as they were leaves every
// thread's library as it is (setting the path again would close its files).
template <typename Change>
void ChangeSettings(Change change) {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  const Settings before = g_settings;
  change(g_settings);
  if (g_settings.ephePath == before.ephePath && g_settings.haveEphePath == before.haveEphePath &&
      g_settings.siderealLahiri == before.siderealLahiri && g_generation.load() != 0)
    return;
  g_generation.fetch_add(1, std::memory_order_release);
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

// Fallbacks to the analytical ephemeris since they were last taken. Each
// thread remembers what it has already given in the current round, so that
// the lock is taken once per file and round, not once per call.
std::mutex g_fallbackMutex;
std::set<std::string> g_fallbacks;
std::atomic<uint64_t> g_fallbackRound{0};
thread_local uint64_t t_fallbackRound = 0;
thread_local std::set<std::string> t_fallbacksGiven;

// The files a library message names ("SwissEph file 'semo_18.se1' not found
// in PATH ..."), or the whole message.
std::set<std::string> FilesNamedIn(const std::string& message) {
  std::set<std::string> files;
  const std::string mark = "SwissEph file '";
  for (size_t at = message.find(mark); at != std::string::npos; at = message.find(mark, at + 1)) {
    const size_t from = at + mark.size(), to = message.find('\'', from);
    if (to == std::string::npos) break;
    files.insert(message.substr(from, to - from));
  }
  if (files.empty()) files.insert(message.empty() ? std::string("its ephemeris files") : message);
  return files;
}

void NoteFallback(const char* message) {
  const uint64_t round = g_fallbackRound.load(std::memory_order_acquire);
  if (round != t_fallbackRound) {
    t_fallbackRound = round;
    t_fallbacksGiven.clear();
  }
  if (!t_fallbacksGiven.insert(message).second) return;
  const std::set<std::string> files = FilesNamedIn(message);
  std::lock_guard<std::mutex> lock(g_fallbackMutex);
  g_fallbacks.insert(files.begin(), files.end());
}

}  // namespace

std::set<std::string> TakeFallbacks() {
  std::lock_guard<std::mutex> lock(g_fallbackMutex);
  std::set<std::string> taken;
  taken.swap(g_fallbacks);
  g_fallbackRound.fetch_add(1, std::memory_order_release);
  return taken;
}

std::vector<std::string> SetEphePath(const std::string& path) {
  Count();
  const char* environment = std::getenv("SE_EPHE_PATH");
  CheckedEphemerisPath checked = CheckEphemerisPath(path, environment);
  // The library takes SE_EPHE_PATH before the path it is given: a folder
  // left out is left out of the variable. Set before any search starts a thread.
  if (checked.fromEnvironment && !checked.skipped.empty()) ::setenv("SE_EPHE_PATH", checked.path.c_str(), 1);
  ChangeSettings([&](Settings& s) {
    s.ephePath = checked.path;
    s.checkedPath = checked;
    s.haveEphePath = true;
  });
  ApplySettingsToThisThread();
  return checked.skipped;
}

CheckedEphemerisPath EphePathInUse() {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  return g_settings.checkedPath;
}

void SetSiderealLahiri() {
  Count();
  ChangeSettings([](Settings& s) { s.siderealLahiri = true; });
  ApplySettingsToThisThread();
}

void FreshStart() {
  if (!t_used) return;
  Count();
  swe_close();  // the files, the segments read and the answers kept, and the settings
  t_used = false;
  t_appliedGeneration = kNotApplied;
}

double DeltaT(double jdUt) {
  ApplySettingsToThisThread();
  Count();
  return swe_deltat(jdUt);
}

CallOutcome Calc(double jdEt, int32_t body, int32_t flags, Result& out) {
  ApplySettingsToThisThread();
  CountPosition(jdEt, body, flags, "calc");
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[AS_MAXCH] = {0};
  const int32_t rc = swe_calc(jdEt, body, flags, xx, err);
  if (rc >= 0 && (flags & SEFLG_SWIEPH) && !(rc & SEFLG_SWIEPH)) NoteFallback(err);
  return Outcome(rc, xx, err, out);
}

CallOutcome FixStar(const std::string& name, double jdEt, int32_t flags, Result& out) {
  ApplySettingsToThisThread();
  CountPosition(jdEt, 0, flags, name.c_str());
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
  ApplySettingsToThisThread();
  CountPosition(jdUt, static_cast<int32_t>(latitude * 1e6), flags, "houses");
  double cusps[37] = {0};
  double ascmc[11] = {0};
  swe_houses_ex(jdUt, flags, latitude, longitude, 'p', cusps, ascmc);
  ascendant = ascmc[0];
  midheaven = ascmc[1];
}

double TrueObliquity(double jdUt) {
  ApplySettingsToThisThread();
  CountPosition(jdUt, 0, 0, "obliquity");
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

EclipseFound NextSolarEclipse(double jdUt) {
  ApplySettingsToThisThread();
  CountPosition(jdUt, 0, 0, "solar eclipse");
  EclipseFound found;
  double tret[10] = {0};
  char err[AS_MAXCH] = {0};
  const int32_t type = swe_sol_eclipse_when_glob(jdUt, SEFLG_SWIEPH, 0, tret, 0, err);
  if (type <= 0) {
    found.outcome.ok = false;
    found.outcome.error = err[0] ? err : "the library found no solar eclipse";
    return found;
  }
  found.maximumJd = tret[0];
  found.type = type;
  double geopos[10] = {0};
  double attr[20] = {0};
  CountPosition(tret[0], 0, 0, "solar eclipse where");
  if (swe_sol_eclipse_where(tret[0], SEFLG_SWIEPH, geopos, attr, err) < 0) {
    found.outcome.ok = false;
    found.outcome.error = err;
    return found;
  }
  found.magnitude = attr[8];
  return found;
}

EclipseFound NextLunarEclipse(double jdUt) {
  ApplySettingsToThisThread();
  CountPosition(jdUt, 0, 0, "lunar eclipse");
  EclipseFound found;
  double tret[10] = {0};
  char err[AS_MAXCH] = {0};
  const int32_t type = swe_lun_eclipse_when(jdUt, SEFLG_SWIEPH, 0, tret, 0, err);
  if (type <= 0) {
    found.outcome.ok = false;
    found.outcome.error = err[0] ? err : "the library found no lunar eclipse";
    return found;
  }
  found.maximumJd = tret[0];
  found.type = type;
  double attr[20] = {0};
  CountPosition(tret[0], 0, 0, "lunar eclipse how");
  // Without a place: the eclipse as such, not as seen from somewhere.
  if (swe_lun_eclipse_how(tret[0], SEFLG_SWIEPH, nullptr, attr, err) < 0) {
    found.outcome.ok = false;
    found.outcome.error = err;
    return found;
  }
  found.magnitude = (type & SE_ECL_PENUMBRAL) ? attr[1] : attr[0];
  return found;
}

void RevJulGregorian(double jd, int& year, int& month, int& day, double& hour) {
  Count();
  swe_revjul(jd, SE_GREG_CAL, &year, &month, &day, &hour);
}

double JulDay(int year, int month, int day, double hour, bool gregorian) {
  Count();
  return swe_julday(year, month, day, hour, gregorian ? SE_GREG_CAL : SE_JUL_CAL);
}

void RevJul(double jd, bool gregorian, int& year, int& month, int& day, double& hour) {
  Count();
  swe_revjul(jd, gregorian ? SE_GREG_CAL : SE_JUL_CAL, &year, &month, &day, &hour);
}

std::string PlanetName(int32_t body) {
  ApplySettingsToThisThread();
  Count();
  char name[AS_MAXCH] = {0};
  swe_get_planet_name(body, name);
  return std::string(name);
}

uint64_t CallCount() { return g_calls.load(std::memory_order_relaxed); }

uint64_t PositionCallCount() { return g_positionCalls.load(std::memory_order_relaxed); }

void CountUniqueQuestions(bool on) {
  std::lock_guard<std::mutex> lock(g_uniqueMutex);
  if (on) {
    g_unique.clear();
    g_bodyQuestions.clear();
  }
  g_countUnique = on;
}

uint64_t UniqueQuestions() {
  std::lock_guard<std::mutex> lock(g_uniqueMutex);
  return g_unique.size();
}

std::vector<Question> DistinctBodyQuestions() {
  std::lock_guard<std::mutex> lock(g_uniqueMutex);
  return g_bodyQuestions;
}

}  // namespace quenfar::swe
