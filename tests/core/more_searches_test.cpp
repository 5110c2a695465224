// The searches of the "More searches" menu held against the library's own
// values: over a year (eclipses over a decade) the quantity each search
// watches is sampled every half hour straight from the library, every sign
// change the sampling shows is refined by bisection, and the events must
// match those moments one to one within a second: none missed, none twice,
// none that is not there.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "form/run_command.h"
#include "commands/more_search_commands.h"
#include "commands/search_request.h"
#include "form/form_request.h"
#include "search/longitude/longitude_scan.h"
#include "search/lunar/lunations.h"
#include "search/lunar/moon_walk.h"
#include "output/event_views.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

constexpr double kSecond = 1.0 / 86400.0;
constexpr double kSample = 1.0 / 48.0;                 // half an hour
constexpr double kYearFrom = 2453371.5, kYearTo = 2453736.5;  // 1 Jan 2005 .. 1 Jan 2006, 0 h UT
constexpr int kSun = 0, kMoon = 1;

double Wrap180(double x) {
  x = std::fmod(x, 360.0);
  if (x > 180.0) x -= 360.0;
  if (x <= -180.0) x += 360.0;
  return x;
}

// Straight from the library: geocentric tropical longitude, declination,
// obliquity. The samples of many functions fall on the same moments: the
// longitudes are kept.
double Longitude(double jd, int body) {
  static std::map<std::pair<double, int>, double> kept;
  const auto found = kept.find({jd, body});
  if (found != kept.end()) return found->second;
  double xx[6] = {0};
  char err[256] = "";
  swe_calc_ut(jd, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, err);
  if (kept.size() > 2000000) kept.clear();
  kept[{jd, body}] = xx[0];
  return xx[0];
}
double Declination(double jd, int body) {
  double xx[6] = {0};
  char err[256] = "";
  swe_calc_ut(jd, body, SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_EQUATORIAL, xx, err);
  return xx[1];
}
double Obliquity(double jd) {
  double xx[6] = {0};
  char err[256] = "";
  swe_calc_ut(jd, SE_ECL_NUT, 0, xx, err);
  return xx[0];
}

