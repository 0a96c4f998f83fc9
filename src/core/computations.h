// Every Computation of the menu. Each family lives in its own file under
// univariate/, nonnormal/ and multivariate/.
#pragma once

namespace ketu {

class App;

// univariate/normal_two_sided.cpp
void NormalTwoSided(App& app);
// univariate/normal_one_sided.cpp
void NormalOneSided(App& app);
// univariate/numerical_characteristics.cpp
void NumericalCharacteristics(App& app);
void CppCpT(App& app);
// univariate/cpm_tests.cpp
void TestCpmMeanIsTarget(App& app);
void TestCpmMeanNotTarget(App& app);
void TestMeanIsTarget(App& app);
void TestCpmStar(App& app);
// univariate/loss_functions.cpp
void LossSymmetricN(App& app);
void LossUnsymmetricN(App& app);
void LossS(App& app);
void LossL(App& app);
// univariate/stability.cpp
void ProcessStability(App& app);
// univariate/normality.cpp
void NormalitySkewKurt(App& app);
void NormalityAndersonDarling(App& app);
void NormalityShapiroWilk(App& app);
// univariate/outliers.cpp
void OutlierTest(App& app);
// univariate/independence.cpp
void Independence(App& app);
// nonnormal/clements.cpp
void Clements(App& app);
// nonnormal/castagliola.cpp
void Castagliola(App& app);
// nonnormal/cpk_interval.cpp
void CpkConfidenceInterval(App& app);
// nonnormal/job_shop.cpp
void JobShop(App& app);
void Attributes(App& app);
// multivariate/multivariate_tests.cpp
void MultiStability(App& app);
void MultiNormality(App& app);
void MultiCentring(App& app);
// multivariate/multivariate_indices.cpp
void MultiCapability(App& app);
void CapabilityVectors(App& app);
// multivariate/multivariate_outliers.cpp
void MultiOutliers(App& app);

// A view for a Computation not built yet: a title and one empty row.
void PlaceholderView(App& app, const char* czech, const char* english);

}  // namespace ketu
