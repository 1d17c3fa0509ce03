// The attributes that the layer controls give layers and shapes (opacity, feather, shape line
// width, name, position and composite method), and the opacity value those controls share.
// Values are 16.16 fixed point: 65536 is 1.0.
#pragma once

class cruiser;
class picture;
class shape;

// The opacity the layer controls show. Assignment sets it without a response; Set is how the
// interface changes it, and runs the response the layer operations installed.
class FloaterOpacity {
 public:
  operator long() const { return value_; }
  FloaterOpacity& operator=(long value) {
    value_ = value;
    return *this;
  }
  // Where a slider keeps its value pointer.
  long* address() { return &value_; }
  void Set(long value);

  // Runs after Set; none: nothing responds.
  void (*on_change)() = nullptr;

 private:
  long value_ = 0;
};

// The one opacity of the layer controls.
FloaterOpacity& floater_opacity();

// An image, watercolour or liquid-ink layer gets the opacity (clamped to 0..65535) with an undo
// frame; a shape gets it as its fill and stroke opacity. Other items are left alone.
void new_opacity_value(cruiser* element, long value);
// Gives a layer the feather radius; with `record` an undo frame keeps the old one first.
void new_feather_value(picture* layer, long value, bool record);
// Gives a shape its stroke width.
void new_linewidth_value(shape* s, long value);
// Renames the element (length-prefixed name, none leaves it) and, when a move is non-zero or the
// method differs from a pixel layer's, moves it (a group with its members) and stores the method
// on pixel layers; redraws the layers list and marks the document changed.
void change_float_item(cruiser* element, unsigned char const* name, short vertical, short horizontal,
                       short method);
// Brings the layer controls and the layers list in step with the current layer.
void flo_reset(bool full);
