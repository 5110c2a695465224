// Stations of the P1 bodies: the moments at which a body's geocentric motion
// in ecliptic longitude turns between direct and retrograde, found to the
// second by hour, minute and second steps over each day whose longitude speed
// (degrees per day) has different signs at its two ends.
#pragma once

#include "base/quenfar_state.h"

namespace quenfar {

// Scans every ticked P1 body from Mercury on (never the Sun or the Moon;
// Earth only with the P1 "Helio" box ticked) day by day from startJd to
// endJd (Julian days UT, 0 h of the start and end dates; the day that begins
// at endJd is included). Each station gives an event-table row (column 0 the
// body, 2 "going Rx" or "going Dir", 3 the local date and time) and a
// data-output row of record kind 2 with the mark "R" or "D". The event table
// ends in time order, the data-output rows in body order. Leaves the listing
// in txtResults(pairMode). Expects the data-output array reset by the
// command. Returns at once, changing nothing, when a date text is unreadable.
// Bodies the library cannot compute over the range are left out.
void Start_Calcs_Direction_Change(Quenfar& q);

// Sets q.exactJd to the station of body q.p1Body between the Julian days
// today and tomorrow (UT), or to 0 when its longitude speed has the same sign
// (-1, 0 or +1) at both ends.
void Get_long_today_and_tomorrow(Quenfar& q, double today, double tomorrow);

// Julian day (UT) of the last whole second, on the grid of hours, minutes and
// seconds anchored at given_jd, before the longitude speed of q.p1Body
// changes sign within the day that starts at given_jd; 0 when it does not.
// The speed at the result still has the sign it had before the station.
double Get_exact_time_of_direction_change(Quenfar& q, double given_jd);

// Listing of rows 1..eventRowCount into txtResults(pairMode): per row a line
// end, the body caption, a blank, the date and time, " = " and the label;
// then one more line end.
void Display_Aspects_Direction_Change(Quenfar& q);

}  // namespace quenfar
