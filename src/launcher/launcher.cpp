#include "launcher/launcher.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "launcher/command_line.h"
#include "launcher/programs.h"
#include "launcher/record_check.h"
#include "launcher/scenario.h"
#include "launcher/state_file.h"
#include "log/assessment_log.h"
#include "platform/files/files.h"
#include "platform/headless/headless.h"
#include "platform/printer/printer_setting.h"
#include "platform/settings/settings.h"
#include "platform/sound/sound_setting.h"
#include "platform/terminal/recording.h"
#include "platform/terminal/terminal.h"
#include "record/drive_file.h"
#include "text/command_options.h"
#include "text/command_output.h"
#include "text/help_and_version.h"

namespace zq {

void run_programs(Context& context, ProgramId first, const std::function<void(ProgramId)>& before_start) {
  ProgramId next = first;
  for (;;) {
    before_start(next);
    ProgramFactory factory = program_factory(next);
    if (!factory) return;
    try {
      run_program(context, factory);
    } catch (const HandOver& handover) {
      context.sound.stop();  // a program's tunes end with it
      next = handover.next;
    } catch (const ProgramEnded&) {
      context.sound.stop();
      return;
    }
  }
}

SharedRecord record_for_first_start(ProgramId first, const std::filesystem::path& directory) {
  SharedRecord record;
  if (first != ProgramId::start) record.disk_arrangement = read_drive_file(directory);
  return record;
}

namespace {

// Everything a run keeps; the launcher saves it at each hand-over.
struct Run {
  SharedRecord record;
  std::optional<ConsoleState> console;
  ProgramId program;
  int64_t clock_offset_seconds = 0;
  std::string run_id;
  bool exercise = false;
};

// The state directory the settings give, made (mode 0700) when missing. Throws std::runtime_error.
std::filesystem::path made_state_directory(const std::filesystem::path& directory) {
  if (directory.empty()) throw std::runtime_error("no home directory for the saved run");
  make_private_directories(directory);
  return directory;
}

std::optional<Run> resumed_run(const char* command, const Settings& settings) {
  std::filesystem::path file;
  try {
    file = made_state_directory(settings.state_directory) / state_file_name;
  } catch (const std::exception& e) {  // the state directory is a file, or cannot be made
    write_error({command, ": cannot resume: ", e.what(), "\n"});
    return std::nullopt;
  }
  if (std::error_code error; !std::filesystem::exists(file, error) && !error) {
    write_error({command, ": there is no run to resume\n"});
    return std::nullopt;
  }
  auto loaded = load_run(file);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    write_error({command, ": cannot resume: ", *error, "\n"});
    return std::nullopt;
  }
  SavedRun& saved = std::get<SavedRun>(loaded);
  if (saved.ended) {
    write_error({command, ": there is no run to resume: the last run ended\n"});
    return std::nullopt;
  }
  if (std::optional<std::string> fault = implausible_value(saved)) {
    write_error(
        {command, ": cannot resume: saved run ", printable_path(file), " is damaged: ", *fault, "\n"});
    return std::nullopt;
  }
  std::optional<ProgramId> program = program_named(saved.program);
  if (!program) {
    write_error({command, ": cannot resume: the state file names no program of this system\n"});
    return std::nullopt;
  }
  return Run{.record = std::move(saved.record),
             .console = std::move(saved.console),
             .program = *program,
             .clock_offset_seconds = saved.clock_offset_seconds,
             .run_id = std::move(saved.run_id),
             .exercise = saved.exercise};
}

std::string host_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// Once the terminal is given back: where the paper, the assessments and the saved run went.
void tell_where_the_run_went(const Printer& printer, const AssessmentLog& assessments,
                             const std::optional<std::filesystem::path>& saved) {
  const int lines = assessments.lines_written();
  const std::string logged = lines == 0
                                 ? "nothing added"
                                 : printable_path(assessments.written_to()) + " (" + std::to_string(lines) +
                                       " new line" + (lines == 1 ? "" : "s") + ")";
  write_output({"Printed output: ", printer.destination(), "\n", "Assessment log: ", logged, "\n",
                "Saved run: ", saved ? printable_path(*saved) : "none", "\n"});
}

}  // namespace

