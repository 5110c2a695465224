// The position procedures against the library called directly with the same
// flags, Ephemeris Time and place.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <string>

#include "base/number_text.h"
#include "astro/body_catalogue.h"
#include "astro/comma_items.h"
#include "astro/positions.h"
#include "astro/swe_gateway.h"
#include "support/test_program.h"

using namespace quenfar;
using quenfar::testing::MakeTempFolder;
using quenfar::testing::StartedProgram;

namespace {

struct Direct {
  double value[6] = {0, 0, 0, 0, 0, 0};
  int32_t rc = 0;
};

// swe_calc at jd (UT) + delta T, the way the program is meant to call it.
Direct Calc(double jdUt, int32_t number, int32_t flags) {
  Direct d;
  char err[AS_MAXCH] = {0};
  d.rc = swe_calc(jdUt + swe_deltat(jdUt), number, flags, d.value, err);
  return d;
}

Direct Star(const char* name, double jdUt, int32_t flags) {
  Direct d;
  char star[2 * SE_MAX_STNAME + 2] = {0};
  std::snprintf(star, sizeof star, "%s", name);
  char err[AS_MAXCH] = {0};
  d.rc = swe_fixstar2(star, jdUt + swe_deltat(jdUt), flags, d.value, err);
  return d;
}

// The place of the place file beside the tests, read here without the program.
struct Place {
  double longitude = 0, latitude = 0;
};
Place ShippedPlace() {
  std::ifstream f(quenfar::testing::ProgramFolder() + "/set_geographic_lng_lat.txt");
  Place p;
  f >> p.longitude >> p.latitude;
  return p;
}

// Ascendant (0) or Midheaven (1) longitude and declination straight from the library.
double AngleLongitude(double jd, int32_t flags, Place place, int which) {
  double cusps[13] = {0}, ascmc[10] = {0};
  swe_houses_ex(jd, flags, place.latitude, place.longitude, 'p', cusps, ascmc);
  return ascmc[which];
}
double Declination(double longitude, double jd) {
  double nut[6] = {0};
  char err[AS_MAXCH] = {0};
  swe_calc_ut(jd, SE_ECL_NUT, 0, nut, err);
  double in[3] = {longitude, 0, 0}, out[3] = {0, 0, 0};
  swe_cotrans(in, out, -nut[0]);
  return out[1];
}

const Place kMidheavenPlace{-74.009399, 40.705921};
const double kMoments[] = {2453705.5, 2453720.123456, 2433182.196527, 2415020.75, 2488069.5};
const int32_t kGeo = SEFLG_SWIEPH | SEFLG_SPEED;  // 258
const int32_t kHelio = kGeo | SEFLG_HELCTR;       // 266

}  // namespace

// The flags the gateway passes are the library's own.
TEST(Positions, TheGatewaysFlagsAreTheLibrarysOwn) {
  EXPECT_EQ(swe::kSwiEph, SEFLG_SWIEPH);
  EXPECT_EQ(swe::kHelio, SEFLG_HELCTR);
  EXPECT_EQ(swe::kSpeed, SEFLG_SPEED);
  EXPECT_EQ(swe::kEquatorial, SEFLG_EQUATORIAL);
  EXPECT_EQ(swe::kSidereal, SEFLG_SIDEREAL);
  EXPECT_EQ(swe::kAstOffset, SE_AST_OFFSET);
}

TEST(Positions, GeocentricAndHeliocentricLongitudes) {
  Quenfar q = StartedProgram();
  for (double jd : kMoments) {
    for (int16_t body = 0; body <= 20; ++body) {
      const Direct geo = Calc(jd, body, kGeo);
      EXPECT_DOUBLE_EQ(Get_1_Planet_geo(q, jd, body), geo.value[0]) << body << " " << jd;
      EXPECT_DOUBLE_EQ(q.bodySpeed, geo.value[3]) << body;
      const Direct helio = Calc(jd, body, kHelio);
      EXPECT_DOUBLE_EQ(Get_1_Planet_helio(q, jd, body), helio.value[0]) << body << " " << jd;
      EXPECT_DOUBLE_EQ(q.bodySpeed, helio.value[3]) << body;
    }
  }
  EXPECT_TRUE(q.unavailableBodies.empty());
  // The library's own UT interface agrees to well under a second of arc.
  for (int16_t body : std::initializer_list<int16_t>{0, 1, 4, 9}) {
    double xx[6] = {0};
    char err[AS_MAXCH] = {0};
    swe_calc_ut(kMoments[1], body, kGeo, xx, err);
    EXPECT_NEAR(Get_1_Planet_geo(q, kMoments[1], body), xx[0], 1e-5) << body;
  }
}

