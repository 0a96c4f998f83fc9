// The parameter registry: every number the program shows or lets the user
// type is one of these 125 bilingual records, created once at start-up.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "stats/no_value.h"

namespace ketu {

// A missing tolerance limit is stored as +1e37 (USL) or -1e37 (LSL).
inline constexpr double INFINITE_LIMIT = 1e37;

enum class Language { Czech, English };

struct TypPar {
  bool integer = false;
  bool equals = false;
  std::string name;    // in the current language, UTF-8
  std::string symbol;  // padded with blanks to 5 characters
  double value = 0.0;
  bool input = false;  // the "*" mark: editable in the current view
};

// Registry numbers by role. Where a symbol repeats, the name says which entry.
namespace P {
enum : int {
  Empty = 1,
  n = 2,
  nCalc = 3,
  x = 4,
  xMinus3s = 5,
  xPlus3s = 6,
  sgm = 7,
  s = 8,
  tau = 9,
  sgm2 = 10,
  s2 = 11,
  tau2 = 12,
  Sk = 13,
  Ku = 14,
  T = 15,
  LSL = 16,
  USL = 17,
  OneSidedUpper = 18,
  OneSidedLower = 19,
  Cpm = 20,
  Cpk = 21,
  Cp = 22,
  CpmStar = 23,
  CpmL = 24,
  CpmU = 25,
  LpPrime = 26,
  UpPrime = 27,
  MPrime = 28,
  Lp = 29,
  Up = 30,
  M = 31,
  CplPrime = 32,
  CpuPrime = 33,
  CpkPrime = 34,
  Cpmk = 35,
  CpPrime = 36,
  Cpp = 37,
  CpT = 38,
  Cs = 39,
  Xmin = 40,
  Xmax = 41,
  MSSD = 42,
  TK = 43,
  alfa = 44,
  beta = 45,
  CpmR = 46,
  CpmA = 47,
  W = 48,
  ChiQ = 49,
  ChiQLambda = 50,
  lamb = 51,
  omega = 52,
  ny = 53,
  p = 54,
  K = 55,
  C = 56,
  X1 = 57,
  U1 = 58,
  Xn = 59,
  Un = 60,
  t = 61,
  A = 62,
  A1 = 63,
  A2 = 64,
  d = 65,
  d1 = 66,
  d2 = 67,
  X = 68,
  LX = 69,
  ELv = 70,
  ELc = 71,
  ELt = 72,
  Conclusion = 73,
  Verdict = 74,
  X1Outlier = 75,
  XnOutlier = 76,
  kDegree = 77,
  CpkPoly = 78,
  CpPoly = 79,
  PolyDeviation = 80,
  SPlus = 81,
  SMinus = 82,
  Cjkp = 83,
  kObs = 84,
  Extra85 = 85,
  Extra86 = 86,
  Extra87 = 87,
  Extra88 = 88,
  CpmMin = 89,
  CpmStarMin = 90,
  NC = 91,
  R = 92,
  Z = 93,
  g1m = 94,
  g2m = 95,
  Umulti1 = 96,
  Umulti2 = 97,
  TargetZero = 98,
  TargetInfinite = 99,
  IllConditioned = 100,
  Qmin = 101,
  Qmean = 102,
  Qmax = 103,
  nA = 104,
  nMin = 105,
  nMax = 106,
  i = 107,
  iy = 108,
  kVars = 109,
  A110 = 110,
  B111 = 111,
  MCp = 112,
  W2 = 113,
  MCpmMin = 114,
  F = 115,
  MCpm = 116,
  UPR = 117,
  LPR = 118,
  Extra119 = 119,
  Extra120 = 120,
  sr1 = 121,
  sr2 = 122,
  sr3 = 123,
  sr4 = 124,
  sr5 = 125,
};
}  // namespace P

inline constexpr int REGISTRY_SIZE = 125;

enum class RegisterMode { Create, Rename, Reset };

// The static description of one entry, as registered.
struct ParameterSpec {
  int number;
  bool integer;
  bool equals;
  const char* symbol;
  const char* czech;
  const char* english;  // "#" means: the Czech name in English too
};
const std::array<ParameterSpec, REGISTRY_SIZE>& ParameterSpecs();

class ParameterRegistry {
 public:
  TypPar& operator[](int number) { return entries_[number]; }
  const TypPar& operator[](int number) const { return entries_[number]; }
  double& v(int number) { return entries_[number].value; }
  double v(int number) const { return entries_[number].value; }

  // The per-entry step of RegisterParameters (without its closing steps,
  // which touch state outside the registry; see App::RegisterParameters).
  void RegisterAll(RegisterMode mode, Language language);
  // Symbols as registered, for restoring display symbols.
  static std::string RegisteredSymbol(int number);

 private:
  std::array<TypPar, REGISTRY_SIZE + 1> entries_{};  // [0] unused
};

// Texts of at most `limit` characters (code points, not bytes).
std::string CutToChars(const std::string& utf8, std::size_t limit);
// The bytes of the first `limit` characters of `utf8`.
std::size_t BytesOfChars(std::string_view utf8, std::size_t limit);
std::size_t CharCount(const std::string& utf8);
// Pads or cuts a symbol to exactly five characters.
std::string PadSymbol(const std::string& symbol);

// ResultView: 16 slots of registry numbers, grid row r = slot r + 1.
struct ResultView {
  std::array<int, 16> entries{};
  int rowCount = 1;
};

}  // namespace ketu