StartSaves::StartSaves(Context& context, std::function<void(const SavedRun&)> save)
    : context_(context), save_(std::move(save)) {}

StartSaves::~StartSaves() { context_.console.after_next_present({}); }  // its action calls this

void StartSaves::operator()(ProgramId program) {
  save_pending();  // the last program showed nothing: its start is still the run to resume
  run_ = SavedRun{.record = context_.record,
                  .console = context_.console.state(),
                  .program = std::string(program_name(program)),
                  .clock_offset_seconds = context_.clock.offset_seconds(),
                  .run_id = context_.assessments.run().run_id,
                  .exercise = context_.assessments.run().exercise};
  pending_ = true;
  context_.console.after_next_present([this] { save_pending(); });
}

void StartSaves::save_pending() {
  if (!pending_) return;
  pending_ = false;
  save_(*run_);
}

void StartSaves::save_ended() {
  if (!run_) return;
  pending_ = false;
  run_->ended = true;
  save_(*run_);
}

namespace {

// What an unattended run (--keys) and a recorded one (--record) need before the run begins: each
// refused in one line, as a wrong option is.
struct RunOptions {
  std::optional<std::vector<Key>> keys;
  std::optional<ScreenTranscript> screens;
  std::optional<TerminalRecording> recording;
};

bool open_run_options(const CommandLine& line, RunOptions& options) {
  const char* command = line.command.c_str();
  if (!line.keys_file.empty()) {
    auto keys = scenario_keys(line.keys_file);
    if (auto* problem = std::get_if<std::string>(&keys)) {
      write_error({command, ": ", *problem, "\n"});
      return false;
    }
    options.keys = std::get<std::vector<Key>>(std::move(keys));
  }
  std::string_view doing;
  try {
    doing = "cannot write the screens: ";
    if (!line.screens_file.empty()) options.screens.emplace(line.screens_file);
    doing = "cannot record the run: ";
    if (!line.record_file.empty()) options.recording.emplace(line.record_file, line.resume);
  } catch (const std::exception& e) {
    write_error({command, ": ", doing, e.what(), "\n"});
    return false;
  }
  return true;
}

// The command line's answer when it asks for no run: the help, the version or a usage error.
int answer_without_run(const CommandLine& line) {
  return answer_command_line(line.command, line.action, line.problem,
                             [&] { return help_text(line.command); });
}

// The settings of the environment, the system's file and the user's, or nothing when one is bad.
std::optional<Settings> settings_of_run(const char* command, const std::filesystem::path& system_settings) {
  try {
    return read_settings(settings_files(system_settings));
  } catch (const SettingsError& e) {
    write_error({command, ": ", e.what(), "\n"});
    return std::nullopt;
  }
}

// A new run, or the saved one for --resume; nothing when there is none to resume.
std::optional<Run> run_to_start(const CommandLine& line, const Settings& settings) {
  const bool exercise = line.exercise || settings.exercise;
  if (!line.resume)
    return Run{.record = record_for_first_start(line.first_program),
               .console = std::nullopt,
               .program = line.first_program,
               .run_id = new_run_id(),
               .exercise = exercise};
  std::optional<Run> resumed = resumed_run(line.command.c_str(), settings);
  // A run begun as an exercise stays one; a resume may still mark it.
  if (resumed) resumed->exercise = resumed->exercise || exercise;
  return resumed;
}

// What the programs print, log, play and time with.
struct Devices {
  Devices(std::unique_ptr<Printer> chosen_printer, const Run& run, const Settings& settings)
      : printer(std::move(chosen_printer)),
        clock(run.clock_offset_seconds),
        tone_output(tone_output_for(settings.sound)),
        timing{.scale = settings.time_scale},
        sound(std::move(tone_output.output), timing.scale),
        // Every save and every log line goes through the state directory as first opened: one
        // moved or swapped for a symbolic link during the run is refused, not followed.
        state(held_from_first_use(
            [directory = settings.state_directory] { return made_state_directory(directory); })),
        assessments(state, RunIdentity{.run_id = run.run_id,
                                       .software_version = std::string(software_version()),
                                       .host = host_name(),
                                       .exercise = run.exercise}) {
    if (run.exercise) printer->mark_exercise();
  }
  std::unique_ptr<Printer> printer;
  RunClock clock;
  ToneOutputChoice tone_output;  // its problem is told at the end
  Timing timing;
  Sound sound;
  HeldDirectory state;
  AssessmentLog assessments;
};

std::unique_ptr<Devices> devices_of_run(const char* command, const Run& run, const Settings& settings) {
  // The run's own stream file (a printer setting naming a directory) is named by this start and the
  // run's id.
  const RunStart run_start{std::time(nullptr), run.run_id};
  std::unique_ptr<Printer> printer;
  try {
    printer = printer_from_setting(settings.printer, run_start);
  } catch (const std::exception& e) {  // a CUPS printer that is not installed with the run
    write_error({command, ": ", described(setting_with_key("printer")), ": ", e.what(), "\n"});
    return nullptr;
  }
  return std::make_unique<Devices>(std::move(printer), run, settings);
}

// The programs on one backend: the console as the run left it, when it is resumed; an exercise
// marked.
struct Session {
  Session(Backend& backend, Run& run, Devices& devices)
      : console(backend, devices.timing),
        context{.record = run.record,
                .console = console,
                .printer = *devices.printer,
                .clock = devices.clock,
                .sound = devices.sound,
                .is_installed = program_installed,
                .assessments = devices.assessments} {
    if (run.console) console.restore(*run.console);
    if (run.exercise) console.mark_exercise();
  }
  Console console;
  Context context;
};

// How the run went, for its end.
struct RunEnd {
  int status = 0;
  bool on_terminal = false;                       // a terminal the run cannot use refuses it before it begins
  bool finished = false;                          // what was left to print went out as at a normal end
  std::optional<std::filesystem::path> saved_to;  // where the last save went, when it did
  std::string save_failure;                       // why the last save failed
};

// The run saved at each hand-over into the state directory. A save that fails does not stop the
// run: an emergency calculation matters more than its saved copy; the next hand-over tries again.
class Saver {
 public:
  Saver(const HeldDirectory& state, RunEnd& end) : state_(state), end_(end) {}
  void save(const SavedRun& run) {
    try {
      const PrivateDirectory& directory = state_();
      save_run(directory, run);
      end_.saved_to = directory.path() / state_file_name;
      end_.save_failure.clear();  // only the last save counts: that is what a resume would find
    } catch (const std::exception& e) {
      end_.save_failure = e.what();
    }
  }

