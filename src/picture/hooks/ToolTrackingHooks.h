// What the shape and text tools' cursor tracking needs of the subsystems above
// the layer tree: the document event, the current tool, the cursor, palette 3
// and its controls, the shape tools' sub-tool and the text box. The
// application installs these at start-up; until then a missing hook counts as
// "nothing there" (no tool, no palette, no text box) and nothing is shown.
#pragma once

#include <cstdint>

struct DocEvent;
class cruiser;

struct ToolTrackingHooks {
  std::uint16_t (*event_modifiers)(DocEvent const& event) = nullptr;  // bit 0x100 the command key
  short (*current_tool)() = nullptr;
  void (*set_shapes_cursor)(DocEvent const& event) = nullptr;  // the shape tools choose and show
  void (*set_cursor)(short id) = nullptr;                      // -1 the arrow
  short (*direct_selection_subtool)() = nullptr;
  // The text item's box holds the event's point.
  bool (*point_inside_text_box)(cruiser* text_item, DocEvent const& event) = nullptr;
  // The state of palette `index` in *state; false when there is no such palette.
  bool (*palette_state)(short index, short* state) = nullptr;
  void (*change_palette_state)(short index, short state, bool) = nullptr;
  void (*update_bool_dispatcher)(short category, bool value) = nullptr;
  void (*update_short_dispatcher)(short category, short value) = nullptr;  // radio groups
  void (*update_fixed_dispatcher)(short category, long value) = nullptr;   // 16.16
};

// The one record of the process.
ToolTrackingHooks& tool_tracking_hooks();

// Puts a record in place for its lifetime (tests), restoring the previous one after.
class ToolTrackingHooksScope {
 public:
  explicit ToolTrackingHooksScope(ToolTrackingHooks const& replacement);
  ~ToolTrackingHooksScope();
  ToolTrackingHooksScope(const ToolTrackingHooksScope&) = delete;
  ToolTrackingHooksScope& operator=(const ToolTrackingHooksScope&) = delete;

 private:
  ToolTrackingHooks previous_;
};
