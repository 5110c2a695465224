// The position procedures against the library called directly with the same
// flags, Ephemeris Time and place; the chart angles against the library's
// house computation, their declination speeds against the speeds it gives.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <utility>
#include <string>
#include <thread>

#include "base/number_text.h"
#include "astro/body_catalogue.h"
#include "astro/comma_items.h"
#include "form/form_readers.h"
#include "astro/positions.h"
#include "astro/swe_gateway.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

const double kMoments[] = {2453705.5, 2453720.123456, 2433182.196527, 2415020.75, 2488069.5};

// The change of an angle's declination over one second, as the program
// gives it, against the library's speed of the angle: the two agree to a
// part in ten thousand.
void ExpectChangeOverOneSecond(double programChange, double libraryDeclinationSpeed) {
  const double perSecond = libraryDeclinationSpeed * kSecond;
  EXPECT_NEAR(programChange, perSecond, std::fabs(perSecond) * 1e-4 + 1e-12);
}

}  // namespace

// The position procedures on the ephemeris the form q describes at the time
// of the call, with the speed of the last answer and the notes of them all.
class Positions : public ::testing::Test {
 protected:
  Quenfar q = StartedProgram();
  BodyNotes notes;
  double speed = 0;

  double Keep(const Position& p) {
    speed = p.speed;
    return p.value;
  }
  double Geo(double jd, int16_t body) { return Keep(Get_1_Planet_geo(Now(), jd, body, &notes)); }
  double Helio(double jd, int16_t body) { return Keep(Get_1_Planet_helio(Now(), jd, body, &notes)); }
  double Decl(double jd, int16_t body) { return Keep(Get_1_Planet_decl(Now(), jd, body, &notes)); }
  double Latitude(double jd, int16_t body) { return Keep(Get_1_Planet_latitude(Now(), jd, body, &notes)); }
  double Selected(double jd, int16_t body, int16_t selector) {
    return Keep(Get_correct_planet_calculation(Now(), jd, body, selector, &notes));
  }
  std::pair<double, double> Ascendant(double jd) { return AscendantAt(Now(), jd, &notes); }
  std::pair<double, double> Midheaven(double jd) { return MidheavenAt(Now(), jd, &notes); }
  bool Computable(double jd, int16_t body, bool helio) { return Now().Computable(jd, body, helio, &notes); }

 private:
  Ephemeris& Now() {
    ephemeris_ = std::make_unique<Ephemeris>(ReadEphemerisSettings(q));
    return *ephemeris_;
  }
  std::unique_ptr<Ephemeris> ephemeris_;
};

// The flags the gateway passes are the library's own.
TEST_F(Positions, TheGatewaysFlagsAreTheLibrarysOwn) {
  EXPECT_EQ(swe::kSwiEph, SEFLG_SWIEPH);
  EXPECT_EQ(swe::kHelio, SEFLG_HELCTR);
  EXPECT_EQ(swe::kSpeed, SEFLG_SPEED);
  EXPECT_EQ(swe::kEquatorial, SEFLG_EQUATORIAL);
  EXPECT_EQ(swe::kSidereal, SEFLG_SIDEREAL);
  EXPECT_EQ(swe::kAstOffset, SE_AST_OFFSET);
}

TEST_F(Positions, GeocentricAndHeliocentricLongitudes) {
  for (double jd : kMoments) {
    for (int16_t body = 0; body <= 20; ++body) {
      const LibraryPosition geo = LibraryPositionAt(jd, body);
      EXPECT_DOUBLE_EQ(Geo(jd, body), geo.longitude) << body << " " << jd;
      EXPECT_DOUBLE_EQ(speed, geo.speed) << body;
      const LibraryPosition helio = LibraryPositionAt(jd, body, {.helio = true});
      EXPECT_DOUBLE_EQ(Helio(jd, body), helio.longitude) << body << " " << jd;
      EXPECT_DOUBLE_EQ(speed, helio.speed) << body;
    }
  }
  EXPECT_TRUE(notes.empty());
  // The library's own UT interface agrees to well under a second of arc.
  for (int16_t body : std::initializer_list<int16_t>{0, 1, 4, 9}) {
    double xx[6] = {0};
    char err[AS_MAXCH] = {0};
    swe_calc_ut(kMoments[1], body, SEFLG_SWIEPH | SEFLG_SPEED, xx, err);
    EXPECT_NEAR(Geo(kMoments[1], body), xx[0], 1e-5) << body;
  }
}

