// The layer adjuster's press: picks the layer under the pointer, selects it, floats the selection
// when the press lands inside it, duplicates with Alt, drags the selected layers once the pointer
// has left the dead zone about the press (one undo step and one token), released over another
// document window copies them into that document instead, and with no layer under the pointer
// drags a rubber band that selects the layers it touches. Handle presses go to the layer handles
// first. Released over the image portfolio, the current layer is stored there.
#pragma once

#include <cstdint>

#include "docwindow/layertools/LayerPointerRules.h"

struct DocEvent;
class cruiser;
class cruiser_group;
class picture;
class canvas;

// Cursors of the press: the move and the copying move; the watch while a layer is being made.
constexpr int kLayerMoveCursor = 224;
constexpr int kLayerCopyCursor = 402;
constexpr int kLayerWaitCursor = 4;
constexpr short kLayerAdjusterTool = 2;
constexpr short kDirectSelectionTool = 32;

// `copy` is the Alt key; `use_current` acts on the current layer without hit test or drag;
// `treat_as_inside` floats the selection without testing the press against it. The drag is
// tracked here: nothing follows for the tool (false).
bool ptr_down(DocEvent const& event, bool copy, bool use_current, bool treat_as_inside);

// The layer under the event's point, top down: hidden and locked layers are passed over, groups
// are never hit themselves, image layers by their pixel's transparency where their mask is in
// use. `group` is the hit layer's enclosing closed group (none when not in one) and `on_shadow`
// tells a text layer's shadow was hit.
cruiser* floater_hit_test(DocEvent const& event, bool& on_shadow, cruiser_group*& group);

// Picks the members of `group` whose rectangles overlap or touch `band` (picture pixels): with
// `toggle` their selection flips, without it they are selected. Open groups are searched, hidden
// and locked members passed over. On the document the first selected layer becomes current.
void pick_floaters_within(cruiser_group* group, Rect const& band, bool toggle);

// The press remembered for the next one's double-click test.
PointerPress& last_pointer_press();

// Installs ptr_down in the tools' record.
void install_layer_pointer();
