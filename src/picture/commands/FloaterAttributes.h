// The attributes that the layer controls give one layer or item of the current document: opacity
// (through the "layer-opacity" data source), the feather of its selection paths, a shape's line
// width and fill, item masking, name, position and composite method in one step, and rendering
// its selection paths again. Opacities are 16-bit (65535 opaque); feather and widths are 16.16.
#pragma once

#include <cstdint>

#include "framework/DataSource.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Picture.h"

class cruiser;
class layer;
class picture;
class shape;
struct queue;

constexpr std::uint16_t kTokenFloatingItemMasking = 99;
constexpr std::uint16_t kTokenFloatingRestoreFrisket = 101;
constexpr std::uint16_t kTokenShapeFill = 210;

// The holder of "layer-opacity". Values the program writes (assignment) come back as no command;
// a change made through the data source by a bound control runs the layers palette's opacity
// command.
class FloaterOpacity : public Vonti::Tessary::Framework::IDataListener {
 public:
  FloaterOpacity();
  ~FloaterOpacity() override = default;

  operator long() const { return source_.getValue(); }
  FloaterOpacity& operator=(long const& value);
  void onSourceChanged(Vonti::Tessary::Framework::IDataSource const* source) override;

  Vonti::Tessary::Framework::DataSource<long>& source() { return source_; }
  // Where a legacy slider keeps its value pointer; it writes in place and runs its own response.
  long* address() { return source_.address(); }

 private:
  Vonti::Tessary::Framework::DataSource<long> source_{"layer-opacity", 65535};
  bool suppress_ = false;
};

// The one opacity of the layer controls.
FloaterOpacity& floater_opacity();

// Shows `value` in the controls and gives it to the item: a shape's fill opacity, or an image,
// plug-in, watercolour or liquid-ink layer's opacity with an undo frame. Clamped to 0..65535.
void new_opacity_value(cruiser* item, long value);

// Feathers a layer's selection paths and renders them again. Refused with alert 348 unless the
// selection is made of paths, and with alert 249 when `record_undo` and no frame can be opened;
// a refusal shows the feather control's previous value again.
void new_feather_value(picture* layer, long feather, bool record_undo);
void set_queue_feather(queue* friskets, long feather);

// A shape's line width; stroked exactly when the width is above 0.
void new_linewidth_value(cruiser* item, long width);
void set_shape_fill(shape* s, bool on);
void change_fill_proc(cruiser* item);
// The fill check box: every selected shape, one undo frame, token 210.
void shape_fill_changeproc(short control, bool on);
void rec_shape_fill(bool on);

// Item masking: mode 0 off, 1 on and inverted, 2 on (`protect_mode`); the pop-up shows mode + 1.
void mode_to_bools(short mode, bool* on, bool* inverted);
// The current layer's masking mode (loading it into the module state); 0 for other items.
short get_item_mask_value();
// Applies pop-up item 1..3 to a layer without undo or recording.
void item_popup_changed(layer* l, short item);
// The masking pop-up's command (mode 0..2): undo frame, token 99 with flag 1.
void external_set_item_mask(short mode);
void rec_floatwin_masking(bool item, short value);
// Item masking off in the controls' state (no layer, or an item without masking).
void clear_item_masking_state();
// The pop-up's item as the module keeps it (1..3).
short item_masking_popup_item();

// Renames the item and, when a move is non-zero or the method differs from a pixel layer's, moves
// it (a group with its members) and stores the method; refreshes the list, marks the document.
void change_float_item(cruiser* item, TKVStringUTF8 const& name, short dv, short dh, short method);
// The same with a length-prefixed name; none leaves the name.
void change_float_item(cruiser* item, unsigned char const* name, short dv, short dh, short method);

// A path turned back into an outline (flag 0x2) that is not a representative, at any depth.
bool find_restore_frisket_queue(queue* friskets);
// Renders a layer's outlined paths again, undoably; alert 359 when it has none.
void restore_frisket(picture* layer);
void rec_floatwin_restore_frisket();