TEST_F(Positions, DeclinationsAndLatitudes) {
  for (CheckValue latitudes : std::initializer_list<CheckValue>{0, 1}) {
    q.chkUseLatitudes = latitudes;
    for (double jd : kMoments) {
      for (int16_t body : std::initializer_list<int16_t>{0, 1, 2, 3, 5, 9, 11, 15, 20}) {
        const LibraryPosition geo = LibraryPositionAt(jd, body);
        EXPECT_DOUBLE_EQ(Decl(jd, body), geo.Declination(latitudes)) << body;
        EXPECT_DOUBLE_EQ(speed, geo.DeclinationSpeed(latitudes)) << body;
        const LibraryPosition helio = LibraryPositionAt(jd, body, {.helio = true});
        EXPECT_DOUBLE_EQ(Latitude(jd, body), helio.Declination(latitudes)) << body;
        EXPECT_DOUBLE_EQ(speed, helio.DeclinationSpeed(latitudes)) << body;
        EXPECT_DOUBLE_EQ(Selected(jd, body, 0), geo.Declination(latitudes));
        EXPECT_DOUBLE_EQ(Selected(jd, body, 1), helio.Declination(latitudes));
      }
    }
  }
  // Ecliptic latitude and declination really differ: over a month the Moon's
  // latitude stays within about 5.3 degrees, its declination goes beyond 18.
  double largestLatitude = 0, largestDeclination = 0;
  for (int day = 0; day < 28; ++day) {
    q.chkUseLatitudes = 1;
    largestLatitude = std::max(largestLatitude, std::fabs(Decl(2453705.5 + day, 1)));
    q.chkUseLatitudes = 0;
    largestDeclination = std::max(largestDeclination, std::fabs(Decl(2453705.5 + day, 1)));
  }
  EXPECT_LT(largestLatitude, 5.4);
  EXPECT_GT(largestDeclination, 18.0);
}

TEST_F(Positions, SiderealLahiri) {
  q.chkUseSiderealZodiac = 1;
  for (double jd : kMoments) {
    for (int16_t body : std::initializer_list<int16_t>{0, 1, 4, 7, 10, 17}) {
      const double lon = Geo(jd, body);
      const double lonSpeed = speed;
      const double helio = Helio(jd, body);
      const double decl = Decl(jd, body);
      const LibraryPosition geo = LibraryPositionAt(jd, body, {.sidereal = true});
      EXPECT_DOUBLE_EQ(lon, geo.longitude) << body;
      EXPECT_DOUBLE_EQ(lonSpeed, geo.speed) << body;
      EXPECT_DOUBLE_EQ(helio, LibraryPositionAt(jd, body, {.helio = true, .sidereal = true}).longitude) << body;
      EXPECT_DOUBLE_EQ(decl, geo.declination) << body;
    }
  }
  // Tropical minus sidereal is the Lahiri ayanamsha, about 23.9 degrees in 2005.
  q.chkUseSiderealZodiac = 0;
  const double tropical = Geo(kMoments[0], 0);
  q.chkUseSiderealZodiac = 1;
  const double sidereal = Geo(kMoments[0], 0);
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  const double ayanamsha = std::fmod(tropical - sidereal + 360.0, 360.0);
  EXPECT_NEAR(ayanamsha, swe_get_ayanamsa_ut(kMoments[0]), 0.01);  // within the nutation in longitude
  EXPECT_NEAR(ayanamsha, 23.9, 0.1);
}

