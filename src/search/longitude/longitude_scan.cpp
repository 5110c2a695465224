#include "search/longitude/longitude_scan.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <memory>

#include "astro/body_catalogue.h"
#include "astro/motion_bounds.h"
#include "astro/time_conversions.h"
#include "astro/zodiac_signs.h"
#include "search/common/event_order.h"
#include "search/common/longitude_table.h"
#include "search/common/pair_walks.h"
#include "search/common/scan_driver.h"
#include "search/common/secant_solver.h"
#include "search/common/separation.h"
#include "search/common/separation_roots.h"
#include "search/common/worker_pool.h"
#include "search/longitude/influence_window.h"

namespace quenfar {
namespace {

constexpr double kTolerance = 1e-7;  // days, under a hundredth of a second
constexpr int kMaxIterations = 100;
constexpr int16_t kMoon = 1;
constexpr int16_t kTrueNode = 11;
constexpr int16_t kTrueLilith = 13;

using Pair = BodyPair;

// The point of the zodiac a P1 body at `longitude` reaches in a transit
// to the degree at the given angle: the degree plus or minus the angle,
// whichever lies nearer (degrees).
double PointReached(double longitude, double degree, float angle) {
  const double a = static_cast<double>(angle);
  const double ahead = degree + a, behind = degree - a;
  return AngularDistance(longitude, ahead) <= AngularDistance(longitude, behind) ? ahead : behind;
}

// One pair's walk over the range, and its events; with a twin, also the
// events of the same pair in the other order.
class PairTrack : public PairWalk {
 public:
  PairTrack(const SearchInputs& in, const LongitudeScanOptions& options, Pair pair, bool twin)
      : PairWalk(pair, twin), in_(in), options_(options) {}

  void Register(ScanDriver& driver, double lastStart) {
    driver_ = &driver;
    scanned_ = PairScanCoordinate(in_, p1_, p2_);
    grid = driver.Grid(in_.startJd, PairScanStep(p1_, p2_));
    last = lastStart;
    // How fast the separation can change: both bodies' speed bounds (the P2
    // side does not move against natal positions or the degree); 0 when a
    // body has none.
    const double bound1 = LongitudeSpeedBound(*in_.ephemeris, p1_, in_.p1Helio);
    const double bound2 = Moving() ? LongitudeSpeedBound(*in_.ephemeris, p2_, in_.p2Helio) : 0.0;
    separationBound_ = bound1 > 0 && (bound2 > 0 || !Moving()) ? bound1 + bound2 : 0.0;
    // With the Moon, the other body is taken from the grid of whole days and
    // asked for at a step's ends only when a step could hold an event.
    partner_ = -1;
    if (Moving() && separationBound_ > 0 && (p1_ == kMoon) != (p2_ == kMoon) && PairScanStep(p1_, p2_) < 1.0) {
      partner_ = p1_ == kMoon ? 1 : 0;
      partnerBound_ = partner_ == 0 ? bound1 : bound2;
      dayGrid_ = driver.Grid(in_.startJd, 1.0);
      partnerKey_ = driver.Need(dayGrid_, {Body(partner_), Helio(partner_), scanned_});
      driver.Cover(dayGrid_, lastStart + 1.0);
    }
    if (partner_ != 0) key1_ = driver.Need(grid, {p1_, in_.p1Helio, scanned_});
    if (Moving() && partner_ != 1) key2_ = driver.Need(grid, {p2_, in_.p2Helio, scanned_});
  }

  void Step(const ScanGrid& g, size_t i, Ephemeris& e) override {
    const size_t notesBefore = notes.size();
    Ends ends;
    ends.t = g.Time(i);
    ends.t2 = g.Time(i + 1);
    if (partner_ >= 0) {
      if (!PartnerStep(g, i, e, ends)) return;
    } else {
      // Both ends are read, whatever the first gives: each read notes a body it cannot compute.
      const bool a0Read = Read(g, key1_, i, p1_, ends.a0), a1Read = Read(g, key1_, i + 1, p1_, ends.a1);
      bool ok = a0Read && a1Read;
      if (Moving()) {
        const bool b0Read = Read(g, key2_, i, p2_, ends.b0), b1Read = Read(g, key2_, i + 1, p2_, ends.b1);
        ok = ok && b0Read && b1Read;
      } else {
        ends.b0.value = ends.b1.value = FixedP2();
      }
      if (!ok) {
        Fail();
        return;
      }
    }
    const size_t twinsBefore = twinEvents.size();
    bool equal = false;
    Slots(e, ends, false, &equal);
    // Exchanging the pair negates every separation but where the two
    // longitudes are equal to the last bit; there the other order is
    // walked on its own.
    if (twin_ && equal) {
      twinEvents.Truncate(twinsBefore);
      Slots(e, ends, true, nullptr);
    }
    if (notes.size() != notesBefore) Fail();
  }

