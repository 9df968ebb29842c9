#include "zqboard/server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "zqboard/pictures.h"
#include "zqboard/query.h"
#include "zqboard/reports.h"

namespace zq::zqboard {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

constexpr const char* plain_text = "text/plain; charset=utf-8";
constexpr std::string_view token_cookie = "zqboard_token";
constexpr std::size_t largest_page_file = 4 << 20;
constexpr std::size_t largest_stream = 16 << 20;
constexpr int listen_backlog = 64;

const fs::path leaflet_directory = "/usr/share/javascript/leaflet";

std::string installed_file(const fs::path& file) {
  const auto content = read_regular_file(file, largest_page_file);
  if (const auto* problem = std::get_if<FileProblem>(&content))
    throw ConfigError("the board's page is not installed: " + printable_path(file) + ": " + problem->reason);
  return std::get<std::string>(content);
}

// The scheme, host and port of a URL: the origin a Content-Security-Policy names.
std::string origin_of(std::string_view url) {
  const std::size_t host = url.find("://");
  if (host == std::string_view::npos) return "";
  const std::size_t path = url.find('/', host + 3);
  return std::string(url.substr(0, path));
}

std::string_view text_or_empty(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

// A value of the request whole, with its length: a %00 inside it is part of it, not its end.
std::string_view request_value(MHD_Connection* connection, MHD_ValueKind kind, std::string_view key) {
  const char* value = nullptr;
  std::size_t size = 0;
  if (MHD_lookup_connection_value_n(connection, kind, key.data(), key.size(), &value, &size) != MHD_YES ||
      !value)
    return {};
  return {value, size};
}

MHD_Result queue(MHD_Connection* connection, unsigned status, MHD_Response* response) {
  const MHD_Result queued = MHD_queue_response(connection, status, response);
  MHD_destroy_response(response);
  return queued;
}

struct EventStream {
  const Board* board;
  unsigned long seen = 0;
  bool started = false;
  std::string pending;
  std::size_t sent = 0;
};

std::string board_event(unsigned long version) {
  return "event: board\ndata: {\"version\":" + std::to_string(version) + "}\n\n";
}

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Each change as an event, a beat when there was none for a while; the stream ends as the board stops.
ssize_t read_events(void* cls, uint64_t, char* buffer, size_t most) {
  auto& stream = *static_cast<EventStream*>(cls);
  if (stream.sent == stream.pending.size()) {
    stream.pending.clear();
    stream.sent = 0;
    if (stream.board->stopping()) return MHD_CONTENT_READER_END_OF_STREAM;
    if (!stream.started) {
      stream.started = true;
      stream.seen = stream.board->snapshot().version;
      stream.pending = "retry: 1000\n\n" + board_event(stream.seen);
    } else {
      const unsigned long version = stream.board->wait_for_change(stream.seen, beat_interval);
      if (stream.board->stopping()) return MHD_CONTENT_READER_END_OF_STREAM;
      if (version != stream.seen) {
        stream.seen = version;
        stream.pending = board_event(version);
      } else {
        stream.pending = "event: beat\ndata: {\"time\":" + std::to_string(now_ms()) + "}\n\n";
      }
    }
  }
  const std::size_t length = std::min(most, stream.pending.size() - stream.sent);
  std::copy_n(stream.pending.data() + stream.sent, length, buffer);
  stream.sent += length;
  return static_cast<ssize_t>(length);
}

MHD_Result on_request(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                      const char*, size_t*, void** request) {
  return static_cast<BoardServer*>(cls)->answer(connection, text_or_empty(url), text_or_empty(method),
                                                request);
}

void on_connection(void* cls, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
  auto* server = static_cast<BoardServer*>(cls);
  if (code == MHD_CONNECTION_NOTIFY_STARTED)
    server->connection_started(connection);
  else
    server->connection_closed(connection);
}

void on_completed(void* cls, MHD_Connection* connection, void**, MHD_RequestTerminationCode) {
  static_cast<BoardServer*>(cls)->request_done(connection);
}

int listening_socket(const ListenAddress& listen) {
  const std::string& shown = listen.text;
  const int fd = ::socket(listen.address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw ConfigError("cannot listen at " + std::string(shown) + ": " + std::strerror(errno));
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (listen.address.ss_family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&listen.address), listen.length) != 0 ||
      ::listen(fd, listen_backlog) != 0) {
    const int error = errno;
    ::close(fd);
    throw ConfigError(error == EADDRINUSE
                          ? std::string(shown) + " is in use (board.listen, --listen)"
                          : "cannot listen at " + std::string(shown) + ": " + std::strerror(error));
  }
  return fd;
}

int bound_port(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port)
                                       : ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

bool exercise_run(const RunLines& run) {
  return !run.assessments.empty() && run.assessments.back().value.value("exercise", false);
}

}  // namespace