TEST_F(Positions, AscendantAtThePlaceOfThePlaceFile) {
  const Place place = ShippedPlace();
  for (CheckValue sidereal : std::initializer_list<CheckValue>{0, 1}) {
    q.chkUseSiderealZodiac = sidereal;
    for (double jd : kMoments) {
      const LibraryPosition asc = LibraryAngleAt(jd, kAscendant, place, {.sidereal = sidereal != 0});
      speed = 99;
      EXPECT_DOUBLE_EQ(Geo(jd, kAscendant), asc.longitude);
      EXPECT_EQ(speed, 0.0);
      const auto [ascLongitude, ascDeclination] = Ascendant(jd);
      EXPECT_DOUBLE_EQ(ascLongitude, asc.longitude);
      EXPECT_DOUBLE_EQ(ascDeclination, asc.declination);
      // The declination, and as speed its change over one second (not per
      // day); "Use latitudes" does not apply to the angles.
      for (CheckValue latitudes : std::initializer_list<CheckValue>{0, 1}) {
        q.chkUseLatitudes = latitudes;
        EXPECT_DOUBLE_EQ(Decl(jd, kAscendant), asc.declination);
        ExpectChangeOverOneSecond(speed, asc.declinationSpeed);
      }
      q.chkUseLatitudes = 0;
    }
  }
  EXPECT_TRUE(notes.empty());
}

TEST_F(Positions, MidheavenAtThePlaceOfThePlaceFile) {
  const Place place = ShippedPlace();
  // The file that ships holds the place the Midheaven always had.
  EXPECT_DOUBLE_EQ(place.longitude, -74.009399);
  EXPECT_DOUBLE_EQ(place.latitude, 40.705921);
  for (double jd : kMoments) {
    const LibraryPosition mc = LibraryAngleAt(jd, kMidheaven, place);
    EXPECT_DOUBLE_EQ(Geo(jd, kMidheaven), mc.longitude);
    EXPECT_EQ(speed, 0.0);
    const auto [mcLongitude, mcDeclination] = Midheaven(jd);
    EXPECT_DOUBLE_EQ(mcLongitude, mc.longitude);
    EXPECT_DOUBLE_EQ(mcDeclination, mc.declination);
    EXPECT_DOUBLE_EQ(Decl(jd, kMidheaven), mc.declination);
    ExpectChangeOverOneSecond(speed, mc.declinationSpeed);
  }
}

// Both angles follow the place file at once, each to the library's house
// computation at the new place.
TEST_F(Positions, ChangingThePlaceFileMovesBothAnglesAtOnce) {
  q.programFolder = MakeTempFolder();
  const std::string file = q.programFolder + "/set_geographic_lng_lat.txt";
  const double jd = kMoments[1];
  const Place newYork{-74.009399, 40.705921}, tokyo{139.6917, 35.6895}, delhi{77.2090, 28.6139};
  std::ofstream(file) << "-74.009399\r\n40.705921\r\n";
  const double ascNewYork = Geo(jd, kAscendant);
  const double mcNewYork = Geo(jd, kMidheaven);
  EXPECT_DOUBLE_EQ(ascNewYork, LibraryAngleAt(jd, kAscendant, newYork).longitude);
  EXPECT_DOUBLE_EQ(mcNewYork, LibraryAngleAt(jd, kMidheaven, newYork).longitude);
  std::ofstream(file) << "139.6917\r\n35.6895\r\nignored\r\n";
  const double ascTokyo = Geo(jd, kAscendant);
  const double mcTokyo = Geo(jd, kMidheaven);
  EXPECT_DOUBLE_EQ(ascTokyo, LibraryAngleAt(jd, kAscendant, tokyo).longitude);
  EXPECT_DOUBLE_EQ(mcTokyo, LibraryAngleAt(jd, kMidheaven, tokyo).longitude);
  EXPECT_GT(std::fabs(ascTokyo - ascNewYork), 1.0);
  EXPECT_GT(std::fabs(mcTokyo - mcNewYork), 1.0);
  std::ofstream(file) << "77.2090\r\n28.6139\r\n";
  for (double when : kMoments) {
    const LibraryPosition mc = LibraryAngleAt(when, kMidheaven, delhi);
    EXPECT_DOUBLE_EQ(Geo(when, kMidheaven), mc.longitude);
    const auto [mcLongitude, mcDeclination] = Midheaven(when);
    EXPECT_DOUBLE_EQ(mcLongitude, mc.longitude);
    EXPECT_DOUBLE_EQ(mcDeclination, mc.declination);
    EXPECT_DOUBLE_EQ(Decl(when, kMidheaven), mc.declination);
  }
  // Files from other systems: CR alone or LF at the line ends, a byte-order mark.
  for (const char* other : {"139.6917\r35.6895\r", "\xEF\xBB\xBF" "139.6917\n35.6895\n"}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << other;
    EXPECT_DOUBLE_EQ(Geo(jd, kAscendant), ascTokyo) << other;
    EXPECT_DOUBLE_EQ(Geo(jd, kMidheaven), mcTokyo) << other;
  }
  EXPECT_TRUE(notes.empty());
}