 private:
  // The positions at the two ends of a step, as the grid holds them.
  struct Ends {
    double t = 0, t2 = 0;
    Position a0, a1, b0, b1;  // P1 and the P2 side at t and t2
  };

  bool Moving() const { return in_.pairMode == 1 && in_.transit; }
  int16_t Body(int side) const { return side == 0 ? p1_ : p2_; }
  bool Helio(int side) const { return side == 0 ? in_.p1Helio : in_.p2Helio; }

  // Where the partner of the Moon can stand at t, from its longitudes on the
  // grid of whole days around t and its speed bound: the middle of that arc
  // and half its width, degrees. False when the days around t are not at
  // hand (or not computed).
  bool PartnerAt(double t, double& middle, double& halfWidth) const {
    const ScanGrid& days = driver_->grid(dayGrid_);
    const double k = std::floor(t - days.first());
    if (k < 0) return false;
    const size_t a = static_cast<size_t>(k);
    if (a < days.begin() || a + 1 > days.end()) return false;
    const Position& pa = days.At(partnerKey_, a);
    const Position& pb = days.At(partnerKey_, a + 1);
    if (!pa.ok || !pb.ok) return false;
    const double ta = days.Time(a), tb = days.Time(a + 1);
    if (!(ta <= t && t <= tb)) return false;
    double change = std::fmod(pb.value - pa.value, 360.0);
    if (change > 180.0) change -= 360.0;
    if (change < -180.0) change += 360.0;
    const double lo = std::max(pa.value - partnerBound_ * (t - ta), pa.value + change - partnerBound_ * (tb - t));
    const double hi = std::min(pa.value + partnerBound_ * (t - ta), pa.value + change + partnerBound_ * (tb - t));
    if (!(lo <= hi)) return false;
    middle = (lo + hi) / 2.0;
    halfWidth = (hi - lo) / 2.0 + 1e-9;
    return true;
  }

  // A step of a pair with the Moon: the step is passed over when, with the
  // partner anywhere it can stand at the two ends, no ticked slot could give
  // a solve (CannotHoldARoot for every slot); otherwise the partner is asked
  // for at both ends. False when the step is done with (or the walk failed).
  bool PartnerStep(const ScanGrid& g, size_t i, Ephemeris& e, Ends& ends) {
    const int moonSide = 1 - partner_;
    Position m0, m1;
    const int moonKey = moonSide == 0 ? key1_ : key2_;
    const bool m0Read = Read(g, moonKey, i, kMoon, m0), m1Read = Read(g, moonKey, i + 1, kMoon, m1);
    if (!(m0Read && m1Read)) {
      Fail();
      return false;
    }
    double x0 = 0, u0 = 0, x1 = 0, u1 = 0;
    if (PartnerAt(ends.t, x0, u0) && PartnerAt(ends.t2, x1, u1) &&
        NoSlotNeedsTheStep(m0.value, x0, u0, m1.value, x1, u1, ends.t2 - ends.t))
      return false;
    const Position p0 = e.At(ends.t, Body(partner_), Helio(partner_), scanned_, &notes);
    const Position p1 = e.At(ends.t2, Body(partner_), Helio(partner_), scanned_, &notes);
    if (!p0.ok || !p1.ok) {
      Fail();
      return false;
    }
    ends.a0 = moonSide == 0 ? m0 : p0;
    ends.a1 = moonSide == 0 ? m1 : p1;
    ends.b0 = moonSide == 0 ? p0 : m0;
    ends.b1 = moonSide == 0 ? p1 : m1;
    return true;
  }

