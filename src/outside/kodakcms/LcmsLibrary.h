#pragma once
// LittleCMS 2, loaded when the framework first opens or makes a profile rather than when the
// program starts.

#include <lcms2.h>

namespace kodakcms {

struct LcmsLibrary {
#define JOT_LCMS_FUNCTION(name) decltype(&::name) name = nullptr;
#include "outside/kodakcms/LcmsFunctions.def"
#undef JOT_LCMS_FUNCTION
};

// The library, loaded once; null when it or one of its functions is missing.
const LcmsLibrary* loadLcms();

}  // namespace kodakcms
