#include "msa/msa_p_values.h"

#include <boost/math/distributions/complement.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/policies/policy.hpp>

namespace ketu::msa {

namespace {

namespace bmp = boost::math::policies;

// Plain double precision (a p-value needs no long double), and errors
// returned as values instead of thrown: the callers pass finite
// non-negative statistics and at least one degree of freedom.
using Policy = bmp::policy<bmp::domain_error<bmp::ignore_error>, bmp::pole_error<bmp::ignore_error>,
                           bmp::overflow_error<bmp::ignore_error>, bmp::underflow_error<bmp::ignore_error>,
                           bmp::evaluation_error<bmp::ignore_error>, bmp::promote_double<false>>;

}  // namespace

double StudentTwoSidedP(long long df, double t) {
  const boost::math::students_t_distribution<double, Policy> student(static_cast<double>(df));
  return 2 * boost::math::cdf(boost::math::complement(student, t));
}

double FisherUpperP(long long df1, long long df2, double f) {
  const boost::math::fisher_f_distribution<double, Policy> fisher(static_cast<double>(df1), static_cast<double>(df2));
  return boost::math::cdf(boost::math::complement(fisher, f));
}

}  // namespace ketu::msa
