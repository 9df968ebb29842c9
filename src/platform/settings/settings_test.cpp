#include "platform/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct SettingsFiles {
  testing::TemporaryDirectory directory{"zephrax-settings"};
  fs::path system = directory / "system.conf";
  fs::path user = directory / "user" / "zephrax.conf";
  std::map<std::string, std::string, std::less<>> environment;

  // Writes the file, or removes it for nothing.
  void write(const fs::path& file, const std::optional<std::string>& content) const {
    fs::create_directories(file.parent_path());
    if (content)
      std::ofstream(file, std::ios::binary) << *content;
    else
      fs::remove(file);
  }
  Environment variables() const {
    return [this](std::string_view name) -> std::optional<std::string> {
      const auto found = environment.find(name);
      return found == environment.end() ? std::nullopt : std::optional(found->second);
    };
  }
  Settings read() const { return read_settings({system, user}, variables()); }
  // The reason read() gives for refusing, or "" when it takes the settings.
  std::string refusal() const {
    try {
      read();
      return "";
    } catch (const SettingsError& e) {
      return e.what();
    }
  }
};

TEST(Settings, TheEnvironmentWinsOverTheUsersFileOverTheSystems) {
  struct Case {
    std::optional<std::string> system, user, environment;
    fs::path printer;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, "printer.prn"},
      {"printer = /dev/lp0\n", std::nullopt, std::nullopt, "/dev/lp0"},
      {std::nullopt, "printer=mine.prn\n", std::nullopt, "mine.prn"},
      {"printer = /dev/lp0\n", "printer = mine.prn\n", std::nullopt, "mine.prn"},
      {"printer = /dev/lp0\n", "printer = mine.prn\n", "typed.prn", "typed.prn"},
      {"printer = /dev/lp0\n", std::nullopt, "typed.prn", "typed.prn"},
      {"printer = /dev/lp0\n", "printer = mine.prn\n", "", "mine.prn"},  // empty is unset
      {"printer = a\nprinter = b\n", std::nullopt, std::nullopt, "b"},   // the last line of a file
      // Comments, blank lines, blanks around key and value; a value may hold "=" and "#".
      {"# printer = no\n\n   \t\n  printer\t=  a=b #1  \r\n", std::nullopt, std::nullopt, "a=b #1"},
      // One pair of enclosing quotes is no part of the value; blanks inside them are.
      {"printer = \"  my printer.prn \"\n", std::nullopt, std::nullopt, "  my printer.prn "},
      {"printer = \"a\"b\"\n", std::nullopt, std::nullopt, "a\"b"},
      {"printer = \"open.prn\n", std::nullopt, std::nullopt, "\"open.prn"},
      {"time_scale = 0\n", "exercise = yes\n", std::nullopt, "printer.prn"},  // other settings leave it
  };
  for (const Case& c : cases) {
    SettingsFiles f;
    f.write(f.system, c.system);
    f.write(f.user, c.user);
    if (c.environment) f.environment["ZEPHRAX_PRINTER"] = *c.environment;
    const Settings settings = f.read();
    EXPECT_EQ(settings.printer.file, c.printer) << c.system.value_or("-") << " | " << c.user.value_or("-");
    EXPECT_FALSE(settings.printer.cups_queue);
  }
}

