#include "platform/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "testing/harness.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// The setting's variable as it was, back when the test ends.
class Variable {
 public:
  explicit Variable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) kept_ = value;
  }
  ~Variable() {
    if (kept_)
      ::setenv(name_, kept_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  void set(const char* value) const {
    if (value)
      ::setenv(name_, value, 1);
    else
      ::unsetenv(name_);
  }
  std::string value() const {
    const char* value = std::getenv(name_);
    return value ? value : "(unset)";
  }

 private:
  const char* name_;
  std::optional<std::string> kept_;
};

struct SettingsFiles {
  testing::Harness h;
  fs::path system = h.directory / "system.conf";
  fs::path user = h.directory / "user" / "zephrax.conf";

  // Writes the file, or removes it for nullptr.
  void write(const fs::path& file, const char* content) const {
    fs::create_directories(file.parent_path());
    if (content)
      std::ofstream(file) << content;
    else
      fs::remove(file);
  }
  std::optional<std::string> apply() const { return apply_settings_files({system, user}); }
};

TEST(Settings, TheEnvironmentWinsOverTheUsersFileOverTheSystems) {
  struct Case {
    const char* system;
    const char* user;
    const char* environment;
    const char* seen;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "(unset)"},
      {"printer = /dev/lp0\n", nullptr, nullptr, "/dev/lp0"},
      {nullptr, "printer=mine.prn\n", nullptr, "mine.prn"},
      {"printer = /dev/lp0\n", "printer = mine.prn\n", nullptr, "mine.prn"},
      {"printer = /dev/lp0\n", "printer = mine.prn\n", "typed.prn", "typed.prn"},
      {"printer = /dev/lp0\n", nullptr, "typed.prn", "typed.prn"},
      {"printer = /dev/lp0\n", "printer = mine.prn\n", "", "mine.prn"},  // empty is unset
      {"printer = a\nprinter = b\n", nullptr, nullptr, "b"},             // the last line of a file
      // Comments, blank lines, blanks around key and value; a value may hold "=" and "#".
      {"# printer = no\n\n   \t\n  printer\t=  a=b #1  \n", nullptr, nullptr, "a=b #1"},
      {"time_scale = 0\n", "exercise = yes\n", nullptr, "(unset)"},  // other settings leave it alone
  };
  const Variable printer("ZEPHRAX_PRINTER");
  for (const Case& c : cases) {
    SettingsFiles f;
    f.write(f.system, c.system);
    f.write(f.user, c.user);
    printer.set(c.environment);
    EXPECT_EQ(f.apply(), std::nullopt);
    EXPECT_EQ(printer.value(), c.seen) << (c.system ? c.system : "-") << " | " << (c.user ? c.user : "-")
                                       << " | " << (c.environment ? c.environment : "-");
  }
}

TEST(Settings, EveryKeyHasItsVariable) {
  const Variable variables[] = {Variable("ZEPHRAX_STATE_DIR"),     Variable("ZEPHRAX_SOUND"),
                                Variable("ZEPHRAX_EXERCISE"),      Variable("ZEPHRAX_TIME_SCALE"),
                                Variable("ZEPHRAX_SITE_LATITUDE"), Variable("ZEPHRAX_SITE_LONGITUDE"),
                                Variable("ZEPHRAX_SITE_NAME")};
  for (const Variable& v : variables) v.set(nullptr);
  SettingsFiles f;
  f.write(f.system,
          "state_directory = /var/tmp/zq\nsound = wav:/tmp/t.wav\nexercise = On\ntime_scale = 0.5\n"
          "site.latitude = -33.9\nsite.longitude = 151.2\nsite.name = Plant No. 2\n");
  ASSERT_EQ(f.apply(), std::nullopt);
  const char* expected[] = {"/var/tmp/zq", "wav:/tmp/t.wav", "On", "0.5", "-33.9", "151.2", "Plant No. 2"};
  for (std::size_t i = 0; i < std::size(variables); ++i) EXPECT_EQ(variables[i].value(), expected[i]);
}

// A bad line is named with its file and line; nothing of either file is taken then.
TEST(Settings, ABadLineIsNamedAndNothingIsTaken) {
  struct Case {
    const char* user;
    const char* problem;
  };
  const std::string long_line = std::string(5000, 'x') + "\n";
  const Case cases[] = {
      {"# fine\nprinter\n", "user/zephrax.conf:2: not a \"key = value\" line"},
      {"prnter = x\n", "user/zephrax.conf:1: unknown setting 'prnter'"},
      {"\x1b[2J = x\n", "user/zephrax.conf:1: unknown setting '?[2J'"},
      {"printer =\n", "user/zephrax.conf:1: printer must be a file or device"},
      {"time_scale = fast\n", "user/zephrax.conf:1: time_scale must be a number from 0 to 1000"},
      {"time_scale = -1\n", "user/zephrax.conf:1: time_scale must be a number from 0 to 1000"},
      {"exercise = maybe\n",
       "user/zephrax.conf:1: exercise must be 1 or 0 (yes or no, true or false, on or off)"},
      {"site.latitude = 91\n", "user/zephrax.conf:1: site.latitude must be a number from -90 to 90"},
      {"site.longitude = 1e999\n", "user/zephrax.conf:1: site.longitude must be a number from -180 to 180"},
      {long_line.c_str(), "user/zephrax.conf:1: line too long"},
      {"board.listen = localhost:8470\n",
       "user/zephrax.conf:1: board.listen must be ADDRESS:PORT, a numeric "
       "address and a port up to 65535"},
      {"board.tiles = tiles.example/{z}/{x}/{y}.png\n",
       "user/zephrax.conf:1: board.tiles must be an http:// or https:// URL"},
      {"board.token = secret\n",
       "user/zephrax.conf:1: board.token must be 32 or more hex digits, or 22 or more base64 characters"},
  };
  const Variable printer("ZEPHRAX_PRINTER");
  for (const Case& c : cases) {
    SettingsFiles f;
    f.write(f.system, "printer = /dev/lp0\n");
    f.write(f.user, c.user);
    printer.set(nullptr);
    const std::optional<std::string> problem = f.apply();
    ASSERT_TRUE(problem.has_value()) << c.user;
    EXPECT_EQ(*problem, (f.h.directory / c.problem).string());
    EXPECT_EQ(printer.value(), "(unset)");
  }
}

