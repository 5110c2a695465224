/*
 * Finds, for each pair, an earlier pair listed in the reverse order whose walk can also give its
 * events.
 */
#include "search/common/pair_walks.h"

namespace quenfar {

std::vector<long> TwinsOf(const std::vector<BodyPair>& pairs, bool possible,
                          const std::function<bool(size_t, size_t)>& sameWalk) {
  std::vector<long> twinOf(pairs.size(), -1);
  if (!possible) return twinOf;
  for (size_t n = 0; n < pairs.size(); ++n) {
    // Pairs already twinned and a body paired with itself are skipped; the first match is taken.
    if (twinOf[n] >= 0 || pairs[n].first == pairs[n].second) continue;
    for (size_t m = n + 1; m < pairs.size(); ++m) {
      if (pairs[m].first == pairs[n].second && pairs[m].second == pairs[n].first && sameWalk(n, m)) {
        twinOf[m] = static_cast<long>(n);
        break;
      }
    }
  }
  return twinOf;
}

}  // namespace quenfar
