// Auto-painting's Play and Stop: a run paints the current document from its clone source, by a
// copy in one step, or by random or smart strokes through auto-playback at the user's brush size,
// one undo step either way; Escape, Ctrl+. or a click ends it and what was laid stays.
#pragma once

class DispatcherFunctions;

// "AP Play Script" (752): nothing without a document.
void autopainting_play();
// "AP Stop Script" (753): the two buttons' states only; a run is ended by its cancel test.
void autopainting_stop();

// The stroke menu's texts from the saved strokes, for the run's stroke and a document's stroke
// name.
void refresh_autopainting_stroke_menu();

// One run of smart strokes from the clone source's smoothed luminance: with `smartSettings` the
// levels of the settings' smart-strokes style, each with its brush, size and colour, else passes
// with the user's brush until cancelled. The strokes laid.
long do_smart_strokes(bool smartSettings);

// The palette's procedures: the stroke pop-up's item (from 0), and the two smart-stroke switches
// (smart strokes on disables the random-stroke controls and turns random strokes off).
void set_autopainting_stroke(short index);
void set_enable_smart_stroke(bool on);
void set_enable_smart_settings(bool on);

// Play, Stop, the style pop-up and the random-strokes switch by the dispatcher's names.
void bind_autopainting_functions(DispatcherFunctions& functions);

inline constexpr short kUndoKindAutoPainting = 342;