TEST(Positions, DeclinationsAndLatitudes) {
  Quenfar q = StartedProgram();
  for (CheckValue latitudes : std::initializer_list<CheckValue>{0, 1}) {
    q.chkUseLatitudes = latitudes;
    const int32_t equatorial = latitudes ? 0 : SEFLG_EQUATORIAL;
    for (double jd : kMoments) {
      for (int16_t body : std::initializer_list<int16_t>{0, 1, 2, 3, 5, 9, 11, 15, 20}) {
        const Direct geo = Calc(jd, body, kGeo | equatorial);
        EXPECT_DOUBLE_EQ(Get_1_Planet_decl(q, jd, body), geo.value[1]) << body;
        EXPECT_DOUBLE_EQ(q.bodySpeed, geo.value[4]) << body;
        const Direct helio = Calc(jd, body, kHelio | equatorial);
        EXPECT_DOUBLE_EQ(Get_1_Planet_latitude(q, jd, body), helio.value[1]) << body;
        EXPECT_DOUBLE_EQ(q.bodySpeed, helio.value[4]) << body;
        EXPECT_DOUBLE_EQ(Get_correct_planet_calculation(q, jd, body, 0), geo.value[1]);
        EXPECT_DOUBLE_EQ(Get_correct_planet_calculation(q, jd, body, 1), helio.value[1]);
      }
    }
  }
  // Ecliptic latitude and declination really differ: over a month the Moon's
  // latitude stays within about 5.3 degrees, its declination goes beyond 18.
  double largestLatitude = 0, largestDeclination = 0;
  for (int day = 0; day < 28; ++day) {
    q.chkUseLatitudes = 1;
    largestLatitude = std::max(largestLatitude, std::fabs(Get_1_Planet_decl(q, 2453705.5 + day, 1)));
    q.chkUseLatitudes = 0;
    largestDeclination = std::max(largestDeclination, std::fabs(Get_1_Planet_decl(q, 2453705.5 + day, 1)));
  }
  EXPECT_LT(largestLatitude, 5.4);
  EXPECT_GT(largestDeclination, 18.0);
}

TEST(Positions, SiderealLahiri) {
  Quenfar q = StartedProgram();
  q.chkUseSiderealZodiac = 1;
  for (double jd : kMoments) {
    for (int16_t body : std::initializer_list<int16_t>{0, 1, 4, 7, 10, 17}) {
      const double lon = Get_1_Planet_geo(q, jd, body);
      const double speed = q.bodySpeed;
      const double helio = Get_1_Planet_helio(q, jd, body);
      const double decl = Get_1_Planet_decl(q, jd, body);
      swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
      EXPECT_DOUBLE_EQ(lon, Calc(jd, body, kGeo | SEFLG_SIDEREAL).value[0]) << body;
      EXPECT_DOUBLE_EQ(speed, Calc(jd, body, kGeo | SEFLG_SIDEREAL).value[3]) << body;
      EXPECT_DOUBLE_EQ(helio, Calc(jd, body, kHelio | SEFLG_SIDEREAL).value[0]) << body;
      EXPECT_DOUBLE_EQ(decl, Calc(jd, body, kGeo | SEFLG_EQUATORIAL | SEFLG_SIDEREAL).value[1]) << body;
    }
  }
  // Tropical minus sidereal is the Lahiri ayanamsha, about 23.9 degrees in 2005.
  q.chkUseSiderealZodiac = 0;
  const double tropical = Get_1_Planet_geo(q, kMoments[0], 0);
  q.chkUseSiderealZodiac = 1;
  const double sidereal = Get_1_Planet_geo(q, kMoments[0], 0);
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  const double ayanamsha = std::fmod(tropical - sidereal + 360.0, 360.0);
  EXPECT_NEAR(ayanamsha, swe_get_ayanamsa_ut(kMoments[0]), 0.01);  // within the nutation in longitude
  EXPECT_NEAR(ayanamsha, 23.9, 0.1);
}

