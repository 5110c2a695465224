#include "search/declination/declination_scan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "astro/body_catalogue.h"
#include "astro/time_conversions.h"
#include "search/common/event_order.h"
#include "search/common/pair_walks.h"
#include "search/common/scan_driver.h"
#include "search/common/separation.h"
#include "search/declination/declination_solvers.h"

namespace quenfar {
namespace {

constexpr double kSolverTolerance = 1e-7;  // days, under a hundredth of a second
constexpr int kSolverIterations = 100;

using Pair = BodyPair;

bool Ticked(CheckValue v) { return v == 1; }


// Whether the watched function has a root between two values at a piece's
// ends: opposite signs, or 0 at either end.
bool OnBothSides(double g0, double g1) { return (g0 <= 0 && g1 >= 0) || (g0 >= 0 && g1 <= 0); }

// How many times a piece is cut where the watched function turns before it
// is taken as it stands: a step holds at most a few turns.
constexpr int kMostTurnCuts = 8;

// Exact times already recorded for a pair, by slot: a root on a split point
// (or on a step boundary) is found from both sides, and one event must give one row.
class RecordedTimes {
 public:
  bool Seen(int16_t slot, double jd) const {
    for (const auto& [s, t] : times_)
      if (s == slot && std::fabs(t - jd) < kOneSecond) return true;
    return false;
  }
  void Add(int16_t slot, double jd) { times_.emplace_back(slot, jd); }

 private:
  std::vector<std::pair<int16_t, double>> times_;
};

class DeclinationPairTrack : public PairWalk {
 public:
  DeclinationPairTrack(const SearchInputs& in, const DeclinationPairScan& scan, Pair pair, bool twin)
      : PairWalk(pair, twin), in_(in), scan_(scan) {}

  void Register(ScanDriver& driver) {
    grid = driver.Grid(in_.startJd, scan_.stepOf(p1_, p2_));
    last = RangeEnd(in_);  // steps reach past the end; KeepWithinRange drops what lies beyond
    const SignChanges changes{scan_.zeroCrossingsSplit, true};
    key1_ = driver.Need(grid, {p1_, in_.p1Helio, Coordinate::kDeclination}, changes);
    if (in_.transit) key2_ = driver.Need(grid, {p2_, in_.p2Helio, Coordinate::kDeclination}, changes);
  }

  void Step(const ScanGrid& g, size_t i, Ephemeris& e) override {
    const size_t notesBefore = notes.size();
    const double t = g.Time(i), t2 = g.Time(i + 1);
    Position a0, a1, b0, b1;  // P1 and P2 at t and t2
    // Both ends are read, whatever the first gives: each read notes a body it cannot compute.
    const bool a0Read = Read(g, key1_, i, p1_, a0), a1Read = Read(g, key1_, i + 1, p1_, a1);
    bool ok = a0Read && a1Read;
    if (in_.transit) {
      const bool b0Read = Read(g, key2_, i, p2_, b0), b1Read = Read(g, key2_, i + 1, p2_, b1);
      ok = ok && b0Read && b1Read;
    } else {
      b0.value = b1.value = in_.natalDeclinations[static_cast<size_t>(p2_)];
    }
    if (!ok) {
      Fail();
      return;
    }
    // The step's split points: its two ends, then the zero crossings (when
    // the scan asks for them) and extremes of the moving bodies inside it.
    // A moment found outside the step does not cut it.
    std::vector<double> breaks = {t, t2};
    auto add = [&](std::optional<double> jd) {
      if (jd && *jd >= t && *jd <= t2) breaks.push_back(*jd);
    };
    if (scan_.zeroCrossingsSplit) {
      add(g.ZeroCrossing(key1_, i));
      if (in_.transit) add(g.ZeroCrossing(key2_, i));
    }
    add(g.Extreme(key1_, i));
    if (in_.transit) add(g.Extreme(key2_, i));
    std::sort(breaks.begin(), breaks.end());  // Sort_the_JDs

    DeclinationPair pair;
    pair.p1 = p1_;
    pair.p2 = p2_;
    pair.p1Helio = in_.p1Helio;
    pair.p2Helio = in_.p2Helio;
    pair.p2Natal = !in_.transit;
    pair.p2NatalDeclination = in_.natalDeclinations[static_cast<size_t>(p2_)];
    if (in_.transit) {
      pair.knownAt[0] = t;
      pair.knownAt[1] = t2;
      pair.knownP1[0] = a0;
      pair.knownP1[1] = a1;
      pair.knownP2[0] = b0;
      pair.knownP2[1] = b1;
    }
    // Both declinations at every split point: each piece is decided by its
    // own ends, so that a sign change inside a piece is found even where a
    // body crosses the equator elsewhere in the step.
    std::vector<Position> at1(breaks.size()), at2(breaks.size());
    for (size_t b = 0; b < breaks.size(); ++b) {
      const double x = breaks[b];
      at1[b] = x == t ? a0 : x == t2 ? a1 : e.At(x, p1_, in_.p1Helio, Coordinate::kDeclination, &notes);
      if (!in_.transit) at2[b] = b0;
      else at2[b] = x == t ? b0 : x == t2 ? b1 : e.At(x, p2_, in_.p2Helio, Coordinate::kDeclination, &notes);
    }
    for (size_t piece = 0; piece + 1 < breaks.size(); ++piece) {
      const double s = breaks[piece], end = breaks[piece + 1];
      // Two equal split points leave an empty piece; the solver would take
      // its one point for a root without the function being zero there.
      if (end <= s) continue;
      for (int16_t slot = scan_.firstSlot; slot <= scan_.lastSlot; ++slot) {
        if (scan_.slotMustBeTicked && !Ticked(in_.aspects[static_cast<size_t>(slot)])) continue;
        const DeclinationTarget target = scan_.mirror              ? DeclinationTarget::kMirror
                                         : slot == kParallelSlot ? DeclinationTarget::kParallel
                                                                 : DeclinationTarget::kContraParallel;
        const Ends from{s, at1[piece], at2[piece]}, to{end, at1[piece + 1], at2[piece + 1]};
        SolveMonotonePieces(e, pair, target, slot, from, to, 0);
      }
    }
    if (notes.size() != notesBefore) Fail();
  }

