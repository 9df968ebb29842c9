#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files/file_descriptor.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// A path the operator names may have had something planted in its place: written through none of
// it, and none of it changed.
TEST(PrivateOutput, RefusesWhatWasPlantedInItsPlace) {
  testing::TemporaryDirectory directory;
  const fs::path target = directory.path() / "precious";
  std::ofstream(target) << "keep";
  const fs::path link = directory.path() / "link";
  fs::create_symlink(target, link);
  const fs::path fifo = directory.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path hard = directory.path() / "hard";
  fs::create_hard_link(target, hard);
  const fs::path others = directory.path() / "others";
  std::ofstream(others) << "theirs";
  const bool can_give_away = chown(others.c_str(), 4321, 4321) == 0;  // only as root

  struct Case {
    fs::path path;
    std::string said;
  };
  std::vector<Case> cases = {{link, "is a symbolic link"},
                             {fifo, "is not a regular file"},
                             {hard, "has other names"},
                             {directory.path(), "Is a directory"}};
  if (can_give_away) cases.push_back({others, "belongs to another user"});
  for (const Case& c : cases)
    for (bool keep : {false, true}) {
      try {
        const FileDescriptor opened(open_private_output(c.path, keep));
        ADD_FAILURE() << c.path << " was opened";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
      }
    }
  // A staged file refuses the same, before it makes a new file beside it.
  const auto entries = [&] {
    return std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator());
  };
  const auto before = entries();
  for (const Case& c : cases) EXPECT_THROW(StagedFile{c.path}, UnfitOutput) << c.path;
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(testing::file_contents(target), "keep");
  EXPECT_EQ(testing::file_contents(others), "theirs");
}

// A staged file is in its place only once it is put there; dropped before, or after a write the
// disk refused, it leaves the place as it was and nothing beside it.
TEST(StagedOutput, InItsPlaceOnlyWhenPutThere) {
  testing::TemporaryDirectory directory;
  const fs::path file = directory.path() / "zones.kml";
  std::ofstream(file) << "earlier";
  const auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory.path()))
      found.push_back(entry.path().filename());
    return found;
  };
  {
    StagedFile staged(file);
    staged.write("new ");
    std::ofstream(staged.name_of_new_file(), std::ios::app) << "and by name";
    staged.finish();
    EXPECT_EQ(testing::file_contents(file), "earlier");
    staged.put_in_place();
  }
  EXPECT_EQ(testing::file_contents(file), "new and by name");
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(names(), std::vector<std::string>{"zones.kml"});

  { StagedFile dropped(file); }
  EXPECT_EQ(names(), std::vector<std::string>{"zones.kml"});
  const FileCalls working = file_calls();
  file_calls().write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
  {
    StagedFile full(file);
    EXPECT_THROW(full.write("lost"), std::runtime_error);
  }
  file_calls() = working;
  EXPECT_EQ(names(), std::vector<std::string>{"zones.kml"});
  EXPECT_EQ(testing::file_contents(file), "new and by name");
}

TEST(PrivateOutput, MadePrivateAndEmptiedOrKept) {
  testing::TemporaryDirectory directory;
  const fs::path file = directory.path() / "out";
  { const FileDescriptor opened(open_private_output(file, false)); }
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);  // created so

  std::ofstream(file) << "before";
  chmod(file.c_str(), 0644);
  {
    FileDescriptor kept(open_private_output(file, true));
    ASSERT_EQ(write(kept.get(), "+", 1), 1);  // at the end
  }
  EXPECT_EQ(testing::file_contents(file), "before+");
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);  // no longer open to others
  { const FileDescriptor opened(open_private_output(file, false)); }
  EXPECT_EQ(testing::file_contents(file), "");
}

}  // namespace
}  // namespace zq
