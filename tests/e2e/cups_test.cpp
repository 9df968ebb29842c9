// Printing through CUPS against a real scheduler: a private cupsd with its own
// configuration and socket, and a queue whose device is a file.
#include <cups/cups.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "start_dialogue.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* cupsd_program = "/usr/sbin/cupsd";
// A raw queue with a file device writes nothing (no filter runs to copy the job into the file), so
// the queue is a PDF printer: cups-filters' pdftopdf passes the job's pages on.
constexpr const char* pdf_printer_ppd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
constexpr const char* queue = "zq";

// What a command said on standard output; throws when it fails.
std::string output_of(const std::string& command) {
  std::string said;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.append(buffer, n);
  if (::pclose(pipe) != 0) throw std::runtime_error(command + " failed: " + said);
  return said;
}

// A cupsd of the test's own: configuration, spool, logs and socket in a scratch directory.
class PrivateScheduler {
 public:
  PrivateScheduler() {
    socket_ = root_ / "cups.sock";
    for (const char* dir : {"conf", "spool", "cache", "state", "log", "tmp", "paper"})
      fs::create_directories(root_ / dir);
    // The filters run as the scheduler's unprivileged user: the scratch directory must be theirs too.
    for (const char* dir : {"", "tmp", "paper"})
      fs::permissions(root_ / dir, fs::perms::all | fs::perms::sticky_bit);
    std::ofstream(root_ / "conf" / "cups-files.conf")
        << "ServerRoot " << (root_ / "conf").string() << "\nRequestRoot " << (root_ / "spool").string()
        << "\nCacheDir " << (root_ / "cache").string() << "\nStateDir " << (root_ / "state").string()
        << "\nTempDir " << (root_ / "tmp").string() << "\nErrorLog " << (root_ / "log" / "error_log").string()
        << "\nAccessLog " << (root_ / "log" / "access_log").string() << "\nPageLog "
        << (root_ / "log" / "page_log").string() << "\nFileDevice Yes\n";
    std::ofstream(root_ / "conf" / "cupsd.conf")
        << "Listen " << socket_.string()
        << "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    start();
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());
    admin("lpadmin -p " + std::string(queue) + " -E -v file://" + paper().string() + " -P " +
          pdf_printer_ppd);
  }
  ~PrivateScheduler() {
    if (pid_ > 0) {
      ::kill(pid_, SIGCONT);
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    cupsSetServer(nullptr);
    ::unsetenv("CUPS_SERVER");
  }
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  const fs::path& socket() const { return socket_; }
  // The scheduler stops answering (its connections stay open), and answers again.
  void stop_answering() const { ::kill(pid_, SIGSTOP); }
  void answer_again() const { ::kill(pid_, SIGCONT); }
  // The file device: each job's output replaces the one before.
  fs::path paper() const { return root_ / "paper" / "out.pdf"; }

  // An administration command (lpadmin, cupsenable, ...) sent to this scheduler.
  void admin(const std::string& command) const {
    output_of("CUPS_SERVER='" + socket_.string() + "' " + command + " 2>&1");
  }

  struct Job {
    int id;
    std::string title;
    ipp_jstate_t state;
  };
  std::vector<Job> jobs() const {
    cups_job_t* list = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue, 0, CUPS_WHICHJOBS_ALL);
    std::vector<Job> found;
    for (int n = 0; n < count; ++n) found.push_back({list[n].id, list[n].title, list[n].state});
    cupsFreeJobs(count, list);
    return found;
  }
  // Waits until the scheduler has given up on a job (stopped or aborted it); false on time-out.
  bool a_job_failed(std::chrono::milliseconds timeout = 10s) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      for (const Job& job : jobs())
        if (job.state == IPP_JSTATE_STOPPED || job.state == IPP_JSTATE_ABORTED) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(100ms);
    }
  }
  // Waits until every job of the queue is done; false on time-out.
  bool all_done(std::chrono::milliseconds timeout = 20s) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      bool done = true;
      for (const Job& job : jobs()) done = done && job.state >= IPP_JSTATE_CANCELED;
      if (done) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(100ms);
    }
  }

 private:
  void start() {
    if (::access(cupsd_program, X_OK) != 0)
      throw std::runtime_error(std::string("no ") + cupsd_program + " (Debian package cups-daemon)");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork for cupsd");
    if (pid_ == 0) {
      const std::string out = (root_ / "log" / "cupsd.out").string();
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(out.c_str(), "a", stderr)) ::_exit(127);
      const std::string conf = (root_ / "conf" / "cupsd.conf").string();
      const std::string files = (root_ / "conf" / "cups-files.conf").string();
      ::execl(cupsd_program, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!fs::exists(socket_)) {
      int status;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw std::runtime_error(
            "cupsd ended at start: " + testing::file_contents(root_ / "log" / "cupsd.out") +
            testing::file_contents(root_ / "log" / "error_log"));
      }
      if (std::chrono::steady_clock::now() > deadline)
        throw std::runtime_error("cupsd made no socket in 10 s: " +
                                 testing::file_contents(root_ / "log" / "error_log"));
      std::this_thread::sleep_for(50ms);
    }
  }

  const testing::TemporaryDirectory root_{"zq-cups"};
  fs::path socket_;
  pid_t pid_ = -1;
};

