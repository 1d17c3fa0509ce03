// Window objects: every window that the event dispatcher serves (document
// windows, floating palettes, the colour-set and frame-stack windows, the
// hidden selector window) has a plain record of method slots, filled by kind,
// that sits in one global queue. A kind's initialiser runs its parent kind's
// first and then replaces some slots. The platform window holds a typed
// pointer to its object; `find_object` reads it back.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"
#include "base/Event.h"
#include "base/Geometry.h"

namespace platform {
class Backend;
class Dialog;
class DialogHost;
}  // namespace platform
struct popup_record;
struct Point;
class cruiser;
struct mask_entry;
struct SFDirectory;

// One bit per kind in an object's ancestry.
enum WindowKind : std::uint32_t {
  kQueueKind = 0x1,
  kWindowKind = 0x2,
  kMenuWindowKind = 0x4,
  kEditWindowKind = 0x8,  // a document window; not of the window kind
  kWindoidKind = 0x10,
  kSelectorWindowKind = 0x100,
  kColorSetWindowKind = 0x20000,
  kFrameStackWindowKind = 0x100000,
  kCompiledInterfaceKind = 0x80000000,
};

// The element of the queue of window objects: a circular, doubly linked list
// whose lone head points to itself both ways. The queue methods take the
// object they are called on first, without using it.
struct Queue {
  Queue* next = nullptr;
  Queue* prev = nullptr;
  std::uint32_t kind = 0;
  void (*InsQueue)(Queue* self, Queue* after, Queue* element) = nullptr;
  Queue* (*RemQueue)(Queue* self, Queue* element) = nullptr;  // the element that followed
  Queue* (*InitQueue)(Queue* self, Queue* head) = nullptr;
  bool (*EmptyQueue)(Queue* self, Queue* head) = nullptr;
  short (*CountQueue)(Queue* self, Queue* head) = nullptr;
};

// Events reach the methods with the event's point in screen coordinates,
// except content mouse-downs and cursor tracking, whose point is made local
// to the window's content first.
struct window_obj : Queue {
  platform::Window* window = nullptr;
  // The object the window held before this one took it over.
  window_obj* saved_refcon = nullptr;
  bool shown = false;  // shown as far as the palette menus are concerned

  void (*Init)(window_obj* obj, platform::Window* window) = nullptr;
  void (*Destroy)(window_obj* obj) = nullptr;
  // `event` is null when pending updates are flushed outside the event loop.
  void (*update_event)(window_obj* obj, const platform::Event* event) = nullptr;
  void (*activate_event)(window_obj* obj, const platform::Event& event) = nullptr;
  void (*mouse_down_event)(window_obj* obj, const platform::Event& event) = nullptr;
  void (*mouse_up_event)(window_obj* obj, const platform::Event& event) = nullptr;
  void (*track_cursor)(window_obj* obj, const platform::Event& event) = nullptr;
  // 0: nothing added; above 0: `region` (local) holds the object's region; 2: that region alone counts.
  short (*cursor_region)(window_obj* obj, platform::Point point, bool in_this_window,
                         platform::Rect& region) = nullptr;
  void (*go_away)(window_obj* obj) = nullptr;
  void (*drag)(window_obj* obj, const platform::Event& event) = nullptr;
  void (*grow)(window_obj* obj, const platform::Event& event) = nullptr;
  void (*zoom)(window_obj* obj, bool zoom_out) = nullptr;
};

// A window listed in a menu (floating palettes and windoids).
struct menu_window_obj : window_obj {
  short menu_item = 0;  // 0 or less: none
  bool open = false;    // open by the user's choice (its item is checked)
  platform::MenuRef menu = nullptr;
  void (*show_hide)(window_obj* obj, bool show) = nullptr;
  void (*window_menu)(window_obj* obj) = nullptr;
};

struct windoid_obj : menu_window_obj {
  void (*process_item)(window_obj* obj, short item, const platform::Event& event) = nullptr;
};

struct color_set_window_object : windoid_obj {};
struct frame_stack_object : windoid_obj {};

namespace palettes {
struct palette;
class palette_obj;
class rect_rb_icon_object;
struct rb_group;
}  // namespace palettes
struct compiled_interface_object : windoid_obj {
  palettes::palette* palette_shown = nullptr;
};

