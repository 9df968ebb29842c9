#include "launcher/launcher.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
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

std::optional<Run> resumed_run(const char* command) {
  std::filesystem::path file;
  try {
    file = state_file_path();
  } catch (const std::exception& e) {  // the state directory is a file, or cannot be made
    std::cerr << command << ": cannot resume: " << e.what() << "\n";
    return std::nullopt;
  }
  if (std::error_code error; !std::filesystem::exists(file, error) && !error) {
    std::cerr << command << ": there is no run to resume\n";
    return std::nullopt;
  }
  auto loaded = load_run(file);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    std::cerr << command << ": cannot resume: " << *error << "\n";
    return std::nullopt;
  }
  SavedRun& saved = std::get<SavedRun>(loaded);
  if (saved.ended) {
    std::cerr << command << ": there is no run to resume: the last run ended\n";
    return std::nullopt;
  }
  if (std::optional<std::string> fault = implausible_value(saved)) {
    std::cerr << command << ": cannot resume: saved run " << printable_path(file) << " is damaged: " << *fault
              << "\n";
    return std::nullopt;
  }
  std::optional<ProgramId> program = program_named(saved.program);
  if (!program) {
    std::cerr << command << ": cannot resume: the state file names no program of this system\n";
    return std::nullopt;
  }
  return Run{std::move(saved.record),    std::move(saved.console), *program,
             saved.clock_offset_seconds, std::move(saved.run_id),  saved.exercise};
}

std::string host_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// Once the terminal is given back: where the paper, the assessments and the saved run went.
void tell_where_the_run_went(const Printer& printer, const AssessmentLog& assessments,
                             const std::optional<std::filesystem::path>& saved) {
  std::cout << "Printed output: " << printer.destination() << "\n";
  if (assessments.lines_written() == 0) {
    std::cout << "Assessment log: nothing added\n";
  } else {
    const int lines = assessments.lines_written();
    std::cout << "Assessment log: " << printable_path(assessments.written_to()) << " (" << lines
              << " new line" << (lines == 1 ? "" : "s") << ")\n";
  }
  if (saved)
    std::cout << "Saved run: " << printable_path(*saved) << "\n";
  else
    std::cout << "Saved run: none\n";
  std::cout << std::flush;
}

}  // namespace

std::function<void(ProgramId)> saving_each_start(Context& context,
                                                 std::function<void(const SavedRun&)> save) {
  return [&context, save = std::move(save), first = true](ProgramId program) mutable {
    SavedRun run{context.record,
                 context.console.state(),
                 std::string(program_name(program)),
                 context.clock.offset_seconds(),
                 context.assessments.run().run_id,
                 context.assessments.run().exercise};
    if (first) {
      first = false;
      context.console.after_next_present([save, run] { save(run); });
      return;
    }
    context.console.after_next_present({});  // a first program that never showed a screen
    context.console.show_now();              // a save may take long: the screen is seen first
    save(run);
  };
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
      std::cerr << command << ": " << *problem << "\n";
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
    std::cerr << command << ": " << doing << e.what() << "\n";
    return false;
  }
  return true;
}

// The programs on the headless backend with the scenario's keys. Returns the exit status: 0 when
// the run ended, 3 (with the screen it stopped at on standard output) when the keys ran out.
int run_scenario(const char* command, const std::string& keys_file, Context& context, ProgramId first) {
  try {
    run_programs(context, first, [](ProgramId) {});
    return 0;
  } catch (const ScriptExhausted&) {
    context.sound.stop();
    std::cerr << command << ": the keys of " << printable_path(keys_file)
              << " ran out before the run ended; it stopped at this screen:\n";
    std::cout << screen_text(context.console.screen()) << std::flush;
    return 3;
  }
}

}  // namespace