TEST_F(Positions, AnUnreadablePlaceFileMakesBothAnglesUnavailable) {
  const double jd = kMoments[0];
  struct Case {
    const char* content;  // nullptr: no file
    bool usable;
  } cases[] = {{nullptr, false}, {"10\n95\n", false}, {"10\n-90.5\n", false}, {"", true}, {"garbage\n", true}};
  for (const auto& c : cases) {
    for (int16_t angle : {kAscendant, kMidheaven}) {
      q = StartedProgram();
      notes.clear();
      q.programFolder = MakeTempFolder();
      if (c.content) std::ofstream(q.programFolder + "/set_geographic_lng_lat.txt") << c.content;
      EXPECT_EQ(Computable(jd, angle, false), c.usable) << (c.content ? c.content : "(none)");
      Geo(jd, angle);
      EXPECT_EQ(notes.empty(), c.usable);
      if (!c.usable) {
        EXPECT_EQ(notes.begin()->first, angle);
        EXPECT_NE(notes.begin()->second.find("set_geographic_lng_lat.txt"), std::string::npos);
      }
    }
  }
}

TEST_F(Positions, TheAnglesHaveNoHeliocentricPosition) {
  for (int16_t angle : {kAscendant, kMidheaven}) {
    notes.clear();
    speed = 5;
    EXPECT_EQ(Helio(kMoments[0], angle), 0.0);
    EXPECT_EQ(speed, 0.0);
    speed = 5;
    EXPECT_EQ(Latitude(kMoments[0], angle), 0.0);
    EXPECT_EQ(speed, 0.0);
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_NE(notes.begin()->second.find("heliocentric"), std::string::npos);
    EXPECT_FALSE(Computable(kMoments[0], angle, true));
    EXPECT_TRUE(Computable(kMoments[0], angle, false));
  }
}

TEST_F(Positions, SelectorOtherThanZeroOrOneComputesNothing) {
  for (int16_t selector : std::initializer_list<int16_t>{2, -1, 3, 32767}) {
    speed = 123.25;
    EXPECT_EQ(Selected(kMoments[0], 1, selector), 0.0);
    EXPECT_EQ(speed, 0.0);
    EXPECT_TRUE(notes.empty());
  }
}

TEST_F(Positions, FixedStarsFromTheAsteroidFile) {
  ASSERT_TRUE(ResolveBody(q.asteroidTable, 35).fixedStar);
  for (double jd : kMoments) {
    const LibraryPosition regulus = LibraryStarAt("regulus", jd);
    ASSERT_TRUE(regulus.ok) << regulus.error;
    EXPECT_DOUBLE_EQ(Geo(jd, 35), regulus.longitude);
    EXPECT_DOUBLE_EQ(speed, regulus.speed);
    EXPECT_DOUBLE_EQ(Decl(jd, 35), regulus.declination);
    EXPECT_DOUBLE_EQ(Geo(jd, 33), LibraryStarAt("arcturus", jd).longitude);
  }
  // Regulus stands near 0 degrees Virgo (about 150 degrees) in these centuries.
  EXPECT_NEAR(Geo(kMoments[0], 35), 150.0, 1.0);
  EXPECT_TRUE(notes.empty());
}

TEST_F(Positions, AnUnknownStarIsNotedNotSilentlyZero) {
  q.asteroidTable[1] = {"No such star", "21", "1009999", "Nothing"};
  q.asteroidTable[2] = {std::string(300, 'x'), "22", "1009999", "Long"};  // longer than a star name can be
  for (int16_t body : std::initializer_list<int16_t>{21, 22}) {
    EXPECT_EQ(Geo(kMoments[0], body), 0.0);
    EXPECT_FALSE(Computable(kMoments[0], body, false));
  }
  ASSERT_EQ(notes.size(), 2u);
  for (const auto& [body, reason] : notes) EXPECT_NE(reason.find("star"), std::string::npos) << reason;
}

