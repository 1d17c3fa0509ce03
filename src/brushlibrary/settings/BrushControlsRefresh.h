// Brings every brush control in line with the current variant after it changed: values shown,
// and controls the variant's kind of brush does not use disabled. Nothing is recorded.
#pragma once

void reset_interface();
