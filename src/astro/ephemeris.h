// Positions of catalogue bodies for one command: the settings read once from
// the window's state (sidereal zodiac, "Use latitudes", what the library is
// asked for each body index, the place of the chart angles), and a worker's
// memory of recent library answers. A command makes one EphemerisSettings;
// every thread that computes positions for it owns one Ephemeris over them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "astro/body_catalogue.h"
#include "astro/swe_gateway.h"
#include "base/catalogue_indices.h"

namespace quenfar {

// Longitude, or declination (the ecliptic latitude with "Use latitudes"),
// or the longitude from the mean equinox of date: without the nutation,
// which moves every longitude of one moment by the same angle and so drops
// out of the separation of two of them (the searches of pairs scan and
// solve those, and ask for the true longitudes at the exact moment).
enum class Coordinate : uint8_t { kLongitude, kDeclination, kMeanLongitude };

// A body's coordinate (degrees) and its speed (degrees per day; for the
// declination of the chart angles the change over one second) at a moment.
// A position the library could not give is 0 with ok false.
struct Position {
  double value = 0;
  double speed = 0;
  bool ok = true;
};

// Bodies that could not be computed, with the reason: (body index, reason).
using BodyNotes = std::set<std::pair<int16_t, std::string>>;

// A noted reason that is a failure of the library on a file that is there
// (a damaged file, a date it refuses), not a file that is not installed,
// begins so; it ends with the moment asked for where a body is checked.
inline constexpr std::string_view kLibraryFailureNote = "the ephemeris library failed: ";

// Whether a noted reason is an ephemeris file that is not installed
// ("SwissEph file 'se00433s.se1' not found ...").
bool MissingFileReason(std::string_view reason);

struct EphemerisSettings {
  bool sidereal = false;   // "Use sidereal zodiac" (Lahiri)
  bool latitudes = false;  // "Use latitudes"
  std::array<BodyIdentity, kBodyCount> bodies{};  // what the library is asked for each body index
  // Place of the chart angles (the Ascendant and the Midheaven) from the
  // place file (longitude east, latitude north, degrees); without it both
  // are taken at 0 N 0 E and noted as not computable.
  std::optional<std::pair<double, double>> place;
  std::string placeProblem;
};

// The settings for "Use sidereal zodiac", "Use latitudes", the bodies of an
// asteroid table, and the place file in the program folder, read now.
EphemerisSettings MakeEphemerisSettings(bool sidereal, bool latitudes, const AsteroidTable& asteroids,
                                        const std::string& programFolder);

// Where the library gives a body over a range of Julian days (UT), asked at
// both ends and at most kCoverageProbeDays apart between (its files each
// hold 600 years). `whole` when it gives the body everywhere asked, or
// nowhere (a file that is simply not installed, noted by the search);
// otherwise the first gap where the library cannot give the body, for
// `reason`: it gives the body up to `givenUntil` and again from
// `givenAgainFrom` (each to within a day; NaN where the gap reaches the
// range's start or end).
struct Coverage {
  bool whole = true;
  double givenUntil = 0, givenAgainFrom = 0;
  std::string reason;
};
inline constexpr double kCoverageProbeDays = 300.0 * 365.25;
class Ephemeris;
Coverage CoverageOf(Ephemeris& ephemeris, int16_t body, bool helio, double fromJd, double toJd);

// Place of the place file set_geographic_lng_lat.txt in a folder: geographic
// longitude (line 1, east positive) and latitude (line 2, north positive),
// each line read as its leading number. Nothing when the file cannot be read
// or the latitude is not between -90 and 90; the reason goes into *reason.
std::optional<std::pair<double, double>> ReadPlaceFile(const std::string& folder, std::string* reason);

class Ephemeris {
 public:
  explicit Ephemeris(const EphemerisSettings& settings);
  Ephemeris(const Ephemeris&) = delete;
  Ephemeris& operator=(const Ephemeris&) = delete;

  const EphemerisSettings& settings() const { return settings_; }

