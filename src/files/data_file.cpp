#include "files/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/format.h"

namespace ketu {

namespace {

constexpr const char* READ_ERROR = "Chyba při čtení souboru";
constexpr const char* BAD_K = "Špatná hodnota \"k\"";
constexpr const char* BAD_N = "Špatná hodnota \"N\"";
constexpr const char* BAD_MATRIX = "Špatná matice";
constexpr const char* BAD_COLUMN_COUNT = "Špatný počet hodnot ve sloupci";

// No number needs more; a longer run of non-blank bytes is no number, and
// the limit keeps a file without blanks from filling memory.
constexpr std::size_t MAX_TOKEN_LENGTH = 4096;
constexpr std::size_t READ_BUFFER_SIZE = 64 * 1024;

constexpr int END = -1;
constexpr int CR = '\r';

// Bytes of a text held in memory or of an open file, read through a fixed
// buffer so that a large file is never held whole.
class ByteSource {
 public:
  explicit ByteSource(std::string_view content) : view_(content) {}
  explicit ByteSource(int fd) : fd_(fd), buffer_(READ_BUFFER_SIZE) {}

  int Peek() {
    if (position_ == view_.size() && !Refill()) return END;
    return static_cast<unsigned char>(view_[position_]);
  }
  int Get() {
    const int c = Peek();
    if (c != END) ++position_;
    return c;
  }
  bool Failed() const { return failed_; }

 private:
  bool Refill() {
    if (fd_ < 0 || failed_) return false;
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed_ = true;
      if (got <= 0) return false;
      view_ = std::string_view(buffer_.data(), static_cast<std::size_t>(got));
      position_ = 0;
      return true;
    }
  }

  std::string_view view_;
  std::size_t position_ = 0;
  int fd_ = -1;
  std::vector<char> buffer_;
  bool failed_ = false;
};

// White space is every byte of code 32 or below.
bool IsBlank(int c) { return c != END && c <= ' '; }

void SkipBlanks(ByteSource& in) {
  while (IsBlank(in.Peek())) in.Get();
}

// Blanks up to the end of the line; the carriage return stays unread.
void SkipBlanksInLine(ByteSource& in) {
  for (int c = in.Peek(); IsBlank(c) && c != CR; c = in.Peek()) in.Get();
}

// Either line end (CR, LF or CR LF) ends the first line of a native file:
// nothing in the format needs a lone line feed to be part of a line.
void SkipRestOfLine(ByteSource& in) {
  for (int c = in.Get(); c != END; c = in.Get()) {
    if (c == '\n') return;
    if (c == CR) {
      if (in.Peek() == '\n') in.Get();
      return;
    }
  }
}

struct Token {
  std::string text;
  bool tooLong = false;  // the rest is left unread: the reading fails anyway
};

// The next run of non-blank bytes after any blanks; nullopt at the end.
std::optional<Token> NextToken(ByteSource& in) {
  SkipBlanks(in);
  if (in.Peek() == END) return std::nullopt;
  Token token;
  for (int c = in.Peek(); c != END && !IsBlank(c); c = in.Peek()) {
    if (token.text.size() == MAX_TOKEN_LENGTH) {
      token.tooLong = true;
      break;
    }
    token.text += static_cast<char>(in.Get());
  }
  return token;
}

// A whole integer token, [sign] digits. Magnitudes beyond any count are
// held at a large bound so that the range checks, not the parser, reject them.
std::optional<long long> ParseInteger(const std::string& text) {
  constexpr long long BOUND = 1'000'000'000'000LL;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = std::min(value * 10 + (text[i] - '0'), BOUND);
  }
  return negative ? -value : value;
}

std::optional<long long> ReadInteger(ByteSource& in) {
  const auto token = NextToken(in);
  if (!token || token->tooLong) return std::nullopt;
  return ParseInteger(token->text);
}

// A table exported with decimal commas reads as with points.
std::optional<double> ReadValue(ByteSource& in, bool commaIsPoint) {
  auto token = NextToken(in);
  if (!token || token->tooLong) return std::nullopt;
  if (commaIsPoint) std::replace(token->text.begin(), token->text.end(), ',', '.');
  return ReadNumber(token->text);
}

ReadReport Failure(ReadOutcome outcome, const char* message, int dataCount = 0) {
  ReadReport report;
  report.outcome = outcome;
  report.message = message;
  report.dataCount = dataCount;
  return report;
}

