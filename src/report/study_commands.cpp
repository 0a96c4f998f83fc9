// The study of many characteristics as the user drives it: its file, its
// settings as typed and its rows. Here beside the report's commands, whose
// reading of typed limits and methods a study shares.
#include <cmath>

#include "core/app.h"
#include "core/format.h"
#include "report/study_texts.h"
#include "report/typed_settings.h"
#include "study/study_file.h"

namespace ketu {

namespace {

constexpr int kLargestSubgroup = 1'048'576;  // the values a characteristic may hold

// Replaces only the first "%1" with value, so a message can name only one path or name; a text
// without "%1" comes back unchanged.
std::string Filled(const std::string& text, const std::string& value) {
  std::string out = text;
  const auto at = out.find("%1");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

// The return after the switch covers a fault value outside the listed cases, which is then
// reported as CannotRead.
const Text& FaultText(study::StudyFileFault fault) {
  switch (fault) {
    case study::StudyFileFault::CannotRead: return study_text::CannotRead;
    case study::StudyFileFault::NotAStudy: return study_text::NotAStudy;
    case study::StudyFileFault::NewerVersion: return study_text::NewerVersion;
    case study::StudyFileFault::Damaged: return study_text::Damaged;
    case study::StudyFileFault::CannotWrite: return study_text::CannotWrite;
  }
  return study_text::CannotRead;
}

// "#N": the characteristic of source column N.
std::optional<int> ColumnReference(const std::string& name) {
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  int column = 0;
  for (std::size_t i = 1; i < name.size(); ++i) {
    // The bound is tested before each digit is added, so column stays at most 1'000'009 and cannot
    // overflow int: "#12" gives 12 and "#007" gives 7, while "#" or "#1a" gives no reference.
    if (name[i] < '0' || name[i] > '9' || column > 100'000) return std::nullopt;
    column = column * 10 + (name[i] - '0');
  }
  return column;
}

}  // namespace

// The study is replaced only after the whole file has been read; on any fault it stays as it was,
// and the message names path.
bool App::OpenStudy(const std::string& path) {
  std::variant<study::Study, study::StudyFileError> read = study::ReadStudyFile(path);
  if (const auto* error = std::get_if<study::StudyFileError>(&read)) {
    ShowErrorText(Filled(Tr(FaultText(error->fault)), path));
    return false;
  }
  study = std::move(std::get<study::Study>(read));
  return true;
}

bool App::SaveStudy(const std::string& path) {
  if (const std::optional<study::StudyFileError> error = study::WriteStudyFile(study, path)) {
    ShowErrorText(Filled(Tr(FaultText(error->fault)), path));
    return false;
  }
  return true;
}

bool App::SetStudySubgroups(const std::string& sizeText, const std::string& methodText) {
  std::string text = sizeText;
  const std::optional<double> size = ReadTypedNumber(text);
  // This rejects non-numbers, fractions and values outside 1..kLargestSubgroup: "5" passes, "2.5"
  // fails the floor test and "0" fails the lower bound.
  if (!size || *size < 1 || *size > kLargestSubgroup || *size != std::floor(*size)) {
    ShowError(study_text::BadSubgroupSize);
    return false;
  }
  const int m = static_cast<int>(*size);
  // The method is checked against the new size m, and both settings are written only after it
  // passes, so a rejected method also leaves the old size in place.
  const TypedMethod method = ReadTypedMethod(methodText, m, study.settings.method);
  if (method.fault != nullptr) {
    ShowError(*method.fault);
    return false;
  }
  study.settings.subgroupSize = m;
  study.settings.method = method.method;
  return true;
}

bool App::SetStudyGoal(const std::string& goalText) {
  std::string text = goalText;
  const std::optional<double> goal = ReadTypedNumber(text);
  // Written as !(goal > 0) so that zero, negatives and NaN are all refused.
  if (!goal || !(*goal > 0)) {
    ShowError(study_text::BadGoal);
    return false;
  }
  study.settings.goal = *goal;
  return true;
}

bool App::SetStudyLimits(const std::string& name, const std::string& lsl, const std::string& target,
                         const std::string& usl) {
  const std::optional<int> column = ColumnReference(name);
  std::vector<study::Characteristic*> named;
  // A "#N" name matches by source column; any other name matches by the characteristic's name.
  for (study::Characteristic& c : study.characteristics)
    if (column ? c.column == *column : c.name == name) named.push_back(&c);
  // Exactly one match is needed: none gives the unknown message, and two or more give the
  // ambiguous one.
  if (named.size() != 1) {
    ShowErrorText(Filled(Tr(named.empty() ? study_text::UnknownCharacteristic : study_text::AmbiguousCharacteristic),
                         name));
    return false;
  }
  const TypedLimits typed = ReadTypedLimits(lsl, target, usl);
  if (typed.fault != nullptr) {
    ShowError(*typed.fault);
    return false;
  }
  // Limits are written only after all three texts pass their checks, so a failure leaves the
  // characteristic's old limits.
  named.front()->limits = typed.limits;
  return true;
}

std::optional<std::vector<study::StudyRow>> App::StudyRows(const study::RunOptions& options) const {
  return study::ComputeStudyRows(study, options);
}

}  // namespace ketu
