// How auto-painting reaches what stands above it: the style files' readers, the style menu, the
// palette's update categories, the paper selector, the underpainting's colour and edge effect and
// the clone source. Installed at start-up; every slot may be missing (nothing happens then).
#pragma once

#include <cstdint>

struct AutoPaintingHooks {
  // Fill the style lists from the shipped folders (false when nothing was read), and read the
  // user's custom style file.
  bool (*read_auto_painting_styles)() = nullptr;
  bool (*read_smart_strokes_styles)() = nullptr;
  // The style pop-up's menu made again from the lists (the custom entry first while one is in use).
  void (*rebuild_style_menu)() = nullptr;
  // Update categories of the palettes: refreshed, or given a value.
  void (*refresh_category)(short category) = nullptr;
  void (*push_bool)(short category, bool value) = nullptr;
  void (*push_short)(short category, short value) = nullptr;
  void (*push_fixed)(short category, std::int32_t value) = nullptr;
  // Selects paper `index` when the paper selector has been built; false when it has not.
  bool (*select_paper)(short index) = nullptr;
  // The underpainting's colour choice (1-based) and edge effect type.
  void (*set_colour_choice)(short choice) = nullptr;
  void (*set_edge_effect)(short type) = nullptr;
  // Whether the current document paints from its embedded clone source, and its rebuild.
  bool (*currently_photopainting)() = nullptr;
  // A run's cancel test: a mouse button down or a cancel key in the queue. Without it only the
  // queue is asked.
  bool (*test_cancel)() = nullptr;
  void (*rebuild_clone_source)() = nullptr;
  // The palette's controls refreshed from the settings (with their values when asked).
  void (*update_ui)(bool showValues) = nullptr;
  // Around a run: before it every waiting event goes to the program's dispatcher (the card shows
  // the run before it paints); after it the events that came meanwhile are dropped, so that the
  // click that ended it reaches no window.
  void (*drain_events)() = nullptr;
  void (*drop_events_of_run)() = nullptr;
  // The value of a menu update condition: 0 false, 1 true, 2 when it does not apply. Without it
  // every condition reads 2.
  short (*menu_condition)(short category) = nullptr;
};
AutoPaintingHooks& autopainting_hooks();

// The update categories auto-painting refreshes.
inline constexpr short kCategoryScriptPlaying = 413;
inline constexpr short kCategoryScriptStopping = 414;
inline constexpr short kCategoryRandomStrokesUpdate = 415;
inline constexpr short kCategoryAutoPaintingStyle = 417;
inline constexpr short kCategorySmartBlurSlider = 408;
inline constexpr short kCategoryAutoPaintingColor = 430;
inline constexpr short kCategoryEdgeEffectType = 441;
inline constexpr short kCategoryCurrentPaper = 143;
inline constexpr short kCategoryCustomStrokes = 487;
