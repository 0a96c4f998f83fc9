// Helpers of the trust batteries: scratch folders, whole-file reading and
// writing, and a session whose window side is a recording stand-in.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "core/app.h"
#include "support/recording_ui.h"

namespace ketu::trust {

// A fresh folder below the system's temporary folder, removed with
// everything in it at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ketu-trust-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Names of everything in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A session as the desktop program starts it, with a recording window side.
struct Session {
  explicit Session(std::uint64_t seed = 1) : app(std::make_unique<App>(ui, seed)) {}
  testing::RecordingUi ui;
  std::unique_ptr<App> app;

  // Opens without saving what changed before.
  void Open(const std::string& path) {
    ui.openName = path;
    ui.answers = {Answer::No};
    app->Open();
    ui.answers.clear();
  }
  void SaveAs(const std::string& path) {
    ui.saveName = path;
    app->SaveAs();
  }
  // A parameter typed into the grid row showing `entry`; false when no
  // input row of the current view shows it.
  bool Set(int entry, const std::string& text) {
    for (int r = 0; r < static_cast<int>(app->view.grid.size()); ++r) {
      if (app->view.grid[r].entry != entry || !app->reg[entry].input) continue;
      app->SelectGridRow(r);
      app->SetParameterEditorText(text);
      app->ConfirmParameterEdit();
      return true;
    }
    return false;
  }
};

// Fails the test with the fault, naming what was being done.
#define KETU_EXPECT_SOUND(fault, context)                                  \
  do {                                                                     \
    const ::ketu::fuzz::Fault ketu_fault_ = (fault);                       \
    EXPECT_FALSE(ketu_fault_.has_value()) << (context) << ": " << *ketu_fault_; \
  } while (false)

}  // namespace ketu::trust
