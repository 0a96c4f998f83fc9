// The number of variables as a compile-time constant, for the passes over
// the observations that keep one sum per variable or pair of variables: with
// K known the loops over the variables unroll and the sums stay in registers.
#pragma once

#include "core/data.h"

namespace ketu {

// work.template operator()<K>() with K = k; a k outside 1..MAX_COLUMNS runs
// as MAX_COLUMNS.
template <typename Work>
decltype(auto) WithFixedColumnCount(int k, Work&& work) {
  static_assert(MAX_COLUMNS == 5, "one case per possible number of variables");
  switch (k) {
    case 1: return work.template operator()<1>();
    case 2: return work.template operator()<2>();
    case 3: return work.template operator()<3>();
    case 4: return work.template operator()<4>();
    default: return work.template operator()<MAX_COLUMNS>();
  }
}

}  // namespace ketu
