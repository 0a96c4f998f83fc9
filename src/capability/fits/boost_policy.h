// How the fits call Boost.Math: in double precision throughout (Boost would
// otherwise promote to long double, several times slower for no accuracy the
// fits need), and with errors returned as NaN or infinity instead of thrown,
// so that a degenerate fit becomes a null result rather than an exception.
#pragma once

#include <boost/math/policies/policy.hpp>

namespace ketu::fits {

namespace bmp = boost::math::policies;

using QuietPolicy = bmp::policy<bmp::domain_error<bmp::ignore_error>, bmp::pole_error<bmp::ignore_error>,
                                bmp::overflow_error<bmp::ignore_error>, bmp::underflow_error<bmp::ignore_error>,
                                bmp::evaluation_error<bmp::ignore_error>, bmp::rounding_error<bmp::ignore_error>,
                                bmp::indeterminate_result_error<bmp::ignore_error>>;

using DoublePolicy = bmp::normalise<QuietPolicy, bmp::promote_double<false>>::type;

}  // namespace ketu::fits