PageFiles installed_page_files() {
  const fs::path page =
      fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/zephrax/board";
  return {installed_file(page / "index.html"), installed_file(page / "board.css"),
          installed_file(page / "board.js"), installed_file(leaflet_directory / "leaflet.js"),
          installed_file(leaflet_directory / "leaflet.css")};
}

BoardServer::BoardServer(const BoardConfig& config, Board& board, PageFiles files, fs::path scratch)
    : config_(config), board_(board), files_(std::move(files)), scratch_(std::move(scratch)) {
  const std::string tiles = config.tiles.empty() ? "" : " " + origin_of(config.tiles);
  content_security_policy_ = "default-src 'self'; img-src 'self' data:" + tiles +
                             "; style-src 'self'; script-src 'self'; connect-src 'self'; base-uri 'none'; "
                             "form-action 'none'; frame-ancestors 'none'";
  const int fd = listening_socket(config.listen);
  port_ = bound_port(fd);
  const std::string port = ":" + std::to_string(port_);
  hosts_ = " " + config.listen.host + port + " localhost" + port + " ";
  unsigned flags = MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL_INTERNAL_THREAD;
  if (config.listen.address.ss_family == AF_INET6) flags |= MHD_USE_IPv6;
  if (config.tls()) flags |= MHD_USE_TLS;
  reaper_ = std::thread([this] { reap_slow_connections(); });
  daemon_ = MHD_start_daemon(
      flags, 0, nullptr, nullptr, on_request, this, MHD_OPTION_LISTEN_SOCKET, fd, MHD_OPTION_CONNECTION_LIMIT,
      connection_limit, MHD_OPTION_PER_IP_CONNECTION_LIMIT, connections_per_address,
      MHD_OPTION_CONNECTION_TIMEOUT, idle_timeout_s, MHD_OPTION_CONNECTION_MEMORY_LIMIT, connection_memory,
      MHD_OPTION_NOTIFY_CONNECTION, on_connection, this, MHD_OPTION_NOTIFY_COMPLETED, on_completed, this,
      MHD_OPTION_HTTPS_MEM_KEY, config.tls() ? config.key_pem.c_str() : nullptr, MHD_OPTION_HTTPS_MEM_CERT,
      config.tls() ? config.certificate_pem.c_str() : nullptr, MHD_OPTION_END);
  if (!daemon_) {
    ::close(fd);
    {
      const std::lock_guard lock(tracked_mutex_);
      reaper_stopping_ = true;
    }
    reaper_wake_.notify_all();
    reaper_.join();
    throw ConfigError(config.tls()
                          ? "the server cannot start: board.certificate and board.key are no certificate "
                            "and key of each other"
                          : "the server cannot start");
  }
}

BoardServer::~BoardServer() {
  MHD_stop_daemon(daemon_);
  {
    const std::lock_guard lock(tracked_mutex_);
    reaper_stopping_ = true;
  }
  reaper_wake_.notify_all();
  reaper_.join();
}

std::string BoardServer::url() const {
  return std::string(config_.tls() ? "https://" : "http://") + config_.listen.host + ":" +
         std::to_string(port_) + "/";
}

