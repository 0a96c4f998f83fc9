// Saving must never cost the user a file: whatever stops a save (a full
// disk, a folder without write permission, a folder where the file should
// be, a name the system refuses), the user gets a message, the old file
// keeps every byte, and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "checks.h"
#include "files/data_file.h"
#include "trust/trust_support.h"

namespace ketu::trust {
namespace {

namespace fs = std::filesystem;

// Exit codes of the child processes below.
constexpr int SAVED = 10;
constexpr int REFUSED_WITH_MESSAGE = 11;
constexpr int BROKEN = 12;

// Runs `body` in a child process (so that limits, identities and mounts
// stay there) and returns its exit code; a signal counts as BROKEN.
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = BROKEN;
    try {
      code = body();
    } catch (...) {
    }
    std::_Exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : BROKEN;
}

// A session holding five full columns, so that its file is large (about 60 kB).
std::unique_ptr<Session> LargeSession() {
  auto session = std::make_unique<Session>();
  auto data = std::make_unique<DataMatrix>();
  data->columnCount = MAX_COLUMNS;
  for (int j = 1; j <= MAX_COLUMNS; ++j) {
    data->count[j] = MAX_VALUES;
    for (int i = 1; i <= MAX_VALUES; ++i) data->values[j][i] = j * 100 + i * 0.125;
    data->LSL[j] = j * 100;
    data->T[j] = j * 100 + 60;
    data->USL[j] = j * 100 + 130;
  }
  ScratchFolder folder;
  const std::string path = folder.File("large.ktd");
  WriteBytes(path, NativeFileText(*data, MAX_VALUES, FormatSettings{}));
  session->Open(path);
  session->ui.errors.clear();
  return session;
}

// Saves through the menu and says how it went: written without a box, or
// refused with exactly one box that has a text.
int SaveAsAndReport(Session& session, const std::string& path) {
  session.ui.errors.clear();
  session.SaveAs(path);
  if (session.ui.errors.empty()) return session.app->askNameOnSave ? BROKEN : SAVED;
  const bool oneMessage = session.ui.errors.size() == 1 && !session.ui.errors[0].empty();
  // A refused save must not stop the next Save from asking for a name.
  return oneMessage && session.app->askNameOnSave ? REFUSED_WITH_MESSAGE : BROKEN;
}

class TrustSaveSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = folder_.File("data.ktd");
    // The old file: what an earlier save of the start data wrote.
    Session first;
    first.SaveAs(target_);
    ASSERT_EQ(first.ui.errors, std::vector<std::string>{});
    old_ = ReadBytes(target_);
    ASSERT_FALSE(old_.empty());
  }

  void ExpectOldFileIntact(const std::string& context) {
    EXPECT_EQ(ReadBytes(target_), old_) << context << ": the old file changed";
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"data.ktd"}) << context << ": something was left beside it";
  }

  ScratchFolder folder_;
  std::string target_;
  std::string old_;
};

// A disk that fills up after `limit` bytes of the new file: the file-size
// limit makes every write beyond it fail as a full disk does.
TEST_F(TrustSaveSafety, FullDiskAtManySizesKeepsTheOldFile) {
  const auto session = LargeSession();
  session->app->StoreColumn(session->app->data.activeColumn);
  const std::size_t size = NativeFileText(session->app->data, session->app->col.count, session->app->format).size();
  ASSERT_GT(size, 50000u);
  const std::size_t limits[] = {0, 1, 2, 10, 100, 511, 512, 4095, 4096, 4097, 8192, 32768, 65535, size / 2, size - 1};
  for (std::size_t limit : limits) {
    if (limit >= size) continue;
    const int outcome = InChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit fileSize{limit, limit};
      if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return BROKEN;
      return SaveAsAndReport(*session, target_);
    });
    EXPECT_EQ(outcome, REFUSED_WITH_MESSAGE) << "disk full after " << limit << " bytes";
    ExpectOldFileIntact("disk full after " + std::to_string(limit) + " bytes");
  }
  // With room for the whole file the save goes through.
  for (std::size_t limit : {size, size + 1}) {
    const int outcome = InChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit fileSize{limit, limit};
      if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return BROKEN;
      return SaveAsAndReport(*session, target_);
    });
    EXPECT_EQ(outcome, SAVED) << "room for " << limit << " bytes";
    EXPECT_EQ(ReadBytes(target_).size(), size);
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"data.ktd"});
    WriteBytes(target_, old_);
  }
}

