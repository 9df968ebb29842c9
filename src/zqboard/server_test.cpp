// The server as a client meets it: the real zqboard on a log of its own, asked with curl and with
// raw sockets; each refusal with its status, the bounds it keeps, the loopback rule, the token, TLS.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/assessment_lines.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"
#include "zqboard/board_config.h"
#include "zqboard/server.h"

extern char** environ;

namespace zq::zqboard {
namespace {

using namespace std::chrono_literals;

const std::string run_id = "5e0c4a1f9b2d47e8a3c6d1f0b7e29a54";
const std::string token = "0123456789abcdef0123456789abcdef";

std::string run_command(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    out.append(buffer.data(), n);
  ::pclose(pipe);
  return out;
}

struct Ended {
  int status;
  std::string error;  // what it wrote on standard error
};

// zqboard started with the settings given (on top of a clean environment of the test's own).
class Zqboard {
 public:
  Zqboard(const testing::TemporaryDirectory& home, std::vector<std::string> arguments,
          std::map<std::string, std::string> settings = {}) {
    settings.emplace("ZEPHRAX_STATE_DIR", (home / "state").string());
    settings.emplace("XDG_CONFIG_HOME", (home / "config").string());
    settings.emplace("ZEPHRAX_SITE_LATITUDE", "39.74");
    settings.emplace("ZEPHRAX_SITE_LONGITUDE", "-75.53");
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
      if (!std::string_view(*variable).starts_with("ZEPHRAX_")) environment.emplace_back(*variable);
    for (const auto& [name, value] : settings) environment.push_back(name + "=" + value);
    arguments.insert(arguments.begin(), ZQBOARD_COMMAND);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments) argv.push_back(a.data());
    for (std::string& e : environment) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int out[2], err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    EXPECT_EQ(::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Zqboard() {
    if (pid_ > 0) stop();
    ::close(out_);
    ::close(err_);
  }
  Zqboard(const Zqboard&) = delete;
  Zqboard& operator=(const Zqboard&) = delete;

  // The first line of standard output, the address served; empty when it ended first.
  std::string url() {
    std::string line;
    char c = 0;
    pollfd wait{out_, POLLIN, 0};
    while (::poll(&wait, 1, 5000) > 0 && ::read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  Ended stop(int signal = SIGTERM) {
    ::kill(pid_, signal);
    return wait();
  }
  Ended wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    std::string error;
    char buffer[512];
    for (ssize_t n; (n = ::read(err_, buffer, sizeof buffer)) > 0;)
      error.append(buffer, static_cast<std::size_t>(n));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), error};
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
};

struct Home {
  testing::TemporaryDirectory directory{"zqboard-server"};
  Home() {
    std::filesystem::create_directories(directory / "state");
    std::ofstream(directory / "state" / "assessments.jsonl") << testing::mixed_actions_line(run_id, false);
  }
};

int port_of(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

int threads_of(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
  return -1;
}

int connect_to(int port, const char* from = "127.0.0.1") {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &local.sin_addr);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << from;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return fd;
}

// Whether the server closed the connection (it reads an end or an error within the wait).
bool closed_by_server(int fd, std::chrono::milliseconds within) {
  pollfd wait{fd, POLLIN, 0};
  if (::poll(&wait, 1, static_cast<int>(within.count())) <= 0) return false;
  char c;
  return ::recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

std::string status_of(const std::string& curl_arguments) {
  return run_command("curl -s -o /dev/null --max-time 5 -w '%{http_code}' " + curl_arguments);
}

// Fixed routes, GET and HEAD only: nothing a request names reaches the file system.
TEST(ZqboardServer, AnswersItsRoutesAndRefusesTheRest) {
  const Home home;
  Zqboard board(home.directory, {"--listen", "127.0.0.1:0"});
  const std::string url = board.url();
  ASSERT_TRUE(url.starts_with("http://127.0.0.1:")) << url;
  const std::string run = "run=" + run_id;
  struct Case {
    std::string curl;
    const char* status;
  };
  const std::string big_header = " -H 'X-Big: " + std::string(connection_memory, 'x') + "'";
  std::string many_headers;
  for (int n = 0; n < 2000; ++n) many_headers += " -H 'X-" + std::to_string(n) + ": 1'";
  const Case cases[] = {
      {"", "200"},
      {"-I ", "200"},
      {"api/board", "200"},
      {"board.js", "200"},
      {"leaflet/leaflet.css", "200"},
      {"'api/zones?" + run + "&index=1'", "200"},
      {"'api/plot.png?" + run + "&index=1'", "200"},
      {"nowhere", "404"},
      {"index.html", "404"},
      {"--path-as-is 'reports/../../etc/passwd'", "404"},
      {"--path-as-is '../../../../etc/passwd'", "404"},
      {"'%2e%2e/%2e%2e/etc/passwd'", "404"},
      {"'..%2f..%2fetc%2fpasswd'", "404"},
      {"'leaflet/..%2f..%2f..%2fetc/passwd'", "404"},
      {"'api/zones?run=../../etc/passwd&index=1'", "400"},
      {"'api/zones?" + run + "&index=0'", "400"},
      {"'api/zones?" + run + "&index=01'", "400"},
      {"'api/zones?" + run + "&index=1%00'", "400"},
      {"'api/zones?" + run + "&index=-1'", "400"},
      {"'api/zones?" + run + "&index=99999999999'", "400"},
      {"'api/zones?run=" + run_id.substr(0, 31) + "&index=1'", "400"},
      {"'api/zones?run=" + std::string(32, 'f') + "&index=1'", "404"},
      {"'api/zones?" + run + "&index=2'", "404"},
      {"'api/zones?index=1'", "400"},
      {"'api/report.pdf?" + run + "&index=1'", "404"},  // no paper: the printer names no directory
      {"'api/cap.xml?" + run + "&index=1'", "404"},     // no board.sender
      {"-X POST -d x ", "405"},
      {"-X PUT ", "405"},
      {"-X DELETE api/board", "405"},
      {"-X OPTIONS ", "405"},
      {"-X TRACE ", "405"},
      {"-H 'Host: board.attacker.example' ", "421"},
      {big_header + " ", "431"},
  };
  for (const Case& c : cases) {
    const std::size_t space = c.curl.rfind(' ');
    const std::string options = space == std::string::npos ? "" : c.curl.substr(0, space + 1);
    std::string path = space == std::string::npos ? c.curl : c.curl.substr(space + 1);
    if (path.starts_with('\'')) path = path.substr(1, path.size() - 2);
    EXPECT_EQ(status_of(options + "'" + url + path + "'"), c.status) << c.curl.substr(0, 120);
  }
  // Too many headers do not fit the request's memory either; the server answers on.
  EXPECT_EQ(status_of(many_headers + " " + url)[0], '4');
  const std::string headers = run_command("curl -s -D - -o /dev/null " + url + "nowhere");
  for (const char* header : {"Content-Security-Policy: default-src 'self'", "frame-ancestors 'none'",
                             "X-Content-Type-Options: nosniff"})
    EXPECT_NE(headers.find(header), std::string::npos) << header << " in\n" << headers;
  EXPECT_EQ(board.stop().status, 0);
}

// Tiles come from the plant's own tile server only: its origin is the one the page may show
// images of besides its own.
TEST(ZqboardServer, TakesTilesFromThePlantsTileServerOnly) {
  const Home home;
  Zqboard board(home.directory, {"--listen", "127.0.0.1:0"},
                {{"ZEPHRAX_BOARD_TILES", "https://tiles.plant.example:8443/osm/{z}/{x}/{y}.png"}});
  const std::string url = board.url();
  const std::string headers = run_command("curl -s -D - -o /dev/null " + url);
  EXPECT_NE(headers.find("img-src 'self' data: https://tiles.plant.example:8443; "), std::string::npos)
      << headers;
  EXPECT_NE(run_command("curl -s " + url + "api/board")
                .find(R"("tiles":"https://tiles.plant.example:8443/osm/{z}/{x}/{y}.png")"),
            std::string::npos);
  const std::string plain =
      run_command("curl -s -D - -o /dev/null " + Zqboard(home.directory, {"--listen", "127.0.0.1:0"}).url());
  EXPECT_NE(plain.find("img-src 'self' data:; "), std::string::npos) << plain;
}

// A client that sends a byte a second is cut at the request deadline, and one that opens more
// connections than its share is refused the rest: others are served all the while, and the
// server's threads stay within the connection limit.
TEST(ZqboardServer, ASlowOrGreedyClientCannotHoldIt) {
  const Home home;
  Zqboard board(home.directory, {"--listen", "127.0.0.1:0"});
  const int port = port_of(board.url());
  std::vector<int> greedy;
  for (unsigned n = 0; n < connection_limit + 20; ++n) greedy.push_back(connect_to(port, "127.0.0.2"));
  int refused = 0;
  for (const int fd : greedy) refused += closed_by_server(fd, 20ms);
  EXPECT_GE(refused, static_cast<int>(connection_limit + 20 - connections_per_address));
  EXPECT_LE(threads_of(board.pid()), static_cast<int>(connections_per_address) + 10);
  const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  const int slow = connect_to(port);
  const auto began = std::chrono::steady_clock::now();
  bool cut = false;
  for (std::size_t n = 0; n < request.size() && !cut; ++n) {
    ::send(slow, &request[n], 1, MSG_NOSIGNAL);
    EXPECT_EQ(status_of("http://127.0.0.1:" + std::to_string(port) + "/api/board"), "200");
    cut = closed_by_server(slow, 1s);
  }
  const auto held = std::chrono::steady_clock::now() - began;
  EXPECT_TRUE(cut);
  EXPECT_GE(held, request_deadline - 1s);
  EXPECT_LE(held, request_deadline + 3s);
  for (const int fd : greedy) ::close(fd);
  ::close(slow);
  EXPECT_EQ(board.stop(SIGINT).status, 0);
}

// Off loopback only over TLS and to viewers with the token; a start that would break the rule, or
// find its address taken, is refused in one line naming what to set.
TEST(ZqboardServer, RefusesAStartThatWouldBreakTheRule) {
  const Home home;
  const std::string certificate = (home.directory / "board.crt").string(),
                    key = (home.directory / "board.key").string();
  std::ofstream(certificate) << "x";
  std::ofstream(key) << "x";
  Zqboard taken_by(home.directory, {"--listen", "127.0.0.1:0"});
  const std::string taken = "127.0.0.1:" + std::to_string(port_of(taken_by.url()));
  struct Case {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> settings;
    std::string error;
  };
  const Case cases[] = {
      {{"--listen", "0.0.0.0:0"}, {}, "zqboard: board.certificate is needed to serve 0.0.0.0:0"},
      {{"--listen", "[::]:0"}, {{"ZEPHRAX_BOARD_CERTIFICATE", certificate}}, "zqboard: board.key is needed"},
      {{"--listen", "10.0.0.1:8470"},
       {{"ZEPHRAX_BOARD_CERTIFICATE", certificate}, {"ZEPHRAX_BOARD_KEY", key}},
       "zqboard: board.token is needed to serve 10.0.0.1:8470"},
      {{},
       {{"ZEPHRAX_BOARD_TOKEN", "0123456789abcdef"}},
       "zqboard: ZEPHRAX_BOARD_TOKEN must be 32 or more hex digits"},
      {{}, {{"ZEPHRAX_BOARD_LISTEN", "localhost:80"}}, "zqboard: ZEPHRAX_BOARD_LISTEN must be ADDRESS:PORT"},
      {{"--listen", "127.0.0.1"}, {}, "zqboard: --listen must be ADDRESS:PORT"},
      {{}, {{"ZEPHRAX_BOARD_KEY", key}}, "zqboard: board.certificate is needed with board.key"},
      {{"--listen", taken}, {}, "zqboard: " + taken + " is in use"},
      {{"--listen", "127.0.0.1:0", "--port"},
       {},
       "zqboard: unknown option '--port'\nTry 'zqboard --help'.\n"},
  };
  for (const Case& c : cases) {
    Zqboard board(home.directory, c.arguments, c.settings);
    EXPECT_EQ(board.url(), "");
    const Ended ended = board.wait();
    EXPECT_EQ(ended.status, 2) << c.error;
    EXPECT_TRUE(ended.error.starts_with(c.error)) << ended.error;
    if (!c.error.ends_with('\n')) {  // refused in one line
      EXPECT_EQ(std::count(ended.error.begin(), ended.error.end(), '\n'), 1) << ended.error;
    }
  }
  // Every setting of the rule given, an address off loopback is taken (not served here: the test
  // listens on loopback only).
  Settings settings;
  settings.board.certificate = certificate;
  settings.board.key = key;
  settings.board.token = token;
  const BoardConfig config =
      board_config({home.directory / "state" / "assessments.jsonl", "0.0.0.0:8470"}, settings);
  EXPECT_FALSE(config.listen.loopback);
  EXPECT_TRUE(config.tls());
}

// TLS with a certificate made here, and the token: by header, or by the address's ?token= once,
// which leaves a cookie; without it, 401 and nothing of the board.
TEST(ZqboardServer, ServesOverTlsToTheTokenOnly) {
  const Home home;
  const std::string certificate = (home.directory / "board.crt").string(),
                    key = (home.directory / "board.key").string();
  ASSERT_EQ(std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                         "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                         key + " -out " + certificate + " 2>/dev/null")
                            .c_str()),
            0);
  Zqboard board(home.directory, {"--listen", "127.0.0.1:0"},
                {{"ZEPHRAX_BOARD_CERTIFICATE", certificate},
                 {"ZEPHRAX_BOARD_KEY", key},
                 {"ZEPHRAX_BOARD_TOKEN", token}});
  const std::string url = board.url();
  ASSERT_TRUE(url.starts_with("https://127.0.0.1:")) << url;
  const std::string tls = "--cacert " + certificate + " ";
  const std::string jar = (home.directory / "cookies").string();
  EXPECT_EQ(status_of(tls + url + "api/board"), "401");
  EXPECT_EQ(run_command("curl -s " + tls + url + "api/board").find("run_id"), std::string::npos);
  EXPECT_EQ(status_of(tls + "-H 'Authorization: Bearer " + token + "' " + url + "api/board"), "200");
  EXPECT_EQ(status_of(tls + "-H 'Authorization: Bearer " + token.substr(1) + "0' " + url + "api/board"),
            "401");
  EXPECT_EQ(status_of(tls + "'" + url + "?token=" + token.substr(2) + "'"), "401");
  EXPECT_EQ(status_of(tls + "-c " + jar + " '" + url + "?token=" + token + "'"), "303");
  const std::string jar_text = testing::file_contents(jar);
  EXPECT_NE(jar_text.find("#HttpOnly_127.0.0.1\tFALSE\t/\tTRUE\t0\tzqboard_token\t" + token),
            std::string::npos)
      << jar_text;
  EXPECT_EQ(status_of(tls + "-b " + jar + " " + url + "api/board"), "200");
  EXPECT_EQ(status_of(tls + "-b " + jar + " " + url + "api/events --max-time 1"), "200");
  EXPECT_NE(status_of("http://127.0.0.1:" + std::to_string(port_of(url)) + "/api/board").substr(0, 1), "2");
  EXPECT_EQ(board.stop().status, 0);
}

}  // namespace
}  // namespace zq::zqboard
