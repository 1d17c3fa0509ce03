// The options dialogs of a layer, opened by a double click in the layers list or the Layer
// Attributes command: the name, note and position of any layer, with the image-map region and the
// masking of image layers, groups and shapes (dialog 128), of a liquid-ink layer with its ink
// settings (542), of a watercolour layer (543), and the
// document's own note and image-map default (1002). Applying one is one undo step and one
// recorded script step.
#pragma once

#include <string>

#include "app/commands/CommandsTypes.h"

class cruiser;
namespace platform {
class DialogHost;
}

// The longest layer name, in characters.
constexpr int kLayerNameCharacters = 31;

// What the layer dialogs return on OK.
struct LayerOptionsResult {
  short top = 0;
  short left = 0;
  std::string name;  // UTF-8
  std::string note;  // UTF-8, at most 255 bytes
};

// Dialog 128 for the item; true on OK with the results filled in. The region flags and the
// masking are applied to the item here (the masking with its own undo step).
bool floating_picture_name_dialog(platform::DialogHost& host, cruiser* item, LayerOptionsResult& out);
// Dialog 543.
bool water_color_layer_name_dialog(platform::DialogHost& host, cruiser* item, LayerOptionsResult& out);

// Dialog 542 for a liquid-ink layer: the common fields and the ink's threshold (-0.5 to 2) and
// amount (0 to 10) on sliders, read from and returned in `threshold` and `amount`.
bool liquid_ink_layer_name_dialog(platform::DialogHost& host, cruiser* item, LayerOptionsResult& out,
                                  float& threshold, float& amount);

// Runs the item's dialog and applies the result; true on OK. On the program's dialog host, or
// false without one.
bool do_floater_options(platform::DialogHost& host, cruiser* item);
bool do_floater_options(cruiser* item);
bool do_water_color_layer_options(platform::DialogHost& host, cruiser* item);
bool do_water_color_layer_options(cruiser* item);
// OK also sets the layer's composite method to 0 and records the ink settings.
bool do_liquid_ink_layer_options(platform::DialogHost& host, cruiser* item);
bool do_liquid_ink_layer_options(cruiser* item);

// The document's note and image-map default; true once the dialog has closed, false without a
// document or when it cannot be shown.
bool get_picture_info(platform::DialogHost& host);
bool get_picture_info();

// How many characters (not bytes) a UTF-8 text holds.
std::size_t utf8_characters(const std::string& text);

// "MenuFile|Get_Info", and "MenuLayers|Layer_Attributes": the current layer's dialog by its kind,
// as a double click on its row opens it.
void CMDGetInfo(const CMDParams& params);
void CMDFloaterAttributes(const CMDParams& params);
