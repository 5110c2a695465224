// The aspect listing of a run's events: standard layout, Velmira columns and
// the Dorsek layout, each built from a small run written by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/time_conversions.h"
#include "form/form_request.h"
#include "output/aspect_listing.h"
#include "search/common/event_order.h"
#include "support/test_program.h"

using namespace quenfar;

namespace {

const std::string CRLF = "\r\n";

// Julian day (UT) of a local time in December 2005 in the program's default
// time zone (8 hours west).
double LocalDecember2005(int day, int hour, int minute, int second) {
  return GetJulianDay(12, static_cast<int16_t>(day), 2005) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0 +
         8.0 / 24.0;
}

// Venus (3) 120 (slot 9) Saturn (6) at 12/05/2005 14:23:05 local time, as the
// longitude scan records it.
Event VenusTrineSaturn() {
  Event e;
  e.kind = EventKind::kAspect;
  e.jd = LocalDecember2005(5, 14, 23, 5);
  e.p1 = 3;
  e.slot = 9;
  e.p2 = 6;
  e.lon1 = e.geoLon1 = 123.456;
  e.lon2 = e.geoLon2 = 3.456;
  e.speed1 = 1.2;
  e.speed2 = -0.05;
  return e;
}

class AspectListing : public ::testing::Test {
 protected:
  void SetUp() override {
    q = quenfar::testing::StartedProgram();
    pass = EventPass{};
    pass.calcMode = CalcMode::kAspects;
    pass.pairMode = 1;
  }
  // The listing of the events in the layout the menus choose.
  std::string List(const std::vector<Event>& events) {
    pass.events = events;
    pass.byTime = OrderByLocalTime(pass.events, 8.0);
    return Display_Aspects(ListingStyleOf(RequestOf(q)), pass);
  }
  Quenfar q;
  EventPass pass;
};

}  // namespace

// A listing starts with its first event: no empty line before it, none for no events.
TEST_F(AspectListing, EmptyRunGivesAnEmptyTextInEitherLayout) {
  EXPECT_EQ(List({}), "");
  q.mnuUseDorsekDisplaySettings = true;
  EXPECT_EQ(List({}), "");
  pass.pairMode = 0;
  EXPECT_EQ(List({}), "");
  pass.pairMode = 1;
  pass.calcMode = CalcMode::kInfluence;
  q.mnuUseDorsekDisplaySettings = false;
  EXPECT_EQ(List({}), "");  // no heading without events either
}

TEST_F(AspectListing, StandardLayoutPairEventsOnConsecutiveLines) {
  Event moonSun;
  moonSun.jd = LocalDecember2005(6, 1, 2, 3);
  moonSun.p1 = 1;
  moonSun.slot = 0;
  moonSun.p2 = 0;
  EXPECT_EQ(List({moonSun, VenusTrineSaturn()}), std::string("Venus     120 Saturn    12/05/2005 14:23:05") + CRLF +
                                                       "Moon      000 Sun       12/06/2005 01:02:03" + CRLF);
}

TEST_F(AspectListing, VelmiraColumnsAndTheirMarks) {
  q.mnuUseVelmiraDisplaySettings = true;
  EXPECT_EQ(List({VenusTrineSaturn()}),
            std::string("Venus     120 Saturn    12/05/2005 14:23:05   123.46   3.46   1   1   -1") + CRLF + CRLF);

  // The relative position mark (none for declination events) and the marks
  // of the two speeds, direct "1" (speed 0 included) or retrograde "-1".
  struct Case {
    EventKind kind;
    double lon1, lon2, speed1, speed2;
    const char* marks;
  } cases[] = {
      {EventKind::kAspect, 123.456, 3.456, 1.2, -0.05, "   1   1   -1"},
      {EventKind::kDeclinationAspect, 123.456, 3.456, 1.2, 0.3, "       1   1"},
      {EventKind::kAspect, 3.456, 123.456, -0.2, 0, "   -1   -1   1"},
      {EventKind::kDeclinationAspect, 123.456, 3.456, 0, -1e-5, "       1   -1"},
  };
  for (const auto& c : cases) {
    Event e = VenusTrineSaturn();
    e.kind = c.kind;
    e.lon1 = e.decl1 = c.lon1;
    e.lon2 = e.decl2 = c.lon2;
    e.speed1 = c.speed1;
    e.speed2 = c.speed2;
    const std::string positions = c.lon1 > c.lon2 ? "   123.46   3.46" : "   3.46   123.46";
    EXPECT_EQ(List({e}), std::string("Venus     120 Saturn    12/05/2005 14:23:05") + positions + c.marks + CRLF + CRLF)
        << c.marks;
  }
}

