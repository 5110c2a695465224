/*
 * Builds a Request from the form's fields in one pass, without judging them, then lets RefusalOf
 * decide whether a command may take it. Dates are parsed in the form's date style into day
 * numbers, each with its own reads flag. The body and aspect check boxes are copied with their
 * captions, and the ephemeris settings are read once into a shared constant object. ReadRequest
 * hands back either the checked request or the refusal text.
 */
#include "form/form_request.h"

#include <memory>

#include "form/form_readers.h"
#include "astro/time_conversions.h"
#include "base/number_text.h"
#include "commands/request_checks.h"

namespace quenfar {
namespace {

BodySet BodySetOf(const std::array<CheckValue, kBodyCount>& ticked, CheckValue helio,
                  const std::array<std::string, kBodyCount>& captions) {
  BodySet set;
  set.ticked = ticked;
  set.helio = helio;
  set.captions = captions;
  return set;
}

}  // namespace

Request RequestOf(const Quenfar& q) {
  Request r;
  r.dates = q.dateStyle();
  r.startText = q.txtStartdate;
  r.endText = q.txtEndDate;
  // A date that fails to parse leaves its day at the Request's default and its reads flag false;
  // the start, end and natal dates are each judged on their own.
  if (const auto d = ParseDateText(r.dates, r.startText)) {
    r.startDay = GetJulianDay(*d);
    r.startReads = true;
  }
  if (const auto d = ParseDateText(r.dates, r.endText)) {
    r.endDay = GetJulianDay(*d);
    r.endReads = true;
  }
  r.zoneText = q.txtTZ;
  r.zone = ZoneOfText(q.txtTZ);
  r.natalText = q.txtNatalDate;
  r.natalTimeText = q.txtNatalTime;
  r.natalHours = DecodeNatalHours(q.txtNatalTime);
  if (const auto d = ParseDateText(r.dates, r.natalText)) {
    // The natal moment is the date's day plus the decoded hours as a fraction of a day, so 6 hours
    // adds 0.25.
    r.natalJd = GetJulianDay(*d) + r.natalHours / 24.0;
    r.natalReads = true;
  }
  r.p1 = BodySetOf(q.chkP1Planets, q.chkP1Planets_G_or_H, q.chkP1PlanetsCaption);
  r.p2 = BodySetOf(q.chkP2Planets, q.chkP2Planets_G_or_H, q.chkP2PlanetsCaption);
  r.aspectSlots = q.chkAspects;
  r.slotCaptions = q.chkAspectsCaption;
  r.slotCaptions[kCustomSlot] = q.txtUserDefinedAngle;  // the custom slot is the angle in its box
  r.orbTexts = q.txtAspOrb;
  r.aspectCodes = q.txtAspectCode;
  r.zodiacDegreeText = q.txtZodiacDegree;
  r.zodiacDegree = ZodiacDegreeOf(q.txtZodiacDegree);
  r.transitToTransit = q.optNatal_Transit_Progressed[1];
  r.ignoreDups = q.chkIgnoreDups;
  r.oneToOther = q.chk_1_tr_to_other_tr_planets;
  r.natalToo = q.chkDoTransitTONatalToo;
  r.eclipseCheck = q.chkEclipse != 0;
  r.writeEventTable = q.chkWriteToFile != 0;
  r.midpointPairs = q.midpointPairs;
  r.voidOfCourseToP2Set = q.voidOfCourseToP2Set;
  // When both menu items are on, the Dorsek layout wins.
  r.layout = q.mnuUseDorsekDisplaySettings    ? ListingStyle::Layout::kDorsek
             : q.mnuUseVelmiraDisplaySettings ? ListingStyle::Layout::kVelmira
                                              : ListingStyle::Layout::kPlain;
  // Copies of the request share this one const settings object.
  r.ephemeris = std::make_shared<const EphemerisSettings>(ReadEphemerisSettings(q));
  r.outputFolder = q.outputFolder;
  r.lineEnd = q.lineEnd;
  r.versionText = q.versionText;
  return r;
}

RequestReading ReadRequest(const Quenfar& q, const CommandInfo& command) {
  RequestReading reading;
  Request r = RequestOf(q);
  reading.refusal = RefusalOf(r, command);
  // The request is kept only when the refusal is empty, so exactly one of the two is set.
  if (reading.refusal.empty()) reading.request = std::move(r);
  return reading;
}

}  // namespace quenfar