// Counts are checked before anything is stored, so no count, row or column
// index ever leaves the arrays, whatever the file holds.
ReadReport ReadNative(ByteSource& in, DataMatrix& data) {
  const auto k = ReadInteger(in);
  if (!k) return Failure(ReadOutcome::ReadError, READ_ERROR);
  if (*k < 0 || *k > MAX_COLUMNS) return Failure(ReadOutcome::Structural, BAD_K);
  const int columns = static_cast<int>(*k);
  data.columnCount = std::max(columns, 1);

  const auto dataCount = ReadInteger(in);
  if (!dataCount) return Failure(ReadOutcome::ReadError, READ_ERROR);
  if (*dataCount < 0 || *dataCount > MAX_VALUES) return Failure(ReadOutcome::Structural, BAD_N);
  const int n0 = static_cast<int>(*dataCount);
  SkipRestOfLine(in);

  int rows = n0;
  for (int j = 1; j <= columns; ++j) {
    const auto count = ReadInteger(in);
    if (!count) return Failure(ReadOutcome::ReadError, READ_ERROR, n0);
    if (*count < 0 || *count > MAX_VALUES) return Failure(ReadOutcome::Structural, BAD_COLUMN_COUNT, n0);
    data.count[j] = static_cast<int>(*count);
    rows = std::max(rows, data.count[j]);
  }

  for (int r = 1; r <= rows; ++r) {
    for (int j = 1; j <= columns; ++j) {
      const auto value = ReadValue(in, false);
      if (!value) return Failure(ReadOutcome::ReadError, READ_ERROR, n0);
      data.values[j][r] = *value;
    }
  }

  for (auto* limits : {&data.LSL, &data.T, &data.USL}) {
    for (int j = 1; j <= columns; ++j) {
      const auto value = ReadValue(in, false);
      if (!value) return Failure(ReadOutcome::ReadError, READ_ERROR, n0);
      (*limits)[j] = *value;
    }
  }
  ReadReport report;
  report.dataCount = n0;
  return report;
}

// A carriage return ends a line; a line feed is only white space.
ReadReport ReadTextTable(ByteSource& in, DataMatrix& data) {
  int columns = 0;
  for (;;) {
    SkipBlanksInLine(in);
    const int c = in.Peek();
    if (c == END || c == CR) break;
    if (columns == MAX_COLUMNS) return Failure(ReadOutcome::Structural, BAD_K);
    const auto value = ReadValue(in, true);
    if (!value) return Failure(ReadOutcome::ReadError, READ_ERROR);
    ++columns;
    data.values[columns][1] = *value;
  }
  data.columnCount = std::max(columns, 1);

  int rows = columns > 0 ? 1 : 0;
  for (;;) {
    SkipBlanks(in);
    if (in.Peek() == END) break;
    // Something follows a first line without values: it cannot form a row.
    if (columns == 0) return Failure(ReadOutcome::Structural, BAD_MATRIX);
    ++rows;
    for (int j = 1; j <= columns; ++j) {
      SkipBlanks(in);
      if (in.Peek() == END) return Failure(ReadOutcome::Structural, BAD_MATRIX);
      const auto value = ReadValue(in, true);
      if (!value) return Failure(ReadOutcome::ReadError, READ_ERROR);
      if (rows <= MAX_VALUES) data.values[j][rows] = *value;
    }
    SkipBlanksInLine(in);
    const int c = in.Peek();
    if (c != END && c != CR) return Failure(ReadOutcome::Structural, BAD_MATRIX);
  }

  ReadReport report;
  report.tooManyRows = rows > MAX_VALUES;
  report.dataCount = std::min(rows, MAX_VALUES);
  for (int j = 1; j <= columns; ++j) data.count[j] = report.dataCount;
  return report;
}

ReadReport ReadFrom(ByteSource& in, bool textTable, DataMatrix& data) {
  ReadReport report = textTable ? ReadTextTable(in, data) : ReadNative(in, data);
  // A failing device looks like an early end of the file to the readers.
  if (in.Failed()) report = Failure(ReadOutcome::ReadError, READ_ERROR, report.dataCount);
  return report;
}

std::string IntegerField(long long value, int width) {
  std::array<char, 24> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  std::string text(buffer.data(), end);
  if (text.size() < static_cast<std::size_t>(width)) text.insert(0, width - text.size(), ' ');
  return text;
}

// The digits read back as exactly x (plain decimal digits, as to_chars
// writes them; no sign or exponent forms to reject).
bool ReadsBackAs(std::string_view digits, double x) {
  double value = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return result.ec == std::errc{} && result.ptr == digits.data() + digits.size() && value == x;
}

// A blank, then x right-aligned in the element width: fixed point with the
// display decimals, as the user sees the values; when that would change the
// value, the shortest exact text instead, so that a saved file always reads
// back to the very same numbers. Written straight into the file's text:
// a full file has five thousand of them.
void AppendValueField(std::string& text, double x, const FormatSettings& settings) {
  const int decimals = settings.elementDecimals;
  FixedBuffer buffer;
  std::string_view digits;
  if (decimals >= 0 && decimals != EXPONENT_FORM) {
    digits = FixedDigits(x, decimals, buffer);
    if (!ReadsBackAs(digits, x)) digits = {};
  }
  if (digits.empty()) {
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x).ptr;
    digits = {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
  }
  text += ' ';
  if (digits.size() < static_cast<std::size_t>(settings.elementWidth))
    text.append(settings.elementWidth - digits.size(), ' ');
  text += digits;
}

