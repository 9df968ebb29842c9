/*
 * Shows a refusal and returns once its place is blanked.
 */
#include "frame/refusal.h"

#include "frame/console.h"

namespace zq {

void refuse(Console& console, const Refusal& refusal) {
  console.beep();
  console.write_at(refusal.row, refusal.column, refusal.message);
  console.pause(refusal.pause_count);
  // A blank_length shorter than the message leaves its tail showing.
  console.write_blank(refusal.row, refusal.column, refusal.blank_length);
}

}  // namespace zq
