// ketu-cli's forms of a study: one JSON object on one line, or a table in
// the session's language.
#pragma once

#include <iosfwd>
#include <span>

#include "core/registry.h"
#include "study/study.h"
#include "study/study_row.h"

namespace ketu {

// `rows`: one per characteristic of `study`, in its order.
void WriteStudyJson(const study::Study& study, std::span<const study::StudyRow> rows, std::ostream& out);
void WriteStudyText(const study::Study& study, std::span<const study::StudyRow> rows, Language language,
                    std::ostream& out);

}  // namespace ketu