// Start-up with the date and time typed (so that runs minutes apart print the same report), a
// printer, the default meteorology, the AHF transfer break: its result screen.
[[nodiscard]] ::testing::AssertionResult go_to_result(PtySession& session) {
  std::vector<Step> steps = method_menu_steps("2", "y");
  steps.erase(steps.begin() + 1);  // the date and time typed instead of accepted
  steps.insert(steps.begin() + 1,
               {{"Are these correct? (Y/N)", "n"}, {"Date:", "12/24/26\r"}, {"Time:", "10:00\r"}});
  steps.insert(steps.end(), {{"1.  Design Basis Accidents", "1"},
                             {"1.  AHF Transfer Break", "1"},
                             {"AHF TRANSFER BREAK (ELEVATED RELEASE)", " ", true}});
  if (auto walked = walk(session, steps); !walked) return walked;
  if (!session.wait_for_text("OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES"))
    return ::testing::AssertionFailure() << "waiting for the result\n" << session.screen_dump();
  return ::testing::AssertionSuccess();
}

// No off-centerline grid, no plume display, stop: the run ends.
void stop_after_the_result(PtySession& session) {
  ASSERT_TRUE(walk(session, {{"Do you want to calculate off-centerline dose rates?", "n"},
                             {"Do you want to display plume location and travel?", "n"},
                             {"' to recalculate, `", "s"}}));
  EXPECT_EQ(session.wait_for_exit(15s), 0) << session.screen_dump();
}

PtySession::Environment printing_to_cups(const PrivateScheduler& cups) {
  return {{"ZEPHRAX_PRINTER", std::string("cups:") + queue}, {"CUPS_SERVER", cups.socket().string()}};
}

// The text pdftotext reads from a PDF document, page by page with the layout kept.
std::string pdf_text(const fs::path& pdf) {
  return output_of("pdftotext -layout '" + pdf.string() + "' - 2>&1");
}

const std::string report_title =
    "EMERGENCY DIRECTOR DOSE CALCULATION INFORMATION FOR ELEVATED RELEASE USING DEFAULT VALUE";

