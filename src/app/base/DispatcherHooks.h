// The services of other subsystems that the dispatcher calls in their places
// but that the program does not have yet. Each stays null until its
// subsystem installs it; a null entry is skipped where it would be called.
// The order is the order in which the dispatcher meets them.
#pragma once

#include "base/Event.h"

struct DispatcherHooks {
  // Script playback: one step on each idle pass while a script plays; false when it ended.
  bool (*playback_step)() = nullptr;
  // Script playback: Ctrl+period stops the script.
  void (*playback_abort)() = nullptr;
  // Tools: the current tool removes its ghost (brush outline) from the document.
  void (*erase_ghost)() = nullptr;
  // Clipboard: the system's clipboard is read in before a paste may need it.
  void (*update_private_scrap)() = nullptr;
  // Clipboard: the private clipboard is written out on suspend; true when it was.
  bool (*write_private_scrap)() = nullptr;
  // Palettes: shown on resume, hidden on suspend.
  void (*show_palettes)() = nullptr;
  void (*hide_palettes)() = nullptr;
  // Layer and mask lists: thumbnails refreshed after document changes.
  void (*update_thumbnails)() = nullptr;
  // Selections: the marquee of the current document animates; true while it does.
  bool (*put_marquee)(bool animate) = nullptr;
  // Tool tips: removed when the pointer leaves their window; true while one shows.
  bool (*track_tool_tip)(bool window_changed) = nullptr;
  // Crop tool: its frame animates; true while it does.
  bool (*animate_crop)() = nullptr;
  // Wet layers: one diffusion step of the current watercolour layer.
  void (*water_color_step)() = nullptr;
  // Picture: memory given up to the current document comes back in the background.
  void (*resume_memory)() = nullptr;
  // Masks: the bounds of the current layer's mask are computed again; true when they were due.
  bool (*recompute_mask_bounds)() = nullptr;
  // Palettes: the caret of the text field with the keyboard focus blinks.
  void (*palette_text_caret)() = nullptr;
  // Text tool: its caret in the current document blinks.
  void (*text_tool_caret)() = nullptr;
  // Fonts: the font menu follows a change of the keyboard's script.
  void (*check_font_menu)() = nullptr;
  // Effects: the preview of the effect dialog in front takes clicks and idle time.
  void (*preview_mouse_down)(const platform::Event& event) = nullptr;
  void (*preview_null_event)(const platform::Event& event) = nullptr;
};

// The one record of the process.
DispatcherHooks& dispatcher_hooks();