// Each key of the files and each variable of the environment reaches its field of the value.
TEST(Settings, EverySettingReachesItsField) {
  const struct {
    std::string key, value;
    std::function<bool(const Settings&)> holds;
  } cases[] = {
      {"printer", "cups:", [](const Settings& s) { return s.printer.cups_queue == ""; }},
      {"printer", "cups:Office", [](const Settings& s) { return s.printer.cups_queue == "Office"; }},
      {"printer", "/dev/usb/lp0", [](const Settings& s) { return s.printer.file == "/dev/usb/lp0"; }},
      {"state_directory", "/var/tmp/zq",
       [](const Settings& s) { return s.state_directory == "/var/tmp/zq"; }},
      {"time_scale", "0.5", [](const Settings& s) { return s.time_scale == 0.5; }},
      {"time_scale", "1000", [](const Settings& s) { return s.time_scale == 1000; }},
      {"sound", "silent", [](const Settings& s) { return s.sound.output == SoundChoice::Output::silent; }},
      {"sound", "alsa", [](const Settings& s) { return s.sound.output == SoundChoice::Output::sound_card; }},
      {"sound", "wav:/tmp/t.wav",
       [](const Settings& s) {
         return s.sound.output == SoundChoice::Output::wav_file && s.sound.wav_file == "/tmp/t.wav";
       }},
      {"exercise", "On", [](const Settings& s) { return s.exercise; }},
      {"site.latitude", "-33.9", [](const Settings& s) { return s.site.latitude == -33.9; }},
      {"site.longitude", "151.2", [](const Settings& s) { return s.site.longitude == 151.2; }},
      {"site.name", "\"Plant No. 2\"", [](const Settings& s) { return s.site.name == "Plant No. 2"; }},
      {"board.listen", "[::1]:8470", [](const Settings& s) { return s.board.listen == "[::1]:8470"; }},
      {"board.tiles", "https://t.example/{z}/{x}/{y}.png",
       [](const Settings& s) { return s.board.tiles == "https://t.example/{z}/{x}/{y}.png"; }},
      {"board.certificate", "/etc/b.crt",
       [](const Settings& s) { return s.board.certificate == "/etc/b.crt"; }},
      {"board.key", "/etc/b.key", [](const Settings& s) { return s.board.key == "/etc/b.key"; }},
      {"board.token", std::string(32, 'a'),
       [](const Settings& s) { return s.board.token == std::string(32, 'a'); }},
      {"board.sender", "plant@example.org",
       [](const Settings& s) { return s.board.sender == "plant@example.org"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " = " + c.value);
    SettingsFiles in_file;
    in_file.write(in_file.user, c.key + " = " + c.value + "\n");
    EXPECT_TRUE(c.holds(in_file.read()));
    SettingsFiles in_environment;
    const std::string unquoted = c.value.starts_with('"') ? c.value.substr(1, c.value.size() - 2) : c.value;
    in_environment.environment[std::string(setting_with_key(c.key).variable)] = unquoted;
    EXPECT_TRUE(c.holds(in_environment.read()));
  }
  EXPECT_EQ(std::ranges::count_if(all_settings(),
                                  [&](const Setting& s) {
                                    return std::ranges::none_of(
                                        cases, [&](const auto& c) { return c.key == s.key; });
                                  }),
            0)
      << "a setting without a case here";
}

// A bad value is named with its file and line, or with its variable; nothing is taken then.
TEST(Settings, ABadValueIsNamedWhereItWasGiven) {
  const std::string long_line = std::string(5000, 'x') + "\n";
  const std::string text = "must be UTF-8 text without control characters";
  const struct {
    std::string user;  // the user's file
    std::map<std::string, std::string, std::less<>> environment;
    std::string problem;  // after the file's name
  } cases[] = {
      {"# fine\nprinter\n", {}, "user/zephrax.conf:2: not a \"key = value\" line"},
      {"prnter = x\n", {}, "user/zephrax.conf:1: unknown setting 'prnter'"},
      {"\x1b[2J = x\n", {}, "user/zephrax.conf:1: unknown setting '?[2J'"},
      {"printer =\n",
       {},
       "user/zephrax.conf:1: printer must be a file, a device, a directory or cups:QUEUE, not ''"},
      {"site.name = \"\"\n", {}, "user/zephrax.conf:1: site.name must be a name, not ''"},
      {"printer = out\0.prn\n"s, {}, "user/zephrax.conf:1: printer " + text},
      {"site.name = River\tside\n", {}, "user/zephrax.conf:1: site.name " + text},
      {"site.name = \xC2\x9B"
       "31mWorks\n",
       {},
       "user/zephrax.conf:1: site.name " + text},
      {"site.name = Caf\xE9\n", {}, "user/zephrax.conf:1: site.name " + text},
      {"site.name = \x7F\n", {}, "user/zephrax.conf:1: site.name " + text},
      {"sound = beeper\n", {}, "user/zephrax.conf:1: sound must be silent, wav:PATH or alsa, not 'beeper'"},
      {"sound = beep\n", {}, "user/zephrax.conf:1: sound must be silent, wav:PATH or alsa, not 'beep'"},
      {"sound = wav:\n", {}, "user/zephrax.conf:1: sound must be silent, wav:PATH or alsa, not 'wav:'"},
      {"time_scale = fast\n",
       {},
       "user/zephrax.conf:1: time_scale must be a number from 0 to 1000, not 'fast'"},
      {"time_scale = -1\n", {}, "user/zephrax.conf:1: time_scale must be a number from 0 to 1000, not '-1'"},
      {"time_scale = nan\n",
       {},
       "user/zephrax.conf:1: time_scale must be a number from 0 to 1000, not 'nan'"},
      {"exercise = maybe\n",
       {},
       "user/zephrax.conf:1: exercise must be 1 or 0 (yes or no, true or false, on or off), not 'maybe'"},
      {"site.latitude = 91\n",
       {},
       "user/zephrax.conf:1: site.latitude must be a number from -90 to 90, not '91'"},
      {"site.longitude = 1e999\n",
       {},
       "user/zephrax.conf:1: site.longitude must be a number from -180 to 180, not '1e999'"},
      {long_line, {}, "user/zephrax.conf:1: line too long"},
      {"board.listen = localhost:8470\n",
       {},
       "user/zephrax.conf:1: board.listen must be ADDRESS:PORT, a numeric address and a port up to 65535, "
       "not "
       "'localhost:8470'"},
      {"board.tiles = tiles.example/{z}/{x}/{y}.png\n",
       {},
       "user/zephrax.conf:1: board.tiles must be an http:// or https:// URL, not "
       "'tiles.example/{z}/{x}/{y}.png'"},
      {"board.token = secret\n",
       {},
       "user/zephrax.conf:1: board.token must be 32 or more hex digits, or 22 or more base64 characters, not "
       "'secret'"},
      // The environment is held to the same values, and named by its variable.
      {"", {{"ZEPHRAX_TIME_SCALE", "abc"}}, "ZEPHRAX_TIME_SCALE must be a number from 0 to 1000, not 'abc'"},
      {"", {{"ZEPHRAX_SOUND", "beeper"}}, "ZEPHRAX_SOUND must be silent, wav:PATH or alsa, not 'beeper'"},
      {"",
       {{"ZEPHRAX_EXERCISE", "perhaps"}},
       "ZEPHRAX_EXERCISE must be 1 or 0 (yes or no, true or false, on or off), not 'perhaps'"},
      {"", {{"ZEPHRAX_SITE_LATITUDE", "\x1b[31m"}}, "ZEPHRAX_SITE_LATITUDE " + text},
      {"", {{"ZEPHRAX_SITE_NAME", "Works\xC2\x9D"}}, "ZEPHRAX_SITE_NAME " + text},
      // A bad line of a file is refused even where the environment gives the setting.
      {"time_scale = fast\n",
       {{"ZEPHRAX_TIME_SCALE", "0"}},
       "user/zephrax.conf:1: time_scale must be a number from 0 to 1000, not 'fast'"},
  };
  for (const auto& c : cases) {
    SettingsFiles f;
    f.write(f.system, "printer = /dev/lp0\n");
    f.write(f.user, c.user);
    f.environment = c.environment;
    const std::string expected =
        c.problem.starts_with("user/") ? (f.directory / c.problem).string() : c.problem;
    EXPECT_EQ(f.refusal(), expected) << c.user;
  }
}

TEST(Settings, AMissingFileIsNoneButOneThatCannotBeReadIsRefused) {
  SettingsFiles f;
  EXPECT_NO_THROW(read_settings({f.directory / "nowhere" / "zephrax.conf"}, f.variables()));
  f.write(f.user, std::string(3 << 20, '#'));  // a file no settings file is, read no further
  EXPECT_EQ(f.refusal(), f.user.string() + ": too large for a settings file");
  fs::remove(f.user);
  fs::create_directories(f.user);  // a directory where the file should be
  EXPECT_EQ(f.refusal(), f.user.string() + ": not a regular file");
  if (::geteuid() != 0) {  // root reads any file
    f.write(f.system, "printer = x\n");
    ::chmod(f.system.c_str(), 0);
    EXPECT_EQ(f.refusal(), f.system.string() + ": cannot be read: Permission denied");
  }
}

// The user's file and the state directory follow the base directory rules: a relative base
// is ignored; without a home there is no user's file and no state directory.
TEST(Settings, TheUsersFileAndTheStateDirectoryFollowTheBaseDirectories) {
  SettingsFiles f;
  f.environment = {{"XDG_CONFIG_HOME", "/somewhere"}, {"HOME", "/home/op"}, {"XDG_STATE_HOME", "/state"}};
  EXPECT_EQ(settings_files(system_settings_file, f.variables()),
            (std::vector<fs::path>{"/etc/zephrax/zephrax.conf", "/somewhere/zephrax/zephrax.conf"}));
  EXPECT_EQ(f.read().state_directory, "/state/zephrax");
  f.environment = {{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/op"}, {"XDG_STATE_HOME", "relative"}};
  EXPECT_EQ(settings_files(system_settings_file, f.variables())[1], "/home/op/.config/zephrax/zephrax.conf");
  EXPECT_EQ(f.read().state_directory, "/home/op/.local/state/zephrax");
  f.environment["ZEPHRAX_STATE_DIR"] = "/run/zq";
  EXPECT_EQ(f.read().state_directory, "/run/zq");
}

// The lines of `text` between the heading ".SH name" and the next heading.
std::string section(const std::string& text, const std::string& name) {
  const std::size_t start = text.find(".SH " + name + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = text.find("\n.SH ", start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::set<std::string> matches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex expression(pattern);
  for (auto m = std::sregex_iterator(text.begin(), text.end(), expression); m != std::sregex_iterator(); ++m)
    found.insert((*m)[1]);
  return found;
}

std::set<std::string> table_keys() {
  std::set<std::string> keys;
  for (const Setting& setting : all_settings()) keys.insert(std::string(setting.key));
  return keys;
}

std::set<std::string> table_variables() {
  std::set<std::string> variables;
  for (const Setting& setting : all_settings()) variables.insert(std::string(setting.variable));
  return variables;
}

// The file the package installs: every setting, commented out, at its default or, for one with
// no default, as an example said to be one; taken in, each is one the programs take.
TEST(SettingsDocuments, TheShippedFileShowsEverySettingAtItsDefault) {
  const std::string shipped = testing::file_contents(ZQ_SHIPPED_SETTINGS);
  ASSERT_FALSE(shipped.empty());
  std::istringstream lines(shipped);
  std::string uncommented, previous;
  std::set<std::string> shown;
  const std::regex setting_line("# ([a-z_.]+) = (.*)");
  for (std::string line; std::getline(lines, line); previous = line) {
    std::smatch m;
    if (!std::regex_match(line, m, setting_line)) continue;
    uncommented += line.substr(2) + "\n";
    EXPECT_TRUE(shown.insert(m[1]).second) << m[1] << " shown twice";
    const std::string_view default_value = setting_with_key(m[1].str()).default_value;
    if (!default_value.empty())
      EXPECT_EQ(m[2].str(), default_value) << m[1] << " is not shown at its default";
    else
      EXPECT_TRUE(previous.ends_with("example:")) << m[1] << " has no default: its value is to be an example";
  }
  EXPECT_EQ(shown, table_keys());
  for (const std::string& variable : table_variables())
    EXPECT_NE(shipped.find(variable), std::string::npos) << variable;
  SettingsFiles f;
  EXPECT_EQ(read_settings({ZQ_SHIPPED_SETTINGS}, f.variables()).printer.file, "printer.prn");
  f.write(f.system, uncommented);
  EXPECT_EQ(f.refusal(), "");
}

// zephrax(1) and zephrax.conf(5) describe every setting of the table, and none other.
TEST(SettingsDocuments, TheManualPagesDescribeEverySetting) {
  const std::string programs =
      section(testing::file_contents(ZQ_MANUAL_SOURCES "/zephrax.1.in"), "ENVIRONMENT");
  const std::string settings_page = testing::file_contents(ZQ_MANUAL_SOURCES "/zephrax.conf.5.in");
  const std::string listed = section(settings_page, "SETTINGS");
  ASSERT_FALSE(programs.empty());
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(matches(programs, R"(\n\.B (ZEPHRAX_[A-Z_]+)\n)"), table_variables());
  std::string file_keys;  // the "In the files: \fBkey\fP ..." lines
  for (const std::string& line : matches(programs, R"(\n(In the files: [^\n]*))")) file_keys += line;
  EXPECT_EQ(matches(file_keys, R"(\\fB([a-z_.]+)\\fP)"), table_keys());
  EXPECT_EQ(matches(listed, R"(\n\.TP\n\.B ([a-z_.]+)\n)"), table_keys());
  EXPECT_EQ(matches(listed, R"(\\fB(ZEPHRAX_[A-Z_]+)\\fP)"), table_variables());
  for (const Setting& setting : all_settings()) {
    if (setting.default_value.empty()) continue;
    const std::string entry = ".B " + std::string(setting.key) + "\n";
    const std::size_t start = listed.find(entry);
    const std::string text = listed.substr(start, listed.find("\n.TP", start + 1) - start);
    EXPECT_NE(text.find("Default: \\fB" + std::string(setting.default_value) + "\\fP"), std::string::npos)
        << setting.key;
  }
}

TEST(Settings, ListenAddresses) {
  const Setting& listen = setting_with_key("board.listen");
  Settings settings;
  for (const char* good : {"127.0.0.1:8470", "0.0.0.0:0", "[::1]:65535", "[::]:443", "10.1.2.3:1"})
    EXPECT_TRUE(listen.take(good, settings)) << good;
  for (const char* bad : {"", "127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1", "127.0.0.1:80x",
                          "::1:8470", "[::1:8470", "host:80", "1.2.3:80", " 127.0.0.1:80"})
    EXPECT_FALSE(listen.take(bad, settings)) << bad;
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
  // Abbreviations and other numbers are not guessed at: "y" and "2" give nothing, and so does
  // empty text.
  for (const char* neither : {"", "2", "y", "enabled"})
    EXPECT_EQ(switch_value(neither), std::nullopt) << neither;
}

}  // namespace
}  // namespace zq
