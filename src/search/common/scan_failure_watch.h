// Watch over one body's (or one pair's) part of a scan for positions the
// library cannot compute part-way through the range (an ephemeris that ends
// inside it): such positions read as 0 and would give false events, so the
// rows of that part are taken out again and the body stays named as left out.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "base/quenfar_state.h"

namespace quenfar {

class ScanFailureWatch {
 public:
  // Marks the rows filled so far (event table and data-output array) and sets
  // the notes of bodies already found uncomputable aside, so that any note
  // from now on is a failure of this part.
  explicit ScanFailureWatch(Quenfar& q);
  // Puts the notes set aside back beside those of this part.
  ~ScanFailureWatch();
  ScanFailureWatch(const ScanFailureWatch&) = delete;
  ScanFailureWatch& operator=(const ScanFailureWatch&) = delete;

  // Whether a position failed since the watch began.
  bool Failed() const { return !q_.unavailableBodies.empty(); }
  // Takes out the rows appended since the watch began: the first of them is
  // the row being filled again, with an empty spare row after it.
  void DropRows();

 private:
  Quenfar& q_;
  std::set<std::pair<int16_t, std::string>> earlierNotes_;
  int32_t eventRow_;
  int32_t dataRow_;
};

}  // namespace quenfar
