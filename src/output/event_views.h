// The views every listing and file takes of the typed events: the event
// table's text cells, the data-output row's typed cells, and the passes
// that make up a command's data-output rows and event table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "astro/time_zone.h"
#include "base/date_style.h"
#include "base/catalogue_indices.h"
#include "base/event_record.h"

namespace quenfar {

// One cell of a data-output row: empty, a double, a 16-bit integer or a text.
using DataCell = std::variant<std::monostate, double, int16_t, std::string>;
constexpr int16_t kDataOutputLastColumn = 14;
using DataRow = std::array<DataCell, kDataOutputLastColumn + 1>;

// The data-output row of an event (15 columns): 0 the Julian day, 1 the
// local date and time "yyyy-mm-dd hh:mm:ss" (empty for a year outside
// 1..9999), 2 the P1 body, then by kind the signs, the aspect code, the P2
// body, the record code, the mark and the geocentric positions and speeds.
// The same from the zone and the custom slot's data code (txtAspectCode).
DataRow DataOutputRow(const TimeZone& zone, const std::string& aspectCodes, const Event& e);

// The 14 text cells of an event's row in the event table of a run: 0 P1, 1
// the slot (or "c30"), 2 P2 (or the label of a single-body event), 3 the
// local date and time in the date order, 4 the solver's speed, 5 and 6 the
// two longitudes (declinations for declination events), 7 the relative
// position mark, 8 and 9 the longitude speeds, 10 and 11 the start and end
// of influence (a run with influence windows), 12 P1's sign, 13 the Julian day.
std::array<std::string, kEventLastColumn + 1> EventTableCells(const DateStyle& dates, const TimeZone& zone,
                                                               const EventPass& pass, const Event& e);

// Relative position mark: "-1" when p1 - p2 (mod 360) is more than 180
// degrees, else "1".
const char* RelativePositionMark(double p1Lon, double p2Lon);

// Sign number 1..12 of a longitude: integer part of lon / 30, plus 1.
int SignNumber(double longitude);

// The sign an event names, from what the event is: a degree transit the
// sign entered, a void-of-course period the sign the Moon is in during it,
// any other event the sign of P1's longitude at the exact time.
int SignOfEvent(const Event& e);

// The whole degree a body reaches at an ingress or a transit to a degree:
// the longitude (degrees, 0..360) to the nearest whole number, halves to
// even, with 360 read as 0, so that an Aries ingress found a moment before
// 0 degrees is 0 like one found a moment after it. Returns 0..359.
int16_t DegreeReached(double longitude);

// The label of a single-body event: "N to S"/"S to N", "max N"/"max S",
// "going Rx"/"going Dir", "out of bounds N"/"back in bounds S" and the like,
// the lunation's or eclipse's name, "void of course".
const char* SingleBodyLabel(const Event& e);

// The captions an event's names read: the bodies of the P1 and P2 sets and
// the aspect slots. A view of captions that outlive it (the form's, while a
// command's results are named).
struct EventCaptions {
  const std::array<std::string, kBodyCount>& p1;
  const std::array<std::string, kBodyCount>& p2;
  const std::array<std::string, kAspectCount>& aspects;
};

// The aspect of an event as the listings and the exports name it: the
// slot's caption ("090"), "c30" for the mirror, a void-of-course period's
// last aspect ("090"); empty for an event without one.
std::string AspectText(const EventCaptions& captions, const Event& e);

// Whether an event lasts, its influenceStart and influenceEnd then holding
// the span (0: an end not found): an influence window (a run with influence
// windows), a spell out of bounds, a void-of-course period.
bool EventLasts(const EventPass& pass, const Event& e);

// "New Moon", "First Quarter", "Full Moon", "Last Quarter" (event_detail phases).
const char* LunationName(uint8_t phase);
// "total solar eclipse", "penumbral lunar eclipse" and the like (event_detail of an eclipse).
const char* EclipseName(uint8_t detail);

// The captions of a listing's body column, each padded with blanks to the
// widest caption the run's events show there (body 1, or body 2 when
// second), so that what follows them lines up: the captions bring their own
// blanks up to 9 characters, "Mean Lilith" and "True Lilith" have 11. An
// index outside the captions gives blanks.
class CaptionColumn {
 public:
  CaptionColumn(const std::array<std::string, kBodyCount>& captions, const EventPass& pass, bool second);
  std::string operator()(int16_t body) const;

 private:
  const std::array<std::string, kBodyCount>& captions_;
  size_t width_ = 0;
};

// How the listings write a command's runs: made once from the request when
// the results are listed, so that a listing reads nothing else.
struct ListingStyle {
  DateStyle dates;
  TimeZone zone;
  std::string lineEnd = "\r\n";
  std::array<std::string, kBodyCount> p1, p2;    // the bodies' captions of the two sets
  std::array<std::string, kAspectCount> aspects;  // the slots' captions
  std::string aspectCodes;                        // the custom slot's data code (txtAspectCode)
  double zodiacDegree = 0;                        // the degree the transits to a degree name
  enum class Layout { kPlain, kVelmira, kDorsek } layout = Layout::kPlain;
  EventCaptions captions() const { return {p1, p2, aspects}; }
};

// Where a listing goes, a piece at a time: whole lines, some tens of
// kilobytes a piece, in their order.
using TextSink = std::function<void(std::string_view)>;

// The lines of a listing as they are made, handed on to a sink in pieces
// (and the rest when it goes).
class ListingBuffer {
 public:
  explicit ListingBuffer(const TextSink& sink) : sink_(sink) {}
  ~ListingBuffer() { Flush(); }
  ListingBuffer(const ListingBuffer&) = delete;
  ListingBuffer& operator=(const ListingBuffer&) = delete;
  ListingBuffer& operator+=(std::string_view text) {
    text_ += text;
    any_ = any_ || !text.empty();
    if (text_.size() >= kPiece) Flush();
    return *this;
  }
  // Nothing added yet.
  bool empty() const { return !any_; }
  void Flush() {
    if (!text_.empty()) sink_(text_);
    text_.clear();
  }

 private:
  static constexpr size_t kPiece = 1 << 16;
  const TextSink& sink_;
  std::string text_;
  bool any_ = false;
};

// A listing written through a sink, as one text.
using ListingWriter = void (*)(const ListingStyle& style, const EventPass& pass, const TextSink& sink);
std::string CollectListing(ListingWriter writer, const ListingStyle& style, const EventPass& pass);

// The local date and time text of a moment in a time zone and date order;
// in an hour a named zone's clocks repeat, followed by the offset in force
// ("10/30/2005 02:30:00 +01:00").
std::string LocalTimeText(const DateStyle& dates, const TimeZone& zone, double jd);
std::string LocalTimeText(const ListingStyle& style, double jd);
// The same for a start or end of influence; blanks for one not found (0).
std::string InfluenceTimeText(const DateStyle& dates, const TimeZone& zone, double jd);
std::string InfluenceTimeText(const ListingStyle& style, double jd);

}  // namespace quenfar
