#include "astro/time_zone.h"

#include <date/ptz.h>
#include <date/tz.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "astro/comma_items.h"
#include "base/letter_case.h"
#include "base/number_text.h"

namespace quenfar {
namespace {

constexpr double kUnixEpochJd = 2440587.5;  // 1 Jan 1970 0 h UT
// The moments looked up are kept within the database's years (-32767..32767)
// with room to spare: about 7450 BC to AD 22000.
constexpr double kFirstJd = -1.0e6, kLastJd = 1.0e7;

// Whole seconds since 1970 of a Julian day. A Julian day holds a moment to
// some microseconds: one within a millisecond before a whole second (the
// clocks change on whole seconds) counts as that second.
long long WholeSeconds(double jd) {
  jd = std::clamp(jd, kFirstJd, kLastJd);
  return static_cast<long long>(std::floor((jd - kUnixEpochJd) * 86400.0 + 1e-3));
}

date::sys_seconds SysSeconds(double jd) { return date::sys_seconds{std::chrono::seconds{WholeSeconds(jd)}}; }

date::local_seconds LocalSeconds(double localJd) {
  return date::local_seconds{std::chrono::seconds{WholeSeconds(localJd)}};
}

double JdOf(date::sys_seconds s) { return kUnixEpochJd + static_cast<double>(s.time_since_epoch().count()) / 86400.0; }

double HoursWest(std::chrono::seconds offsetEast) { return -static_cast<double>(offsetEast.count()) / 3600.0; }

// The rule at the end of a zone's file ("CET-1CEST,M3.5.0,M10.5.0/3"): the
// system's files list the changes of the clocks up to 2037 and then state
// the rule that goes on. The database's reader stops at the last listed
// change; the rule is read here so that summer time goes on after 2037.
std::optional<Posix::time_zone> TrailingRule(const std::string& zoneName) {
  if (zoneName.empty() || zoneName.find("..") != std::string::npos) return std::nullopt;
  std::ifstream in("/usr/share/zoneinfo/" + zoneName, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 256);
  in.seekg(size - tail);
  std::string end(static_cast<size_t>(tail), '\0');
  if (!in.read(end.data(), tail)) return std::nullopt;
  // The rule stands between the last two line ends.
  if (end.size() < 2 || end.back() != '\n') return std::nullopt;
  const size_t open = end.rfind('\n', end.size() - 2);
  if (open == std::string::npos) return std::nullopt;
  const std::string rule = end.substr(open + 1, end.size() - open - 2);
  if (rule.empty() || rule.find(',') == std::string::npos) return std::nullopt;  // no summer time: nothing to go on
  try {
    return Posix::time_zone(rule);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// One zone of the database, with the rule that continues its history.
struct ZoneData {
  const date::time_zone* zone = nullptr;
  std::optional<Posix::time_zone> rule;
  date::sys_seconds ruleFrom{};  // the last change the file lists: the rule holds from there

  date::sys_info Info(date::sys_seconds s) const {
    if (rule && s >= ruleFrom) return rule->get_info(s);
    return zone->get_info(s);
  }
  date::local_info Info(date::local_seconds l) const {
    // Two days past the last listed change, the rule and the file agree and
    // no other change is near: the rule answers.
    if (rule && l.time_since_epoch() - std::chrono::hours(48) >= ruleFrom.time_since_epoch()) return rule->get_info(l);
    return zone->get_info(l);
  }
};

namespace {

// The zones named so far, each made once and kept for the program's life.
const ZoneData* FindZone(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<ZoneData>, std::less<>> zones;
  const std::lock_guard lock(mutex);
  if (const auto it = zones.find(name); it != zones.end()) return it->second.get();
  // Only the names the database lists: not "localtime", the machine's own
  // zone (whatever it is set to), nor the "posix/" and "right/" copies.
  const std::vector<std::string>& names = ZoneNames();
  if (!std::binary_search(names.begin(), names.end(), name)) return nullptr;
  const date::time_zone* zone = nullptr;
  try {
    zone = date::locate_zone(std::string(name));
  } catch (const std::exception&) {
    return nullptr;  // no such zone, or no database
  }
  auto data = std::make_unique<ZoneData>();
  data->zone = zone;
  data->rule = TrailingRule(zone->name());
  if (data->rule) data->ruleFrom = zone->get_info(SysSeconds(kLastJd)).begin;
  return zones.emplace(std::string(name), std::move(data)).first->second.get();
}

}  // namespace

std::optional<TimeZone> TimeZone::Named(std::string_view name) {
  const ZoneData* data = FindZone(name);
  if (!data) return std::nullopt;
  TimeZone tz;
  tz.zone_ = data;
  return tz;
}

std::string TimeZone::Name() const { return zone_ ? zone_->zone->name() : std::string(); }

double TimeZone::HoursWestAt(double jdUt) const {
  if (!zone_) return hoursWest_;
  return HoursWest(zone_->Info(SysSeconds(jdUt)).offset);
}

LocalMoment TimeZone::FromLocal(double localJd) const {
  LocalMoment m;
  if (!zone_) {
    m.earliestJd = m.latestJd = localJd + hoursWest_ / 24.0;
    m.earliestHoursWest = m.latestHoursWest = hoursWest_;
    return m;
  }
  const date::local_info li = zone_->Info(LocalSeconds(localJd));
  const double first = HoursWest(li.first.offset), second = HoursWest(li.second.offset);
  switch (li.result) {
    case date::local_info::unique:
      m.earliestJd = m.latestJd = localJd + first / 24.0;
      m.earliestHoursWest = m.latestHoursWest = first;
      break;
    case date::local_info::ambiguous:
      m.kind = LocalTimeKind::kRepeated;
      m.earliestJd = localJd + first / 24.0;
      m.latestJd = localJd + second / 24.0;
      m.earliestHoursWest = first;
      m.latestHoursWest = second;
      break;
    case date::local_info::nonexistent:
      m.kind = LocalTimeKind::kSkipped;
      m.earliestJd = m.latestJd = JdOf(li.second.begin);
      m.earliestHoursWest = first;
      m.latestHoursWest = second;
      break;
  }
  return m;
}

bool TimeZone::RepeatedAt(double jdUt) const {
  if (!zone_) return false;
  return FromLocal(jdUt - HoursWestAt(jdUt) / 24.0).kind == LocalTimeKind::kRepeated;
}

bool IsZoneName(std::string_view text) {
  const std::string trimmed = TrimBlanks(std::string(text));
  return !trimmed.empty() && std::isalpha(static_cast<unsigned char>(trimmed[0]));
}

TimeZoneReading ReadTimeZone(std::string_view text) {
  TimeZoneReading r;
  if (IsZoneName(text)) {
    r.named = true;
    r.zone = TimeZone::Named(TrimBlanks(std::string(text)));
  } else {
    r.zone = TimeZone(Val(text));
  }
  return r;
}

TimeZone ZoneOfText(std::string_view text) { return ReadTimeZone(text).zone.value_or(TimeZone()); }

const std::vector<std::string>& ZoneNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    try {
      for (const date::time_zone& z : date::get_tzdb().zones)
        if (z.name() != "localtime") all.push_back(z.name());  // the machine's own zone, a link to /etc/localtime
    } catch (const std::exception&) {
      // no database: no names
    }
    std::sort(all.begin(), all.end());
    return all;
  }();
  return names;
}

namespace {

// Letters to insert, delete or change to turn one text into the other.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestZoneNames(std::string_view name, size_t count) {
  // No zone's name is longer than 64 letters: a longer text is compared by its start.
  const std::string typed = Lower(TrimBlanks(std::string(name))).substr(0, 64);
  std::vector<std::pair<size_t, const std::string*>> scored;
  for (const std::string& zone : ZoneNames()) {
    const std::string lower = Lower(zone);
    size_t d = EditDistance(typed, lower);
    // A city typed without its region ("Berlin", "new_york") is near too.
    if (const size_t slash = lower.rfind('/'); slash != std::string::npos)
      d = std::min(d, EditDistance(typed, lower.substr(slash + 1)) + 1);
    scored.emplace_back(d, &zone);
  }
  const size_t n = std::min(count, scored.size());
  std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(n), scored.end(),
                    [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : *a.second < *b.second; });
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back(*scored[i].second);
  return out;
}

std::string OffsetText(double hoursWest) {
  const long long east = std::llround(-hoursWest * 3600.0);
  const long long a = east < 0 ? -east : east;
  char text[32];
  if (a % 60 == 0)
    std::snprintf(text, sizeof text, "%c%02lld:%02lld", east < 0 ? '-' : '+', a / 3600, a / 60 % 60);
  else
    std::snprintf(text, sizeof text, "%c%02lld:%02lld:%02lld", east < 0 ? '-' : '+', a / 3600, a / 60 % 60, a % 60);
  return text;
}

}  // namespace quenfar