// The moment (to a hundredth of a second) where f changes sign in [a, b].
double Bisect(const std::function<double(double)>& f, double a, double b) {
  double fa = f(a);
  while (b - a > kSecond / 100.0) {
    const double m = (a + b) / 2.0, fm = f(m);
    if ((fm < 0) == (fa < 0)) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return (a + b) / 2.0;
}

// The sign changes of f sampled every half hour over [from, to], refined;
// a change where |f| is not below `near` on both sides is a jump, not a root.
std::vector<double> Roots(const std::function<double(double)>& f, double from, double to, double near) {
  std::vector<double> roots;
  double before = f(from);
  for (double t = from; t < to; t += kSample) {
    const double end = std::min(t + kSample, to), now = f(end);
    if ((before < 0) != (now < 0) && std::fabs(before) < near && std::fabs(now) < near) roots.push_back(Bisect(f, t, end));
    before = now;
  }
  return roots;
}

// Events and the library's moments match one to one within a second; the
// largest difference is reported.
void ExpectSameMoments(const std::vector<double>& events, const std::vector<double>& library, const std::string& what) {
  SCOPED_TRACE(what);
  std::vector<int> matched(library.size(), 0);
  double largest = 0;
  for (double jd : events) {
    int found = 0;
    for (size_t n = 0; n < library.size(); ++n)
      if (std::fabs(jd - library[n]) < kSecond) {
        ++found;
        ++matched[n];
        largest = std::max(largest, std::fabs(jd - library[n]) / kSecond);
      }
    EXPECT_EQ(found, 1) << "event at " << jd << " is not one moment of the library's";
  }
  for (size_t n = 0; n < library.size(); ++n) EXPECT_EQ(matched[n], 1) << "library moment " << library[n];
  ::testing::Test::RecordProperty("largest_difference_s_" + what, std::to_string(largest));
  std::printf("%s: %zu events, largest difference from the library %.3f s\n", what.c_str(), events.size(), largest);
}

// The moments of the events of a result's last run that pass a test.
std::vector<double> Moments(const Result& o, const std::function<bool(const Event&)>& keep) {
  std::vector<double> jds;
  for (const Event& e : LastPass(o).events)
    if (keep(e)) jds.push_back(e.jd);
  return jds;
}

Quenfar Year() {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtTZ = "0";
  return q;
}

TEST(OutOfBounds, AYearOfTheMoonAndThePlanetsAgainstTheLibrary) {
  for (bool latitudes : {false, true}) {
    Quenfar q = Year();
    TickOnly(q.chkP1Planets, {kMoon, 2, 3, 4});  // Moon, Mercury, Venus, Mars
    q.chkUseLatitudes = latitudes ? 1 : 0;       // out of bounds is a matter of declination all the same
    const Result o = Click(q, cmdOutOfBounds_Click);
    ASSERT_TRUE(o.ok) << o.error;
    int spells = 0;
    for (int body : {kMoon, 2, 3, 4}) {
      const auto excess = [body](double jd) { return std::fabs(Declination(jd, body)) - Obliquity(jd); };
      const std::vector<double> library = Roots(excess, kYearFrom, kYearTo, 30.0);
      ExpectSameMoments(Moments(o, [&](const Event& e) { return e.p1 == body; }), library,
                        "body " + std::to_string(body));
      for (const Event& e : LastPass(o).events) {
        if (e.p1 != body) continue;
        // The crossing's direction and hemisphere, and the spell's greatest declination.
        EXPECT_EQ(e.detail == event_detail::kGoesOut, excess(e.jd + 60 * kSecond) > 0) << e.jd;
        EXPECT_EQ(e.decl1 >= 0, Declination(e.jd, body) >= 0);
        EXPECT_NEAR(e.obliquity, Obliquity(e.jd), 1e-9);
        if (e.detail != event_detail::kGoesOut || e.influenceEnd == 0) continue;
        ++spells;
        EXPECT_EQ(e.influenceStart, e.jd);
        double sampled = 0;
        for (double t = e.jd; t <= e.influenceEnd; t += kSample / 6) sampled = std::max(sampled, std::fabs(Declination(t, body)));
        EXPECT_GE(std::fabs(e.peakValue), sampled - 1e-9) << e.jd;
        EXPECT_LT(std::fabs(e.peakValue) - sampled, 1e-4) << e.jd;
        EXPECT_NEAR(std::fabs(Declination(e.peakJd, body)), std::fabs(e.peakValue), 1e-9);
      }
    }
    EXPECT_GT(spells, 24);  // the Moon twice a month, Mars early in the year
    EXPECT_EQ(o.resultsBox, 1);
    EXPECT_NE(o.text.find("Mars      01/28/2005"), std::string::npos) << o.text;
  }
}

// The date text (month/day/year) of the calendar day a moment (UT) falls on.
std::string DayOf(double jd) {
  int year = 0, month = 0, day = 0;
  double hour = 0;
  swe_revjul(jd, SE_GREG_CAL, &year, &month, &day, &hour);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
  return text;
}

// A spell cut by an edge of the range has the greatest declination of the
// whole spell, also where that lies beyond the range: a search that starts
// after a spell's greatest declination, or ends before it, names the same
// moment and value as a search of the whole spell, never the range's edge.
TEST(OutOfBounds, ASpellCutByTheRangeHasTheGreatestDeclinationOfTheWholeSpell) {
  Quenfar q = Year();
  TickOnly(q.chkP1Planets, {kMoon, 4});  // the Moon's spells of days, Mars's of weeks
  const Result whole = Click(q, cmdOutOfBounds_Click);
  ASSERT_TRUE(whole.ok) << whole.error;
  int cut = 0;
  for (const Event& spell : LastPass(whole).events) {
    if (spell.detail != event_detail::kGoesOut || spell.influenceEnd == 0 || cut >= 8) continue;
    if (spell.peakJd - spell.jd < 1.5 || spell.influenceEnd - spell.peakJd < 1.5) continue;
    SCOPED_TRACE(DayOf(spell.jd));
    // From the day after the greatest declination's day to after the spell:
    // the spell began before the range, and so did its greatest declination.
    Quenfar after = q;
    TickOnly(after.chkP1Planets, {spell.p1});
    after.txtStartdate = DayOf(spell.peakJd + 1.0);
    after.txtEndDate = DayOf(spell.influenceEnd + 1.0);
    // To the day before the greatest declination's day: it comes after the range.
    Quenfar before = after;
    before.txtStartdate = DayOf(spell.jd - 1.0);
    before.txtEndDate = DayOf(spell.peakJd - 1.0);
    for (Quenfar* part : {&after, &before}) {
      const Result o = Click(*part, cmdOutOfBounds_Click);
      ASSERT_TRUE(o.ok) << o.error;
      const auto found = std::find_if(LastPass(o).events.begin(), LastPass(o).events.end(), [&](const Event& e) {
        return std::fabs(e.jd - (part == &after ? spell.influenceEnd : spell.jd)) < kSecond;
      });
      ASSERT_NE(found, LastPass(o).events.end()) << o.text;
      const Event same = *found;
      EXPECT_NEAR(same.peakJd, spell.peakJd, 2 * kSecond) << part->txtStartdate << " - " << part->txtEndDate;
      EXPECT_NEAR(same.peakValue, spell.peakValue, 1e-7);
      EXPECT_NEAR(same.peakValue, Declination(same.peakJd, spell.p1), 1e-9);
    }
    ++cut;
  }
  EXPECT_GE(cut, 4);
}

// Points on the ecliptic never pass the bound: two decades of them give nothing.
TEST(OutOfBounds, PointsOnTheEclipticAreLeftOut) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/1990";
  q.txtEndDate = "12/31/2010";
  TickOnly(q.chkP1Planets, {kSun, 10, 11, kAscendant, kMidheaven});
  const Result o = Click(q, cmdOutOfBounds_Click);
  ASSERT_TRUE(o.ok);
  EXPECT_TRUE(LastPass(o).events.empty()) << o.text;
  EXPECT_EQ(o.resultsBox, 1);
  EXPECT_EQ(o.text, "");
}