TEST(Positions, AscendantAtThePlaceOfThePlaceFile) {
  Quenfar q = StartedProgram();
  const Place place = ShippedPlace();
  for (CheckValue sidereal : std::initializer_list<CheckValue>{0, 1}) {
    q.chkUseSiderealZodiac = sidereal;
    const int32_t flags = sidereal ? (kGeo | SEFLG_SIDEREAL) : kGeo;
    for (double jd : kMoments) {
      if (sidereal) swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
      const double asc = AngleLongitude(jd, flags, place, 0);
      q.bodySpeed = 99;
      EXPECT_DOUBLE_EQ(Get_1_Planet_geo(q, jd, kAscendant), asc);
      EXPECT_EQ(q.bodySpeed, 0.0);
      AscendantAt(q, jd);
      EXPECT_DOUBLE_EQ(q.ascendantValues[0], asc);
      EXPECT_DOUBLE_EQ(q.ascendantValues[1], Declination(asc, jd));
      // The declination, and as speed its change over one second (not per day).
      const double halfSecond = 1.0 / 172800.0;
      const double before = Declination(AngleLongitude(jd - halfSecond, flags, place, 0), jd - halfSecond);
      const double after = Declination(AngleLongitude(jd + halfSecond, flags, place, 0), jd + halfSecond);
      for (CheckValue latitudes : std::initializer_list<CheckValue>{0, 1}) {  // "Use latitudes" does not apply to the angles
        q.chkUseLatitudes = latitudes;
        EXPECT_DOUBLE_EQ(Get_1_Planet_decl(q, jd, kAscendant), Declination(asc, jd));
        EXPECT_DOUBLE_EQ(q.bodySpeed, after - before);
      }
      q.chkUseLatitudes = 0;
      EXPECT_LT(std::fabs(q.bodySpeed), 0.01);  // a second's worth, not a day's
    }
  }
  EXPECT_TRUE(q.unavailableBodies.empty());
}

TEST(Positions, MidheavenAtItsFixedPlace) {
  Quenfar q = StartedProgram();
  for (double jd : kMoments) {
    const double mc = AngleLongitude(jd, kGeo, kMidheavenPlace, 1);
    EXPECT_DOUBLE_EQ(Get_1_Planet_geo(q, jd, kMidheaven), mc);
    MidheavenAt(q, jd);
    EXPECT_DOUBLE_EQ(q.midheavenValues[0], mc);
    EXPECT_DOUBLE_EQ(q.midheavenValues[1], Declination(mc, jd));
    EXPECT_EQ(q.bodySpeed, 0.0);
    EXPECT_DOUBLE_EQ(Get_1_Planet_decl(q, jd, kMidheaven), Declination(mc, jd));
    const double halfSecond = 1.0 / 172800.0;
    EXPECT_DOUBLE_EQ(q.bodySpeed, Declination(AngleLongitude(jd + halfSecond, kGeo, kMidheavenPlace, 1), jd + halfSecond) -
                                      Declination(AngleLongitude(jd - halfSecond, kGeo, kMidheavenPlace, 1), jd - halfSecond));
  }
}

TEST(Positions, ChangingThePlaceFileMovesTheAscendantAtOnceButNeverTheMidheaven) {
  Quenfar q = StartedProgram();
  q.programFolder = MakeTempFolder();
  const std::string file = q.programFolder + "/set_geographic_lng_lat.txt";
  const double jd = kMoments[1];
  std::ofstream(file) << "-74.009399\r\n40.705921\r\n";
  const double ascNewYork = Get_1_Planet_geo(q, jd, kAscendant);
  const double mc = Get_1_Planet_geo(q, jd, kMidheaven);
  std::ofstream(file) << "139.6917\r\n35.6895\r\nignored\r\n";
  const double ascTokyo = Get_1_Planet_geo(q, jd, kAscendant);
  EXPECT_DOUBLE_EQ(ascNewYork, AngleLongitude(jd, kGeo, {-74.009399, 40.705921}, 0));
  EXPECT_DOUBLE_EQ(ascTokyo, AngleLongitude(jd, kGeo, {139.6917, 35.6895}, 0));
  EXPECT_GT(std::fabs(ascTokyo - ascNewYork), 1.0);
  EXPECT_DOUBLE_EQ(Get_1_Planet_geo(q, jd, kMidheaven), mc);
  EXPECT_TRUE(q.unavailableBodies.empty());
}

