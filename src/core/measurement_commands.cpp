// The gauge studies' settings as the user types them, and the studies of
// the active column and of the gauge table.
#include <cmath>

#include "core/app.h"
#include "core/format.h"
#include "core/measurement_texts.h"

namespace ketu {

namespace measurement_text {

// Each %n with n from 1 to 9 takes the nth value. A % whose next character is no such digit, or
// whose digit names a value beyond the list, stays as it is and the search goes on after it. The
// search resumes after the inserted value, so a % inside a value is never expanded. Example: "R&R
// = %1 %" with {"12"} gives "R&R = 12 %".
std::string Filled(std::string text, std::initializer_list<std::string> values) {
  for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
    const char digit = at + 1 < text.size() ? text[at + 1] : '\0';
    const std::size_t index = digit >= '1' && digit <= '9' ? static_cast<std::size_t>(digit - '1') : values.size();
    if (index >= values.size()) {
      ++at;
      continue;
    }
    const std::string& value = *(values.begin() + index);
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

}  // namespace measurement_text

namespace {

namespace mt = measurement_text;

// A typed number: nothing for an empty text or "-" (absent), no value at
// all for any other text that is no number.
struct Typed {
  // `given` is false for an absent entry, and `valid` is false only for a given text that is no
  // number; the defaults describe an absent, valid entry with no value.
  bool given = false, valid = true;
  double value = 0;
};

Typed ReadTyped(const std::string& original) {
  std::string text = original;
  // The normalized form decides absence, so "  " or " - " count as absent; the copy in `text` is
  // still the original for ReadTypedNumber, which may rewrite it.
  if (NormalizeNumberText(text).empty() || NormalizeNumberText(text) == "-") return {};
  const std::optional<double> v = ReadTypedNumber(text);
  if (!v) return {true, false, 0};
  return {true, true, *v};
}

const Text& RefusalText(const msa::Refusal& refusal) {
  using msa::Problem;
  switch (refusal.kind) {
    case Problem::PercentOfToleranceOutOfRange: return mt::PercentOfTolerance;
    case Problem::SpreadNotPositive: return mt::SpreadNotPositive;
    case Problem::ReferenceOutOfRange: return mt::ReferenceOutOfRange;
    case Problem::MultiplierNotPositive: return mt::MultiplierNotPositive;
    case Problem::AlphaOutOfRange: return mt::AlphaOutOfRange;
    case Problem::LimitsOrder: return mt::LimitsOrder;
    case Problem::TooFewParts: return mt::TooFewParts;
    case Problem::TooFewOperators: return mt::TooFewOperators;
    case Problem::TooFewReplicates: return mt::TooFewReplicates;
    case Problem::CellEmpty: return mt::CellEmpty;
    case Problem::CellCountDiffers: return mt::CellCountDiffers;
    // With no part named, the refusal gets the limits' text; otherwise it gets the reading's text,
    // which names the part and the operator.
    case Problem::ValueOutOfRange: return refusal.part.empty() ? mt::LimitTooLarge : mt::ValueOutOfRange;
  }
  // Reached only for a kind the switch does not list.
  return mt::NoGaugeTable;
}

}  // namespace

void App::ShowGaugeRefusal(const msa::Refusal& refusal) {
  // Filled receives the part as %1, the operator label as %2, the count as %3 and the expected
  // count as %4.
  ShowErrorText(mt::Filled(Tr(RefusalText(refusal)), {refusal.part, refusal.operatorLabel,
                                                      std::to_string(refusal.count), std::to_string(refusal.expected)}));
}

bool App::SetType1Settings(const std::string& referenceText, const std::string& kText, const std::string& lText) {
  const Typed reference = ReadTyped(referenceText), K = ReadTyped(kText), L = ReadTyped(lText);
  // The reference is the one required entry, so both an absent one and one that is no number
  // refuse; K and L may be absent and keep the Type1Settings defaults.
  if (!reference.given || !reference.valid) {
    ShowError(mt::ReferenceNotNumber);
    return false;
  }
  if (!K.valid) {
    ShowError(mt::PercentOfTolerance);
    return false;
  }
  if (!L.valid) {
    ShowError(mt::SpreadNotPositive);
    return false;
  }
  msa::Type1Settings settings;
  if (K.given) settings.K = K.value;
  if (L.given) settings.L = L.value;
  // Texts that read as numbers can still be out of range; the study's own check names the problem.
  if (const auto refusal = msa::CheckType1Settings(reference.value, settings)) {
    ShowGaugeRefusal(*refusal);
    return false;
  }
  // An unchanged setting records no undo step. RecordUndoStep runs before the assignment so that
  // the snapshot holds the state before the change.
  if (measurement.type1Reference == reference.value && measurement.type1 == settings) return true;
  RecordUndoStep();
  measurement.type1Reference = reference.value;
  measurement.type1 = settings;
  return true;
}

bool App::SetGaugeLimits(const std::string& lslText, const std::string& uslText) {
  const Typed lsl = ReadTyped(lslText), usl = ReadTyped(uslText);
  if (!lsl.valid || !usl.valid) {
    ShowError(mt::LimitNotNumber);
    return false;
  }
  msa::GaugeLimits limits;
  if (lsl.given) limits.LSL = lsl.value;
  // An absent limit keeps the GaugeLimits default, which allows a one-sided or missing tolerance.
  if (usl.given) limits.USL = usl.value;
  if (const auto refusal = msa::CheckGaugeLimits(limits)) {
    ShowGaugeRefusal(*refusal);
    return false;
  }
  if (measurement.gaugeLimits == limits) return true;
  RecordUndoStep();
  measurement.gaugeLimits = limits;
  return true;
}

bool App::SetGaugeSettings(const std::string& kText, const std::string& alphaText) {
  const Typed k = ReadTyped(kText), alpha = ReadTyped(alphaText);
  // Unlike the limits, k and alpha are both required, so an absent one is an error.
  if (!k.given || !k.valid) {
    ShowError(mt::MultiplierNotPositive);
    return false;
  }
  if (!alpha.given || !alpha.valid) {
    ShowError(mt::AlphaOutOfRange);
    return false;
  }
  const msa::GaugeRRSettings settings{k.value, alpha.value};
  if (const auto refusal = msa::CheckGaugeRRSettings(settings)) {
    ShowGaugeRefusal(*refusal);
    return false;
  }
  if (measurement.gaugeSettings == settings) return true;
  RecordUndoStep();
  measurement.gaugeSettings = settings;
  return true;
}

std::optional<msa::Type1Study> App::Type1() const {
  // No study exists until a reference is set; the study uses the active column's report values and
  // limits, not the gauge table's limits.
  if (!measurement.type1Reference) return std::nullopt;
  const ToleranceLimits limits = ReportLimits();
  return msa::ComputeType1Study(ReportValues(), *measurement.type1Reference, msa::GaugeLimits{limits.LSL, limits.USL},
                                measurement.type1);
}

std::optional<msa::GaugeRRStudy> App::GaugeRR() const {
  if (measurement.gaugeTable.Empty()) return std::nullopt;
  msa::GaugeRRResult result =
      msa::ComputeGaugeRR(measurement.gaugeTable, measurement.gaugeLimits, measurement.gaugeSettings);
  // A refusal yields nothing here without a message; RunGaugeRR below shows it instead.
  if (auto* study = std::get_if<msa::GaugeRRStudy>(&result)) return std::move(*study);
  return std::nullopt;
}

std::optional<msa::GaugeRRStudy> App::RunGaugeRR() {
  if (measurement.gaugeTable.Empty()) {
    ShowError(mt::NoGaugeTable);
    return std::nullopt;
  }
  msa::GaugeRRResult result =
      msa::ComputeGaugeRR(measurement.gaugeTable, measurement.gaugeLimits, measurement.gaugeSettings);
  if (auto* refusal = std::get_if<msa::Refusal>(&result)) {
    ShowGaugeRefusal(*refusal);
    return std::nullopt;
  }
  return std::get<msa::GaugeRRStudy>(std::move(result));
}

}  // namespace ketu
