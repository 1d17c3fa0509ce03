#pragma once
// The two kinds of number text the interface writes and reads. User text uses the decimal point
// of the user's numeric locale (the environment's LC_NUMERIC, asked once), without digit
// grouping; plain text uses the classic locale. The global locale is never changed: each stream
// is given its locale.

#include <locale>

namespace Vonti::Tessary::Framework {

// The user's decimal point: asked of the environment on first use and kept.
wchar_t userDecimalPoint();
// Replaces it (tests, and start-up when it knows better); 0 asks the environment again next time.
void setUserDecimalPoint(wchar_t point);

// The classic locale with `point` as its decimal point and no grouping.
std::locale localeWithDecimalPoint(wchar_t point);
// The same with the user's decimal point.
std::locale userLocale();

}  // namespace Vonti::Tessary::Framework