  // Whether every ticked slot's solve would be passed over whatever the
  // partner's longitudes within the given arcs: the separation's size is the
  // distance of the angular distance from the aspect, which moves no more
  // than the partner's arc.
  bool NoSlotNeedsTheStep(double moon0, double x0, double u0, double moon1, double x1, double u1, double stride) const {
    const double d0 = AngularDistance(moon0, x0), d1 = AngularDistance(moon1, x1);
    for (int16_t k = 0; k <= kCustomSlot; ++k) {
      if (in_.aspects[static_cast<size_t>(k)] != 1) continue;
      const float angle = in_.angles[static_cast<size_t>(k)];
      const double a = static_cast<double>(angle);
      const double lower0 = std::max(0.0, std::fabs(d0 - a) - u0), lower1 = std::max(0.0, std::fabs(d1 - a) - u1);
      if (!CannotHoldARoot(lower0, lower1, stride, angle)) return false;
    }
    return true;
  }

  double FixedP2() const {
    return in_.pairMode == 0 ? in_.zodiacDegree : in_.natalLongitudes[static_cast<size_t>(p2_)];
  }
  // The pair at x as the solves read it: P1's longitude and speed, and the
  // P2 side's (the natal position or the degree, standing still); the
  // step's ends from the grid.
  void PairAt(Ephemeris& e, const Ends& s, double x, Position& a, Position& b) {
    const bool start = x == s.t, end = x == s.t2;
    a = start ? s.a0 : end ? s.a1 : e.At(x, p1_, in_.p1Helio, scanned_, &notes);
    if (Moving()) {
      b = start ? s.b0 : end ? s.b1 : e.At(x, p2_, in_.p2Helio, scanned_, &notes);
    } else {
      b = Position{};
      b.value = FixedP2();
    }
  }

  // The slots of one step, for the pair in its order (swapped false: the
  // twin's events come along) or for the twin alone (swapped true). *equal
  // tells whether the two longitudes were ever equal to the last bit. Where
  // the separation turns inside the step, each side of the turn is a piece
  // of its own, solved when its ends bracket the slot.
  void Slots(Ephemeris& e, const Ends& s, bool swapped, bool* equal) {
    auto& lastRecorded = swapped ? twinLastRecorded_ : lastRecorded_;
    const double a0 = (swapped ? s.b0 : s.a0).value, a1 = (swapped ? s.b1 : s.a1).value;
    const double b0 = (swapped ? s.a0 : s.b0).value, b1 = (swapped ? s.a1 : s.b1).value;
    if (equal && (a0 == b0 || a1 == b1)) *equal = true;
    // The relative speed of the two sides at the step's ends, whose turns
    // are those of every slot's separation.
    const double r0 = s.a0.speed - (Moving() ? s.b0.speed : 0.0), r1 = s.a1.speed - (Moving() ? s.b1.speed : 0.0);
    for (int16_t k = 0; k <= kCustomSlot; ++k) {
      if (in_.aspects[static_cast<size_t>(k)] != 1) continue;
      const float angle = in_.angles[static_cast<size_t>(k)];
      const double sepStart = SignedSeparation(a0, b0, angle), sepEnd = SignedSeparation(a1, b1, angle);
      if (CannotHoldARoot(sepStart, sepEnd, s.t2 - s.t, angle)) continue;
      const auto separation = [&](double x) {
        Position a, b;
        PairAt(e, s, x, a, b);
        if (equal && a.value == b.value) *equal = true;
        return swapped ? SignedSeparation(b.value, a.value, angle) : SignedSeparation(a.value, b.value, angle);
      };
      const auto rate = [&](double x) {
        Position a, b;
        PairAt(e, s, x, a, b);
        return a.speed - b.speed;
      };
      const std::vector<double> roots =
          SeparationRoots(separation, rate, {s.t, sepStart, r0}, {s.t2, sepEnd, r1}, kTolerance, kMaxIterations);
      for (double root : roots) {
        if (std::fabs(root - lastRecorded[static_cast<size_t>(k)]) < kOneSecond) continue;
        if (options_.eclipseFilter && in_.eclipseCheck && !MoonNearNodeNoted(e, root)) continue;
        lastRecorded[static_cast<size_t>(k)] = root;
        if (swapped) {
          twinEvents.push_back(Record(e, root, k, true));
          continue;
        }
        events.push_back(Record(e, root, k, false));
        if (twin_) {
          twinEvents.push_back(Record(e, root, k, true));
          twinLastRecorded_[static_cast<size_t>(k)] = root;
        }
      }
    }
  }

