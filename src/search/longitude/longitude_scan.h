// The longitude scan: every moment in the date range at which a ticked P1
// body makes a ticked longitude aspect (slots 0..15) exactly, to a P2 body,
// to a P2 body's natal position, or to the zodiac degree (pairMode 0).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "astro/ephemeris.h"
#include "base/event_record.h"
#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

struct LongitudeScanOptions {
  // Keep only events with the Moon within 12.25 degrees of a lunar node
  // (the ZV search, when "Check for eclipse" is ticked).
  bool eclipseFilter = false;
};

// The scan over [startJd, endJd + 1) (00:00 of the start date to 24:00 of
// the end date, local time); the last step reaches past the end, and what
// it finds there is left out. Per pair, steps of PairScanStep from startJd; a slot is solved in a
// step when its crossing ratio lies below 1.001 in size, and a root inside
// the step that is not the one last recorded for the slot (within a second)
// is an event. With influence windows (CalcMode::kInfluence) each event gets its
// start and end. A pair one of whose bodies the library stops computing
// inside the range gives no events; the body is named in the notes.
// Each unordered pair is scanned once when both orders are listed; the
// events of both orders come from the same roots.
SearchRun Start_Calcs(const SearchInputs& in, const LongitudeScanOptions& options, const RunControl& control);

// Step of a pair in days: just under two hours with the Moon, 20 minutes
// with the Ascendant or the Midheaven, else one day.
double PairScanStep(int16_t p1, int16_t p2);

// An empty run of a longitude search: its command, pairing, degree and
// whether it is to natal positions, as the inputs say.
SearchRun LongitudeRunOf(const SearchInputs& in);

// The (P1, P2) pairs a run scans, in order, after every filter of the sets;
// bodies that cannot be computed at the start (or, for natal positions, at
// the natal moment) are left out and noted.
std::vector<std::pair<int16_t, int16_t>> LongitudeScanPairs(const SearchInputs& in, Ephemeris& ephemeris,
                                                             BodyNotes* notes);

// What a pair's scan solves: the longitude from the mean equinox of date
// where the nutation drops out of the separation (two moving bodies seen
// from the Earth in the tropical zodiac, neither a chart angle, a star, the
// true node nor the true Lilith, whose library values waver differently
// without it; not for the influence windows, which read the scan's true
// longitudes), else the true longitude.
Coordinate PairScanCoordinate(const SearchInputs& in, int16_t p1, int16_t p2);

// The event of a pair's root for slot k as the scan records it (the true
// longitudes and speeds in the set frames, the geocentric ones, the sign
// entered for a transit to the degree); swapped: the pair in the other
// order. What the library cannot give is noted in *notes.
Event PairEventAt(Ephemeris& e, const SearchInputs& in, int16_t p1, int16_t p2, double root, int16_t slot,
                  bool swapped, BodyNotes* notes);

// Whether the Moon is within 12.25 degrees of either lunar node (true node)
// at jd, by their geocentric longitudes.
bool MoonNearNode(Ephemeris& ephemeris, double jd);

}  // namespace quenfar
