// What the built-in layers whose tools work in the document window share while their dialog is
// up: the tools' cursors, the drag that follows the pointer over the document, the keys and presses
// the dialog's filter takes alike, its sliders and its tool buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "palettes/sliders/LegacySlider.h"
#include "raster/RasterTypes.h"

struct AIKDWUserSuite;
struct PictureSuite;

namespace platform {
class Dialog;
class DialogHost;
struct Event;
}  // namespace platform

namespace builtin {

// Cursor `id` when the program has it; -1 the arrow.
void set_tool_cursor(int id);

// The next pointer position of a drag over the document window `window`, in its coordinates,
// while the button is held; false once the release point was given (`released`) or no event came.
bool next_drag_point(platform::DialogHost* host, void* window, bool& released, Point& at);

// Follows a drag from `centre`, a layer point, with a circle about it over the document window
// `window`, each circle inverted twice so that none is left when the button is up (`mouse` gives
// the window points). Answers the last circle's radius, 0 when there was none, and in `last` the
// layer point the drag ended at.
float drag_circle(std::function<bool(Point&)> const& mouse, void* window, Point centre,
                  Point (*to_layer)(Point), Point (*to_window)(Point), Point& last);

// A screen point in the document window's coordinates; false when it is not over its content.
// Without the host's hook the point stays as it is.
bool to_document(void* window, Point& p);

// Where a mouse-down inside the dialog's window lies in its content; none for one elsewhere.
std::optional<Point> press_in_dialog(platform::Dialog const& d, platform::Event const& e);

// The keys these dialogs take alike: Return and Enter choose `ok`, a bare "a" calls `redraw_all`,
// and with Control or Command a key goes to the host, for its Undo and Redo. Answers what the
// filter answers for the key.
bool tool_dialog_key(platform::Dialog& d, platform::Event const& e, int& item, int ok,
                     std::function<void()> const& redraw_all, AIKDWUserSuite const* user,
                     PictureSuite const* pictures);

// Whether a shower of raindrops stops: at a click, or, with a script that answers by itself and so
// nobody to click, after `most` drops (`drops` counts them).
bool raindrops_stopped(platform::DialogHost* host, int& drops, int most);

// A slider over dialog item `item` between a label column and a value column, drawn as the item;
// none without memory.
slider* item_slider(platform::Dialog& d, int item, short label_width, short value_width, long min, long max,
                    long* value, const char* title, palettes::slider_report_proc report, long step);

// Tool button `item` becomes the current tool (`item - offset`): the old button and the new one
// are drawn again. Nothing when it is the current one already.
void choose_tool(platform::Dialog& d, int16_t& tool, int item, int offset);

}  // namespace builtin