TEST(Positions, AnUnreadablePlaceFileMakesTheAscendantUnavailable) {
  const double jd = kMoments[0];
  struct Case {
    const char* content;  // nullptr: no file
    bool usable;
  } cases[] = {{nullptr, false}, {"10\n95\n", false}, {"10\n-90.5\n", false}, {"", true}, {"garbage\n", true}};
  for (const auto& c : cases) {
    Quenfar q = StartedProgram();
    q.programFolder = MakeTempFolder();
    if (c.content) std::ofstream(q.programFolder + "/set_geographic_lng_lat.txt") << c.content;
    EXPECT_EQ(BodyComputable(q, jd, kAscendant, false), c.usable) << (c.content ? c.content : "(none)");
    Get_1_Planet_geo(q, jd, kAscendant);
    EXPECT_EQ(q.unavailableBodies.empty(), c.usable);
    if (!c.usable) {
      EXPECT_NE(q.unavailableBodies.begin()->second.find("set_geographic_lng_lat.txt"), std::string::npos);
    }
    EXPECT_TRUE(BodyComputable(q, jd, kMidheaven, false));
  }
}

TEST(Positions, TheAnglesHaveNoHeliocentricPosition) {
  Quenfar q = StartedProgram();
  for (int16_t angle : {kAscendant, kMidheaven}) {
    q.unavailableBodies.clear();
    q.bodySpeed = 5;
    EXPECT_EQ(Get_1_Planet_helio(q, kMoments[0], angle), 0.0);
    EXPECT_EQ(q.bodySpeed, 0.0);
    q.bodySpeed = 5;
    EXPECT_EQ(Get_1_Planet_latitude(q, kMoments[0], angle), 0.0);
    EXPECT_EQ(q.bodySpeed, 0.0);
    EXPECT_EQ(q.unavailableBodies.size(), 1u);
    EXPECT_NE(q.unavailableBodies.begin()->second.find("heliocentric"), std::string::npos);
    EXPECT_FALSE(BodyComputable(q, kMoments[0], angle, true));
    EXPECT_TRUE(BodyComputable(q, kMoments[0], angle, false));
  }
}

TEST(Positions, SelectorOtherThanZeroOrOneComputesNothing) {
  Quenfar q = StartedProgram();
  for (int16_t selector : std::initializer_list<int16_t>{2, -1, 3, 32767}) {
    q.bodySpeed = 123.25;
    EXPECT_EQ(Get_correct_planet_calculation(q, kMoments[0], 1, selector), 0.0);
    EXPECT_EQ(q.bodySpeed, 123.25);
  }
}

TEST(Positions, FixedStarsFromTheAsteroidFile) {
  Quenfar q = StartedProgram();
  ASSERT_TRUE(ResolveBody(q, 35).fixedStar);
  for (double jd : kMoments) {
    const Direct lon = Star("regulus", jd, kGeo);
    ASSERT_GE(lon.rc, 0);
    EXPECT_DOUBLE_EQ(Get_1_Planet_geo(q, jd, 35), lon.value[0]);
    EXPECT_DOUBLE_EQ(q.bodySpeed, lon.value[3]);
    EXPECT_DOUBLE_EQ(Get_1_Planet_decl(q, jd, 35), Star("regulus", jd, kGeo | SEFLG_EQUATORIAL).value[1]);
    EXPECT_DOUBLE_EQ(Get_1_Planet_geo(q, jd, 33), Star("arcturus", jd, kGeo).value[0]);
  }
  // Regulus stands near 0 degrees Virgo (about 150 degrees) in these centuries.
  EXPECT_NEAR(Get_1_Planet_geo(q, kMoments[0], 35), 150.0, 1.0);
  EXPECT_TRUE(q.unavailableBodies.empty());
}

