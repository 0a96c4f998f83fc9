#pragma once

namespace ketu {

// Decimals value meaning "exponent form", shown as "E" in the dialog.
inline constexpr int EXPONENT_FORM = 255;

struct FormatSettings {
  int parameterWidth = 14;
  int parameterDecimals = 6;  // 0..9 or EXPONENT_FORM
  int elementWidth = 10;
  int elementDecimals = 3;  // 0..6 or EXPONENT_FORM
};

}  // namespace ketu
