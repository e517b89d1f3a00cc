/*
 * Turns records into lines and back. Write escapes the fields and joins them with tabs; Read
 * splits at the tabs first and unescapes afterwards, which works because an escaped field holds no
 * raw tab or line feed. Read reports trouble in its result, with bad lines listed apart from good
 * records, while Write and KeepBrokenCopy hand back a reason through `why`. No content is cached,
 * so each Read goes to the disk. A caller that wants to save a damaged file calls KeepBrokenCopy
 * before Write.
 */
#include "engine/platform/RecordFile.h"

#include <fcntl.h>
#include <spdlog/fmt/fmt.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Writes all of `text` to `fd`, riding out short writes and signals.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The whole file; false with `why` when it cannot be opened or read (a folder in its place, say).
bool ReadAll(const std::filesystem::path& path, std::string& text, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ::close(fd);
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// Empty fields count: a line of "a", two tabs and "b" gives three fields, the middle one empty.
// The result has at least one field.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const size_t tab = line.find('\t');
    fields.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

}  // namespace

RecordFile::RecordFile(std::filesystem::path p, std::string d, unsigned m)
    : path(std::move(p)), description(std::move(d)), mode(m) {}

std::string RecordFile::EscapeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> RecordFile::UnescapeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // A backslash as the last character has nothing to escape, so the field is refused.
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

RecordFile::Contents RecordFile::Read() const {
  Contents contents;
  std::error_code ec;
  // Without a data folder there is nothing kept, and nothing is looked for in the working folder.
  if (path.parent_path().empty()) return contents;
  if (!std::filesystem::exists(path, ec)) {
    // A file that is simply missing sets no error and counts as readable and empty. An error here
    // means the question could not be answered, so callers must not take the file for absent.
    if (ec) {
      contents.readable = false;
      contents.why = ec.message();
    }
    return contents;
  }
  contents.exists = true;
  std::string text;
  if (!ReadAll(path, text, contents.why)) {
    contents.readable = false;
    return contents;
  }
  std::istringstream lines(text);
  size_t number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counts the header and empty lines too, so the number matches what an editor shows. A '#'
    // line further down is an ordinary record.
    ++number;
    // The first line says what the file is; an empty line (a trailing one, or an editor's) holds nothing.
    if ((number == 1 && line.starts_with('#')) || line.empty()) continue;
    Record record{number, {}};
    bool ok = true;
    for (const std::string& raw : SplitFields(line)) {
      auto field = UnescapeField(raw);
      if (!field) {
        // One bad field rejects its whole line, since a record with a field missing would shift
        // the others; the remaining lines are still read.
        ok = false;
        break;
      }
      record.fields.push_back(std::move(*field));
    }
    if (ok)
      contents.records.push_back(std::move(record));
    else
      contents.problems.push_back(fmt::format("line {}: a backslash starts no known escape", number));
  }
  return contents;
}

bool RecordFile::Write(const std::vector<std::vector<std::string>>& records, std::string& why) const {
  if (path.parent_path().empty()) {
    why = "there is no data folder";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  // The description is written unescaped and must stay on one line: text after a line feed would
  // be read back as a record.
  std::string text = "# " + description + "\n";
  for (const auto& fields : records) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) text += '\t';
      text += EscapeField(fields[i]);
    }
    text += '\n';
  }
  // The temporary name carries the process id, so two games on one folder never share one.
  const std::filesystem::path temporary = path.string() + ".tmp-" + std::to_string(::getpid());
  // The mode counts only when a file is created, and the umask can narrow it. As the rename puts
  // this new file in place, the saved file gets these permissions even if the old one had others.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Saved at once because close may overwrite errno; the saved value is used only when the write
  // or the sync failed.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    why = std::strerror(written ? errno : writeError);
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // The temporary file sits in the same folder, so this is a rename within one file system and
  // replaces the old file in one step.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    // The reason is taken first, because the remove below reuses `ec`.
    why = ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> RecordFile::KeepBrokenCopy(std::string& why) const {
  const std::string stamp = LocalStamp();
  std::filesystem::path copy = path.string() + ".broken-" + stamp;
  std::error_code ec;
  // The stamp has a resolution of one second, so further copies within that second get -1, -2 and
  // so on.
  for (int n = 1; std::filesystem::exists(copy, ec); ++n)
    copy = path.string() + ".broken-" + stamp + "-" + std::to_string(n);
  // Without an overwrite option this fails if the name has been taken since the check, so an
  // earlier copy is not replaced.
  std::filesystem::copy_file(path, copy, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  return copy;
}

}  // namespace engine
