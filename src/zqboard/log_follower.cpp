#include "zqboard/log_follower.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <utility>

namespace zq::zqboard {

namespace {

constexpr std::size_t chunk_size = 64 * 1024;
// More appended at once than this is read from the end instead, as a log read anew.
constexpr off_t largest_append = 8 * 1024 * 1024;

class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::size_t read_at(int fd, char* into, std::size_t size, off_t at) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, into + done, size - done, at + static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

int line_number_at(const std::filesystem::path& log, off_t offset) {
  const OpenFile file(log);
  if (file.fd() < 0) return 0;
  std::array<char, chunk_size> chunk{};
  int newlines = 0;
  for (off_t at = 0; at < offset;) {
    const std::size_t got = read_at(file.fd(), chunk.data(),
                                    static_cast<std::size_t>(std::min<off_t>(offset - at, chunk_size)), at);
    if (got == 0) return 0;
    newlines += static_cast<int>(std::count(chunk.data(), chunk.data() + got, '\n'));
    at += static_cast<off_t>(got);
  }
  return newlines + 1;
}

LogFollower::LogFollower(std::filesystem::path log, std::size_t most) : log_(std::move(log)), most_(most) {}

bool LogFollower::update() {
  const RunLines before = run_;
  const OpenFile file(log_);
  struct stat status {};
  if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode)) {
    run_ = {};
    read_to_ = -1;
  } else if (read_to_ < 0 || status.st_dev != device_ || status.st_ino != inode_ ||
             status.st_size < read_to_ || status.st_size - read_to_ > largest_append) {
    device_ = status.st_dev;
    inode_ = status.st_ino;
    read_from_end(file.fd(), status.st_size);
  } else if (status.st_size > read_to_) {
    read_appended(file.fd(), status.st_size);
  }
  return run_.run_id != before.run_id || run_.assessments.size() != before.assessments.size() ||
         (!run_.assessments.empty() && run_.assessments.back().text != before.assessments.back().text);
}

LogFollower::Taken LogFollower::take_line(std::string_view line, off_t offset, bool appended) {
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(line, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return Taken::skipped;
  const auto id = value.find("run_id");
  if (id == value.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
    return Taken::skipped;
  const std::string& run_id = id->get_ref<const std::string&>();
  if (run_.run_id.empty()) run_.run_id = run_id;
  if (run_id != run_.run_id) {
    if (!appended) return Taken::another_run;
    run_ = {run_id, {}};  // a new run began: the board follows it
  }
  const int index = run_.assessments.empty() ? 1 : run_.assessments.back().index + 1;
  run_.assessments.push_back({index, offset, std::string(line), std::move(value)});
  return Taken::kept;
}

// Backwards through the file, a chunk at a time: each line is gathered reversed, and taken when
// the new line before it (or the file's beginning) is reached. What follows the last new line is a
// line still being written, left for the next read.
void LogFollower::read_from_end(int fd, off_t size) {
  run_ = {};
  read_to_ = 0;
  std::string reversed;
  bool overlong = false, past_last_newline = false, done = false;
  const auto finish_line = [&](off_t offset) {
    std::string line(reversed.rbegin(), reversed.rend());
    reversed.clear();
    if (std::exchange(overlong, false) || line.find_first_not_of(" \t\r") == std::string::npos) return;
    done = take_line(line, offset, false) == Taken::another_run || run_.assessments.size() >= most_;
  };
  std::array<char, chunk_size> chunk{};
  for (off_t end = size; end > 0 && !done;) {
    const off_t start = std::max<off_t>(0, end - static_cast<off_t>(chunk_size));
    const std::size_t got = read_at(fd, chunk.data(), static_cast<std::size_t>(end - start), start);
    if (got != static_cast<std::size_t>(end - start)) break;
    for (std::size_t n = got; n-- > 0 && !done;) {
      const char c = chunk[n];
      if (c == '\n') {
        if (past_last_newline)
          finish_line(start + static_cast<off_t>(n) + 1);
        else
          read_to_ = start + static_cast<off_t>(n) + 1;
        past_last_newline = true;
        reversed.clear();
        overlong = false;
      } else if (reversed.size() < longest_line) {
        reversed += c;
      } else {
        overlong = true;
      }
    }
    end = start;
  }
  if (!done && past_last_newline) finish_line(0);  // the file's first line
  std::ranges::reverse(run_.assessments);
  for (std::size_t n = 0; n < run_.assessments.size(); ++n)
    run_.assessments[n].index = static_cast<int>(n) + 1;
}

void LogFollower::read_appended(int fd, off_t size) {
  std::string added(static_cast<std::size_t>(size - read_to_), '\0');
  added.resize(read_at(fd, added.data(), added.size(), read_to_));
  std::string_view rest = added;
  for (std::size_t newline; (newline = rest.find('\n')) != std::string_view::npos;) {
    const std::string_view line = rest.substr(0, newline);
    const off_t offset = read_to_;
    read_to_ += static_cast<off_t>(newline) + 1;
    rest.remove_prefix(newline + 1);
    if (line.size() <= longest_line && line.find_first_not_of(" \t\r") != std::string_view::npos)
      take_line(line, offset, true);
  }
  if (run_.assessments.size() > most_)
    run_.assessments.erase(run_.assessments.begin(),
                           run_.assessments.end() - static_cast<std::ptrdiff_t>(most_));
}

}  // namespace zq::zqboard