int launch(int argc, const char* const* argv, const std::filesystem::path& system_settings) {
  const CommandLine line = parse_command_line(argc, argv);
  const char* command = line.command.c_str();
  switch (line.action) {
    case CommandAction::help:
      return write_answer(command, help_text(command));
    case CommandAction::version:
      return write_answer(command, version_text(command));
    case CommandAction::usage_error:
      std::cerr << usage_error_text(command, line.problem);
      return 2;
    case CommandAction::run:
      break;
  }
  if (std::optional<std::string> problem = apply_settings_files(settings_files(system_settings))) {
    std::cerr << command << ": " << *problem << "\n";
    return 2;
  }
  bool exercise = line.exercise;
  if (const char* value = std::getenv("ZEPHRAX_EXERCISE"); value && *value) {
    std::optional<bool> on = switch_value(value);
    if (!on) {
      std::cerr << command << ": ZEPHRAX_EXERCISE must be 1 or 0\n";
      return 2;
    }
    exercise = exercise || *on;
  }
  Run run{record_for_first_start(line.first_program),
          std::nullopt,
          line.first_program,
          0,
          new_run_id(),
          exercise};
  if (line.resume) {
    std::optional<Run> resumed = resumed_run(command);
    if (!resumed) return 2;
    run = std::move(*resumed);
    // A run begun as an exercise stays one; a resume may still mark it.
    run.exercise = run.exercise || exercise;
  }
  RunOptions options;
  if (!open_run_options(line, options)) return 2;

  // The run's own stream file (ZEPHRAX_PRINTER naming a directory) is named by this start and the run's id.
  const RunStart run_start{std::time(nullptr), run.run_id};
  std::unique_ptr<Printer> printer;
  try {
    printer = printer_from_setting(std::getenv("ZEPHRAX_PRINTER"), run_start);
  } catch (const std::exception& e) {  // a CUPS printer that is not installed with the run
    std::cerr << command << ": ZEPHRAX_PRINTER: " << e.what() << "\n";
    return 2;
  }
  if (run.exercise) printer->mark_exercise();
  RunClock clock(run.clock_offset_seconds);
  ToneOutputChoice tone_output = tone_output_from_environment();
  const std::string sound_problem = tone_output.problem;
  const Timing timing = Timing::from_environment();
  Sound sound(std::move(tone_output.output), timing.scale);
  // Every save and every log line goes through the state directory as first opened: one moved
  // or swapped for a symbolic link during the run is refused, not followed.
  const HeldDirectory state = held_from_first_use(state_directory);
  AssessmentLog assessments(
      state, RunIdentity{run.run_id, std::string(software_version()), host_name(), run.exercise});
  std::string save_failure;
  std::optional<std::filesystem::path> saved_to;  // where the last save went, when it did
  bool started = false;                           // a terminal the run cannot use refuses it before it begins
  bool finished = false;
  int status = 0;
  // The run on a backend: the console as the run left it, when it is resumed; an exercise marked.
  auto run_on = [&](Backend& backend, const std::function<void(Context&)>& go) {
    Console console(backend, timing);
    if (run.console) console.restore(*run.console);
    if (run.exercise) console.mark_exercise();
    Context context{run.record, console, *printer, clock, sound, program_installed, assessments};
    go(context);
  };
  try {
    if (options.keys) {
      // No terminal, and no saved run: a scenario is run again from its file, and the run an
      // operator may yet resume is left as it is.
      HeadlessBackend headless(ScreenHistory::last);
      for (Key key : *options.keys) headless.press(key);
      options.keys.reset();
      if (options.screens) headless.on_key_wait([&](const Screen& screen) { options.screens->add(screen); });
      run_on(headless, [&](Context& context) {
        status = run_scenario(command, line.keys_file, context, run.program);
        if (status != 0) return;
        // What is left on the printer goes out; with no operator there, a failure is said at the end.
        try {
          printer->finish_page();
          printer->finish(Printer::RunEnding::normal);
        } catch (const DeviceError&) {
          std::cerr << command << ": what was left to print could not be sent\n";
        }
        finished = true;
      });
    } else {
      TerminalBackend terminal(options.recording ? &*options.recording : nullptr);
      started = true;
      if (run.exercise) terminal.set_window_title("ZEPHRAX - EXERCISE EXERCISE EXERCISE");
      run_on(terminal, [&](Context& context) {
        std::optional<SavedRun> last_saved;
        auto save_state = [&](const SavedRun& saved) {
          last_saved = saved;
          try {
            const PrivateDirectory& directory = state();
            save_run(directory, saved);
            saved_to = directory.path() / state_file_name;
            save_failure.clear();  // only the last save counts: that is what a resume would find
          } catch (const std::exception& e) {
            // The run goes on: an emergency calculation matters more than its saved copy. The next
            // hand-over tries again.
            save_failure = e.what();
          }
        };
        ProgramId last = run.program;
        auto before_start = [&last, save = saving_each_start(context, save_state)](ProgramId program) {
          last = program;
          save(program);
        };
        run_programs(context, run.program, before_start);
        // A run that came to its end is kept, but marked, so that --resume does not reopen it.
        if (last_saved) {
          last_saved->ended = true;
          save_state(*last_saved);
        }
        // What is left on the printer (an exercise's last page with its mark, what a spooler still
        // holds) goes out while the last program's error screen can still show.
        ErrorHandler(context.console, error_policy_of(last)).guard([&] { printer->finish_page(); });
        ErrorHandler(context.console, error_policy_of(last)).guard([&] {
          printer->finish(Printer::RunEnding::normal);
        });
        finished = true;
      });
    }
  } catch (const RunInterrupted& interrupted) {
    status = interrupted.exit_status;
    if (!interrupted.reason.empty()) std::cerr << command << ": " << interrupted.reason << "\n";
  } catch (const std::exception& failure) {
    // The terminal is restored by now; what was saved at the last hand-over can be resumed.
    std::cerr << command << ": " << failure.what() << "\n";
    status = 1;
  }
  if (started && !finished) {
    try {
      printer->finish(Printer::RunEnding::interrupted);
    } catch (const DeviceError&) {
      std::cerr << command << ": what was left to print could not be sent\n";
    }
  }
  if (started) tell_where_the_run_went(*printer, assessments, save_failure.empty() ? saved_to : std::nullopt);
  if (!sound_problem.empty()) std::cerr << command << ": " << sound_problem << "\n";
  if (!save_failure.empty()) std::cerr << command << ": the run could not be saved: " << save_failure << "\n";
  if (std::string lost = assessments.failure(); !lost.empty()) std::cerr << command << ": " << lost << "\n";
  if (options.recording && !options.recording->failure().empty())
    std::cerr << command << ": " << options.recording->failure() << "\n";
  if (options.screens && !options.screens->failure().empty())
    std::cerr << command << ": " << options.screens->failure() << "\n";
  return status;
}

}  // namespace zq
