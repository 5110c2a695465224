// The void-of-course Moon.
#pragma once

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// Every void-of-course period of the Moon that begins from the start
// date's 00:00 to the end date's 24:00 local time: from the Moon's last exact major
// aspect (0, 60, 90, 120 or 180 degrees) in a sign to one of the bodies to
// its ingress into the next sign; a sign in which it makes no such aspect is
// void from its ingress. The bodies are the ticked P2 bodies other than the
// Moon, in the P2 frame, when toP2Set (none: no aspect, every sign void from
// its ingress), else Sun to Pluto, geocentric. The Moon is geocentric; signs
// are those of the zodiac in use. Two longitude scans of the Moon, over the
// range widened by three days on either side (the Moon never stays longer
// in a sign), give the ingresses and the aspects.
SearchRun SearchVoidOfCourse(const SearchInputs& in, bool toP2Set, const RunControl& control);

}  // namespace quenfar
