// A window stand-in for model tests: records every box, answers questions
// from a queue and returns prepared file names.
#pragma once

#include <deque>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"

namespace ketu::testing {

class RecordingUi : public UiPort {
 public:
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowInfo(const std::string& text) override { infos.push_back(text); }
  // Each question is recorded. The queued answers are used in order, and Cancel is returned once
  // they run out.
  Answer Ask(const std::string& question) override {
    questions.push_back(question);
    if (answers.empty()) return Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  // std::exchange hands the prepared name out once and clears it, so a later dialog is cancelled
  // unless the test sets a new name.
  std::optional<std::string> ChooseFileToOpen() override { return std::exchange(openName, std::nullopt); }
  std::optional<std::string> ChooseFileToSave() override {
    // This counts every save dialog, cancelled ones included.
    ++saveDialogs;
    return std::exchange(saveName, std::nullopt);
  }
  // Only the last help request is kept.
  void OpenHelp(const std::string& file, const std::string& topic) override {
    helpFile = file;
    helpTopic = topic;
  }

  std::vector<std::string> errors, infos, questions;
  std::deque<Answer> answers;
  std::optional<std::string> openName, saveName;
  int saveDialogs = 0;
  std::string helpFile, helpTopic;
};

}  // namespace ketu::testing