TEST(CupsE2e, TheEmergencyDirectorReportArrivesAsAJobAndAQueueThatCannotTakeItIsAPrinterNotAnswering) {
  std::unique_ptr<PrivateScheduler> cups;
  try {
    cups = std::make_unique<PrivateScheduler>();
  } catch (const std::exception& why) {
    FAIL() << "the CUPS scheduler could not be started: " << why.what();
  }

  // The same run on a stream file, for zqprint's rendering of the report.
  PtySession on_file(zqstart);
  ASSERT_TRUE(go_to_result(on_file));
  on_file.send(" ");
  stop_after_the_result(on_file);
  // Once the terminal is given back: where the paper, the assessments and the run went.
  EXPECT_TRUE(on_file.screen_contains("Printed output: " + on_file.printer_file().string()));
  EXPECT_TRUE(on_file.screen_contains(
      "Assessment log: " + (on_file.state_directory() / "assessments.jsonl").string() + " (1 new line)"));
  EXPECT_TRUE(on_file.screen_contains("Saved run: " + (on_file.state_directory() / "run.state").string()))
      << on_file.screen_dump();
  const std::string stream = on_file.printed();
  const std::size_t first_page_end = stream.find("\f\r\n") + 3;
  const std::size_t report_end = stream.find("\f\r\n", first_page_end) + 3;
  ASSERT_NE(report_end, std::string::npos + 3);
  const fs::path unit = on_file.work_directory() / "report.prn";
  std::ofstream(unit, std::ios::binary) << stream.substr(first_page_end, report_end - first_page_end);
  const fs::path rendered = on_file.work_directory() / "report.pdf";
  output_of(std::string(ZQPRINT_COMMAND) + " --pdf '" + rendered.string() + "' '" + unit.string() + "'");

  {
    PtySession session(zqstart, {}, {}, {}, 0, printing_to_cups(*cups));
    ASSERT_TRUE(go_to_result(session));
    session.send(" ");
    stop_after_the_result(session);
    ASSERT_TRUE(cups->all_done());
    const std::vector<PrivateScheduler::Job> jobs = cups->jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].title.substr(0, jobs[0].title.find(" - run of ")),
              "EMERGENCY DIRECTOR METEOROLOGICAL INFORMATION");
    EXPECT_EQ(jobs[1].title.substr(0, jobs[1].title.find(" - run of ")), report_title);
    EXPECT_NE(jobs[1].title.find(" - run of 20"), std::string::npos) << jobs[1].title;
    EXPECT_EQ(jobs[1].state, IPP_JSTATE_COMPLETED);
    const std::string job_text = pdf_text(cups->paper());
    EXPECT_NE(job_text.find("IDLH for AHF is 20 ppm in 30 minutes."), std::string::npos) << job_text;
    EXPECT_EQ(job_text, pdf_text(rendered));
    EXPECT_TRUE(session.screen_contains("Printed output: CUPS queue zq, jobs " + std::to_string(jobs[0].id) +
                                        ", " + std::to_string(jobs[1].id)))
        << session.screen_dump();
  }

  // A queue stopped, or not accepting jobs: the printer does not answer until it is mended.
  const std::pair<std::string, std::string> faults[] = {{"cupsdisable", "cupsenable"},
                                                        {"cupsreject", "cupsaccept"}};
  for (const auto& [break_it, mend_it] : faults) {
    SCOPED_TRACE(break_it);
    PtySession session(zqstart, {}, {}, {}, 0, printing_to_cups(*cups));
    ASSERT_TRUE(go_to_result(session));
    ASSERT_TRUE(cups->all_done());  // the meteorological report
    const std::size_t jobs_before = cups->jobs().size();
    cups->admin(break_it + " " + queue);
    session.send(" ");
    ASSERT_TRUE(session.wait_for_text("C H E C K  P R I N T E R")) << session.screen_dump();
    EXPECT_EQ(session.text_at(20, 24, 24), "C H E C K  P R I N T E R");
    EXPECT_EQ(cups->jobs().size(), jobs_before);
    cups->admin(mend_it + " " + queue);
    session.send(" ");
    stop_after_the_result(session);
    ASSERT_TRUE(cups->all_done());
    const std::vector<PrivateScheduler::Job> jobs = cups->jobs();
    ASSERT_EQ(jobs.size(), jobs_before + 1);
    EXPECT_EQ(jobs.back().title.substr(0, jobs.back().title.find(" - run of ")), report_title);
    EXPECT_EQ(pdf_text(cups->paper()), pdf_text(rendered));
  }
}

// A job the scheduler cannot print (its device cannot be opened) is cancelled and sent again after the
// printer-not-answering screen's key, once the queue is mended: each report comes out once.
TEST(CupsE2e, AFailedJobIsSentAgainAfterTheKey) {
  std::unique_ptr<PrivateScheduler> cups;
  try {
    cups = std::make_unique<PrivateScheduler>();
  } catch (const std::exception& why) {
    FAIL() << "the CUPS scheduler could not be started: " << why.what();
  }
  cups->admin(std::string("lpadmin -p ") + queue + " -v file:///nonexistent/out.pdf");
  PtySession session(zqstart, {}, {}, {}, 0, printing_to_cups(*cups));
  ASSERT_TRUE(go_to_result(session));
  ASSERT_TRUE(cups->a_job_failed()) << "the meteorological report's job did not fail";
  session.send(" ");
  ASSERT_TRUE(session.wait_for_text("C H E C K  P R I N T E R")) << session.screen_dump();
  cups->admin(std::string("lpadmin -p ") + queue + " -v file://" + cups->paper().string());
  cups->admin(std::string("cupsenable ") + queue);
  session.send(" ");
  stop_after_the_result(session);
  ASSERT_TRUE(cups->all_done());
  std::vector<std::string> printed;
  for (const PrivateScheduler::Job& job : cups->jobs())
    if (job.state == IPP_JSTATE_COMPLETED)
      printed.push_back(job.title.substr(0, job.title.find(" - run of ")));
  EXPECT_EQ(printed,
            (std::vector<std::string>{"EMERGENCY DIRECTOR METEOROLOGICAL INFORMATION", report_title}));
}

