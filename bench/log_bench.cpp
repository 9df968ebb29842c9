// The commands that read the assessment log on the log of a long incident, against jq doing the
// same work: logs of 10^3, 10^5 and 10^6 lines of a real run's line (docs/default-ahf.jsonl, a
// run id for each thousand lines), made once in a temporary directory. For each, the wall time and
// the peak resident memory (its VmHWM as it exits) of
//   zqlog LOG                        the list, one line per assessment
//   jq -c FILTER LOG                 the same list's fields by jq (the filter README gives)
//   zqmap --log LOG --geojson OUT    the last assessment mapped
// each the least of a few runs, one line per figure with its budget.
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* listing_filter =
    "select(.kind == \"projected result\") | [.machine_time, .run_id, .title, [.results[].action]]";
constexpr double memory_budget_mib = 32;
constexpr double zqmap_budget_s = 0.1;

struct Measure {
  double seconds = 0;
  double peak_mib = 0;
};

// The program's own peak resident memory in MiB (VmHWM: the pages of its image, not of the process
// it was forked from, which ru_maxrss would count).
double peak_mib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// One run of the command, its output to /dev/null, traced only to stop it once after its exec and
// once as it exits, where its peak memory is read while its pages are still its own.
Measure run_once(const std::vector<std::string>& command) {
  std::fflush(nullptr);  // nothing of ours left for the child to write
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  Measure measure;
  int status = 0;
  bool exec_stop = true;
  while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
    int signal = 0;
    if (exec_stop) {
      ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
      exec_stop = false;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      measure.peak_mib = peak_mib(child);
    } else {
      signal = WSTOPSIG(status);  // the child's own signal, passed on
    }
    ptrace(PTRACE_CONT, child, nullptr, signal);
  }
  measure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_log: %s failed (status %d)\n", command[0].c_str(), status);
    std::exit(1);
  }
  return measure;
}

// The command's wall time and peak resident memory; the least of `runs`.
Measure measure(const std::vector<std::string>& command, int runs) {
  Measure least{1e9, 1e9};
  for (int run = 0; run < runs; ++run) {
    const Measure once = run_once(command);
    least.seconds = std::min(least.seconds, once.seconds);
    least.peak_mib = std::min(least.peak_mib, once.peak_mib);
  }
  return least;
}

std::string the_line() {
  std::ifstream in(ZQ_DEFAULT_LINE);
  std::string line;
  std::getline(in, line);
  return line + "\n";
}

// `lines` lines, a run of a thousand lines to each run id.
void make_log(const fs::path& file, long lines, const std::string& line) {
  const std::size_t id = line.find("\"run_id\":\"") + 10;
  std::ofstream out(file, std::ios::binary);
  std::string run;
  for (long first = 0; first < lines; first += 1000) {
    std::string with_id = line;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08lx", static_cast<unsigned long>(first / 1000) & 0xffffffffUL);
    with_id.replace(id, 8, digits);
    run.clear();
    for (long n = first; n < std::min(lines, first + 1000); ++n) run += with_id;
    out << run;
  }
}

void report(const char* what, double value, const char* unit, double budget, bool at_most = true) {
  const bool within = at_most ? value <= budget : value >= budget;
  std::printf("%-44s %10.3f %-4s budget %s %g %s\n", what, value, unit, at_most ? "<=" : ">=", budget,
              within ? "ok" : "OVER");
}

}  // namespace

int main() {
  char pattern[] = "/tmp/bench-log-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path directory = pattern;
  const std::string line = the_line();
  const std::string bin = ZQ_BIN_DIR;
  setenv("ZEPHRAX_SITE_LATITUDE", "39.74", 1);
  setenv("ZEPHRAX_SITE_LONGITUDE", "-75.53", 1);
  for (long lines : {1'000L, 100'000L, 1'000'000L}) {
    const fs::path log = directory / ("log-" + std::to_string(lines) + ".jsonl");
    make_log(log, lines, line);
    const int runs = lines >= 1'000'000 ? 1 : 3;
    const Measure zqlog = measure({bin + "/zqlog", log.string()}, runs);
    const Measure jq = measure({"jq", "-c", listing_filter, log.string()}, runs);
    const Measure zqmap = measure(
        {bin + "/zqmap", "--log", log.string(), "--geojson", (directory / "out.geojson").string()}, 5);
    const std::string of = " (" + std::to_string(lines) + " lines)";
    std::printf("log of %ld lines, %.0f MiB: zqlog %.3f s, jq %.3f s, zqmap %.4f s\n", lines,
                static_cast<double>(fs::file_size(log)) / (1 << 20), zqlog.seconds, jq.seconds,
                zqmap.seconds);
    report(("zqlog time / jq's" + of).c_str(), zqlog.seconds / jq.seconds, "", 1);
    report(("zqlog peak memory" + of).c_str(), zqlog.peak_mib, "MiB", memory_budget_mib);
    std::printf("%-44s %10.3f MiB (no budget: the peer)\n", ("jq peak memory" + of).c_str(), jq.peak_mib);
    report(("zqmap of the last assessment" + of).c_str(), zqmap.seconds, "s", zqmap_budget_s);
    report(("zqmap peak memory" + of).c_str(), zqmap.peak_mib, "MiB", memory_budget_mib);
    fs::remove(log);
  }
  fs::remove_all(directory);
  return 0;
}
