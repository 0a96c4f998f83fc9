// Upper-tail probabilities of the studies' tests, each computed as the
// complement directly (not 1 - cdf), so that a p of 1e-40 keeps its digits.
#pragma once

namespace ketu::msa {

// P(|T_df| > t) for t >= 0.
double StudentTwoSidedP(long long df, double t);
// P(F(df1, df2) > f) for f >= 0.
double FisherUpperP(long long df1, long long df2, double f);

}  // namespace ketu::msa
