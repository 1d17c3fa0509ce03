// A styles file for tests that look at the output preview: one current style, "Preview", whose
// internal space and screen are sRGB (a display profile named "screen" written beside the
// printer) and whose preview shows the document as the printer named `printer` prints it.
#pragma once

#include <cstring>
#include <string>

#include "IccTestProfiles.h"
#include "colour/CMStyleList.h"
#include "colour/TessaryCMM.h"

inline void WritePreviewStyle(std::string const& data_folder, char const* printer) {
  icctest::WriteSrgbProfile(data_folder + "/Color Profiles/screen.icc", cmsSigDisplayClass, "screen");
  CCMStyleList list;
  StyleInfoRecStruct* s = list.InsertNewRecByName("Preview");
  std::strcpy(s->InternalProf, "screen");
  std::strcpy(s->MonitorProf, "screen");
  std::strncpy(s->CompPrinterProf, printer, kStyleNameSize - 1);
  s->ArrowStates[3] = s->ArrowStates[6] = true;  // to the printer, the printer shown on screen
  list.SetCurrentStyle(s);
  list.update_ini_file(data_folder + "/" + kCMStylesFileName);
}