  // A body's position at jd (UT), geocentric or heliocentric, as the four
  // position procedures give it: the library's answer for the body's
  // identity with SEFLG_SWIEPH | SEFLG_SPEED (| SEFLG_HELCTR | SEFLG_EQUATORIAL
  // for declinations without "Use latitudes" | SEFLG_NONUT for the mean
  // longitude | SEFLG_SIDEREAL), at jd plus
  // delta T. The Ascendant and Midheaven come from the house angles, with
  // speed 0 for their longitude and, for their declination, the change over
  // the second around jd; they have no heliocentric position. A failure is
  // noted in *notes with the library's reason, when notes is given.
  Position At(double jd, int16_t body, bool helio, Coordinate coordinate, BodyNotes* notes = nullptr);

  // A body's longitude at jd as At gives it, without its speed, which costs
  // the library about a fifth less to compute (speed 0 in the answer). Not
  // for the chart angles.
  Position LongitudeOnly(double jd, int16_t body, bool helio, BodyNotes* notes = nullptr);

  // A body's position at the moment index * step (days, a Julian day in UT)
  // of a grid: At of that moment, asked of the library once for the command
  // and kept while it is computable (a failure is asked again and noted each
  // time). The influence walks interpolate between the nodes of such grids.
  Position GridAt(int64_t index, double step, int16_t body, bool helio, Coordinate coordinate,
                  BodyNotes* notes = nullptr);
  // The moment the grids count from (index 0; 0 until set): the grids of a
  // command start where its scan starts, so that the positions its scan
  // asked for on whole days can be given to them (SeedGrid). Setting
  // another origin forgets every grid.
  void SetGridOrigin(double jd);
  double gridOrigin() const { return gridOrigin_; }
  // Gives a grid the position At returned at its node index.
  void SeedGrid(int64_t index, double step, int16_t body, bool helio, Coordinate coordinate, const Position& p);

  // Starts a unit of work on the calling thread: the thread's library starts
  // afresh (swe::FreshStart) and the answers kept here are forgotten, but
  // for the grid nodes given by SeedGrid. What a unit finds then depends on
  // its own questions alone. A search hands its work to its threads in
  // units that do not depend on how many threads there are, so that the
  // same request gives the same bits on any number of them.
  void FreshStart();

  // Whether a body can be computed at jd in a frame; the reason of a body
  // that cannot goes into *notes. The chart angles need a readable place file.
  bool Computable(double jd, int16_t body, bool helio, BodyNotes* notes);

  // The true obliquity of the ecliptic of date at jd (UT), degrees: the
  // greatest declination the Sun reaches.
  double Obliquity(double jd);

  // The Ascendant's or Midheaven's ecliptic longitude and declination at jd.
  std::pair<double, double> AngleAt(double jd, int16_t angle, BodyNotes* notes);

 private:
  struct Raw {
    swe::Result result{};
    bool ok = true;
    std::string error;
  };
  const Raw& Library(double jd, int16_t body, int32_t flags);
  // The library's answer for a body of the catalogue (not a chart angle);
  // null, with the reason noted, when the body has no identity or the
  // library gives no position.
  const Raw* BodyAnswer(double jd, int16_t body, int32_t flags, BodyNotes* notes);
  double DeltaTAt(double jd);
  double AngleLongitude(double jd, int16_t angle);
  double AngleDeclination(double jd, int16_t angle);

  EphemerisSettings settings_;

  // Recent answers, keyed by the exact moment, the body and the flags: a
  // search asks again for the moments it has just used.
  struct Entry {
    double jd = 0;
    int32_t flags = 0;
    int16_t body = -1;
    uint32_t unit = 0;  // the unit of work it was asked in
    Raw raw;
  };
  Entry* Kept(double jd, int16_t body, int32_t flags);
  Entry& Keep(double jd, int16_t body, int32_t flags);
  struct GridKey {
    int64_t index = 0;
    double step = 0;
    int16_t body = 0;
    bool helio = false;
    Coordinate coordinate = Coordinate::kLongitude;
    bool operator==(const GridKey&) const = default;
  };
  struct GridKeyHash {
    size_t operator()(const GridKey& k) const;
  };
  // Grid nodes given by SeedGrid (kept for the command), and those asked of
  // the library in the current unit of work.
  std::unordered_map<GridKey, Position, GridKeyHash> seeded_, grid_;
  double gridOrigin_ = 0;
  uint32_t unit_ = 1;

  static constexpr size_t kEntries = 4096;
  std::array<Entry, kEntries> entries_{};
  double lastDeltaTJd_[2] = {-1e300, -1e300};
  double lastDeltaT_[2] = {0, 0};
  int olderDeltaT_ = 0;
};

}  // namespace quenfar
