// What the test modules share: the description's filter-case tables and a way to export the
// notes a test reads back after a run (the modules are kept loaded by the tests).
#pragma once

#include "plugins/compat/sdk/PIAcquire.h"
#include "plugins/compat/sdk/PIExport.h"
#include "plugins/compat/sdk/PIFilter.h"
#include "plugins/compat/sdk/PIModule.h"

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Notes of the invert filter.
struct InvertNotes {
  int parameter_calls = 0;  // the parameters selector (its dialog) was called
  int runs = 0;             // the start selector
  int16_t filter_case = 0;  // the case it was run in
  int32_t planes = 0;
  int32_t parameters_seen = 0;  // the first word of the parameters it was handed, -1 for none
  bool ask_unknown = false;     // ask the host a question it has no answer to
  bool cancel = false;          // answer the parameters selector with the user's cancel
  int progress_calls = 0;
  int32_t input_rate = 0;  // ask for the input at this rate (reading only)
  bool nothing = false;    // ask for nothing after start
  int continue_calls = 0, finish_calls = 0;
  uint8_t first_in[12] = {};  // the first four input pixels it was handed
};

// Notes of the acquire module; `mode` chooses what it delivers (1 gray, 2 indexed, 3 RGB).
struct AcquireNotes {
  int16_t mode = 1;
  bool again = false;  // says another image follows
  int images = 0;
};

// Notes of the export module.
struct ExportNotes {
  int16_t planes = 0;
  int32_t row_bytes = 0;
  int16_t width = 0, height = 0;
  uint8_t first_row[64] = {};
};