// A run of a keys file printing to the scheduler (unattended, without waits), in a directory of its
// own; throws when it does not end.
void run_keys(const PrivateScheduler& cups, const std::string& keys, const std::string& options) {
  const testing::TemporaryDirectory directory("zq-cups-keys");
  std::ofstream(directory / "run.keys") << keys;
  output_of("cd '" + directory.path().string() +
            "' && env ZEPHRAX_TIME_SCALE=0 ZEPHRAX_PRINTER=cups:" + queue + " CUPS_SERVER='" +
            cups.socket().string() + "' ZEPHRAX_STATE_DIR=state XDG_CONFIG_HOME=config '" + zqstart +
            "' --keys run.keys " + options + " 2>&1");
}

// Start-up with a colour monitor and a printer, the default meteorology (its report printed): up to
// the method menu.
constexpr const char* up_to_the_method_menu = "SPACE y SPACE 2 y SPACE\nSPACE SPACE y SPACE\n";
constexpr const char* meteorological_title = "EMERGENCY DIRECTOR METEOROLOGICAL INFORMATION";

// Every kind of printed unit is a job titled by its report's heading, an exercise's marked.
TEST(CupsE2e, EachPrintedUnitIsAJobTitledByItsHeading) {
  std::unique_ptr<PrivateScheduler> cups;
  try {
    cups = std::make_unique<PrivateScheduler>();
  } catch (const std::exception& why) {
    FAIL() << "the CUPS scheduler could not be started: " << why.what();
  }
  struct Run {
    const char* what;
    std::string keys;
    bool exercise;
    std::vector<std::string> titles;
  };
  const Run runs[] = {
      {"the AHF transfer break, its grid and its plume display with an F3 copy",
       "1 1 SPACE SPACE\ny SPACE SPACE\ny SPACE 12:00 ENTER F3 SPACE SPACE\ns\n",
       false,
       {meteorological_title, report_title, "OFF-CENTERLINE AHF CHEMICAL EXPOSURE",
        "ELEVATED RELEASE PLUME LOCATION"}},
      {"an air sample, its screen copied",
       "4 y 1 1 10 ENTER 1 ENTER n 2 ENTER SPACE SPACE\nn n s\n",
       false,
       {meteorological_title, "FIELD SAMPLING ANALYSIS DATA",
        "EMERGENCY DIRECTOR DOSE CALCULATION INFORMATION FOR GROUND RELEASE USING FIELD DATA"}},
      {"an exercise's chemical typed in, the form copied",
       "2 4 \"CL\" ENTER -29 ENTER 1 ENTER 10 ENTER 10 ENTER 3 ENTER 1 ENTER 30 ENTER 70.9 ENTER \"CL\" "
       "ENTER "
       "SPACE\nn n s\n",
       true,
       {"EXERCISE - " + std::string(meteorological_title),
        "EXERCISE - MANUAL INPUT OF CHEMICAL RELEASE PARAMETERS",
        "EXERCISE - EMERGENCY DIRECTOR DOSE CALCULATION INFORMATION FOR AN ELEVATED RELEASE"}},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    const std::size_t before = cups->jobs().size();
    ASSERT_NO_THROW(run_keys(*cups, up_to_the_method_menu + run.keys, run.exercise ? "--exercise" : ""));
    ASSERT_TRUE(cups->all_done());
    std::vector<std::string> titles;
    const std::vector<PrivateScheduler::Job> jobs = cups->jobs();
    for (std::size_t n = before; n < jobs.size(); ++n) {
      const std::size_t run_of = jobs[n].title.find(" - run of 20");
      EXPECT_NE(run_of, std::string::npos) << jobs[n].title;
      titles.push_back(jobs[n].title.substr(0, run_of));
    }
    EXPECT_EQ(titles, run.titles);
  }
}

