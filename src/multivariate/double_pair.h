// Two doubles processed together where the compiler offers vector types
// (GCC and Clang): lane by lane exactly the operations on single doubles, so
// results do not change, only independent work shares an instruction.
#pragma once

#include <cstring>

#if defined(__GNUC__)
#define KETU_DOUBLE_PAIR 1

namespace ketu {

using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));

// Two consecutive doubles, at any alignment.
inline DoublePair LoadPair(const double* p) {
  DoublePair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace ketu
#endif