// A document window's record; the document window appends its own fields.
class canvas;

// A document window's object: it knows the document it shows.
struct edit_obj : window_obj {
  canvas* doc = nullptr;
};

// The control that currently shows itself in the shared selector window and
// takes its events.
class CSelectorWindow {
 public:
  virtual ~CSelectorWindow() = default;
  virtual void update_event(const platform::Event* event) = 0;
  // The press in screen coordinates.
  virtual void mouse_down_event(const platform::Event& event) = 0;
  virtual bool key_down_event(const platform::Event& event) = 0;
  // The pointer local to the selector window's content.
  virtual void update_tooltip(const platform::Event& event) = 0;
  virtual void activate_event(const platform::Event& event) = 0;
};

struct selector_window_obj : window_obj {
  CSelectorWindow* control = nullptr;  // set by the control that shows itself there
  std::uint32_t list = 0;              // the list shown; cleared on Init and on deactivation
};

class CDropDownListControl;

// What window objects need of the program around them. Start-up installs it;
// a hook left null is skipped.
struct WindowObjectHooks {
  platform::Backend* backend = nullptr;    // drags, the window order and showing the screen
  void (*set_cursor)(short id) = nullptr;  // -1 the arrow
  void (*stop_tool_action)() = nullptr;    // the current tool ends what it was doing
  bool (*edit_null_active)() = nullptr;    // the current tool is busy with a drag
  void (*dispose_tool_tip)() = nullptr;    // removes the tool tip shown anywhere
  // Fills a document-window object's slots with the document window's methods.
  void (*fill_edit_slots)(window_obj* obj) = nullptr;
  // Whether the command of that key may run now (custom-palette buttons).
  bool (*is_command_enabled)(const char* key) = nullptr;
  // The cursor of a control that names a cursor category (the mixer pad's), for the event's
  // modifier keys; -1 the arrow.
  short (*category_cursor)(short category, const platform::Event& event) = nullptr;
  // A movable modal dialog runs: only the Toolbox's tool rectangles react.
  bool (*in_moveable_modal)() = nullptr;
  // The menu items of an update category take their titles and check marks again.
  void (*update_menu_category)(short category, bool checked) = nullptr;
  // A control-click in a list of the palettes: the context menu of list `kind` (0 layers, 1 mask
  // channels, 2 scripts, 3 a layer's mask, 4 the brush tracker) at the event's screen point, for
  // the row's layer (or none).
  void (*context_menu)(short kind, const platform::Event& event, cruiser* layer) = nullptr;
  // A double click on a channel row of the Channels card: the channel's attributes dialog.
  void (*mask_attributes)(mask_entry* row) = nullptr;
  // The palette visibility service: hides every palette remembering which showed, shows those
  // again, tells whether any shows, and hears that the palette of a main palette id showed or hid.
  void (*hide_all)() = nullptr;
  void (*show_all)() = nullptr;
  bool (*any_visible)() = nullptr;
  void (*visibility_changed)(short palette_id, bool visible) = nullptr;
  // Whether the user has the palette of a main palette id shown (none installed: shown).
  bool (*is_visible)(short palette_id) = nullptr;
  // Runs a control's named procedure (length-prefixed) for the control, with an item number (0
  // unless a menu chose one) and the event's modifier keys.
  void (*run_procedure)(const unsigned char* name, palettes::palette_obj* control, long item,
                        short modifiers) = nullptr;
  // The window of the current document edit area; null when there is none.
  platform::Window* (*current_edit_window)() = nullptr;
  // Reports a failure the user cannot act on (stop alert 6 with the text, or the log).
  void (*error)(const char* text) = nullptr;
  // Opens the options of the tool of that number, or of that (length-prefixed) name.
  void (*tool_double_click)(short tool) = nullptr;
  void (*tool_double_click_name)(unsigned char* name) = nullptr;
  // Performs a menu choice (menu id high, item low) as if chosen from the menu bar, for a control.
  void (*do_menu)(long menu_and_item, short modifiers, palettes::palette_obj* control) = nullptr;
  // The command number of a command name; -1 for a name that is none.
  int (*name_to_command)(const char* name) = nullptr;
  // The id of the floaters menu.
  short (*floaters_menu_id)() = nullptr;
  // While a menu is being torn off or the function keys are being customised, a chosen menu item
  // is handed back through the tear-off result rather than run.
  bool (*tearing_off_menu)() = nullptr;
  bool (*customizing_keys)() = nullptr;
  void (*set_tear_off_menu_result)(long menu_and_item) = nullptr;
  // Shows note alert `index` of the program's messages.
  short (*note_alert)(short index) = nullptr;
  // Files a control under the menu update categories of a command name (length-prefixed), so
  // that it enables and disables with the command's menu items; a null name takes it out of
  // every category it was filed under.
  void (*file_menu_command)(palettes::palette_obj* control, const unsigned char* name) = nullptr;
  // Drop-down lists: an item dragged out of a list and dropped at `where` (global) goes to the
  // custom palettes' drop handling with its control and index (-1: the control's selected item).
  void (*drop_list_item)(platform::Point where, CDropDownListControl* control, short index) = nullptr;
  // Dialogs: the modal dialog handlers, their pop-up records and the line reader's prompt.
  // Loading a template (item 1 the default; or hidden and centred), null when it cannot be loaded.
  std::unique_ptr<platform::Dialog> (*get_carbon_dialog)(platform::DialogHost& host, short id) = nullptr;
  std::unique_ptr<platform::Dialog> (*get_center_dialog_no_show)(platform::DialogHost& host,
                                                                 short id) = nullptr;
  // A dialog's pop-up records: the list emptied, a record installed, drawn, all removed.
  void (*popup_initialize)(platform::Dialog* dialog) = nullptr;
  void (*popup_install)(popup_record* record, platform::Dialog* dialog, short item, short title_item,
                        short menu_id, platform::Menu* menu, short* value,
                        std::function<void(platform::Dialog&, int, cairo_t*)> draw, bool check_now) = nullptr;
  void (*popup_draw)(platform::Dialog& dialog, int item, cairo_t* cr) = nullptr;
  void (*popup_terminate)(platform::Dialog* dialog) = nullptr;
  // The modal loops' wait: pointer moves come back as null events; true for any other event.
  bool (*get_modal_event)(platform::EventMask mask, platform::Event* event,
                          std::uint64_t sleep_ticks) = nullptr;
  void (*modal_menu_state)(bool on) = nullptr;
  // Frames `box` (content coordinates) as a group, titled with item `item` + 1's text when asked.
  void (*frame_titled_box)(platform::Dialog& dialog, cairo_t* cr, platform::Rect box, int item,
                           bool titled) = nullptr;
  // The open-file dialog: false when cancelled, else the chosen file's path.
  bool (*open_file_dialog)(const std::string& prompt, std::uint32_t type, bool exact_type,
                           SFDirectory* folder, std::string* path) = nullptr;
  // Interface pictures: the reference number of the application's resource file (-1: none).
  std::int16_t (*application_resource_file)() = nullptr;
  // Icon buttons: the pop-up of a held button's alternatives (its mirror group), tracked until
  // the button is released.
  void (*popup_tool_change)(palettes::rect_rb_icon_object* button, palettes::rb_group* group) = nullptr;
};