TEST(Settings, AMissingFileIsNoneButOneThatCannotBeReadIsRefused) {
  SettingsFiles f;
  EXPECT_EQ(apply_settings_files({f.h.directory / "nowhere" / "zephrax.conf"}), std::nullopt);
  fs::create_directories(f.user);  // a directory where the file should be
  EXPECT_EQ(f.apply(), f.user.string() + ": not a regular file");
  if (::geteuid() != 0) {  // root reads any file
    f.write(f.system, "printer = x\n");
    ::chmod(f.system.c_str(), 0);
    EXPECT_EQ(f.apply(), f.system.string() + ": cannot be read: Permission denied");
  }
}

TEST(Settings, TheUsersFileFollowsXdgConfigHome) {
  const Variable base("XDG_CONFIG_HOME"), home("HOME");
  base.set("/somewhere");
  home.set("/home/op");
  EXPECT_EQ(settings_files(),
            (std::vector<fs::path>{"/etc/zephrax/zephrax.conf", "/somewhere/zephrax/zephrax.conf"}));
  base.set("relative");  // ignored, as the base directory rules say
  EXPECT_EQ(settings_files()[1], "/home/op/.config/zephrax/zephrax.conf");
}

// The file the package installs: every setting, at its default, commented out; taken in, each
// of its settings is one the programs take.
TEST(Settings, TheShippedFileNamesEverySettingAtItsDefault) {
  std::ifstream shipped(ZQ_SHIPPED_SETTINGS);
  ASSERT_TRUE(shipped);
  SettingsFiles f;
  std::string uncommented;
  const std::regex setting_line("# [a-z_.]+ = .*");
  for (std::string line; std::getline(shipped, line);)
    if (std::regex_match(line, setting_line)) uncommented += line.substr(2) + "\n";
  f.write(f.system, uncommented.c_str());
  const Variable printer("ZEPHRAX_PRINTER");
  printer.set(nullptr);
  EXPECT_EQ(apply_settings_files({ZQ_SHIPPED_SETTINGS}), std::nullopt);
  EXPECT_EQ(printer.value(), "(unset)");  // nothing but comments
  EXPECT_EQ(f.apply(), std::nullopt);
  EXPECT_EQ(printer.value(), "printer.prn");
  for (const Setting& setting : all_settings())
    EXPECT_NE(uncommented.find(std::string(setting.key) + " = "), std::string::npos) << setting.key;
}

TEST(Settings, ListenAddresses) {
  const Setting& listen = *std::ranges::find(all_settings(), "board.listen", &Setting::key);
  for (const char* good : {"127.0.0.1:8470", "0.0.0.0:0", "[::1]:65535", "[::]:443", "10.1.2.3:1"})
    EXPECT_TRUE(listen.accepts(good)) << good;
  for (const char* bad : {"", "127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1", "127.0.0.1:80x",
                          "::1:8470", "[::1:8470", "host:80", "1.2.3:80", " 127.0.0.1:80"})
    EXPECT_FALSE(listen.accepts(bad)) << bad;
}

// 128 bits at least: hex at 4 bits a character, base64 at 6, its padding at none.
TEST(Settings, BoardTokens) {
  const std::string hex32(32, 'a'), hex31(31, 'f');
  for (const std::string& good : {hex32, std::string("Zm9vYmFyYmF6cXV4cXV1eA"),
                                  std::string("Ab+/Ab-_Ab+/Ab-_Ab+/Ab=="), std::string(hex31 + "g")})
    EXPECT_TRUE(board_token(good)) << good;
  for (const std::string& bad :
       {std::string(), hex31, std::string(21, 'z'), std::string("Zm9vYmFyYmF6cXV4cXV1e="),
        std::string(30, 'a') + " ab", std::string(22, 'z') + ";"})
    EXPECT_FALSE(board_token(bad)) << bad;
}

TEST(Settings, SwitchValues) {
  for (const char* on : {"1", "yes", "TRUE", "On"}) EXPECT_EQ(switch_value(on), true) << on;
  for (const char* off : {"0", "No", "false", "off"}) EXPECT_EQ(switch_value(off), false) << off;
  for (const char* neither : {"", "2", "y", "enabled"})
    EXPECT_EQ(switch_value(neither), std::nullopt) << neither;
}

}  // namespace
}  // namespace zq
