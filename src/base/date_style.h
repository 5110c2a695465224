// How the boxes, listings and files write a date.
#pragma once

#include <cstdint>

namespace quenfar {

// The order of a date's parts (0 month/day/year, 1 day/month/year,
// 2 year/month/day) and the separator between them (the locale's).
struct DateStyle {
  int16_t mode = 0;
  char separator = '/';
};

}  // namespace quenfar
