// One libFuzzer entry point per target: KETU_FUZZ_TARGET names the check.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "checks.h"

namespace {

// The check is chosen once, during static initialisation, by matching KETU_FUZZ_TARGET against the
// table's names; a build naming no listed target aborts before any input is read.
ketu::fuzz::Fault (*const kCheck)(std::string_view) = [] {
  for (const ketu::fuzz::Target& target : ketu::fuzz::Targets())
    if (std::string_view(target.name) == KETU_FUZZ_TARGET) return target.check;
  std::abort();
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A fault is printed with the target's name, then abort makes libFuzzer record the input as a
  // crash.
  if (const ketu::fuzz::Fault fault = kCheck(bytes)) {
    std::fprintf(stderr, "%s: %s\n", KETU_FUZZ_TARGET, fault->c_str());
    std::abort();
  }
  return 0;
}