 private:
  // One end of a piece: its moment and both bodies there.
  struct Ends {
    double jd = 0;
    Position p1, p2;
  };

  // Solves a slot in the piece from..to. The piece is first cut where the
  // watched function turns (its rate, from the speeds the library gives,
  // has opposite signs at the two ends), so that every part handed to the
  // solver is monotone between its ends and holds a root exactly when its
  // ends lie on opposite sides of 0: two roots of one piece, on either side
  // of a turn, are both found.
  void SolveMonotonePieces(Ephemeris& e, const DeclinationPair& pair, DeclinationTarget target, int16_t slot,
                           const Ends& from, const Ends& to, int cuts) {
    if (cuts < kMostTurnCuts && to.jd - from.jd > kOneSecond) {
      const std::optional<double> turn = DeclinationTargetTurn(e, pair, target, from.jd, to.jd,
                                                DeclinationTargetRate(pair, target, from.p1, from.p2),
                                                DeclinationTargetRate(pair, target, to.p1, to.p2), &notes);
      if (turn) {
        Ends middle{*turn, {}, {}};
        DeclinationPairAt(e, pair, target, *turn, middle.p1, middle.p2, &notes);
        SolveMonotonePieces(e, pair, target, slot, from, middle, cuts + 1);
        SolveMonotonePieces(e, pair, target, slot, middle, to, cuts + 1);
        return;
      }
    }
    if (!OnBothSides(DeclinationTargetValue(target, from.p1.value, from.p2.value),
                     DeclinationTargetValue(target, to.p1.value, to.p2.value)))
      return;
    const std::optional<DeclinationRoot> root =
        SolveDeclinationPiece(e, pair, target, from.jd, to.jd, kSolverTolerance, kSolverIterations, &notes);
    if (!root || root->jd < from.jd || root->jd > to.jd) return;
    if (recorded_.Seen(slot, root->jd)) return;
    recorded_.Add(slot, root->jd);
    events.push_back(Record(e, *root, slot, false));
    if (twin_) twinEvents.push_back(Record(e, *root, slot, true));
  }