WindowObjectHooks& window_object_hooks();

// A press at `where` in the content of `window`, as the mouse-down a context menu drops at (screen
// coordinates), for lists that open one on a control-click.
platform::Event content_press_event(platform::Window* window, const Point& where, long when,
                                    unsigned short modifiers);

// Installs a host for the life of the scope and puts the one before back.
class ScopedWindowObjectHooks {
 public:
  explicit ScopedWindowObjectHooks(const WindowObjectHooks& host);
  ~ScopedWindowObjectHooks();
  ScopedWindowObjectHooks(const ScopedWindowObjectHooks&) = delete;
  ScopedWindowObjectHooks& operator=(const ScopedWindowObjectHooks&) = delete;

 private:
  WindowObjectHooks saved_;
};

// The queue head; every live window object is an element of its queue.
extern Queue* windows;
// The object that took the last mouse-down in a window's content; it takes the next mouse-up.
extern window_obj* mouse_up_object;
// Window drags stay within this rectangle (screen).
extern platform::Rect dragLimitRect;
// The hidden selector window that drop-down lists show in.
extern platform::Window* glSelectorWindow;
// A press at `where` (screen pixels) outside the shown selector window hides it.
void hide_selector_window_outside(platform::Point where);

// The queue methods.
void Q__InsQueue(Queue* self, Queue* after, Queue* element);
Queue* Q__RemQueue(Queue* self, Queue* element);
Queue* Q__InitQueue(Queue* self, Queue* head);
bool Q__EmptyQueue(Queue* self, Queue* head);
short Q__CountQueue(Queue* self, Queue* head);