// Rows naming minor planet 99999, whose ephemeris file no installation has.
TEST_F(Positions, AsteroidsWithoutEphemerisFilesAreNotedWithTheReason) {
  UseMinorPlanetsWithoutFiles(q);
  const double jd = kMoments[0];
  for (int16_t body = 21; body <= 32; ++body) {
    const BodyIdentity id = ResolveBody(q.asteroidTable, body);
    ASSERT_FALSE(id.fixedStar);
    ASSERT_EQ(id.number, 109999);
    notes.clear();
    speed = 7;
    EXPECT_EQ(Geo(jd, body), 0.0);
    EXPECT_EQ(speed, 0.0);
    ASSERT_EQ(notes.size(), 1u);
    const auto& [noted, reason] = *notes.begin();
    EXPECT_EQ(noted, body);
    EXPECT_NE(reason.find("not found"), std::string::npos) << reason;
    EXPECT_NE(reason.find("se99999s.se1"), std::string::npos) << reason;  // names the missing file
    EXPECT_EQ(reason.find("PATH"), std::string::npos) << reason;
    EXPECT_FALSE(Computable(jd, body, false));
    EXPECT_FALSE(Computable(jd, body, true));
    const std::string message = UnavailableBodiesMessage(notes, q.chkP1PlanetsCaption);
    EXPECT_NE(message.find(TrimBlanks(q.chkP1PlanetsCaption[static_cast<size_t>(body)])), std::string::npos);
  }
  // A minor planet whose file no installation has.
  q.asteroidTable[1] = {"Nowhere", "21", "510000", "Nowhere"};
  q.chkP1PlanetsCaption[21] = "Nowhere";
  notes.clear();
  EXPECT_EQ(Helio(jd, 21), 0.0);
  EXPECT_FALSE(Computable(jd, 21, false));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes.begin()->second.find("500000"), std::string::npos);
  EXPECT_EQ(UnavailableBodiesMessage(notes, q.chkP1PlanetsCaption).rfind("Could not compute Nowhere (body 21): ", 0), 0u) << UnavailableBodiesMessage(notes, q.chkP1PlanetsCaption);
}

TEST_F(Positions, RowsThatDefineABodyUnusablyAndIndicesOutsideTheCatalogue) {
  q.asteroidTable[1] = {"Cut", "21", "", ""};
  q.asteroidTable[2] = {"Neg", "22", "-1", "Neg"};  // library number -1 would be the obliquity
  for (int16_t body : std::initializer_list<int16_t>{21, 22, -1, 39, 1000}) {
    notes.clear();
    EXPECT_EQ(Geo(kMoments[0], body), 0.0) << body;
    EXPECT_EQ(Decl(kMoments[0], body), 0.0) << body;
    EXPECT_FALSE(Computable(kMoments[0], body, false)) << body;
    EXPECT_EQ(notes.size(), 1u) << body;
  }
}

// The library keeps, per thread, the segment of a body's file it read last,
// and Jupiter's position of December 1801 read right after the segment
// before it differs in its last digits from the same position read afresh.
// A unit of work starts afresh: what it is answered does not depend on what
// its thread was asked before.
TEST(EphemerisFreshStart, AnswersAsALibraryAskedNothingBefore) {
  const Quenfar q = StartedProgram();
  const EphemerisSettings settings = ReadEphemerisSettings(q);
  constexpr double kDecember1801 = 2378850.18;
  constexpr int16_t kJupiter = 5;
  const auto onItsOwnThread = [&](bool askBefore, bool freshStart) {
    Position p;
    std::thread([&] {
      Ephemeris e(settings);
      if (askBefore) e.At(kDecember1801 - 3000.0, kJupiter, false, Coordinate::kLongitude);
      if (freshStart) e.FreshStart();
      p = e.At(kDecember1801, kJupiter, false, Coordinate::kLongitude);
    }).join();
    return p;
  };
  const Position fresh = onItsOwnThread(false, false);
  const Position afterTheSegmentBefore = onItsOwnThread(true, false);
  if (afterTheSegmentBefore.value == fresh.value && afterTheSegmentBefore.speed == fresh.speed)
    GTEST_SKIP() << "this library answers the same whatever it read before";
  const Position again = onItsOwnThread(true, true);
  EXPECT_EQ(again.value, fresh.value);
  EXPECT_EQ(again.speed, fresh.speed);
}