TEST(Lunations, AYearAgainstTheLibrary) {
  Quenfar q = Year();
  const Result o = Click(q, cmdLunations_Click);
  ASSERT_TRUE(o.ok) << o.error;
  int all = 0;
  for (int phase = 0; phase < 4; ++phase) {
    const auto offset = [phase](double jd) { return Wrap180(Longitude(jd, kMoon) - Longitude(jd, kSun) - 90.0 * phase); };
    const std::vector<double> library = Roots(offset, kYearFrom, kYearTo, 60.0);
    EXPECT_GE(library.size(), 12u);
    all += static_cast<int>(library.size());
    ExpectSameMoments(Moments(o, [&](const Event& e) { return e.detail == phase; }), library,
                      "phase " + std::to_string(phase));
  }
  EXPECT_EQ(static_cast<int>(LastPass(o).events.size()), all);
  EXPECT_EQ(o.resultsBox, 1);
  EXPECT_NE(o.text.find("\r\nNew Moon      01/10/2005 12:02:"), std::string::npos) << o.text;
}

// The library's own moments of a lunar eclipse: the Moon in the Earth's
// penumbra, sampled every five minutes around each full moon; of a solar
// eclipse: the Moon's shadow on the Earth, around each new moon.
TEST(Eclipses, ADecadeAgainstTheLibrary) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2001";
  q.txtEndDate = "12/31/2010";
  q.txtTZ = "0";
  const Result o = Click(q, cmdEclipses_Click);
  ASSERT_TRUE(o.ok) << o.error;
  const double from = 2451910.5, to = 2455562.5;  // 1 Jan 2001 .. 1 Jan 2011
  const std::vector<Event>& events = LastPass(o).events;
  int solar = 0, lunar = 0;
  for (int phase : {0, 2}) {
    const auto offset = [phase](double jd) { return Wrap180(Longitude(jd, kMoon) - Longitude(jd, kSun) - 90.0 * phase); };
    for (double syzygy : Roots(offset, from, to, 60.0)) {
      bool eclipse = false;
      for (double t = syzygy - 0.2; t <= syzygy + 0.2 && !eclipse; t += 5.0 / 1440.0) {
        double geopos[10] = {0}, attr[20] = {0};
        char err[256] = "";
        eclipse = phase == 0 ? swe_sol_eclipse_where(t, SEFLG_SWIEPH, geopos, attr, err) > 0
                             : swe_lun_eclipse_how(t, SEFLG_SWIEPH, nullptr, attr, err) > 0;
      }
      int listed = 0;
      for (const Event& e : events)
        if (std::fabs(e.jd - syzygy) < 0.5 && ((e.detail & event_detail::kLunar) != 0) == (phase == 2)) ++listed;
      EXPECT_EQ(listed, eclipse ? 1 : 0) << (phase == 0 ? "new" : "full") << " moon at " << syzygy;
      (phase == 0 ? solar : lunar) += eclipse ? 1 : 0;
    }
  }
  EXPECT_EQ(static_cast<int>(events.size()), solar + lunar);
  EXPECT_GE(solar, 20);
  EXPECT_GE(lunar, 20);
  // At each maximum: the library's type and magnitude there, and the greatest
  // eclipse (a lunar eclipse's magnitude is less a minute either side).
  for (const Event& e : events) {
    double geopos[10] = {0}, attr[20] = {0};
    char err[256] = "";
    const bool isLunar = (e.detail & event_detail::kLunar) != 0;
    if (isLunar) {
      const int32 type = swe_lun_eclipse_how(e.jd, SEFLG_SWIEPH, nullptr, attr, err);
      const bool penumbral = (type & SE_ECL_PENUMBRAL) != 0;
      EXPECT_EQ(penumbral, (e.detail & event_detail::kEclipseTypeMask) == event_detail::kPenumbral) << e.jd;
      EXPECT_NEAR(e.magnitude, penumbral ? attr[1] : attr[0], 1e-9);
      for (double side : {-1.0, 1.0}) {
        double other[20] = {0};
        swe_lun_eclipse_how(e.jd + side / 1440.0, SEFLG_SWIEPH, nullptr, other, err);
        EXPECT_LT(penumbral ? other[1] : other[0], e.magnitude) << e.jd;
      }
    } else {
      const int32 type = swe_sol_eclipse_where(e.jd, SEFLG_SWIEPH, geopos, attr, err);
      EXPECT_GT(type, 0);
      EXPECT_NEAR(e.magnitude, attr[8], 1e-9);
      // A hybrid eclipse is total or annular at the place of greatest eclipse.
      const uint8_t kind = e.detail & event_detail::kEclipseTypeMask;
      if (kind == event_detail::kHybrid) EXPECT_TRUE(type & (SE_ECL_TOTAL | SE_ECL_ANNULAR | SE_ECL_ANNULAR_TOTAL));
      else if (type & SE_ECL_TOTAL) EXPECT_EQ(kind, event_detail::kTotal);
      else if (type & SE_ECL_ANNULAR) EXPECT_EQ(kind, event_detail::kAnnular);
      else EXPECT_EQ(kind, event_detail::kPartial);
    }
    EXPECT_NEAR(e.lon1, Longitude(e.jd, e.p1), 1e-9);
  }
  EXPECT_EQ(o.resultsBox, 1);
  EXPECT_NE(o.text.find("hybrid solar eclipse    04/08/2005 20:3"), std::string::npos) << o.text;
  EXPECT_NE(o.text.find("total solar eclipse     03/29/2006"), std::string::npos);
  EXPECT_NE(o.text.find("total lunar eclipse     03/03/2007"), std::string::npos);
}

