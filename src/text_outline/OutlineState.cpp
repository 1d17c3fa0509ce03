#include "text_outline/OutlineState.h"

#include <new>

OutlineState outline_state;

bool init_object_procs(TKVString const& interfaceFontName, std::string& error) {
  term_object_procs();
  the_scan_converter = CScanConverter::Create();
  if (!the_scan_converter) {
    error = "there was not enough memory for the outline rasteriser";
    return false;
  }
  the_bezier_evaluator = new (std::nothrow) CBezierEvaluator();
  if (!the_bezier_evaluator || !the_bezier_evaluator->Init(9)) {
    term_object_procs();
    error = "there was not enough memory for the curve flattener";
    return false;
  }
  // The installed fonts are listed at the list's first need: the interface font is made from its
  // file when it is one of the program's own faces.
  the_font_list = new (std::nothrow) CFontList(the_scan_converter);
  if (the_font_list) {
    UI_font = the_font_list->LoadFont(interfaceFontName);
    g_nUIFontID = UI_font ? UI_font->Font()->GetFontNum() : 0;
  }
  return true;
}

void term_object_procs() {
  delete the_font_list;
  delete the_bezier_evaluator;
  delete the_scan_converter;
  outline_state = OutlineState{};
}