// A real file system that runs out of blocks, where the machine lets a test
// mount one (a private mount namespace; skipped elsewhere).
TEST_F(TrustSaveSafety, FullTmpfsKeepsTheOldFile) {
  const auto session = LargeSession();
  const std::string mountPoint = folder_.File("small");
  fs::create_directory(mountPoint);
  const int probe = InChild([&] {
    if (::unshare(CLONE_NEWNS) != 0) return 1;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 1;
    return ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=128k") == 0 ? 0 : 1;
  });
  if (probe != 0) GTEST_SKIP() << "this machine does not let a test mount a small file system";
  // Free space left after a filler file, in 4 kB blocks.
  for (int freeBlocks : {0, 1, 2, 4, 8, 12}) {
    const int outcome = InChild([&]() -> int {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return BROKEN;
      if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=128k") != 0) return BROKEN;
      const std::string target = mountPoint + "/data.ktd";
      WriteBytes(target, old_);
      // Fill the rest, then give back the blocks wanted free.
      const std::string filler = mountPoint + "/filler";
      {
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
        }
        ::close(fd);
      }
      const auto full = fs::file_size(filler);
      fs::resize_file(filler, full >= 4096u * freeBlocks ? full - 4096u * freeBlocks : 0);
      const int result = SaveAsAndReport(*session, target);
      if (ReadBytes(target) != old_) return BROKEN;
      int entries = 0;
      for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mountPoint)) ++entries;
      return entries == 2 ? result : BROKEN;
    });
    EXPECT_EQ(outcome, REFUSED_WITH_MESSAGE) << freeBlocks << " blocks free";
  }
}

// A folder the user may not write to. Root may write anywhere, so the save
// runs as an ordinary user then.
TEST_F(TrustSaveSafety, ReadOnlyFolderKeepsTheOldFile) {
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  ::chmod(target_.c_str(), 0644);
  Session session;
  ASSERT_TRUE(session.Set(P::USL, "250"));  // some change worth saving
  for (const bool viaSave : {false, true}) {
    const int outcome = InChild([&] {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return BROKEN;
      if (!viaSave) return SaveAsAndReport(session, target_);
      // File > Save to the file saved before, once the folder became read-only.
      session.app->currentFileName = target_;
      session.app->askNameOnSave = false;
      session.ui.errors.clear();
      session.app->Save();
      return session.ui.errors.size() == 1 && !session.ui.errors[0].empty() ? REFUSED_WITH_MESSAGE : BROKEN;
    });
    EXPECT_EQ(outcome, REFUSED_WITH_MESSAGE) << (viaSave ? "Save" : "Save as");
    ExpectOldFileIntact(viaSave ? "Save" : "Save as");
  }
  fs::permissions(folder_.Path(), fs::perms::owner_all);
}

// Names a save cannot use: the file's folder stays as it was.
TEST_F(TrustSaveSafety, UnusableNamesGiveAMessage) {
  const std::string folderTarget = folder_.File("folder.ktd");
  fs::create_directory(folderTarget);
  WriteBytes(folderTarget + "/inside", "keep");
  const struct {
    const char* what;
    std::string path;
  } names[] = {
      {"a folder", folderTarget},
      {"a folder with a slash", folderTarget + "/"},
      {"a missing folder", folder_.File("missing/data.ktd")},
      {"a name too long", folder_.File(std::string(300, 'n') + ".ktd")},
      {"a file as a folder", target_ + "/data.ktd"},
      {"an empty name", ""},
  };
  for (const auto& name : names) {
    Session session;
    EXPECT_EQ(SaveAsAndReport(session, name.path), REFUSED_WITH_MESSAGE) << name.what;
    EXPECT_EQ(ReadBytes(target_), old_) << name.what;
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"data.ktd", "folder.ktd"})) << name.what;
    EXPECT_TRUE(fs::is_directory(folderTarget)) << name.what;
    EXPECT_EQ(ReadBytes(folderTarget + "/inside"), "keep") << name.what;
  }
}

// A save that succeeds replaces the file whole, keeps its permissions and
// writes through a link to the linked file.
TEST_F(TrustSaveSafety, SuccessfulSavesReplaceInPlace) {
  ::chmod(target_.c_str(), 0640);
  Session session;
  ASSERT_TRUE(session.Set(P::USL, "250"));
  EXPECT_EQ(SaveAsAndReport(session, target_), SAVED);
  EXPECT_NE(ReadBytes(target_), old_);
  EXPECT_EQ(fs::status(target_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"data.ktd"});

  const std::string link = folder_.File("link.ktd");
  fs::create_symlink(target_, link);
  WriteBytes(target_, old_);
  EXPECT_EQ(SaveAsAndReport(session, link), SAVED);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(ReadBytes(target_), old_);
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"data.ktd", "link.ktd"}));
}

}  // namespace
}  // namespace ketu::trust
