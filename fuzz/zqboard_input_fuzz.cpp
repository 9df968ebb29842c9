// What zqboard reads on its own, on any bytes. The request's values: a run id is 32 lower-case
// hex digits or nothing, an index a number from 1 that writes back as the text it came from, a
// bearer token a part of its header. The log: read from its end in one go, and read in two parts
// (the first from its end, the rest as lines appended to it), the run's lines are the same.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "zqboard/query.h"
#include "zqboard/run_follower.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

void check_values(std::string_view run, std::string_view index, std::string_view authorization) {
  if (const auto id = zq::zqboard::run_id_value(run)) require(*id == run && id->size() == 32);
  if (const auto number = zq::zqboard::index_value(index, 1000)) {
    require(*number >= 1 && *number <= 1000);
    require(std::to_string(*number) == index);
  }
  if (const auto bearer = zq::zqboard::bearer_token(authorization)) require(authorization.ends_with(*bearer));
  require(zq::zqboard::token_matches(run, index) == (run == index && !index.empty()));
}

std::vector<std::string> texts(const zq::zqboard::RunLines& run) {
  std::vector<std::string> lines;
  for (const auto& assessment : run.assessments) lines.push_back(assessment.text);
  return lines;
}

// The log is a file in memory, opened by its name under /proc like any other.
void check_log(std::string_view bytes, std::size_t split) {
  static const int fd = ::memfd_create("zqboard-fuzz-log", MFD_CLOEXEC);
  static const std::filesystem::path log = "/proc/self/fd/" + std::to_string(fd);
  require(::ftruncate(fd, 0) == 0);
  require(::pwrite(fd, bytes.data(), split, 0) == static_cast<ssize_t>(split));
  zq::zqboard::RunFollower in_parts(log, 4);
  in_parts.update();
  const std::string_view rest = bytes.substr(split);
  require(::pwrite(fd, rest.data(), rest.size(), static_cast<off_t>(split)) ==
          static_cast<ssize_t>(rest.size()));
  in_parts.update();
  zq::zqboard::RunFollower at_once(log, 4);
  at_once.update();
  require(texts(in_parts.run()) == texts(at_once.run()));
  require(in_parts.run().assessments.size() <= 4);
  for (std::size_t n = 1; n < at_once.run().assessments.size(); ++n)
    require(at_once.run().assessments[n].index == at_once.run().assessments[n - 1].index + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = input.find('\n'),
                    second = first == std::string_view::npos ? first : input.find('\n', first + 1);
  if (second != std::string_view::npos)
    check_values(input.substr(0, first), input.substr(first + 1, second - first - 1),
                 input.substr(second + 1));
  check_log(input, size == 0 ? 0 : data[0] % (size + 1));
  return 0;
}
