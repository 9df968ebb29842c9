/*
 * Runs read_drive_file on files in the harness's directory, with DRIVE.ZQX absent, written out or
 * made a pipe.
 */
#include "record/drive_file.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "testing/harness.h"

namespace zq {
namespace {

using testing::Harness;

class DriveFile : public ::testing::Test {
 protected:
  Harness h;
  // The temporary stream closes when the statement ends, so the bytes can be read at once; a
  // second call replaces the earlier content.
  void write(std::string_view bytes) { std::ofstream(h.directory / "DRIVE.ZQX", std::ios::binary) << bytes; }
};

TEST_F(DriveFile, ByteThreeIsTheArrangement) {
  write("ZQX1" + std::string(46, ' '));
  EXPECT_EQ(read_drive_file(h.directory), "1");
  write("ZQX2" + std::string(46, ' '));
  EXPECT_EQ(read_drive_file(h.directory), "2");
}

TEST_F(DriveFile, AnythingElseIsTheHardDiskAndNoFileIsMade) {
  EXPECT_EQ(read_drive_file(h.directory), "3");
  EXPECT_FALSE(std::filesystem::exists(h.directory / "DRIVE.ZQX"));
  // Three bytes are one short of the read; "ZQX7" below is long enough but ends in no known digit.
  write("ZQX");
  EXPECT_EQ(read_drive_file(h.directory), "3");
  write("ZQX7");
  EXPECT_EQ(read_drive_file(h.directory), "3");
}

TEST_F(DriveFile, APipeOfThatNameIsNotWaitedOn) {
  ASSERT_EQ(::mkfifo((h.directory / "DRIVE.ZQX").c_str(), 0600), 0);
  EXPECT_EQ(read_drive_file(h.directory), "3");
}

}  // namespace
}  // namespace zq
