/*
 * Fills the snapshot fields of the Quenfar state for the current pair, P1 from the longitude and
 * declination getters and P2 from them, the natal arrays or the fixed degree, then turns the
 * snapshot into the separation from the aspect angle. Get_separation_for_this_aspect reads only
 * those fields, so a snapshot must be taken first.
 */
#include "search/common/position_snapshot.h"

#include <cmath>

#include "base/number_text.h"
#include "astro/positions.h"

namespace quenfar {

P2Source CurrentP2Source(const Quenfar& q) {
  if (q.pairMode == 0) return P2Source::FixedDegree;
  return q.optNatal_Transit_Progressed[1] ? P2Source::Moving : P2Source::Natal;
}

double SetLongitude(Quenfar& q, double jd, int16_t body, CheckValue helio) {
  return helio != 0 ? Get_1_Planet_helio(q, jd, body) : Get_1_Planet_geo(q, jd, body);
}

double SetDeclination(Quenfar& q, double jd, int16_t body, CheckValue helio) {
  return helio != 0 ? Get_1_Planet_latitude(q, jd, body) : Get_1_Planet_decl(q, jd, body);
}

void Get_Initial_Planet_Positions(Quenfar& q, double t, double t2, bool withDeclinations) {
  q.p1LonNext = SetLongitude(q, t2, q.p1Body, q.chkP1Planets_G_or_H);
  q.p1Lon = SetLongitude(q, t, q.p1Body, q.chkP1Planets_G_or_H);
  if (withDeclinations) {
    q.p1DeclNext = SetDeclination(q, t2, q.p1Body, q.chkP1Planets_G_or_H);
    q.p1Decl = SetDeclination(q, t, q.p1Body, q.chkP1Planets_G_or_H);
  }
  switch (CurrentP2Source(q)) {
    case P2Source::Moving:
      q.p2LonNext = SetLongitude(q, t2, q.p2Body, q.chkP2Planets_G_or_H);
      q.p2Lon = SetLongitude(q, t, q.p2Body, q.chkP2Planets_G_or_H);
      if (withDeclinations) {
        q.p2DeclNext = SetDeclination(q, t2, q.p2Body, q.chkP2Planets_G_or_H);
        q.p2Decl = SetDeclination(q, t, q.p2Body, q.chkP2Planets_G_or_H);
      }
      break;
    case P2Source::Natal:
      q.p2LonNext = q.p2Lon = q.natalLongitudes[static_cast<size_t>(q.p2Body)];
      q.p2DeclNext = q.p2Decl = q.natalDeclinations[static_cast<size_t>(q.p2Body)];
      break;
    case P2Source::FixedDegree: {
      const double degree = Val(q.txtZodiacDegree);
      // The fixed degree also fills the declination fields, so the parallel slots compare
      // declinations against the same number.
      q.p2LonNext = q.p2Lon = q.p2DeclNext = q.p2Decl = degree;
      break;
    }
  }
}

void Get_Planet_Positions_at_Exact(Quenfar& q, int16_t p1, int16_t p2, double jd) {
  q.p1Lon = SetLongitude(q, jd, p1, q.chkP1Planets_G_or_H);
  // Read straight after the longitude call, so it is the speed that call left in the state.
  q.p1LonSpeed = q.bodySpeed;
  q.p1Decl = SetDeclination(q, jd, p1, q.chkP1Planets_G_or_H);
  switch (CurrentP2Source(q)) {
    case P2Source::Moving:
      q.p2Lon = SetLongitude(q, jd, p2, q.chkP2Planets_G_or_H);
      q.p2LonSpeed = q.bodySpeed;
      q.p2Decl = SetDeclination(q, jd, p2, q.chkP2Planets_G_or_H);
      break;
    case P2Source::Natal:
      q.p2Lon = q.natalLongitudes[static_cast<size_t>(p2)];
      q.p2LonSpeed = q.natalSpeeds[static_cast<size_t>(p2)];
      q.p2Decl = q.natalDeclinations[static_cast<size_t>(p2)];
      break;
    case P2Source::FixedDegree:
      q.p2Lon = q.p2Decl = Val(q.txtZodiacDegree);
      break;
  }
}

// Example with a 0-degree aspect: a 350 and b 20 give d -330 and s 30; d <= -180 means b is 30
// degrees ahead across 0, so the result is -30.
double SignedSeparation(double a, double b, float aspectAngle) {
  const double d = b - a;
  double s = std::fabs(d);
  if (s > 180.0) s = 360.0 - s;
  s -= static_cast<double>(aspectAngle);
  if (d <= -180.0 || (d >= 0.0 && d < 180.0)) s = -s;
  return s;
}

double Get_separation_for_this_aspect(Quenfar& q, int16_t k) {
  // Longitude slots wrap through SignedSeparation; parallel compares signed declinations,
  // contra-parallel their absolute values.
  if (k < kParallelSlot) {
    q.sepEnd = SignedSeparation(q.p1LonNext, q.p2LonNext, q.aspectAngle);
    q.sepStart = SignedSeparation(q.p1Lon, q.p2Lon, q.aspectAngle);
  } else if (k == kParallelSlot) {
    q.sepEnd = q.p2DeclNext - q.p1DeclNext;
    q.sepStart = q.p2Decl - q.p1Decl;
  } else {
    q.sepEnd = std::fabs(q.p2DeclNext) - std::fabs(q.p1DeclNext);
    q.sepStart = std::fabs(q.p2Decl) - std::fabs(q.p1Decl);
  }
  // The ratio is the fraction of the step, counted back from its end, where a straight line
  // through the two separations crosses zero: start -2 and end 1 give 1/3.
  if (q.sepEnd - q.sepStart == 0.0) return 1000.0;
  return q.sepEnd / (q.sepEnd - q.sepStart);
}

}  // namespace quenfar