  // Whether a bracketed step can be passed over without its solve, because
  // the solve could not give a root inside the step. The size of the
  // separation is the distance of the pair's angular distance from the
  // aspect, which changes no faster than the two bodies' speed bounds: when
  // the sizes at the two ends add up to more than that change over the step
  // (and the solver's tolerance on either side), no moment in or near the
  // step is a root. A solve then either fails or converges outside the step
  // (the ends bracket the slot only where the separation jumps, or where it
  // halves towards a root in a later step), provided a jump of the
  // separation is always big enough for the solver to see: angles of 0 and
  // 180 degrees, or from 11 to 169.
  bool CannotHoldARoot(double sepStart, double sepEnd, double stride, float angle) const {
    if (!(separationBound_ > 0)) return false;
    const double a = static_cast<double>(angle);
    if (!(a == 0.0 || a == 180.0 || (a >= 11.0 && a <= 169.0))) return false;
    return std::fabs(sepStart) + std::fabs(sepEnd) > separationBound_ * (stride + 6.0 * kTolerance) + 1e-6;
  }

  bool MoonNearNodeNoted(Ephemeris& e, double jd) {
    const double node = e.At(jd, kTrueNode, false, Coordinate::kLongitude, &notes).value;
    const double moon = e.At(jd, kMoon, false, Coordinate::kLongitude, &notes).value;
    const double d = std::fabs(node - moon);
    return d < 12.25 || (d > 167.75 && d < 192.25) || d > 347.75;
  }

  // The event at the root for slot k, of the pair in its order or, for the
  // twin, in the other order (P1 and P2 exchanged).
  Event Record(Ephemeris& e, double root, int16_t k, bool swapped) {
    return PairEventAt(e, in_, p1_, p2_, root, k, swapped, &notes);
  }