TEST(Positions, AnUnknownStarIsNotedNotSilentlyZero) {
  Quenfar q = StartedProgram();
  q.asteroidTable[1] = {"No such star", "21", "1009999", "Nothing"};
  q.asteroidTable[2] = {std::string(100000, 'x'), "22", "1009999", "Long"};
  for (int16_t body : std::initializer_list<int16_t>{21, 22}) {
    EXPECT_EQ(Get_1_Planet_geo(q, kMoments[0], body), 0.0);
    EXPECT_FALSE(BodyComputable(q, kMoments[0], body, false));
  }
  ASSERT_EQ(q.unavailableBodies.size(), 2u);
  for (const auto& [body, reason] : q.unavailableBodies) EXPECT_NE(reason.find("star"), std::string::npos) << reason;
}

// Rows naming minor planet 99999, whose ephemeris file no installation has.
TEST(Positions, AsteroidsWithoutEphemerisFilesAreNotedWithTheReason) {
  Quenfar q = StartedProgram();
  quenfar::testing::UseMinorPlanetsWithoutFiles(q);
  const double jd = kMoments[0];
  for (int16_t body = 21; body <= 32; ++body) {
    const BodyIdentity id = ResolveBody(q, body);
    ASSERT_FALSE(id.fixedStar);
    ASSERT_EQ(id.number, 109999);
    q.unavailableBodies.clear();
    q.bodySpeed = 7;
    EXPECT_EQ(Get_1_Planet_geo(q, jd, body), 0.0);
    EXPECT_EQ(q.bodySpeed, 0.0);
    ASSERT_EQ(q.unavailableBodies.size(), 1u);
    const auto& [noted, reason] = *q.unavailableBodies.begin();
    EXPECT_EQ(noted, body);
    EXPECT_NE(reason.find("not found"), std::string::npos) << reason;
    EXPECT_NE(reason.find("se99999s.se1"), std::string::npos) << reason;  // names the missing file
    EXPECT_EQ(reason.find("PATH"), std::string::npos) << reason;
    EXPECT_FALSE(BodyComputable(q, jd, body, false));
    EXPECT_FALSE(BodyComputable(q, jd, body, true));
    const std::string message = UnavailableBodiesMessage(q);
    EXPECT_NE(message.find(TrimBlanks(q.chkP1PlanetsCaption[static_cast<size_t>(body)])), std::string::npos);
  }
  // A minor planet whose file no installation has.
  q.asteroidTable[1] = {"Nowhere", "21", "510000", "Nowhere"};
  q.chkP1PlanetsCaption[21] = "Nowhere";
  q.unavailableBodies.clear();
  EXPECT_EQ(Get_1_Planet_helio(q, jd, 21), 0.0);
  EXPECT_FALSE(BodyComputable(q, jd, 21, false));
  ASSERT_EQ(q.unavailableBodies.size(), 1u);
  EXPECT_NE(q.unavailableBodies.begin()->second.find("500000"), std::string::npos);
  EXPECT_EQ(UnavailableBodiesMessage(q).rfind("Could not compute Nowhere (body 21): ", 0), 0u) << UnavailableBodiesMessage(q);
}

TEST(Positions, RowsThatDefineABodyUnusablyAndIndicesOutsideTheCatalogue) {
  Quenfar q = StartedProgram();
  q.asteroidTable[1] = {"Cut", "21", "", ""};
  q.asteroidTable[2] = {"Neg", "22", "-1", "Neg"};  // library number -1 would be the obliquity
  for (int16_t body : std::initializer_list<int16_t>{21, 22, -1, 39, 1000}) {
    q.unavailableBodies.clear();
    EXPECT_EQ(Get_1_Planet_geo(q, kMoments[0], body), 0.0) << body;
    EXPECT_EQ(Get_1_Planet_decl(q, kMoments[0], body), 0.0) << body;
    EXPECT_FALSE(BodyComputable(q, kMoments[0], body, false)) << body;
    EXPECT_EQ(q.unavailableBodies.size(), 1u) << body;
  }
}