void BoardServer::connection_started(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  const std::lock_guard lock(tracked_mutex_);
  tracked_[connection] = {info ? info->connect_fd : -1, std::chrono::steady_clock::now()};
}

void BoardServer::connection_closed(MHD_Connection* connection) {
  const std::lock_guard lock(tracked_mutex_);
  tracked_.erase(connection);
}

void BoardServer::request_done(MHD_Connection* connection) {
  const std::lock_guard lock(tracked_mutex_);
  if (const auto found = tracked_.find(connection); found != tracked_.end()) {
    found->second.serving = false;
    found->second.waiting_since = std::chrono::steady_clock::now();
  }
}

// A connection that has not sent a whole request within the deadline is cut, however slowly it
// keeps sending: the idle timeout alone would let one byte a second hold it. The library tells a
// connection closed before it closes the socket, and that waits for this lock, so a descriptor
// shut down here is still the connection's.
void BoardServer::reap_slow_connections() {
  std::unique_lock lock(tracked_mutex_);
  while (!reaper_stopping_) {
    reaper_wake_.wait_for(lock, std::chrono::seconds(1));
    const auto now = std::chrono::steady_clock::now();
    for (auto& [connection, tracked] : tracked_)
      if (!tracked.serving && tracked.fd >= 0 && now - tracked.waiting_since > request_deadline) {
        ::shutdown(tracked.fd, SHUT_RDWR);
        tracked.fd = -1;
      }
  }
}

// Every answer says what it is, that it is not to be guessed at, framed, or kept.
MHD_Response* BoardServer::with_safety_headers(MHD_Response* response, const char* type) const {
  MHD_add_response_header(response, "Content-Type", type);
  MHD_add_response_header(response, "Content-Security-Policy", content_security_policy_.c_str());
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  MHD_add_response_header(response, "X-Frame-Options", "DENY");
  MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
  MHD_add_response_header(response, "Cache-Control", "no-store");
  return response;
}

MHD_Response* BoardServer::response(std::string_view body, const char* type) const {
  return with_safety_headers(
      MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY),
      type);
}

MHD_Result BoardServer::answer(MHD_Connection* connection, std::string_view url, std::string_view method,
                               void** request) {
  if (*request == nullptr) {  // the first call, with the headers: answered at once, a body never read
    *request = this;
    const std::lock_guard lock(tracked_mutex_);
    if (const auto found = tracked_.find(connection); found != tracked_.end()) found->second.serving = true;
  }
  if (method != "GET" && method != "HEAD") {
    MHD_Response* refusal = response("only GET and HEAD\n", plain_text);
    MHD_add_response_header(refusal, "Allow", "GET, HEAD");
    return queue(connection, MHD_HTTP_METHOD_NOT_ALLOWED, refusal);
  }
  MHD_Result answered = MHD_NO;
  if (!allowed(connection, url, answered)) return answered;
  return route(connection, url);
}

// The token, where one is set: from the cookie, an Authorization: Bearer header, or the address's
// ?token= on the page itself, which sets the cookie and sends the browser to the plain address.
bool BoardServer::allowed(MHD_Connection* connection, std::string_view url, MHD_Result& answered) {
  const auto refuse = [&](unsigned status, std::string_view body) {
    MHD_Response* refusal = response(body, plain_text);
    if (status == MHD_HTTP_UNAUTHORIZED) MHD_add_response_header(refusal, "WWW-Authenticate", "Bearer");
    answered = queue(connection, status, refusal);
    return false;
  };
  if (config_.listen.loopback && config_.token.empty()) {
    // A page elsewhere that renames its own host to this machine's loopback is not answered.
    const std::string_view host = request_value(connection, MHD_HEADER_KIND, "Host");
    if (host.empty() || hosts_.find(" " + std::string(host) + " ") == std::string::npos)
      return refuse(MHD_HTTP_MISDIRECTED_REQUEST, "this board answers to its own address only\n");
    return true;
  }
  if (config_.token.empty()) return true;
  const std::string_view authorization = request_value(connection, MHD_HEADER_KIND, "Authorization");
  const std::optional<std::string_view> bearer = bearer_token(authorization);
  const std::string_view cookie = request_value(connection, MHD_COOKIE_KIND, token_cookie);
  if ((bearer && token_matches(*bearer, config_.token)) || token_matches(cookie, config_.token)) return true;
  const std::string_view given = request_value(connection, MHD_GET_ARGUMENT_KIND, "token");
  if (url == "/" && token_matches(given, config_.token)) {
    MHD_Response* to_page = response("", plain_text);
    const std::string cookie_header = std::string(token_cookie) + "=" + config_.token +
                                      "; Path=/; HttpOnly; SameSite=Strict" +
                                      (config_.tls() ? "; Secure" : "");
    MHD_add_response_header(to_page, "Set-Cookie", cookie_header.c_str());
    MHD_add_response_header(to_page, "Location", "/");
    answered = queue(connection, MHD_HTTP_SEE_OTHER, to_page);
    return false;
  }
  return refuse(MHD_HTTP_UNAUTHORIZED, "the board's token is needed\n");
}

