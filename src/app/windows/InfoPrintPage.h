// The printed page the Info card's layout preview places the document on: the page setup's
// printable rectangle and paper in points, and the print dialog's size-to-fit choice.
#pragma once

#include <optional>

#include "app/windows/InfoPalette.h"

// The page of the print settings (made with their defaults on first use, brought within what the
// destination prints); none when printing cannot be set up.
std::optional<InfoPrintPage> info_print_page();