  // The event of a root for a slot, of the pair in its order or exchanged.
  Event Record(Ephemeris& e, const DeclinationRoot& root, int16_t slot, bool swapped) {
    const double jd = root.jd;
    const Position lon1 = e.At(jd, p1_, in_.p1Helio, Coordinate::kLongitude, &notes);
    const Position decl1 = e.At(jd, p1_, in_.p1Helio, Coordinate::kDeclination, &notes);
    Position lon2, decl2;
    if (in_.transit) {
      lon2 = e.At(jd, p2_, in_.p2Helio, Coordinate::kLongitude, &notes);
      decl2 = e.At(jd, p2_, in_.p2Helio, Coordinate::kDeclination, &notes);
    } else {
      lon2.value = in_.natalLongitudes[static_cast<size_t>(p2_)];
      lon2.speed = in_.natalSpeeds[static_cast<size_t>(p2_)];
      decl2.value = in_.natalDeclinations[static_cast<size_t>(p2_)];
    }
    Event ev;
    ev.kind = scan_.mirror ? EventKind::kMirror : EventKind::kDeclinationAspect;
    ev.jd = jd;
    ev.slot = slot;
    ev.p1 = swapped ? p2_ : p1_;
    ev.p2 = swapped ? p1_ : p2_;
    ev.solverSpeed = swapped ? root.p2.speed : root.p1.speed;
    ev.lon1 = swapped ? lon2.value : lon1.value;
    ev.lon2 = swapped ? lon1.value : lon2.value;
    ev.speed1 = swapped ? lon2.speed : lon1.speed;
    ev.speed2 = swapped ? lon1.speed : lon2.speed;
    ev.decl1 = swapped ? decl2.value : decl1.value;
    ev.decl2 = swapped ? decl1.value : decl2.value;
    ev.geoLon1 = e.At(jd, ev.p1, false, Coordinate::kLongitude, &notes).value;
    ev.geoDecl1 = e.At(jd, ev.p1, false, Coordinate::kDeclination, &notes).value;
    ev.geoLon2 = e.At(jd, ev.p2, false, Coordinate::kLongitude, &notes).value;
    ev.geoDecl2 = e.At(jd, ev.p2, false, Coordinate::kDeclination, &notes).value;
    return ev;
  }

  const SearchInputs& in_;
  const DeclinationPairScan& scan_;
  int key1_ = -1, key2_ = -1;
  RecordedTimes recorded_;
};

std::vector<Pair> DeclinationScanPairs(const SearchInputs& in, Ephemeris& e, BodyNotes* notes) {
  std::vector<Pair> pairs;
  const bool natal = !in.transit;
  for (int16_t p1 = 0; p1 <= kLastBodyIndex; ++p1) {
    // Body filter of a set: ticked, allowed in the set's frame, and computable.
    if (!Ticked(in.p1[static_cast<size_t>(p1)]) || !PassesFrameClass(p1, in.p1HelioBox)) continue;
    if (!e.Computable(in.startJd, p1, in.p1Helio, notes)) continue;
    for (int16_t p2 = 0; p2 <= kLastBodyIndex; ++p2) {
      if (!Ticked(in.p2[static_cast<size_t>(p2)]) || !PassesFrameClass(p2, in.p2HelioBox)) continue;
      // No body against itself in one frame (transit to transit), and each
      // unordered pair once when "Ignore duplicates" is ticked and the
      // one-planet box is clear.
      if (in.transit && p1 == p2 && in.p1HelioBox == in.p2HelioBox) continue;
      if (in.oneToOther == 0 && Ticked(in.ignoreDups) && p2 < p1) continue;
      if (!e.Computable(in.startJd, p2, in.p2Helio, notes)) continue;
      if (natal && !e.Computable(in.natalJd, p2, in.p2Helio, notes)) continue;
      pairs.push_back({p1, p2});
    }
  }
  return pairs;
}

const DeclinationPairScan kParallelScan{DeclinationStep, true, kParallelSlot, kContraParallelSlot, true, false};

}  // namespace

double DeclinationStep(int16_t p1Body, int16_t p2Body) {
  return (p1Body >= kLastBodyIndex - 1 || p2Body >= kLastBodyIndex - 1) ? 1.0 / 72.0 : 1.0;
}

SearchRun RunDeclinationPairScan(const SearchInputs& in, const DeclinationPairScan& scan, const RunControl& control) {
  SearchRun run;
  run.pass.calcMode = in.calcMode;
  run.pass.pairMode = 1;
  run.pass.natal = !in.transit;
  ScanDriver driver(in.ephemeris, control);
  const std::vector<Pair> pairs = DeclinationScanPairs(in, driver.ephemeris(0), &run.notes);

  // A pair listed in both orders, in one frame, between moving bodies, is
  // walked once: the roots are the same, the events are exchanged.
  const std::vector<long> twinOf =
      TwinsOf(pairs, in.transit && in.p1Helio == in.p2Helio, [](size_t, size_t) { return true; });
  const bool walked = WalkPairs<DeclinationPairTrack>(driver, pairs, twinOf, [&](size_t n, bool hasTwin) {
    auto track = std::make_unique<DeclinationPairTrack>(in, scan, pairs[n], hasTwin);
    track->Register(driver);
    return track;
  }, run);
  if (!walked) return run;
  KeepWithinRange(run, in);
  return run;
}

SearchRun Start_Calcs_Declination(const SearchInputs& in, const RunControl& control) {
  return RunDeclinationPairScan(in, kParallelScan, control);
}

SearchRun Start_Calcs_Declination_ZV(const SearchInputs& in, const RunControl& control) {
  return RunDeclinationPairScan(in, kParallelScan, control);
}

}  // namespace quenfar