std::string BoardServer::board_json() const {
  const Board::Snapshot snapshot = board_.snapshot();
  json board = {{"run_id", snapshot.run.run_id}, {"version", snapshot.version}, {"server_time", now_ms()}};
  // Each member whole before the next is added: the ordered object moves its members as it grows.
  json assessments = json::array();
  for (const RunAssessment& assessment : snapshot.run.assessments)
    assessments.push_back({{"index", assessment.index}, {"line", assessment.value}});
  board["assessments"] = std::move(assessments);
  board["site"] = config_.site ? json{{"name", config_.site->name},
                                      {"latitude", config_.site->latitude},
                                      {"longitude", config_.site->longitude}}
                               : json(nullptr);
  board["site_problem"] = config_.site_problem;
  board["tiles"] = config_.tiles;
  board["cap"] = !config_.sender.empty();
  board["paper"] = bool(config_.printer_directory);
  json reports = json::array();
  if (config_.printer_directory && !snapshot.run.run_id.empty())
    if (const auto file = run_stream_file(*config_.printer_directory, snapshot.run.run_id)) {
      const auto stream = read_regular_file(*file, largest_stream);
      if (const auto* bytes = std::get_if<std::string>(&stream)) {
        int index = 0;
        for (const Report& report : reports_of(*bytes, *file, exercise_run(snapshot.run)))
          reports.push_back({{"index", ++index}, {"title", report.title}});
      }
    }
  board["reports"] = std::move(reports);
  return board.dump(-1, ' ', false, json::error_handler_t::replace);
}

