// Capability settings as the user types them, read and checked the same way
// wherever they are typed: the report of the active column and a study.
#pragma once

#include <optional>
#include <string>

#include "capability/limits.h"
#include "capability/report_settings.h"
#include "core/texts.h"

namespace ketu {

// A typed number, or absent for "-" and for a text of blanks; not valid
// when it is neither.
struct TypedValue {
  bool valid = true;
  std::optional<double> value;
};
TypedValue ReadOptionalNumber(std::string text);

// LSL, T and USL as typed ("-" or an empty text: absent), or the message
// that says what is wrong with them.
struct TypedLimits {
  ToleranceLimits limits;
  const Text* fault = nullptr;
};
TypedLimits ReadTypedLimits(const std::string& lsl, const std::string& target, const std::string& usl);

// The within-sigma method for subgroups of `size`: the one named, or with an
// empty name `current` if it fits the size, else the size's default.
struct TypedMethod {
  WithinMethod method = WithinMethod::MovingRange;
  const Text* fault = nullptr;
};
TypedMethod ReadTypedMethod(const std::string& name, int size, WithinMethod current);

}  // namespace ketu