// A scheduler that stops answering after the first report: 5 s of its silence at the next report,
// as at the first, is a printer not answering; once it answers, the key sends the report once.
TEST(CupsE2e, ASchedulerThatStopsAnsweringAtALaterReportIsAPrinterNotAnsweringAfterFiveSeconds) {
  std::unique_ptr<PrivateScheduler> cups;
  try {
    cups = std::make_unique<PrivateScheduler>();
  } catch (const std::exception& why) {
    FAIL() << "the CUPS scheduler could not be started: " << why.what();
  }
  PtySession session(zqstart, {}, {}, {}, 0, printing_to_cups(*cups));
  ASSERT_TRUE(go_to_result(session));
  ASSERT_TRUE(cups->all_done());  // the meteorological report
  cups->stop_answering();
  const auto asked = std::chrono::steady_clock::now();
  session.send(" ");
  ASSERT_TRUE(session.wait_for_text("C H E C K  P R I N T E R", 20s)) << session.screen_dump();
  const auto held = std::chrono::steady_clock::now() - asked;
  EXPECT_GT(held, 4500ms);
  EXPECT_LT(held, 7500ms);
  cups->answer_again();
  session.send(" ");
  stop_after_the_result(session);
  ASSERT_TRUE(cups->all_done());
  std::vector<std::string> printed;
  for (const PrivateScheduler::Job& job : cups->jobs())
    printed.push_back(job.title.substr(0, job.title.find(" - run of ")));
  EXPECT_EQ(printed, (std::vector<std::string>{meteorological_title, report_title}));
}

// No scheduler behind the socket: the printer does not answer, and the key tries again.
TEST(CupsE2e, NoSchedulerIsAPrinterNotAnswering) {
  const fs::path nowhere = fs::temp_directory_path() / "zq-no-cups.sock";
  PtySession session(zqstart, {}, {}, {}, 0,
                     {{"ZEPHRAX_PRINTER", "cups:zq"}, {"CUPS_SERVER", nowhere.string()}});
  std::vector<Step> steps = method_menu_steps("2", "y");
  steps.pop_back();  // the meteorological report is printed when the defaults are confirmed
  ASSERT_TRUE(walk(session, steps));
  ASSERT_TRUE(session.wait_for_text("C H E C K  P R I N T E R")) << session.screen_dump();
  session.send(" ");
  ASSERT_TRUE(session.wait_for_text("C H E C K  P R I N T E R")) << session.screen_dump();
  session.send("\x03");
  EXPECT_EQ(session.wait_for_exit(), 130);
}

// A scheduler that takes every connection and never answers a request.
class SilentScheduler {
 public:
  explicit SilentScheduler(const fs::path& socket_path) {
    fs::remove(socket_path);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0)
      throw std::runtime_error("the silent scheduler's socket cannot be made");
    taker_ = std::thread([this] {
      for (int connection; (connection = ::accept(listener_, nullptr, nullptr)) >= 0;)
        connections_.push_back(connection);
    });
  }
  ~SilentScheduler() {
    ::shutdown(listener_, SHUT_RDWR);
    taker_.join();
    ::close(listener_);
    for (int connection : connections_) ::close(connection);
  }

 private:
  int listener_ = -1;
  std::vector<int> connections_;
  std::thread taker_;
};

// A scheduler that takes the connection and never answers holds the run 5 s at the first report:
// the printer does not answer. While it waits, a Ctrl-C still ends the run.
TEST(CupsE2e, ASchedulerThatNeverAnswersIsAPrinterNotAnsweringAndCtrlCStillEndsTheRun) {
  const fs::path socket_path = fs::temp_directory_path() / ("zq-silent-cups-" + std::to_string(::getpid()));
  const SilentScheduler silent(socket_path);
  std::vector<Step> steps = method_menu_steps("2", "y");
  steps.pop_back();  // the meteorological report is printed when the defaults are confirmed
  {
    PtySession session(zqstart, {}, {}, {}, 0,
                       {{"ZEPHRAX_PRINTER", "cups:zq"}, {"CUPS_SERVER", socket_path}});
    ASSERT_TRUE(walk(session, steps));
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(session.wait_for_text("C H E C K  P R I N T E R", 15s)) << session.screen_dump();
    const auto held = std::chrono::steady_clock::now() - asked;
    EXPECT_GT(held, 4500ms);
    EXPECT_LT(held, 7500ms);
  }
  PtySession session(zqstart, {}, {}, {}, 0, {{"ZEPHRAX_PRINTER", "cups:zq"}, {"CUPS_SERVER", socket_path}});
  ASSERT_TRUE(walk(session, steps));
  std::this_thread::sleep_for(500ms);  // the report is with the scheduler, which says nothing
  session.send("\x03");
  // The library waits up to a second for a request's first word before it lets the run look.
  const auto interrupted = std::chrono::steady_clock::now();
  EXPECT_EQ(session.wait_for_exit(3s), 130);
  EXPECT_LT(std::chrono::steady_clock::now() - interrupted, 1500ms);
  fs::remove(socket_path);
}

}  // namespace
}  // namespace zq::e2e