// Sets `kind` to 0 and runs the initialiser of `kind`; a kind that cannot be
// made on its own (2, 4 and 16 among them) leaves the object untouched with
// kind 0. The caller allocates the record of that kind, then calls its Init.
void blessD(Queue* object, std::uint32_t kind);
// True when the object's kind has any of `bits`.
bool member(const Queue* object, std::uint32_t bits);

// Makes the queue head once (start-up); later calls keep it.
Queue* make_window_queue();
// Forgets the queue (tests, shut-down); the objects stay their owners'.
void reset_window_queue();

// The base methods.
void WIN__Init(window_obj* obj, platform::Window* window);
void WIN__Destroy(window_obj* obj);
void WIN__update_event(window_obj* obj, const platform::Event* event);
void WIN__activate_event(window_obj* obj, const platform::Event& event);
void WIN__mouse_down_event(window_obj* obj, const platform::Event& event);
void WIN__mouse_up_event(window_obj* obj, const platform::Event& event);
void WIN__track_cursor(window_obj* obj, const platform::Event& event);
short WIN__cursor_region(window_obj* obj, platform::Point point, bool in_this_window, platform::Rect& region);
void WIN__go_away(window_obj* obj);
void WIN__drag(window_obj* obj, const platform::Event& event);
void WIN__grow(window_obj* obj, const platform::Event& event);
void WIN__zoom(window_obj* obj, bool zoom_out);

void EDI__Init(window_obj* obj, platform::Window* window);

void MWN__Init(window_obj* obj, platform::Window* window);
void MWN__go_away(window_obj* obj);
void MWN__show_hide(window_obj* obj, bool show);
void MWN__window_menu(window_obj* obj);

void WOI__update_event(window_obj* obj, const platform::Event* event);
void WOI__mouse_down_event(window_obj* obj, const platform::Event& event);
void WOI__process_item(window_obj* obj, short item, const platform::Event& event);

void SRW__Init(window_obj* obj, platform::Window* window);
void SRW__update_event(window_obj* obj, const platform::Event* event);
void SRW__activate_event(window_obj* obj, const platform::Event& event);
// The press local to the window's content, as the dispatcher gives it; the control gets it on the
// screen.
void SRW__mouse_down_event(window_obj* obj, const platform::Event& event);
void SRW__track_cursor(window_obj* obj, const platform::Event& event);
// Not a slot: the dispatcher offers keys to the selector window while it shows.
// False when the object or its control is missing, else the control's answer.
bool SRW__key_down_event(window_obj* obj, const platform::Event& event);

// Moves the object behind the queue's first element (first when it is alone):
// where a window brought to the front goes.
void move_behind_first(window_obj* obj);
// Brings the object's window to the front of its layer and its object behind the first element.
void bring_object_to_front(window_obj* obj);

// The window's object: null for no window, for a window without one, and for
// an object that belongs to another window.
window_obj* find_object(const platform::Window* window);
// The window has a document-window object.
bool is_editing_window(const platform::Window* window);
// The window's object is of the menu-window kind.
bool is_windoid(const platform::Window* window);
// Walking the windows from the front, the last one of the menu-window kind met
// before the first document window; null when none.
platform::Window* last_windoid();
// The front-most visible document window; null when none.
platform::Window* front_editing_window();

// Serves an update event inside modal loops: the window's object draws it,
// except a document window while the current tool is busy with a drag.
void DoUpdateEvent(const platform::Event& event);
