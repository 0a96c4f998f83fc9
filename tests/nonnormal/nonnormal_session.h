// A session of the application for the view tests of the non-normal methods:
// the shared session, with data and limits put in place from the attributes
// view and the inputs listed in row order.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/app.h"
#include "support/app_session.h"

namespace ketu::nonnormal_test {

struct Session : test::AppSession {
  using AppSession::AppSession;

  const TypPar& Row(int entry) { return app.reg[entry]; }

  // Leaves any view that changed the tolerances for its display (the start
  // view does), so that what is set here stays the user's own state.
  void LeaveToleranceView() { app.MenuCommand("Atributy"); }

  // Replaces the active column's values (Sample mode counts them).
  void Data(const std::vector<double>& values) {
    LeaveToleranceView();
    StoreValues(values);
  }
  void Limits(double T, double LSL, double USL) {
    LeaveToleranceView();
    StoreLimits(T, LSL, USL);
  }
  // The shown rows marked as typed inputs, in row order.
  std::vector<int> Inputs() const {
    std::vector<int> marked;
    for (int entry : Rows())
      if (app.reg[entry].input) marked.push_back(entry);
    return marked;
  }
};

}  // namespace ketu::nonnormal_test