TEST_F(AspectListing, VelmiraSeparatesEventsByEmptyLines) {
  q.mnuUseVelmiraDisplaySettings = true;
  const std::string line = "Venus     120 Saturn    12/05/2005 14:23:05   123.46   3.46   1   1   -1";
  EXPECT_EQ(List({VenusTrineSaturn(), VenusTrineSaturn()}), line + CRLF + CRLF + line + CRLF + CRLF);
}

TEST_F(AspectListing, IngressZodiacDegreeMirrorAndInfluenceRows) {
  struct Case {
    int16_t calcMode, pairMode;
    EventKind kind;
    int16_t p1, slot, p2;
    double lon1;
    std::string line;
  } cases[] = {
      // Ingress: the degree reached as "000", no second body, no degree.
      {2, 0, EventKind::kDegreeTransit, 0, 1, 0, 30.0, "Sun       030 12/05/2005 14:23:05"},
      {2, 0, EventKind::kDegreeTransit, 2, 1, 0, 29.99998, "Mercury   030 12/05/2005 14:23:05"},
      // Aries from either side of 0 degrees is 000, never 360.
      {2, 0, EventKind::kDegreeTransit, 0, 0, 0, 359.99998, "Sun       000 12/05/2005 14:23:05"},
      {2, 0, EventKind::kDegreeTransit, 4, 0, 0, 359.7, "Mars      000 12/05/2005 14:23:05"},
      {2, 0, EventKind::kDegreeTransit, 3, 0, 0, 0.00002, "Venus     000 12/05/2005 14:23:05"},
      {2, 0, EventKind::kDegreeTransit, 5, 0, 0, 359.4, "Jupiter   359 12/05/2005 14:23:05"},
      // Transit to a zodiac degree: the degree box as "0.000".
      {9, 0, EventKind::kDegreeTransit, 0, 7, 0, 269.33, "Sun       090 179.331 12/05/2005 14:23:05"},
      // An event of the 30-degree mirror scan.
      {7, 1, EventKind::kMirror, 1, 17, 3, 0, "Moon      c30 Venus     12/05/2005 14:23:05"},
      // Influence window: start, exact, end, three blanks apart.
      {8, 1, EventKind::kAspect, 3, 9, 6, 0,
       "Venus     120 Saturn    12/01/2005 00:00:01   12/05/2005 14:23:05   12/09/2005 23:59:59"},
  };
  for (const auto& c : cases) {
    SetUp();
    pass.calcMode = static_cast<CalcMode>(c.calcMode);
    pass.pairMode = c.pairMode;
    Event e;
    e.kind = c.kind;
    e.jd = LocalDecember2005(5, 14, 23, 5);
    e.p1 = c.p1;
    e.slot = c.slot;
    e.p2 = c.p2;
    e.lon1 = c.lon1;
    e.influenceStart = LocalDecember2005(1, 0, 0, 1);
    e.influenceEnd = LocalDecember2005(9, 23, 59, 59);
    // The influence window's lines stand under the heading of their three times.
    const std::string heading = c.calcMode == 8 ? std::string(24, ' ') + "entry" + std::string(14, ' ') + "   exact" +
                                                      std::string(14, ' ') + "   exit" + CRLF
                                                : std::string();
    EXPECT_EQ(List({e}), heading + c.line + CRLF) << c.line;
  }
}

TEST_F(AspectListing, DorsekLayoutAndItsSeparation) {
  q.mnuUseDorsekDisplaySettings = true;
  Event reversed = VenusTrineSaturn();
  reversed.geoLon1 = 3.456;
  reversed.geoLon2 = 123.456;
  const std::string listing = List({VenusTrineSaturn(), reversed});
  // Equal times may come in either order; each line keeps its own longitudes.
  const std::string first = "2005-12-05 14:23:05, Ven 120 Sat, 123.46, 3.46, 120";
  const std::string second = "2005-12-05 14:23:05, Ven 120 Sat, 3.46, 123.46, 240";
  EXPECT_TRUE(listing == first + CRLF + second + CRLF || listing == second + CRLF + first + CRLF)
      << listing;

  // Both menu entries ticked: Dorsek wins and the Velmira columns do not appear.
  q.mnuUseVelmiraDisplaySettings = true;
  EXPECT_EQ(List({VenusTrineSaturn(), reversed}), listing);
}