TEST(VoidOfCourse, AYearAgainstTheLibrary) {
  Quenfar q = Year();
  const Result o = Click(q, cmdVoidOfCourse_Click);  // to Sun..Pluto
  ASSERT_TRUE(o.ok) << o.error;
  const double from = kYearFrom - 3, to = kYearTo + 3;
  // Ingresses: the Moon's longitude past each multiple of 30.
  std::vector<double> ingresses;
  for (int cusp = 0; cusp < 360; cusp += 30) {
    const auto past = [cusp](double jd) { return Wrap180(Longitude(jd, kMoon) - cusp); };
    for (double r : Roots(past, from, to, 60.0)) ingresses.push_back(r);
  }
  std::sort(ingresses.begin(), ingresses.end());
  // Major aspects to Sun..Pluto, on either side.
  struct Aspect {
    double jd;
    int body;
    int angle;
  };
  std::vector<Aspect> aspects;
  for (int body : {0, 2, 3, 4, 5, 6, 7, 8, 9})
    for (int angle : {0, 60, 90, 120, 180})
      for (int side : {1, -1}) {
        if (side == -1 && (angle == 0 || angle == 180)) continue;
        const auto off = [body, angle, side](double jd) {
          return Wrap180(Longitude(jd, kMoon) - Longitude(jd, body) - side * angle);
        };
        for (double r : Roots(off, from, to, 60.0)) aspects.push_back({r, body, angle});
      }
  std::sort(aspects.begin(), aspects.end(), [](const Aspect& a, const Aspect& b) { return a.jd < b.jd; });
  std::vector<double> starts, ends;
  std::vector<Aspect> lastAspects;
  for (size_t k = 0; k + 1 < ingresses.size(); ++k) {
    double start = ingresses[k];
    Aspect last{0, -1, 0};
    for (const Aspect& a : aspects)
      if (a.jd >= ingresses[k] && a.jd < ingresses[k + 1]) last = a;
    if (last.body >= 0) start = last.jd;
    if (start < kYearFrom || start >= kYearTo) continue;
    starts.push_back(start);
    ends.push_back(ingresses[k + 1]);
    lastAspects.push_back(last);
  }
  EXPECT_GT(starts.size(), 150u);  // a period in nearly every sign the Moon passes
  ExpectSameMoments(Moments(o, [](const Event& e) { return e.kind == EventKind::kVoidOfCourse; }), starts, "starts");
  for (const Event& e : LastPass(o).events) {
    for (size_t n = 0; n < starts.size(); ++n) {
      if (std::fabs(e.jd - starts[n]) >= kSecond) continue;
      EXPECT_NEAR(e.influenceStart, starts[n], kSecond);
      EXPECT_NEAR(e.influenceEnd, ends[n], kSecond);
      if (lastAspects[n].body < 0) {
        EXPECT_EQ(e.detail, event_detail::kVoidFromIngress);
      } else {
        EXPECT_EQ(e.p2, lastAspects[n].body) << e.jd;
        EXPECT_EQ(e.angle, lastAspects[n].angle) << e.jd;
      }
    }
  }
}

