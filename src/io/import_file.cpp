/*
 * Reads an import file's bytes through POSIX calls, bounded by the larger of the workbook and text
 * limits, and routes them by their first bytes. A zip or compound-document signature goes to
 * ReadXlsx; anything else goes to ReadTextTable. Both get rules that leave out columns and rows
 * that are not measurements. A read failure comes back as a refused ImportResult carrying the
 * ImportProblem.
 */
#include "io/import_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <variant>

#include "io/text_table.h"
#include "io/xlsx_reader.h"

namespace ketu::io {

namespace {

// The larger bound is used so the shared read does not cut short a file that the reader with the
// larger limit would take.
constexpr std::size_t kLargestFile = std::max(MAX_WORKBOOK_BYTES, MAX_TEXT_BYTES);

ImportProblem CannotRead(int error) { return ImportProblem{Problem::CannotRead, 0, 0, 0, std::strerror(error)}; }

}  // namespace

std::variant<std::string, ImportProblem> ReadFileBounded(const std::string& path, std::size_t largest) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return CannotRead(errno);
  std::string bytes;
  struct stat status;
  // The reserve is only a hint from fstat, capped at largest + 1. When fstat fails or reports no
  // size, the loop still reads everything.
  if (::fstat(fd, &status) == 0 && status.st_size > 0)
    bytes.reserve(std::min(static_cast<std::size_t>(status.st_size), largest) + 1);
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried. errno is saved before close, which may overwrite
    // it.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return CannotRead(error);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Stopping once the bytes exceed largest leaves the readers a size above their bound to
    // refuse, without the rest of the file being read.
    if (bytes.size() > largest) break;
  }
  ::close(fd);
  return bytes;
}

namespace {

bool StartsWith(std::string_view bytes, std::string_view start) { return bytes.substr(0, start.size()) == start; }

}  // namespace

ImportResult ImportFile(const std::string& path) {
  auto read = ReadFileBounded(path, kLargestFile);
  if (auto* problem = std::get_if<ImportProblem>(&read)) return ImportResult::Refused(*problem);
  const std::string& bytes = std::get<std::string>(read);
  // Workbooks are zip archives; encrypted ones and old .xls files are compound documents.
  // An export is more than the measurements: dates, sample numbers and summary rows stay out.
  const TableRules rules{.leaveOutNonMeasurements = true};
  if (StartsWith(bytes, "PK\x03\x04") || StartsWith(bytes, "\xD0\xCF\x11\xE0")) return ReadXlsx(bytes, rules);
  return ReadTextTable(bytes, rules);
}

bool IsImportExtension(const std::string& extension) {
  return extension == ".CSV" || extension == ".TSV" || extension == ".XLS";
}

}  // namespace ketu::io