  const SearchInputs& in_;
  const LongitudeScanOptions& options_;
  int key1_ = -1, key2_ = -1;
  Coordinate scanned_ = Coordinate::kLongitude;  // what the grid holds and the solves read
  double separationBound_ = 0;  // degrees per day
  const ScanDriver* driver_ = nullptr;
  // A pair with the Moon: which side (0 P1, 1 P2) is the Moon's partner,
  // read from the grid of whole days (-1: none), and its speed bound.
  int partner_ = -1;
  double partnerBound_ = 0;
  int dayGrid_ = -1, partnerKey_ = -1;
  // Exact time last recorded per slot: a root on the boundary of two steps
  // is found from both and recorded once.
  std::array<double, kAspectCount> lastRecorded_{}, twinLastRecorded_{};
};

}  // namespace

Coordinate PairScanCoordinate(const SearchInputs& in, int16_t p1, int16_t p2) {
  if (!(in.pairMode == 1 && in.transit) || in.p1Helio || in.p2Helio || in.ephemeris->sidereal)
    return Coordinate::kLongitude;
  if (in.calcMode == CalcMode::kInfluence) return Coordinate::kLongitude;
  for (int16_t body : {p1, p2}) {
    if (body < 0 || body >= kAscendant || body == kTrueNode || body == kTrueLilith) return Coordinate::kLongitude;
    if (in.ephemeris->bodies[static_cast<size_t>(body)].fixedStar) return Coordinate::kLongitude;
  }
  return Coordinate::kMeanLongitude;
}

Event PairEventAt(Ephemeris& e, const SearchInputs& in, int16_t p1Body, int16_t p2Body, double root, int16_t k,
                  bool swapped, BodyNotes* notes) {
  const bool moving = in.pairMode == 1 && in.transit;
  Event ev;
  ev.kind = in.pairMode == 0 ? EventKind::kDegreeTransit : EventKind::kAspect;
  ev.jd = root;
  ev.slot = k;
  const Position a = e.At(root, p1Body, in.p1Helio, Coordinate::kLongitude, notes);
  Position b;
  if (moving) {
    b = e.At(root, p2Body, in.p2Helio, Coordinate::kLongitude, notes);
  } else if (in.pairMode == 1) {
    b.value = in.natalLongitudes[static_cast<size_t>(p2Body)];
    b.speed = in.natalSpeeds[static_cast<size_t>(p2Body)];
  } else {
    b.value = in.zodiacDegree;
  }
  const int16_t p1 = swapped ? p2Body : p1Body, p2 = swapped ? p1Body : p2Body;
  const Position& own = swapped ? b : a;
  const Position& other = swapped ? a : b;
  ev.p1 = p1;
  ev.p2 = p2;
  ev.lon1 = own.value;
  ev.speed1 = ev.solverSpeed = own.speed;
  ev.lon2 = other.value;
  ev.speed2 = other.speed;
  if (in.pairMode == 1) {
    const Position geo1 = e.At(root, p1, false, Coordinate::kLongitude, notes);
    ev.geoLon1 = geo1.value;
    ev.geoSpeed1 = geo1.speed;
    ev.geoDecl1 = e.At(root, p1, false, Coordinate::kDeclination, notes).value;
    const Position geo2 = e.At(root, p2, false, Coordinate::kLongitude, notes);
    ev.geoLon2 = geo2.value;
    ev.geoSpeed2 = geo2.speed;
    ev.geoDecl2 = e.At(root, p2, false, Coordinate::kDeclination, notes).value;
  } else {
    // The sign entered, from the point reached and the direction of
    // motion in the scan's frame (the longitude at the root may lie a
    // hair short of a sign's edge).
    ev.signAfter = static_cast<int8_t>(
        SignEntered(PointReached(a.value, in.zodiacDegree, in.angles[static_cast<size_t>(k)]), a.speed));
    const Position geo1 = e.At(root, p1, false, Coordinate::kLongitude, notes);
    ev.geoLon1 = geo1.value;
    ev.geoSpeed1 = geo1.speed;
    ev.geoDecl1 = e.At(root, p1, false, Coordinate::kDeclination, notes).value;
  }
  return ev;
}

double PairScanStep(int16_t p1, int16_t p2) {
  double step = (p1 == kMoon || p2 == kMoon) ? 0.3333333 / 4.0 : 1.0;
  if (p1 >= kAscendant || p2 >= kAscendant) step = 1.0 / 72.0;
  return step;
}

std::vector<Pair> LongitudeScanPairs(const SearchInputs& in, Ephemeris& ephemeris, BodyNotes* notes) {
  std::vector<Pair> pairs;
  const int16_t lastP2 = in.pairMode == 1 ? kLastBodyIndex : 0;
  for (int16_t p1 = 0; p1 <= kLastBodyIndex; ++p1) {
    if (in.p1[static_cast<size_t>(p1)] != 1) continue;
    if (!PassesFrameClass(p1, in.p1HelioBox)) continue;
    if (!ephemeris.Computable(in.startJd, p1, in.p1Helio, notes)) continue;
    for (int16_t p2 = 0; p2 <= lastP2; ++p2) {
      if (in.pairMode == 1) {
        if (in.p2[static_cast<size_t>(p2)] != 1) continue;
        if (in.transit && p1 == p2 && in.p1HelioBox == in.p2HelioBox) continue;
        if (!PassesFrameClass(p2, in.p2HelioBox)) continue;
        if (in.oneToOther == 0 && in.ignoreDups != 0 && p2 < p1) continue;
        // A natal position is computed at the natal moment, a moving body over the range.
        const double when = in.transit ? in.startJd : in.natalJd;
        if (!ephemeris.Computable(when, p2, in.p2Helio, notes)) continue;
      }
      pairs.push_back({p1, p2});
    }
  }
  return pairs;
}

bool MoonNearNode(Ephemeris& ephemeris, double jd) {
  const double node = ephemeris.At(jd, kTrueNode, false, Coordinate::kLongitude).value;
  const double moon = ephemeris.At(jd, kMoon, false, Coordinate::kLongitude).value;
  const double d = std::fabs(node - moon);
  return d < 12.25 || (d > 167.75 && d < 192.25) || d > 347.75;
}

namespace {

// The influence window of each event of the run, once the walk is over and
// the events beyond the range are gone. The events of one P1 body are taken
// in the order of their exact times, in runs of a few dozen handed to the
// threads: the library then reads each body's ephemeris onward, as it does
// in the walk, instead of jumping months back and forth between the walk and
// the windows (a read far from the last costs it more than twice as much).
// P1 is in the frame of the P1 set: a pair walked once for both orders is
// in one frame.
void FindInfluenceWindows(ScanDriver& driver, const SearchInputs& in, SearchRun& run) {
  const EventList& events = run.pass.events;
  // P1 and the exact time of each event, for the order.
  std::vector<std::pair<int16_t, double>> bodyAndTime(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    const Event e = events[i];
    bodyAndTime[i] = {e.p1, e.jd};
  }
  std::vector<size_t> order(events.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return bodyAndTime[a].first != bodyAndTime[b].first ? bodyAndTime[a].first < bodyAndTime[b].first
                                                        : bodyAndTime[a].second < bodyAndTime[b].second;
  });
  // The start and end of each event's window, put into the events once all are found.
  std::vector<std::array<double, 2>> windows(events.size());
  // Every thread's tables start at the range's start and are given the
  // positions the scan asked for there.
  for (int w = 0; w < driver.pool().size(); ++w) {
    Ephemeris& e = driver.ephemeris(w);
    e.SetGridOrigin(in.startJd);
    for (int16_t body = 0; body <= kLastBodyIndex; ++body) {
      const double step = LongitudeTableStep(body, in.p1Helio);
      if (!(step >= 1.0) || std::floor(step) != step) continue;
      const GridKey key{body, in.p1Helio, Coordinate::kLongitude};
      const auto every = static_cast<int64_t>(step);
      for (int64_t day = 0;; day += every) {
        const Position* p = driver.KeptDay(key, in.startJd, day);
        if (!p) break;
        e.SeedGrid(day / every, step, body, in.p1Helio, Coordinate::kLongitude, *p);
      }
    }
  }
  constexpr size_t kRun = 256;
  const size_t runs = (order.size() + kRun - 1) / kRun;
  std::vector<BodyNotes> notes(runs);
  driver.pool().ForEach(runs, [&](size_t r, int worker) {
    Ephemeris& e = driver.Unit(worker);  // each run of events is a unit
    // The starts of the run, then its ends: each side lies the same way from
    // its exact time.
    for (size_t side = 0; side < 2; ++side)
    for (size_t j = r * kRun; j < std::min(order.size(), (r + 1) * kRun); ++j) {
      const Event ev = events[order[j]];
      InfluenceQuestion question;
      question.p1 = ev.p1;
      question.helio = in.p1Helio;
      question.exactJd = ev.jd;
      question.u = ev.lon2;
      question.angle = in.angles[static_cast<size_t>(ev.slot)];
      question.orb = in.orbs[static_cast<size_t>(ev.slot)];
      question.direct = ev.speed1 >= 0;
      question.timeZone = in.timeZone;
      question.speedBound = LongitudeSpeedBound(*in.ephemeris, ev.p1, question.helio);
      question.oneWay = OneWayMotion(*in.ephemeris, ev.p1, question.helio);
      windows[order[j]][side] = FindInfluenceEdge(e, question, side == 0, &notes[r]);
    }
  });
  run.pass.events.Change([&](size_t i, Event& ev) {
    ev.influenceStart = windows[i][0];
    ev.influenceEnd = windows[i][1];
  });
  for (const BodyNotes& n : notes) run.notes.insert(n.begin(), n.end());
}

}  // namespace

