// The marker of a number that is not computed or not applicable, shared by
// the numerics and the parameter registry (which shows it as an empty cell).
#pragma once

namespace ketu {

inline constexpr double NO_VALUE = -12345.0;

}  // namespace ketu
