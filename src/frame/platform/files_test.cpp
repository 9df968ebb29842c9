#include "frame/platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "testing/harness.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

std::string content_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> names_in(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  return names;
}

// A disk that fails at any step of the replacement: the error names the file, the old content
// stays whole (or, once the rename is done, the new content is there whole), no temporary file is
// left, and the next replacement on a mended disk succeeds.
TEST(ReplaceFileAtomically, AFailureAtAnyStepLeavesOneWholeFileAndNoTemporary) {
  const struct {
    ReplaceStep step;
    int error;
    const char* says;
    bool replaced;
  } cases[] = {
      {ReplaceStep::create, ENOSPC, "cannot create a file in", false},
      {ReplaceStep::write, ENOSPC, "cannot write", false},
      {ReplaceStep::flush, EIO, "cannot flush", false},
      {ReplaceStep::close, EIO, "cannot close", false},
      {ReplaceStep::rename, EACCES, "cannot replace", false},
      {ReplaceStep::flush_directory, EIO, "cannot flush", true},
  };
  testing::Harness h;  // for its private directory
  const fs::path directory = h.directory / "state";
  fs::create_directory(directory);
  const fs::path file = directory / "run.state";
  const std::string old_content = "the run as it was\n", new_content(100000, 'n');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    replace_file_atomically(file, old_content);
    {
      InjectedFault fault(c.step, c.error);
      try {
        replace_file_atomically(file, new_content);
        ADD_FAILURE() << "the replacement did not fail";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::strerror(c.error)), std::string::npos) << e.what();
      }
      EXPECT_EQ(content_of(file), c.replaced ? new_content : old_content);
      EXPECT_EQ(names_in(directory), std::vector<std::string>{"run.state"});
    }
    replace_file_atomically(file, new_content);
    EXPECT_EQ(content_of(file), new_content);
  }
}

TEST(ReplaceFileAtomically, AFaultForSomeReplacementsLetsTheLaterOnesThrough) {
  testing::Harness h;
  const fs::path file = h.directory / "run.state";
  InjectedFault fault(ReplaceStep::flush, EIO, 2);
  EXPECT_THROW(replace_file_atomically(file, "1"), std::runtime_error);
  EXPECT_THROW(replace_file_atomically(file, "2"), std::runtime_error);
  EXPECT_FALSE(fs::exists(file));
  replace_file_atomically(file, "3");
  EXPECT_EQ(content_of(file), "3");
}

}  // namespace
}  // namespace zq
