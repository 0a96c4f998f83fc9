// Four bootstrap resamples at a time on AVX2. One generator draws the
// resamples one after another, so resample k + j starts j m steps after
// resample k: the generator's state is moved there by a jump (xoshiro256's
// state advances linearly over GF(2), so m steps are one 256 x 256 bit
// matrix). Each 64-bit lane then runs the generator, the unbiased bounded
// draw and the two sums of its own resample with exactly the scalar
// operations, so values, sums and the final state are those of the draws one
// by one. A bounded draw that would be redrawn (less than one in four
// million for n <= 1000) shifts every later draw; the four resamples of
// that block are then drawn one by one instead.
#include "nonnormal/bootstrap_resamples.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KETU_FOUR_LANES 1
#endif

namespace ketu {

#ifdef KETU_FOUR_LANES

namespace {

#define KETU_AVX2 __attribute__((target("avx2")))

using State = Random::State;

// The generator in four lanes: word w of lane j in element j of s[w].
struct Lanes {
  __m256i s0, s1, s2, s3;
};

template <int k>
KETU_AVX2 inline __m256i Rotl(__m256i x) {
  return _mm256_or_si256(_mm256_slli_epi64(x, k), _mm256_srli_epi64(x, 64 - k));
}

// Random::Next in every lane.
KETU_AVX2 inline __m256i Next(Lanes& g) {
  const __m256i result = _mm256_add_epi64(Rotl<23>(_mm256_add_epi64(g.s0, g.s3)), g.s0);
  const __m256i t = _mm256_slli_epi64(g.s1, 17);
  g.s2 = _mm256_xor_si256(g.s2, g.s0);
  g.s3 = _mm256_xor_si256(g.s3, g.s1);
  g.s1 = _mm256_xor_si256(g.s1, g.s2);
  g.s0 = _mm256_xor_si256(g.s0, g.s3);
  g.s2 = _mm256_xor_si256(g.s2, t);
  g.s3 = Rotl<45>(g.s3);
  return result;
}

KETU_AVX2 inline __m256i Word(const std::array<State, 4>& states, int w) {
  return _mm256_set_epi64x(static_cast<long long>(states[3][w]), static_cast<long long>(states[2][w]),
                           static_cast<long long>(states[1][w]), static_cast<long long>(states[0][w]));
}

KETU_AVX2 Lanes ToLanes(const std::array<State, 4>& states) {
  return {Word(states, 0), Word(states, 1), Word(states, 2), Word(states, 3)};
}

KETU_AVX2 std::array<State, 4> FromLanes(const Lanes& g) {
  alignas(32) std::array<std::array<std::uint64_t, 4>, 4> words;
  _mm256_store_si256(reinterpret_cast<__m256i*>(words[0].data()), g.s0);
  _mm256_store_si256(reinterpret_cast<__m256i*>(words[1].data()), g.s1);
  _mm256_store_si256(reinterpret_cast<__m256i*>(words[2].data()), g.s2);
  _mm256_store_si256(reinterpret_cast<__m256i*>(words[3].data()), g.s3);
  std::array<State, 4> states;
  for (int j = 0; j < 4; ++j) states[j] = {words[0][j], words[1][j], words[2][j], words[3][j]};
  return states;
}

// Where the generator is `steps` steps on, as a function of where it is now.
// Column b is where the state with only bit b set (bit b % 64 of word b / 64)
// goes; any state goes to the sum (exclusive or) of the columns of its set
// bits. The columns are kept summed by four bits at a time, so that a jump
// takes 64 table look-ups rather than 256 masked sums.
struct Jump {
  int steps = 0;
  alignas(32) std::array<std::array<State, 16>, 64> nibbles;  // [bits 4q..4q+3][their value]
};

KETU_AVX2 void MakeJump(Jump& jump, int steps) {
  std::array<State, 256> columns;
  for (int b = 0; b < 256; b += 4) {
    std::array<State, 4> basis{};
    for (int j = 0; j < 4; ++j) basis[j][(b + j) / 64] = std::uint64_t{1} << ((b + j) % 64);
    Lanes g = ToLanes(basis);
    for (int i = 0; i < steps; ++i) Next(g);
    const std::array<State, 4> moved = FromLanes(g);
    for (int j = 0; j < 4; ++j) columns[b + j] = moved[j];
  }
  for (int q = 0; q < 64; ++q) {
    jump.nibbles[q][0] = State{};
    for (int value = 1; value < 16; ++value) {
      const int lowest = std::countr_zero(static_cast<unsigned>(value));
      const State& rest = jump.nibbles[q][value & (value - 1)];
      const State& column = columns[4 * q + lowest];
      for (int w = 0; w < 4; ++w) jump.nibbles[q][value][w] = rest[w] ^ column[w];
    }
  }
  jump.steps = steps;
}

// The jump of the last m asked for: a refresh draws with the same m again
// and again. Single-threaded by design.
const Jump& JumpOf(int steps) {
  static const std::unique_ptr<Jump> cached = std::make_unique<Jump>();
  if (cached->steps != steps) MakeJump(*cached, steps);
  return *cached;
}

KETU_AVX2 State Apply(const Jump& jump, const State& state) {
  __m256i sum = _mm256_setzero_si256();
  for (int q = 0; q < 64; ++q) {
    const auto value = static_cast<unsigned>(state[q / 16] >> (4 * (q % 16))) & 15;
    sum = _mm256_xor_si256(sum, _mm256_load_si256(reinterpret_cast<const __m256i*>(jump.nibbles[q][value].data())));
  }
  alignas(32) State result;
  _mm256_store_si256(reinterpret_cast<__m256i*>(result.data()), sum);
  return result;
}

// A block of four resamples: lane j draws resample j.
struct Block {
  __m256d* drawn;  // m vectors: draw i of the four resamples
  __m256d mean;
};

// Draws the next block from `start` into `block` and, in the same loop,
// sums the squared deviations of the block before (if any) into
// `previousSquares`: the two chains of additions and the generator then
// overlap. False if any draw of the new block would be redrawn; otherwise
// `start` becomes the state after its fourth resample.
template <bool kPrevious>
KETU_AVX2 inline bool DrawBlock(std::span<const double> values, int m, const Jump& jump, State& start, Block& block,
                                const Block& previous, __m256d& previousSquares) {
  std::array<State, 4> first{start};
  for (int j = 1; j < 4; ++j) first[j] = Apply(jump, first[j - 1]);
  Lanes g = ToLanes(first);
  // Random::Below: the high half of a 32 x 32 bit product; a low half below
  // 2^32 mod n means the draw is redrawn.
  const auto n = static_cast<std::uint32_t>(values.size());
  const __m256i bound = _mm256_set1_epi64x(n);
  const __m256i threshold = _mm256_set1_epi64x(static_cast<std::uint32_t>(-n) % n);
  const __m256i lowHalf = _mm256_set1_epi64x(0xFFFFFFFFll);
  // Locals, so that no store into `drawn` can be taken to change them.
  const double* valueData = values.data();
  __m256d* drawn = block.drawn;
  const __m256d* previousDrawn = previous.drawn;
  const __m256d previousMean = previous.mean;
  __m256i redrawn = _mm256_setzero_si256();
  __m256d sum = _mm256_setzero_pd();
  __m256d squares = _mm256_setzero_pd();
  for (int i = 0; i < m; ++i) {
    const __m256i product = _mm256_mul_epu32(_mm256_srli_epi64(Next(g), 32), bound);
    redrawn = _mm256_or_si256(redrawn, _mm256_cmpgt_epi64(threshold, _mm256_and_si256(product, lowHalf)));
    const __m256d v = _mm256_i64gather_pd(valueData, _mm256_srli_epi64(product, 32), 8);
    drawn[i] = v;
    sum = _mm256_add_pd(sum, v);
    if constexpr (kPrevious) {
      const __m256d d = _mm256_sub_pd(previousDrawn[i], previousMean);
      squares = _mm256_add_pd(squares, _mm256_mul_pd(d, d));
    }
  }
  previousSquares = squares;
  if (!_mm256_testz_si256(redrawn, redrawn)) return false;
  block.mean = _mm256_div_pd(sum, _mm256_set1_pd(m));
  start = FromLanes(g)[3];
  return true;
}

KETU_AVX2 __m256d SumSquares(const Block& block, int m) {
  __m256d squares = _mm256_setzero_pd();
  for (int i = 0; i < m; ++i) {
    const __m256d d = _mm256_sub_pd(block.drawn[i], block.mean);
    squares = _mm256_add_pd(squares, _mm256_mul_pd(d, d));
  }
  return squares;
}

KETU_AVX2 void Finish(const Block& block, __m256d squares, int m, std::span<ResampleMoments> out) {
  alignas(32) std::array<double, 4> means, sums;
  _mm256_store_pd(means.data(), block.mean);
  _mm256_store_pd(sums.data(), squares);
  for (int j = 0; j < 4; ++j) out[j] = {means[j], std::sqrt(sums[j] / (m - 1))};
}

KETU_AVX2 void DrawAllBlocks(std::span<const double> values, int m, Random& rng, std::span<ResampleMoments> out) {
  const Jump& jump = JumpOf(m);
  const auto storage = std::make_unique<__m256d[]>(2 * static_cast<std::size_t>(m));
  Block blocks[2] = {{storage.get(), _mm256_setzero_pd()}, {storage.get() + m, _mm256_setzero_pd()}};
  State start = rng.state();
  std::size_t pending = out.size();  // the block whose squares are still to sum
  int current = 0;
  for (std::size_t k = 0; k < out.size(); k += 4) {
    Block& block = blocks[current];
    const Block& previous = blocks[1 - current];
    __m256d previousSquares;
    const bool drawn = pending < out.size()
                           ? DrawBlock<true>(values, m, jump, start, block, previous, previousSquares)
                           : DrawBlock<false>(values, m, jump, start, block, previous, previousSquares);
    if (pending < out.size()) Finish(previous, previousSquares, m, out.subspan(pending, 4));
    pending = out.size();
    if (drawn) {
      pending = k;
      current = 1 - current;
      continue;
    }
    Random oneByOne;
    oneByOne.SetState(start);
    DrawResamplesOneByOne(values, m, oneByOne, out.subspan(k, 4));
    start = oneByOne.state();
  }
  if (pending < out.size()) Finish(blocks[1 - current], SumSquares(blocks[1 - current], m), m, out.subspan(pending, 4));
  rng.SetState(start);
}

}  // namespace

bool DrawResamplesFourAtATime(std::span<const double> values, int m, Random& rng, std::span<ResampleMoments> out) {
  if (m < FOUR_LANE_MIN_M || out.size() % 4 != 0 || values.empty() || !__builtin_cpu_supports("avx2")) return false;
  DrawAllBlocks(values, m, rng, out);
  return true;
}

#else

bool DrawResamplesFourAtATime(std::span<const double>, int, Random&, std::span<ResampleMoments>) { return false; }

#endif

}  // namespace ketu