std::string ErrorText(int error) { return std::strerror(error); }

// Writing through a symbolic link writes the file it points to, as an
// in-place rewrite would; a dangling link is replaced.
std::string ResolvedTarget(const std::string& fileName) {
  struct stat info {};
  if (::lstat(fileName.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return fileName;
  char* resolved = ::realpath(fileName.c_str(), nullptr);
  if (resolved == nullptr) return fileName;
  std::string target(resolved);
  std::free(resolved);
  return target;
}

struct TempFile {
  int fd = -1;
  std::string name;
  int error = 0;
};

// A new file beside the target (a rename is atomic only within one file
// system), named after the target and the process, never an existing one.
TempFile CreateTempBeside(const std::string& target) {
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 100);
  static unsigned counter = 0;
  TempFile temp;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp.name = folder + "." + base + ".tmp" + IntegerField(::getpid(), 0) + "-" + IntegerField(++counter, 0);
    temp.fd = ::open(temp.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temp.fd >= 0 || errno != EEXIST) break;
  }
  if (temp.fd < 0) temp.error = errno;
  return temp;
}

int WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

void SyncFolderOf(const std::string& target) {
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the data itself is already on disk
  ::close(fd);
}

}  // namespace

std::string FileExtension(const std::string& fileName) {
  const auto slash = fileName.rfind('/');
  const auto point = fileName.rfind('.');
  if (point == std::string::npos || (slash != std::string::npos && point < slash)) return "";
  std::string extension;
  int characters = 0;
  for (std::size_t i = point; i < fileName.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(fileName[i]);
    const bool continuation = (c & 0xC0) == 0x80;  // inside one UTF-8 character
    if (!continuation && ++characters > 4) break;
    extension += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
  }
  return extension;
}

ReadReport ReadDataText(std::string_view content, bool textTable, DataMatrix& data) {
  ByteSource in(content);
  return ReadFrom(in, textTable, data);
}

ReadReport ReadDataFile(const std::string& fileName, const std::string& extension, DataMatrix& data) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure(ReadOutcome::ReadError, READ_ERROR);
  ByteSource in(fd);
  const ReadReport report = ReadFrom(in, extension == ".TXT", data);
  ::close(fd);
  return report;
}

std::string NativeFileText(const DataMatrix& data, int dataCount, const FormatSettings& settings) {
  const int columns = std::clamp(data.columnCount, 0, MAX_COLUMNS);
  const int n0 = std::clamp(dataCount, 0, MAX_VALUES);
  std::array<int, MAX_COLUMNS + 1> counts{};
  // The reader reads as many rows as the largest of all counts, the data
  // count included, so that many are written.
  int rows = n0;
  for (int j = 1; j <= columns; ++j) {
    counts[j] = std::clamp(data.count[j], 0, MAX_VALUES);
    rows = std::max(rows, counts[j]);
  }

  const std::string lineEnd = "\r\n";
  std::string text;
  // Room for the usual fields, so that the text grows without copying.
  text.reserve(static_cast<std::size_t>(rows + 6) * (static_cast<std::size_t>(columns) * 16 + 2));
  text += IntegerField(columns, 5);
  text += IntegerField(n0, 5);
  text += lineEnd;
  for (int j = 1; j <= columns; ++j) {
    text += ' ';
    text += IntegerField(counts[j], 10);
  }
  text += lineEnd;
  for (int r = 1; r <= rows; ++r) {
    for (int j = 1; j <= columns; ++j) AppendValueField(text, r <= counts[j] ? data.values[j][r] : 0.0, settings);
    text += lineEnd;
  }
  text += lineEnd;
  for (const auto* limits : {&data.LSL, &data.T, &data.USL}) {
    for (int j = 1; j <= columns; ++j) AppendValueField(text, (*limits)[j], settings);
    text += lineEnd;
  }
  return text;
}

std::optional<std::string> WriteFileSafely(const std::string& fileName, const std::string& content) {
  const std::string target = ResolvedTarget(fileName);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return ErrorText(EISDIR);

  TempFile temp = CreateTempBeside(target);
  if (temp.fd < 0) return ErrorText(temp.error);

  int error = WriteAll(temp.fd, content);
  // A replaced file keeps its permissions, as rewriting it in place would
  // (best effort: the content matters more than the mode).
  if (error == 0 && exists && S_ISREG(existing.st_mode)) ::fchmod(temp.fd, existing.st_mode & 07777);
  if (error == 0 && ::fsync(temp.fd) != 0) error = errno;
  if (::close(temp.fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.name.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.name.c_str());
    return ErrorText(error);
  }
  SyncFolderOf(target);
  return std::nullopt;
}

}  // namespace ketu
