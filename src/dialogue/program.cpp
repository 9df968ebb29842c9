#include "dialogue/program.h"

#include <string>
#include <vector>

#include "record/flags.h"

namespace zq {

Program::Program(Context& ctx, ProgramId program, const ErrorPolicy& error_policy)
    : context(ctx),
      record(ctx.record),
      console(ctx.console),
      errors(ctx.console, error_policy),
      id(program) {}

// The next program is built on the same console: nothing may call back into this one.
Program::~Program() { console.drop_traps_and_timer(); }

void Program::run_until_error() {
  try {
    run();
  } catch (const DeviceError& error) {
    errors.on_error(error.number);
  }
}

void run_program(Context& context, const ProgramBuilder& build) {
  for (;;) build(context)->run_until_error();
}

void Program::install_help_key() {
  console.set_key_label(1, "HELP");
  for (int n = 2; n <= key_label_count; ++n) console.set_key_label(n, "");
  console.trap_key(key_f1, [this] { on_help_key(); });
}

void Program::on_help_key() {
  record.caller_module = std::string(program_name(id));
  hand_over(ProgramId::guide);
}

void Program::hand_over(ProgramId to) { run_rules(handover_rules(id), handover_selector(id, to)); }

void Program::return_from_help() { run_rules(handover_rules(id), help_caller(record.caller_module)); }

void Program::run_rules(const RuleList& rules, std::string_view selector) {
  std::optional<std::string_view> file = run_handover_rules(rules, record.disk_arrangement, selector, *this);
  if (!file) end_program();
  start_program(*file);
}

void Program::end_program() {
  console.show_now();  // the last pause runs out, the last screen is seen
  throw ProgramEnded{};
}

void Program::recalculate_or_stop(Style style, const RecalculateOrStop& screen) {
  if (asks_recalculation(console, style, screen)) {
    record.pass_flag =
        std::string(flag::recalculation);  // a new string: GCC 12 misreads the assign as overlapping
    hand_over(ProgramId::meteo);
  }
  show_closing(console, style, screen);
  end_program();
}

void Program::clear_screen() { console.clear_screen(); }

void Program::draw_frame() { draw_handover_frame(); }

void Program::swap_prompt(std::string_view text) { console.write_at(6, 20, text); }

void Program::space_bar_wait() {
  for (;;) {
    console.write_at(8, 20, "Press the Space Bar when you're ready to go on.");
    if (console.read_key() == key_space) return;
    console.beep();
  }
}

void Program::start_program(std::string_view file_name) {
  for (;;) {
    std::optional<ProgramId> next = program_of_file(file_name);
    if (next && context.is_installed(*next)) {
      console.show_now();  // what this program wrote last is seen before the next one draws
      throw HandOver{*next};
    }
    errors.on_error(ErrorNumber::file_not_found);
  }
}

// A printer may hold a line for long: what was written before it is seen meanwhile.
void Program::print_line(const PrintLine& line) {
  console.show_now();
  errors.guard([&] { context.printer.print_line(line); });
}

// The rows are taken first: a printer error's screen, shown while a row waits to be printed again,
// must not end up on the paper.
void Program::print_screen() {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen_rows; ++row) rows.push_back(console.screen().row_text(row));
  for (const std::string& row : rows) print_line(PrintLine().text(row));
}

void Program::print_copy_of_screen() {
  print_screen();
  print_line(PrintLine().form_feed());
}

}  // namespace zq
