#include "platform/printer/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/device_error.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PrinterDeviceTest : public ::testing::Test {
 protected:
  // The error number a send raises, if any.
  static std::optional<ErrorNumber> error_of(PrinterDevice& printer, std::string_view bytes) {
    try {
      printer.send(bytes);
    } catch (const DeviceError& e) {
      return e.number;
    }
    return std::nullopt;
  }
  static std::string drain(int fd) {
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }

  // Must stay declared before `dir`, which is initialised from it.
  const testing::TemporaryDirectory temporary{"zq-printer"};
  const fs::path dir = temporary.path();
};

TEST_F(PrinterDeviceTest, LinesAndFormFeedsAreAppended) {
  fs::path file = dir / "printer.prn";
  std::ofstream(file) << "earlier\r\n";
  PrinterDevice printer(file);
  printer.print_line(PrintLine().text("one").tab(6).text("two"));
  printer.print_line(PrintLine().form_feed());
  PrinterDevice(file).print_line(PrintLine());
  EXPECT_EQ(testing::file_contents(file), "earlier\r\none  two\r\n\f\r\n\r\n");
}

TEST_F(PrinterDeviceTest, FailuresRaiseTheirErrorNumbers) {
  fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(dir / "file") << "x";
  fs::create_directory(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    fs::path device;
    ErrorNumber number;
  };
  // /dev/full refuses writes with "no space"; the paths after it already fail at opening.
  std::vector<Case> cases = {
      {"/dev/full", ErrorNumber::out_of_paper},
      // What the operator can mend is a printer that does not answer, checked and retried.
      {dir / "missing" / "printer.prn", ErrorNumber::device_timeout},
      {dir, ErrorNumber::device_timeout},
      {dir / "file" / "printer.prn", ErrorNumber::device_timeout},
      {fifo, ErrorNumber::device_timeout},  // nobody reads it
  };
  // Root may create files in a directory without write permission, so this case holds for other
  // users only.
  if (::geteuid() != 0) cases.push_back({dir / "locked" / "printer.prn", ErrorNumber::device_timeout});
  for (const Case& c : cases) {
    PrinterDevice printer(c.device, 50ms);
    EXPECT_EQ(error_of(printer, "line\r\n"), c.number) << c.device;
  }
}

TEST_F(PrinterDeviceTest, ADeviceThatStopsTakingBytesTimesOutAndTheRetrySendsOnlyTheRest) {
  fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened before the printer sends: a non-blocking open for reading succeeds without a writer,
  // while a FIFO nobody reads is the timeout case above.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // More than a Linux pipe holds by default: of 100000 bytes 65536 fit, and the other 34464 fit
  // once the pipe is drained.
  std::string line(100000, 'x');
  // Letters that follow from the position make bytes lost or repeated where the two sends meet
  // show in the comparison.
  for (std::size_t i = 0; i < line.size(); i += 7) line[i] = static_cast<char>('a' + i % 26);

  PrinterDevice printer(fifo, 50ms);
  EXPECT_EQ(error_of(printer, line), ErrorNumber::device_timeout);
  std::string received = drain(reader);
  ASSERT_GT(received.size(), 0u);
  ASSERT_LT(received.size(), line.size());
  // The same bytes again count as the retry, so what arrives now continues the first part.
  EXPECT_EQ(error_of(printer, line), std::nullopt);
  received += drain(reader);
  EXPECT_EQ(received, line);

  // Another send after a failed one starts afresh.
  EXPECT_EQ(error_of(printer, line), ErrorNumber::device_timeout);
  // Makes room in the pipe; the different bytes sent next must arrive alone, without the rest of
  // the failed line.
  drain(reader);
  EXPECT_EQ(error_of(printer, "next\r\n"), std::nullopt);
  EXPECT_EQ(drain(reader), "next\r\n");
  ::close(reader);
}

TEST_F(PrinterDeviceTest, AReaderThatGoesAwayIsATimeoutNotTheEndOfTheProgram) {
  fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // The reader leaves while the send waits on a full pipe. The 5 s timeout is far longer than
  // these 50 ms, so the departure ends the send, and an unhandled SIGPIPE would end the test
  // program.
  std::thread leaver([reader] {
    std::this_thread::sleep_for(50ms);
    ::close(reader);
  });
  PrinterDevice printer(fifo, 5s);
  EXPECT_EQ(error_of(printer, std::string(100000, 'x')), ErrorNumber::device_timeout);
  leaver.join();
}

TEST_F(PrinterDeviceTest, AFileWriteThatFailsPartWayLeavesNoPartialLine) {
  fs::path file = dir / "printer.prn";
  std::ofstream(file) << "kept\r\n";
  std::string line = std::string(100, 'z') + "\r\n";
  rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 16;  // room for 10 more bytes
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  PrinterDevice printer(file);
  const std::optional<ErrorNumber> number = error_of(printer, line);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(number, ErrorNumber::out_of_paper);
  EXPECT_EQ(testing::file_contents(file), "kept\r\n");
  EXPECT_EQ(error_of(printer, line), std::nullopt);
  EXPECT_EQ(testing::file_contents(file), "kept\r\n" + line);
}

}  // namespace
}  // namespace zq
