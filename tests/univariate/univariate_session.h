// A session of the application for the univariate view tests: the shared
// session, with data and limits put in place from the Cpp/Cpk view and
// typed statistics the way the user would.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/app.h"
#include "support/app_session.h"

namespace ketu::testing {

using test::Near;
using test::TitlePair;

struct Session : test::AppSession {
  // Leaves any tolerance view first (writing the user's limits back), so that
  // what is set here is the user's own state when the next command runs.
  void Data(std::initializer_list<double> values) {
    app.MenuCommand("CppCpt");
    StoreValues(values);
  }
  void Limits(double T, double LSL, double USL) {
    app.MenuCommand("CppCpt");
    StoreLimits(T, LSL, USL);
  }
  // Clicks Statistics mode in the current view and types n, the mean and the
  // deviation (as the editor stores them); the view runs again.
  void Typed(int n, double mean, double s) {
    if (app.Sample()) app.ModeSwitchClicked(CalcMode::Statistics);
    app.col.n = app.col.typedN = n;
    app.V(P::x) = mean;
    app.V(P::s) = s;
    app.V(P::s2) = s * s;
    Rerun();
  }
  // Statistics mode that lasts across menu commands: a command that forces
  // Sample mode records the user's mode for the next one to restore.
  void KeepStatisticsMode() {
    if (app.Sample()) app.ModeSwitchClicked(CalcMode::Statistics);
    app.MenuCommand("CiselneCharakteristiky");
  }
};

}  // namespace ketu::testing
