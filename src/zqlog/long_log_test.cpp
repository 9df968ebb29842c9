// zqlog and zqmap on the log of a long incident: 100,000 lines (some 130 MB) read in a memory
// limit that a tree of the log, or the log itself, cannot fit in; and zqmap's time for the last
// assessment the same for 1,000 lines as for 100,000.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "testing/assessment_lines.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;  // its shadow memory takes more address space than any limit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

// Under AddressSanitizer, where no memory limit can hold, a tenth: its reading is what is checked.
constexpr long short_log = 1'000, long_log = address_sanitizer ? 10'000 : 100'000;
constexpr long lines_of_a_run = 1'000;
constexpr const char* memory_limit_kib = "65536";  // 64 MiB of address space, programs and all

std::string run_id(long run) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08lx", static_cast<unsigned long>(run) & 0xffffffffUL);
  return digits + std::string(24, '0');
}

class LongLog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = new testing::TemporaryDirectory("long-log-test");
    for (long lines : {short_log, long_log}) {
      std::ofstream out(log_of(lines), std::ios::binary);
      std::string run_lines;
      for (long run = 0; run * lines_of_a_run < lines; ++run) {
        const std::string line = testing::mixed_actions_line(run_id(run), run % 2 == 0);
        run_lines.clear();
        for (long n = 0; n < lines_of_a_run && run * lines_of_a_run + n < lines; ++n) run_lines += line;
        out << run_lines;
      }
    }
  }
  static void TearDownTestSuite() { delete std::exchange(directory_, nullptr); }

  static fs::path log_of(long lines) { return *directory_ / ("log-" + std::to_string(lines) + ".jsonl"); }

  // The command's exit status and what `filter` made of its standard output, run in the memory limit.
  static int run_limited(const std::string& command, const std::string& filter, std::string& out) {
    const fs::path result = *directory_ / "out";
    const std::string limit = address_sanitizer ? "" : std::string("ulimit -v ") + memory_limit_kib + "; ";
    const std::string line = "(" + limit + command + "; echo $? >" + (*directory_ / "status").string() +
                             ") | " + filter + " >" + result.string();
    if (std::system(("sh -c '" + line + "'").c_str()) != 0) return -1;
    std::ifstream status_in(*directory_ / "status");
    int status = -1;
    status_in >> status;
    out = testing::file_contents(result);
    return status;
  }

  static std::string zqmap(const fs::path& log, const std::string& arguments = "") {
    return "env ZEPHRAX_SITE_LATITUDE=39.74 ZEPHRAX_SITE_LONGITUDE=-75.53 " + std::string(ZQMAP_COMMAND) +
           " --log " + log.string() + " --geojson " + (*directory_ / "out.geojson").string() + " " +
           arguments;
  }
  static nlohmann::json mapped() {
    std::ifstream in(*directory_ / "out.geojson");
    return nlohmann::json::parse(in);
  }

  static inline testing::TemporaryDirectory* directory_ = nullptr;
};

TEST_F(LongLog, ZqlogListsItInAMemoryLimit) {
  std::string out;
  ASSERT_EQ(run_limited(std::string(ZQLOG_COMMAND) + " " + log_of(long_log).string(), "wc -l", out), 0);
  EXPECT_EQ(std::stol(out), long_log + 1);  // and the heading
  ASSERT_EQ(run_limited(std::string(ZQLOG_COMMAND) + " --show " + std::to_string(long_log) + " " +
                            log_of(long_log).string(),
                        "head -n 1", out),
            0);
  EXPECT_EQ(out, "Line " + std::to_string(long_log) + " of the assessment log\n");
}

TEST_F(LongLog, ZqmapMapsItInAMemoryLimit) {
  std::string out;
  const struct {
    std::string arguments;
    long line;
  } choices[] = {
      {"", -1},
      {"--run " + run_id(long_log / lines_of_a_run - 2).substr(0, 8), -lines_of_a_run - 1},
      {"--index " + std::to_string(long_log), long_log},
  };
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.arguments);
    ASSERT_EQ(run_limited(zqmap(log_of(long_log), choice.arguments), "cat", out), 0) << out;
    EXPECT_EQ(mapped()["log_line"], choice.line);
  }
}

// The last assessment is found from the end: the time does not grow with the log. Each the least
// of several runs, so that a busy machine does not count.
TEST_F(LongLog, ZqmapTakesAsLongForALongLogAsForAShortOne) {
  auto least_time = [](const fs::path& log) {
    auto least = std::chrono::steady_clock::duration::max();
    for (int run = 0; run < 7; ++run) {
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(std::system((zqmap(log) + " >/dev/null 2>&1").c_str()), 0);
      least = std::min(least, std::chrono::steady_clock::now() - start);
    }
    return std::chrono::duration<double>(least).count();
  };
  const double short_time = least_time(log_of(short_log)), long_time = least_time(log_of(long_log));
  EXPECT_LT(long_time / short_time, 2.0)
      << short_time << " s for " << short_log << " lines, " << long_time << " s for " << long_log;
}

}  // namespace
}  // namespace zq
