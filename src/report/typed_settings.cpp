/*
 * Turns typed limit texts and method names into checked values, each result carrying either the
 * value or the message that says what is wrong.
 */
#include "report/typed_settings.h"

#include <cmath>

#include "core/format.h"
#include "report/report_texts.h"

namespace ketu {

TypedValue ReadOptionalNumber(std::string text) {
  // A blank text or "-" gives a valid absent value; any other text must parse as a number, or the
  // value is marked not valid.
  if (NormalizeNumberText(text).empty() || NormalizeNumberText(text) == "-") return {};
  const std::optional<double> v = ReadTypedNumber(text);
  if (!v) return {false, std::nullopt};
  return {true, v};
}

TypedLimits ReadTypedLimits(const std::string& lslText, const std::string& targetText, const std::string& uslText) {
  const TypedValue lsl = ReadOptionalNumber(lslText), target = ReadOptionalNumber(targetText),
                   usl = ReadOptionalNumber(uslText);
  const auto tooLarge = [](const TypedValue& v) { return v.value && std::fabs(*v.value) >= 1e36; };
  const Text* fault = nullptr;
  // The first failing check picks the message: lsl 10 with usl 5, or both 5, fails the order test;
  // target 3 with lsl 5 lies outside; a target equal to a limit passes.
  if (!lsl.valid || !target.valid || !usl.valid) {
    fault = &report_text::LimitNotNumber;
  } else if (tooLarge(lsl) || tooLarge(target) || tooLarge(usl)) {
    fault = &report_text::LimitTooLarge;
  } else if (lsl.value && usl.value && !(*lsl.value < *usl.value)) {
    fault = &report_text::LimitsOrder;
  } else if (target.value && !lsl.value && !usl.value) {
    fault = &report_text::TargetWithoutLimits;
  } else if (target.value && ((lsl.value && *target.value < *lsl.value) || (usl.value && *target.value > *usl.value))) {
    fault = &report_text::TargetOutside;
  }
  if (fault != nullptr) return {{}, fault};
  return {{lsl.value, target.value, usl.value}, nullptr};
}

TypedMethod ReadTypedMethod(const std::string& name, int size, WithinMethod current) {
  if (name.empty()) return {MethodFitsSize(current, size) ? current : DefaultMethod(size), nullptr};
  const std::optional<WithinMethod> named = MethodFromName(name);
  // An unknown name, or one that does not fit the size, keeps current and returns a fault: size 1
  // gets the subgroups message, any larger size the single-values one.
  if (!named) return {current, &report_text::UnknownMethod};
  if (!MethodFitsSize(*named, size))
    return {current, size > 1 ? &report_text::MethodNeedsSingleValues : &report_text::MethodNeedsSubgroups};
  return {*named, nullptr};
}

}  // namespace ketu