 private:
  const HeldDirectory& state_;
  RunEnd& end_;
};

// The programs on the headless backend with the scenario's keys: 0 when the run ended, 3 (with the
// screen it stopped at on standard output) when the keys ran out. No saved run: a scenario is run
// again from its file, and the run an operator may yet resume is left as it is.
void run_unattended(const CommandLine& line, RunOptions& options, Run& run, Devices& devices, RunEnd& end) {
  const char* command = line.command.c_str();
  HeadlessBackend headless(ScreenHistory::last);
  for (Key key : *options.keys) headless.press(key);
  options.keys.reset();
  if (options.screens) headless.on_key_wait([&](const Screen& screen) { options.screens->add(screen); });
  Session session(headless, run, devices);
  try {
    run_programs(session.context, run.program, [](ProgramId) {});
  } catch (const ScriptExhausted&) {
    session.context.sound.stop();
    write_error({command, ": the keys of ", printable_path(line.keys_file),
                 " ran out before the run ended; it stopped at this screen:\n"});
    write_output({screen_text(session.console.screen())});
    end.status = 3;
    return;
  }
  // What is left on the printer goes out; with no operator there, a failure is said at the end.
  try {
    devices.printer->finish_page();
    devices.printer->finish(Printer::RunEnding::normal);
  } catch (const DeviceError&) {
    write_error({command, ": what was left to print could not be sent\n"});
  }
  end.finished = true;
}

// The programs on the terminal, the run saved at each hand-over.
void run_on_terminal(RunOptions& options, Run& run, Devices& devices, RunEnd& end) {
  TerminalBackend terminal(options.recording ? &*options.recording : nullptr);
  end.on_terminal = true;
  if (run.exercise) terminal.set_window_title("ZEPHRAX - EXERCISE EXERCISE EXERCISE");
  Session session(terminal, run, devices);
  Saver saver(devices.state, end);
  ProgramId last = run.program;
  StartSaves saves(session.context, [&saver](const SavedRun& saved) { saver.save(saved); });
  try {
    run_programs(session.context, run.program, [&last, &saves](ProgramId program) {
      last = program;
      saves(program);
    });
  } catch (...) {
    saves.save_pending();  // a program cut short before its first screen resumes in it
    throw;
  }
  // A run that came to its end is kept, but marked, so that --resume does not reopen it.
  saves.save_ended();
  // What is left on the printer (an exercise's last page with its mark, what a spooler still holds)
  // goes out while the last program's error screen can still show.
  ErrorHandler guard(session.console, error_policy_of(last));
  guard.guard([&] { devices.printer->finish_page(); });
  guard.guard([&] { devices.printer->finish(Printer::RunEnding::normal); });
  end.finished = true;
}

// The run, unattended or on the terminal, to its end or its interruption.
RunEnd run_programs_of(const CommandLine& line, RunOptions& options, Run& run, Devices& devices) {
  RunEnd end;
  try {
    if (options.keys)
      run_unattended(line, options, run, devices, end);
    else
      run_on_terminal(options, run, devices, end);
  } catch (const RunInterrupted& interrupted) {
    end.status = interrupted.exit_status;
    if (!interrupted.reason.empty()) write_error({line.command, ": ", interrupted.reason, "\n"});
  } catch (const std::exception& failure) {
    // The terminal is restored by now; what was saved at the last hand-over can be resumed.
    write_error({line.command, ": ", failure.what(), "\n"});
    end.status = 1;
  }
  return end;
}

// After the run: what was left to print when it was cut short, where everything went, and what
// failed on the way.
void report_the_end(const char* command, const RunEnd& end, Devices& devices, const RunOptions& options) {
  if (end.on_terminal && !end.finished) {
    try {
      devices.printer->finish(Printer::RunEnding::interrupted);
    } catch (const DeviceError&) {
      write_error({command, ": what was left to print could not be sent\n"});
    }
  }
  if (end.on_terminal)
    tell_where_the_run_went(*devices.printer, devices.assessments,
                            end.save_failure.empty() ? end.saved_to : std::nullopt);
  auto tell = [command](const std::string& failure, std::string_view what = "") {
    if (!failure.empty()) write_error({command, ": ", what, failure, "\n"});
  };
  tell(devices.tone_output.problem);
  tell(end.save_failure, "the run could not be saved: ");
  tell(devices.assessments.failure());
  if (options.recording) tell(options.recording->failure());
  if (options.screens) tell(options.screens->failure());
}

}  // namespace

int launch(int argc, const char* const* argv, const std::filesystem::path& system_settings) {
  const CommandLine line = parse_command_line(argc, argv);
  if (line.action != CommandAction::run) return answer_without_run(line);
  const char* command = line.command.c_str();
  const std::optional<Settings> settings = settings_of_run(command, system_settings);
  if (!settings) return 2;
  std::optional<Run> run = run_to_start(line, *settings);
  if (!run) return 2;
  RunOptions options;
  if (!open_run_options(line, options)) return 2;
  const std::unique_ptr<Devices> devices = devices_of_run(command, *run, *settings);
  if (!devices) return 2;
  const RunEnd end = run_programs_of(line, options, *run, *devices);
  report_the_end(command, end, *devices, options);
  return end.status;
}

}  // namespace zq