MHD_Result BoardServer::route(MHD_Connection* connection, std::string_view url) {
  const auto send = [&](unsigned status, std::string_view body, const char* type) {
    return queue(connection, status, response(body, type));
  };
  const auto plain = [&](unsigned status, std::string_view body) { return send(status, body, plain_text); };
  if (url == "/") return send(MHD_HTTP_OK, files_.html, "text/html; charset=utf-8");
  if (url == "/board.css") return send(MHD_HTTP_OK, files_.css, "text/css; charset=utf-8");
  if (url == "/board.js") return send(MHD_HTTP_OK, files_.script, "text/javascript; charset=utf-8");
  if (url == "/leaflet/leaflet.js")
    return send(MHD_HTTP_OK, files_.leaflet_script, "text/javascript; charset=utf-8");
  if (url == "/leaflet/leaflet.css") return send(MHD_HTTP_OK, files_.leaflet_css, "text/css; charset=utf-8");
  if (url == "/api/board") return send(MHD_HTTP_OK, board_json(), "application/json");
  if (url == "/api/events") return event_stream(connection);
  const bool zones = url == "/api/zones", plot = url == "/api/plot.png", report = url == "/api/report.pdf",
             cap = url == "/api/cap.xml";
  if (!zones && !plot && !report && !cap) return plain(MHD_HTTP_NOT_FOUND, "no such page\n");

  // The rest are of one assessment or report of the run on the board: its id and an index, both checked.
  const Board::Snapshot snapshot = board_.snapshot();
  const std::optional<std::string> run =
      run_id_value(request_value(connection, MHD_GET_ARGUMENT_KIND, "run"));
  const std::optional<int> index =
      index_value(request_value(connection, MHD_GET_ARGUMENT_KIND, "index"), std::numeric_limits<int>::max());
  if (!run || !index) return plain(MHD_HTTP_BAD_REQUEST, "run= needs a run id and index= a number from 1\n");
  if (*run != snapshot.run.run_id) return plain(MHD_HTTP_NOT_FOUND, "no such run on the board\n");
  try {
    if (report) {
      if (!config_.printer_directory) return plain(MHD_HTTP_NOT_FOUND, "the board has no paper\n");
      const auto file = run_stream_file(*config_.printer_directory, *run);
      const auto stream =
          file ? read_regular_file(*file, largest_stream) : std::variant<std::string, FileProblem>();
      const auto* bytes = std::get_if<std::string>(&stream);
      const std::vector<Report> reports =
          bytes ? reports_of(*bytes, *file, exercise_run(snapshot.run)) : std::vector<Report>();
      if (*index > static_cast<int>(reports.size())) return plain(MHD_HTTP_NOT_FOUND, "no such report\n");
      return send(MHD_HTTP_OK, report_pdf(reports[static_cast<std::size_t>(*index - 1)]), "application/pdf");
    }
    const RunAssessment* chosen = nullptr;
    for (const RunAssessment& assessment : snapshot.run.assessments)
      if (assessment.index == *index) chosen = &assessment;
    if (!chosen) return plain(MHD_HTTP_NOT_FOUND, "no such assessment\n");
    if (!config_.site) return plain(MHD_HTTP_NOT_FOUND, config_.site_problem + "\n");
    if (zones) return send(MHD_HTTP_OK, zones_geojson(*config_.site, chosen->text), "application/geo+json");
    if (cap) return cap_alert(connection, snapshot.run, *chosen);
    const std::lock_guard lock(plot_mutex_);
    return send(MHD_HTTP_OK, plot_png(*config_.site, chosen->text, scratch_), "image/png");
  } catch (const std::exception& e) {
    return plain(MHD_HTTP_UNPROCESSABLE_CONTENT, std::string(e.what()) + "\n");
  }
}

// The alert names the assessment by its line in the log, counted only now, for the one asked for.
MHD_Result BoardServer::cap_alert(MHD_Connection* connection, const RunLines& run,
                                  const RunAssessment& chosen) {
  if (config_.sender.empty())
    return queue(connection, MHD_HTTP_NOT_FOUND,
                 response("no CAP alerts: board.sender is not set\n", plain_text));
  const NumberedLine line{chosen.text, line_number_at(config_.log, chosen.offset)};
  const RunAssessment* before =
      chosen.index > 1 && &chosen != &run.assessments.front() ? &chosen - 1 : nullptr;
  const std::optional<NumberedLine> previous =
      before ? std::optional<NumberedLine>({before->text, line_number_at(config_.log, before->offset)})
             : std::nullopt;
  const std::string alert = cap_xml(*config_.site, line, previous ? &*previous : nullptr, config_.sender);
  MHD_Response* answer = response(alert, "application/xml; charset=utf-8");
  const std::string disposition =
      "attachment; filename=\"zephrax-" + run.run_id + "-" + std::to_string(line.line_number) + ".cap.xml\"";
  MHD_add_response_header(answer, "Content-Disposition", disposition.c_str());
  return queue(connection, MHD_HTTP_OK, answer);
}

MHD_Result BoardServer::event_stream(MHD_Connection* connection) {
  auto* stream = new EventStream{&board_, 0, false, {}, 0};
  MHD_Response* events = MHD_create_response_from_callback(
      MHD_SIZE_UNKNOWN, 1024, read_events, stream, [](void* cls) { delete static_cast<EventStream*>(cls); });
  return queue(connection, MHD_HTTP_OK, with_safety_headers(events, "text/event-stream"));
}

}  // namespace zq::zqboard
