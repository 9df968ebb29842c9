#pragma once
// A state directory of its own for runs that must share one (a run and its resume).

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace zq::e2e {

class StateDirectory {
 public:
  StateDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zq-state-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a state directory");
    path_ = pattern;
  }
  ~StateDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  StateDirectory(const StateDirectory&) = delete;
  StateDirectory& operator=(const StateDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zq::e2e
