// The longitude scan: every moment in the date range at which a ticked P1
// body makes a ticked longitude aspect (slots 0..15) exactly, to a P2 body,
// to a P2 body's natal position, or to the zodiac degree of txtZodiacDegree
// (pairMode 0). Fills the event table and the data-output array, sorts the
// table by time, lists it in txtResults(pairMode), and writes the event-table
// text file when "To file?" is ticked.
#pragma once

#include <utility>
#include <vector>

#include "base/quenfar_state.h"

namespace quenfar {

// The three switches of the ZV variant.
struct LongitudeScanOptions {
  bool eclipseFilter = false;   // keep only events with the Moon near a node (when "Check for eclipse" is ticked)
  bool writeSpeeds = true;      // data-output columns 13 and 14
  bool writeTextFile = true;    // the "To file?" event-table file
};

// Returns false (changing nothing but the three date copies) when a date does not read.
bool Start_Calcs(Quenfar& q);
bool Start_Calcs_ZV(Quenfar& q);
bool RunLongitudeScan(Quenfar& q, const LongitudeScanOptions& options);

// Step of a pair in days: just under two hours with the Moon, 20 minutes
// with the Ascendant or the Midheaven, else one day.
double PairScanStep(int16_t p1, int16_t p2);

// Starts of the steps over [first, last]: t from first, growing by repeated
// addition of the stride while t <= last. Walked as a range, never stored.
struct StepStartRange {
  double first = 0, last = 0, stride = 1;
  struct Iterator {
    double t, last, stride;
    double operator*() const { return t; }
    Iterator& operator++() {
      t += stride;
      return *this;
    }
    bool operator!=(const Iterator&) const { return t <= last; }
  };
  Iterator begin() const { return {first, last, stride}; }
  Iterator end() const { return {first, last, stride}; }
  size_t size() const;
  bool empty() const { return !(first <= last); }
};

// The steps of a pair over [rangeStart, rangeEnd] with its stride. With the
// Moon in the pair and an empty range, the end moves 0.99 day later, for
// this and every later pair.
StepStartRange StepStarts(double rangeStart, double& rangeEnd, int16_t p1, int16_t p2);

// The (P1, P2) pairs a run scans, in order, after every filter of the sets.
std::vector<std::pair<int16_t, int16_t>> LongitudeScanPairs(Quenfar& q);

// Whether the Moon is within 12.25 degrees of either lunar node (true node) at jd.
bool MoonNearNode(Quenfar& q, double jd);

}  // namespace quenfar
