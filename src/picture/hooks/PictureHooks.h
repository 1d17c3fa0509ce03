// What the layer tree needs of the interface around it (cursor, alerts, control refreshes,
// invalidation, menus). The application installs these when its shell starts; until then, and in
// tools without an interface, every notification is simply not sent.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class cruiser;
class canvas;
class picture;
struct queue;

// The stop alert the layer tree shows when memory for an item, a note or an undo record cannot be
// had.
constexpr short kAlertOutOfMemory = 11;

struct PictureHooks {
  void (*set_cursor)(int id) = nullptr;    // 4 busy, -1 arrow
  void (*stop_alert)(short id) = nullptr;  // numbered stop alert
  void (*note_alert)(short id) = nullptr;  // numbered note alert
  void (*sys_beep)() = nullptr;
  void (*update_void_dispatcher)(short category, bool) = nullptr;
  void (*menu_update)() = nullptr;
  void (*flo_reset)(bool) = nullptr;                  // reset the layer controls
  void (*do_floater_inval)(cruiser* item) = nullptr;  // invalidate an item on screen
  void (*inval_floating_selection)(canvas* doc, cruiser* item) = nullptr;
  void (*mask_list_reset)() = nullptr;
  void (*update_layer_thumb)(cruiser* item) = nullptr;  // layers palette thumbnail
  void (*toggle_tracing_paper)(bool on) = nullptr;
  bool (*clone_tracing)() = nullptr;  // tracing paper is on
  void (*init_flo_list)() = nullptr;  // rebuild the layer list
  void (*update_layer_corner_info)(bool) = nullptr;
  void (*enable_disable_objects_in_updt_cat)(bool enable, short category, bool) = nullptr;
  bool (*temp_suspend_broadcasting)() = nullptr;  // returns the previous state
  void (*temp_resume_broadcasting)(bool previous) = nullptr;

  // The progress window of long operations: a title in UTF-8; the fraction 0..1 answers true
  // when the user asked to stop.
  void (*progress_start)(char const* title) = nullptr;
  bool (*progress_fraction)(float fraction) = nullptr;
  void (*progress_done)() = nullptr;
  // Moves the progress bar without offering to stop; and whether the user asked to cancel the
  // running operation (a cancel key waiting, or one seen before).
  void (*progress_report)(float fraction) = nullptr;
  bool (*test_abort)() = nullptr;
  // Fits an item's layer mask to the document's bounds.
  void (*layer_mask_cover_oversize)(cruiser* item, Rect const& document_bounds, bool) = nullptr;
  // Moves a picture's selection friskets by a 16.16 vector (x first), and its annotation records.
  void (*translate_frisket_queue)(queue* friskets, int32_t const* delta) = nullptr;
  void (*translate_annotations)(picture* p, short dx, short dy) = nullptr;
  // A layer whose visible image is drawn from its other planes (liquid ink) draws it again over r
  // (its own coordinates; all of it when none) after they changed other than by painting.
  void (*redraw_media_layer)(picture* p, Rect const* r) = nullptr;
};

// The one table of the process.
PictureHooks& picture_hooks();

// Convenience senders: each does nothing while its hook is not installed.
void host_set_cursor(int id);
void host_stop_alert(short id);
void host_note_alert(short id);
void host_sys_beep();
void host_update_void(short category);
void host_menu_update();
void host_flo_reset(bool full);
void host_floater_inval(cruiser* item);
// Redraws an item's area (all of `doc` for the document or none) with what lies behind it: the
// lens layers from the item up through the canvas's inval_back, then the window.
void host_inval_floating_selection(canvas* doc, cruiser* item);
void host_mask_list_reset();
void host_redraw_media_layer(picture* p, Rect const* r);
// Without a progress hook nothing shows and nothing asks to stop.
void host_progress_start(char const* title);
bool host_progress_fraction(float fraction);
void host_progress_done();
void host_progress_report(float fraction);
bool host_test_abort();  // false without the hook