SearchRun LongitudeRunOf(const SearchInputs& in) {
  SearchRun run;
  run.pass.calcMode = in.calcMode;
  run.pass.pairMode = in.pairMode;
  run.pass.zodiacDegree = in.pairMode == 0 ? in.zodiacDegree : 0.0;
  run.pass.natal = in.pairMode == 1 && !in.transit;
  return run;
}

SearchRun Start_Calcs(const SearchInputs& in, const LongitudeScanOptions& options, const RunControl& control) {
  SearchRun run = LongitudeRunOf(in);
  ScanDriver driver(in.ephemeris, control);
  const std::vector<Pair> pairs = LongitudeScanPairs(in, driver.ephemeris(0), &run.notes);

  // Every pair's steps start up to the range's end (00:00 local time of the
  // day after the end date); what the last step finds beyond it is left out.
  const double lastStart = RangeEnd(in);

  // A pair listed in both orders, in one frame, against a moving P2 body, is
  // walked once: the roots are the same, the events are exchanged.
  const std::vector<long> twinOf = TwinsOf(pairs, in.pairMode == 1 && in.transit && in.p1Helio == in.p2Helio,
                                           [](size_t, size_t) { return true; });
  // The influence walks read P1's longitude on tables whose nodes in the
  // range are whole days of the scan: what the scan asked for is kept.
  if (in.calcMode == CalcMode::kInfluence)
    for (const Pair& pair : pairs) driver.KeepDays({pair.first, in.p1Helio, Coordinate::kLongitude});
  const bool walked = WalkPairs<PairTrack>(driver, pairs, twinOf, [&](size_t n, bool hasTwin) {
    auto track = std::make_unique<PairTrack>(in, options, pairs[n], hasTwin);
    track->Register(driver, lastStart);
    return track;
  }, run);
  if (!walked) return run;
  KeepWithinRange(run, in);
  if (in.calcMode == CalcMode::kInfluence) FindInfluenceWindows(driver, in, run);
  return run;
}

}  // namespace quenfar