TEST_F(AspectListing, DorsekKeepsEachEventsOwnLongitudesAfterTheSort) {
  q.mnuUseDorsekDisplaySettings = true;
  // Found pair by pair: the later event first, then an earlier one of another pair.
  Event later = VenusTrineSaturn();
  later.jd = LocalDecember2005(20, 8, 0, 0);
  later.geoLon1 = 250.0;
  later.geoLon2 = 130.0;
  Event earlier;
  earlier.jd = LocalDecember2005(3, 10, 30, 0);
  earlier.p1 = 2;
  earlier.slot = 14;
  earlier.p2 = 4;
  earlier.geoLon1 = 245.5;
  earlier.geoLon2 = 65.5;
  EXPECT_EQ(List({later, earlier}), std::string("2005-12-03 10:30:00, Mer 180 Mar, 245.50, 65.50, 180") + CRLF +
                                        "2005-12-20 08:00:00, Ven 120 Sat, 250.00, 130.00, 120" + CRLF);
}

TEST_F(AspectListing, DorsekFixedDegreeIngressAndInfluence) {
  struct Case {
    int16_t calcMode, pairMode;
    EventKind kind;
    int16_t slot;
    std::string line;
    double lon1 = 269.33;
  } cases[] = {
      // A transit to the degree or an ingress: the whole degree it was met at, no P2 longitude.
      {9, 0, EventKind::kDegreeTransit, 7, "2005-12-05 14:23:05, Sun 090 179.331, 269.00, , "},
      {2, 0, EventKind::kDegreeTransit, 1, "2005-12-05 14:23:05, Sun 269 269.00, , "},
      // An Aries ingress found a moment before 0 degrees: 000 and 0.00, as its data row.
      {2, 0, EventKind::kDegreeTransit, 0, "2005-12-05 14:23:05, Sun 000 0.00, , ", 359.99998},
      {8, 1, EventKind::kAspect, 9,
       "2005-12-05 14:23:05, Sun 120 Sat, 12/01/2005 00:00:01   12/05/2005 14:23:05   12/09/2005 23:59:59, 269.33, "
       "179.33, 090"},
  };
  for (const auto& c : cases) {
    SetUp();
    q.mnuUseDorsekDisplaySettings = true;
    pass.calcMode = static_cast<CalcMode>(c.calcMode);
    pass.pairMode = c.pairMode;
    Event e;
    e.kind = c.kind;
    e.jd = LocalDecember2005(5, 14, 23, 5);
    e.p1 = 0;
    e.slot = c.slot;
    e.p2 = 6;
    e.lon1 = e.geoLon1 = c.lon1;
    e.lon2 = e.geoLon2 = 179.33;
    e.influenceStart = LocalDecember2005(1, 0, 0, 1);
    e.influenceEnd = LocalDecember2005(9, 23, 59, 59);
    EXPECT_EQ(List({e}), c.line + CRLF) << c.line;
  }
}

TEST_F(AspectListing, DorsekDatesAreTheSameInEveryDateOrder) {
  q.mnuUseDorsekDisplaySettings = true;
  for (int16_t mode = 0; mode <= 2; ++mode) {
    q.dateFormatMode = mode;
    EXPECT_EQ(List({VenusTrineSaturn()}), std::string("2005-12-05 14:23:05, Ven 120 Sat, 123.46, 3.46, 120") + CRLF) << mode;
  }
}

TEST_F(AspectListing, IndicesOutsideTheCaptionsGiveEmptyNamesNotACrash) {
  Event e;
  e.jd = LocalDecember2005(5, 14, 23, 5);
  e.p1 = 99;
  e.slot = -3;
  e.p2 = 0;
  EXPECT_EQ(List({e}), std::string("  Sun       12/05/2005 14:23:05") + CRLF);
  e.p2 = -1;
  EXPECT_EQ(List({e}), std::string("   12/05/2005 14:23:05") + CRLF);
}

// The captions of 11 characters ("Mean Lilith", "True Lilith") and those that
// bring their blanks up to 9: in a listing with both, every caption of a
// column is padded to the widest, so the aspects, the second bodies and the
// times stand in columns; a listing without them is as before.
TEST_F(AspectListing, ElevenCharacterCaptionsKeepTheColumns) {
  Event lilith = VenusTrineSaturn();
  lilith.jd = LocalDecember2005(6, 1, 2, 3);
  lilith.p1 = 12;  // Mean Lilith
  lilith.p2 = 13;  // True Lilith
  EXPECT_EQ(List({VenusTrineSaturn(), lilith}), std::string("Venus       120 Saturn      12/05/2005 14:23:05") + CRLF +
                                                    "Mean Lilith 120 True Lilith 12/06/2005 01:02:03" + CRLF);
  // Each column by its own widest caption.
  lilith.p2 = 6;
  EXPECT_EQ(List({VenusTrineSaturn(), lilith}), std::string("Venus       120 Saturn    12/05/2005 14:23:05") + CRLF +
                                                    "Mean Lilith 120 Saturn    12/06/2005 01:02:03" + CRLF);
}
