#pragma once
// The loadable half of the CUPS printer: the scheduler's client and the PDF rendering, with the
// libraries they bring (libcups and its TLS, Kerberos and D-Bus; cairo, fontconfig, freetype). A
// run loads it only when it prints to a CUPS queue, so every other run starts without them.
//
// The executable carries its own C++ runtime, so nothing of C++ crosses this interface: plain data
// and status numbers only, and no exception leaves the module.

#include <stddef.h>

extern "C" {

// Raised when the interface changes, so that a module from another build is refused, not called.
#define ZQ_CUPS_MODULE_VERSION 3
// The one symbol the module exports: it returns the interface below.
#define ZQ_CUPS_MODULE_ENTRY "zephrax_cups_module"

enum ZqCupsStatus {
  zq_cups_sent = 0,
  zq_cups_nothing_printed = 1,  // the unit holds nothing but line ends: no sheet would come out
  zq_cups_not_answering = 2,    // no scheduler, no such queue, stopped or refusing, or the send failed
  zq_cups_device_fault = 3,     // the unit cannot be rendered (no font): nothing the printer can mend
};

enum ZqCupsJobState {
  zq_cups_job_done = 0,     // printed, or cancelled
  zq_cups_job_waiting = 1,  // still waiting or printing
  zq_cups_job_failed = 2,   // the scheduler gave it up, or its queue stopped it
};

enum { zq_cups_answer_limit_ms = 5000 };

// The name the scheduler gives a queue fits: a queue name is at most 127 characters.
enum { zq_cups_queue_name_size = 128 };

struct ZqCupsJob {
  int id;
  char queue[zq_cups_queue_name_size];  // the queue's own name, as the scheduler gave it
};

struct ZqCupsModule {
  int version;
  // Called once, before anything else: while the scheduler keeps a request waiting, the module
  // asks `keep_waiting` every moment whether to go on (non-zero) or give the request up (zero:
  // the run is being ended).
  void (*set_keep_waiting)(int (*keep_waiting)(void));
  // Counts the scheduler's silence anew: called as each printed unit goes to the printer, and as
  // the end of the run waits for the jobs. Once the scheduler has kept silent for
  // zq_cups_answer_limit_ms in all since, over every request of every call, each request is given
  // up: the printer does not answer.
  void (*count_silence_anew)(void);
  // Renders the printed unit `unit` (printer-stream bytes) as PDF and sends it as one job to
  // `queue` (empty: the default queue), titled with its heading and `run_time`, marked as an
  // exercise's when `exercise` is non-zero. Fills `job` when sent.
  int (*submit)(const char* queue, const char* unit, size_t unit_size, const char* run_time, int exercise,
                ZqCupsJob* job);
  // Fills `states` (ZqCupsJobState) for the jobs `ids` of `queue`; -1 when the scheduler does not say now.
  int (*job_states)(const char* queue, const int* ids, size_t count, int* states);
  // Cancels the job and purges it, so that a part-sent or stopped job never prints later.
  void (*cancel)(const char* queue, int id);
};

typedef const ZqCupsModule* (*ZqCupsModuleEntry)(void);
}