// The signs a period names are those of what it is: the sign the Moon is in
// through the period (the library's longitude halfway through it) and the
// sign it enters at the end (a minute after), never the sign of a longitude
// the ingress solve stopped at a hair short of the sign's edge; in the
// listing, the data file and the export alike. With Pluto alone a third of
// the periods are void from the ingress.
TEST(VoidOfCourse, SignsAreThoseOfThePeriodAndOfTheNextIngress) {
  const char* kAbbreviations[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
  const auto signAt = [](double jd) { return static_cast<int>(std::floor(Longitude(jd, kMoon) / 30.0)) + 1; };
  for (bool plutoAlone : {false, true}) {
    SCOPED_TRACE(plutoAlone ? "to Pluto" : "to Sun..Pluto");
    Quenfar q = Year();
    q.voidOfCourseToP2Set = plutoAlone;
    TickOnly(q.chkP2Planets, {9});
    const Result o = Click(q, cmdVoidOfCourse_Click);
    ASSERT_TRUE(o.ok) << o.error;
    int fromIngress = 0;
    for (const Event& e : LastPass(o).events) {
      const int during = signAt((e.influenceStart + e.influenceEnd) / 2.0);
      const int after = signAt(e.influenceEnd + 60 * kSecond);
      EXPECT_EQ(e.signDuring, during) << e.jd;
      EXPECT_EQ(e.signAfter, after) << e.jd;
      EXPECT_EQ(after, during % 12 + 1) << e.jd;
      const std::string ends = std::string(", enters ") + kAbbreviations[after - 1] + "\r\n";
      if (e.detail == event_detail::kVoidFromIngress) {
        ++fromIngress;
        const std::string said = std::string(" = void of course, no aspect in ") + kAbbreviations[during - 1] + ends;
        EXPECT_NE(o.text.find(LocalTimeText(o, e.influenceEnd) + said), std::string::npos) << said;
      } else {
        EXPECT_NE(o.text.find(LocalTimeText(o, e.influenceEnd) + " = void of course, last "), std::string::npos);
      }
    }
    if (plutoAlone) {
      EXPECT_GT(fromIngress, 40);
    }
    // The data file's sign columns (9 and 10), row by row in the order of the listing.
    const std::vector<std::string> lines =
        FileLines(q.outputFolder + "/data_output/void_of_course_20050101_20051231.txt");
    const EventPass& pass = LastPass(o);
    ASSERT_EQ(lines.size(), pass.byTime.size() + 1);
    for (size_t r = 0; r < pass.byTime.size(); ++r) {
      const Event& e = pass.events[static_cast<size_t>(pass.byTime[r])];
      const std::vector<std::string> f = Fields(lines[r + 1]);
      ASSERT_EQ(f.size(), 10u);
      EXPECT_EQ(f[8], std::to_string(signAt((e.influenceStart + e.influenceEnd) / 2.0))) << lines[r + 1];
      EXPECT_EQ(f[9], std::to_string(signAt(e.influenceEnd + 60 * kSecond))) << lines[r + 1];
    }
  }
}

TEST(Midpoints, AYearAgainstTheLibrary) {
  Quenfar q = Year();
  TickOnly(q.chkP1Planets, {kSun, 3, 4});  // Sun, Venus, Mars
  TickAspects(q, {0, 7, 14});               // 000, 090, 180
  q.midpointPairs = "Jupiter/Saturn, Sun/Moon";
  const Result o = Click(q, cmdMidpoints_Click);
  ASSERT_TRUE(o.ok) << o.error;
  const std::pair<int, int> pairs[] = {{5, 6}, {kSun, kMoon}};
  size_t total = 0;
  for (int body : {kSun, 3, 4})
    for (const auto& [a, b] : pairs)
      for (int slot : {0, 7, 14}) {
        const int angle = slot == 0 ? 0 : slot == 7 ? 90 : 180;
        std::vector<double> library;
        for (int side : {1, -1}) {
          if (side == -1 && angle != 90) continue;
          // Where the pair stands opposite the nearer midpoint jumps by 180
          // degrees; the sampling takes that for a jump, not a root.
          const auto off = [body, a = a, b = b, angle, side](double jd) {
            const double la = Longitude(jd, a), mid = la + Wrap180(Longitude(jd, b) - la) / 2.0;
            return Wrap180(Longitude(jd, body) - mid - side * angle);
          };
          for (double r : Roots(off, kYearFrom, kYearTo, 20.0)) library.push_back(r);
        }
        total += library.size();
        ExpectSameMoments(Moments(o, [&](const Event& e) { return e.p1 == body && e.pair[0] == a && e.pair[1] == b && e.slot == slot; }),
                          library, "body " + std::to_string(body) + " pair " + std::to_string(a) + "/" +
                                       std::to_string(b) + " slot " + std::to_string(slot));
      }
  EXPECT_EQ(LastPass(o).events.size(), total);
  EXPECT_GT(total, 60u);
  EXPECT_EQ(o.resultsBox, 1);
  EXPECT_NE(o.text.find("Jupiter/Saturn"), std::string::npos);
}

TEST(Midpoints, PairsAreReadByCaptionOrIndexAndRefusedWithTheirMessage) {
  const Quenfar q = StartedProgram();
  std::string error;
  const auto pairs = ReadMidpointPairs(q.chkP2PlanetsCaption, " mars/JUPITER ,0/1,", &error);
  ASSERT_TRUE(pairs.has_value()) << error;
  ASSERT_EQ(pairs->size(), 2u);
  EXPECT_EQ((*pairs)[0].a, 4);
  EXPECT_EQ((*pairs)[0].b, 5);
  EXPECT_EQ((*pairs)[1].a, 0);
  EXPECT_EQ((*pairs)[1].b, 1);
  const struct {
    const char* text;
    const char* message;
  } refused[] = {{"", "Name the pairs"},
                 {"Mars", "Cannot read the midpoint pair \"Mars\""},
                 {"Mars/Vulcan", "Cannot read the midpoint pair \"Mars/Vulcan\""},
                 {"Mars/Mars", "names one body twice"},
                 {"Mars/Jupiter,99/1", "\"99/1\""}};
  for (const auto& c : refused) {
    error.clear();
    EXPECT_FALSE(ReadMidpointPairs(q.chkP2PlanetsCaption, c.text, &error).has_value()) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
  }
  Quenfar helio = StartedProgram();
  helio.midpointPairs = "Sun/Moon";
  helio.chkP2Planets_G_or_H = 1;
  const Result o = Click(helio, cmdMidpoints_Click);
  EXPECT_FALSE(o.ok);
  EXPECT_NE(o.error.find("no heliocentric position"), std::string::npos) << o.error;
}

// An unreadable date stops every command of the menu before anything is written.
TEST(MoreSearches, AnUnreadableDateWritesNothing) {
  for (const CommandInfo& c : MoreSearchCommands()) {
    Quenfar q = StartedProgram();
    q.txtStartdate = "13/2005";
    q.midpointPairs = "Mars/Jupiter";
    const Result o = RunCommand(q, c);
    EXPECT_FALSE(o.ok) << c.cliName;
    EXPECT_NE(o.error.find("Cannot read the start date"), std::string::npos) << o.error;
    EXPECT_TRUE(o.runs.empty()) << c.cliName;
    EXPECT_TRUE(o.files.empty()) << c.cliName;
  }
}

// The Moon walked from crossing to crossing gives the events of the scan in
// two-hour steps, in the same order, at the same moments (to well under a
// millisecond): its phases, its ingresses (against the degree 0) and its
// major aspects to Sun..Pluto and to a natal point, over ten years.
TEST(MoonWalk, GivesTheEventsOfTheScan) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2014";
  q.txtTZ = "0";
  const Request r = RequestOf(q);
  struct Case {
    const char* name;
    SearchInputs in;
  };
  std::vector<Case> cases;
  {
    SearchInputs phases = MoonScanInputs(SearchInputsOf(r, CalcMode::kLunations, 1), {0.0f, 90.0f, 180.0f});
    phases.p2.fill(0);
    phases.p2[kSun] = 1;
    cases.push_back({"phases", phases});
    SearchInputs signs = MoonScanInputs(SearchInputsOf(r, CalcMode::kIngresses, 0),
                                        {0.0f, 30.0f, 60.0f, 90.0f, 120.0f, 150.0f, 180.0f});
    signs.zodiacDegree = 0;
    cases.push_back({"ingresses", signs});
    SearchInputs aspects = MoonScanInputs(SearchInputsOf(r, CalcMode::kAspects, 1), {0.0f, 60.0f, 90.0f, 120.0f, 180.0f});
    aspects.p2.fill(0);
    for (int b : {0, 2, 3, 4, 5, 6, 7, 8, 9}) aspects.p2[static_cast<size_t>(b)] = 1;
    cases.push_back({"aspects", aspects});
    SearchInputs natal = MoonScanInputs(SearchInputsOf(r, CalcMode::kAspects, 1), {90.0f, 120.0f});
    natal.transit = false;
    natal.p2.fill(0);
    natal.p2[4] = 1;
    ComputeNatalPositions(natal);
    cases.push_back({"natal", natal});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<SearchRun> walked = WalkMoon(c.in, RunControl{});
    ASSERT_TRUE(walked);
    const SearchRun scanned = Start_Calcs(c.in, LongitudeScanOptions{}, RunControl{});
    const std::vector<Event>& a = walked->pass.events;
    const std::vector<Event>& b = scanned.pass.events;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(a.size(), 300u);
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(a[i].jd, b[i].jd, 1e-8) << i;
      EXPECT_EQ(a[i].slot, b[i].slot) << i;
      EXPECT_EQ(a[i].p2, b[i].p2) << i;
      EXPECT_NEAR(Wrap180(a[i].lon1 - b[i].lon1), 0.0, 1e-6) << i;  // an ingress into Aries from either side
      EXPECT_EQ(a[i].signAfter, b[i].signAfter) << i;
    }
    EXPECT_EQ(walked->pass.byTime, scanned.pass.byTime);
  }
}

}  // namespace
