// The shared instances of the outline rasteriser, made by the interface step of start-up and kept
// to the end of the program.
#pragma once

#include <string>

#include "text_outline/BezierEvaluator.h"
#include "text_outline/FontList.h"
#include "text_outline/ScanConverter.h"

struct OutlineState {
  CScanConverterBase* the_scan_converter = nullptr;
  CBezierEvaluator* the_bezier_evaluator = nullptr;
  CFontList* the_font_list = nullptr;
  CFont* UI_font = nullptr;  // the interface font; null when the named face is not installed
  short g_nUIFontID = 0;     // its family number
};

extern OutlineState outline_state;

inline CScanConverterBase*& the_scan_converter = outline_state.the_scan_converter;
inline CBezierEvaluator*& the_bezier_evaluator = outline_state.the_bezier_evaluator;
inline CFontList*& the_font_list = outline_state.the_font_list;
inline CFont*& UI_font = outline_state.UI_font;
inline short& g_nUIFontID = outline_state.g_nUIFontID;

// Makes the converter, the evaluator (depth 9) and the list of every outline font (which lists the
// installed fonts at its first need), and loads the interface font by name. False, with a message, when the
// converter or the evaluator cannot be made; a missing interface font leaves UI_font null.
bool init_object_procs(TKVString const& interfaceFontName, std::string& error);
// Gives the instances back (at quit, and in tests).
void term_object_procs();
