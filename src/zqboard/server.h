#pragma once
// The board's HTTP server (libmicrohttpd, a thread per connection, every resource bounded): fixed
// routes only, GET and HEAD only, the page's files read once at the start, the security headers on
// every answer, the token asked for where one is set, and the board's changes as Server-Sent Events.

#include <microhttpd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "zqboard/board.h"
#include "zqboard/board_config.h"

namespace zq::zqboard {

// The page's files and Leaflet's, read at the start from where they are installed: the page from
// share/zephrax/board/ beside the executable's bin/, Leaflet from Debian's libjs-leaflet.
struct PageFiles {
  std::string html, css, script, leaflet_script, leaflet_css;
};
// Throws ConfigError naming the file that is missing.
PageFiles installed_page_files();

// The bounds of the server.
inline constexpr unsigned connection_limit = 96;
inline constexpr unsigned connections_per_address = 24;
inline constexpr unsigned idle_timeout_s = 15;
inline constexpr std::size_t connection_memory = 32 * 1024;  // the request's headers must fit
inline constexpr std::chrono::seconds request_deadline{5};   // to send a whole request's headers
inline constexpr std::chrono::seconds beat_interval{2};      // an event stream's sign of life

class BoardServer {
 public:
  // Listens at once; throws ConfigError (an address in use, one that cannot be had).
  BoardServer(const BoardConfig& config, Board& board, PageFiles files, std::filesystem::path scratch);
  ~BoardServer();
  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

  // What the board is served at: "http://127.0.0.1:8470/".
  std::string url() const;

  // The request handling, for libmicrohttpd's callbacks.
  MHD_Result answer(MHD_Connection* connection, std::string_view url, std::string_view method,
                    void** request);
  void connection_started(MHD_Connection* connection);
  void connection_closed(MHD_Connection* connection);
  void request_done(MHD_Connection* connection);

 private:
  struct Tracked {
    int fd;
    std::chrono::steady_clock::time_point waiting_since;
    bool serving = false;
  };
  void reap_slow_connections();
  MHD_Response* with_safety_headers(MHD_Response* response, const char* type) const;
  MHD_Response* response(std::string_view body, const char* type) const;
  bool allowed(MHD_Connection* connection, std::string_view url, MHD_Result& answered);
  std::string board_json() const;
  MHD_Result route(MHD_Connection* connection, std::string_view url);
  MHD_Result event_stream(MHD_Connection* connection);
  MHD_Result cap_alert(MHD_Connection* connection, const RunLines& run, const RunAssessment& chosen);

  const BoardConfig& config_;
  Board& board_;
  const PageFiles files_;
  const std::filesystem::path scratch_;
  std::string content_security_policy_;
  std::string hosts_;  // the Host values a loopback board answers, space-separated
  int port_ = 0;
  std::mutex plot_mutex_;  // one plot drawn at a time, in the one scratch file

  std::mutex tracked_mutex_;
  std::condition_variable reaper_wake_;
  bool reaper_stopping_ = false;
  std::map<MHD_Connection*, Tracked> tracked_;
  std::thread reaper_;
  MHD_Daemon* daemon_ = nullptr;
};

}  // namespace zq::zqboard
