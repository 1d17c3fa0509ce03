/*
 * Turns type codes into palette objects through one table, whose rows give each class its record
 * size and its two builders. unpack_object reads the stored header to find the row and hands the
 * object to its caller; add_object builds from a picture and also puts the object in a queue. A
 * failure ends in one of the two refuse functions, which report it and return null.
 */
#include "palettes/objects/ObjectFactory.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <new>

#include "palettes/WindowObjects.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/Fields.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/controls/ProgramRect.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/controls/TextObject.h"
#include "palettes/iconbuttons/IconButton.h"
#include "palettes/iconbuttons/IconButtonX.h"
#include "palettes/objects/BrowserObject.h"
#include "palettes/objects/Dividers.h"
#include "palettes/objects/FlatColorRect.h"
#include "palettes/objects/ObjectBuilders.h"
#include "palettes/objects/PackedObject.h"
#include "palettes/picturecontrols/NarrowSlider.h"
#include "palettes/picturecontrols/PictureButtons.h"
#include "palettes/picturecontrols/RectPictureButton.h"
#include "palettes/picturecontrols/ShapedShadow.h"
#include "palettes/sliders/SliderControl.h"
#include "picture/hooks/PictureHooks.h"

namespace palettes {

namespace object_builders {

// The fourth argument tells the edit field that it is reading a slider's record; the edit_field
// builder passes false there.
palette_obj* slider_or_field_record(const std::uint8_t*& cursor, std::size_t size, palette* owner,
                                    std::int32_t flags, bool* ok) {
  if (flags & kSliderAsEditField) return new (std::nothrow) edit_text_object(cursor, size, owner, true, ok);
  return new (std::nothrow) slider_object(cursor, size, owner, ok);
}

}  // namespace object_builders

namespace {

using object_builders::PictureBuilder;
using object_builders::RecordBuilder;

struct ObjectClass {
  short type;
  std::size_t record_size;
  RecordBuilder from_record;
  PictureBuilder from_picture;
};

constexpr ObjectClass kObjectClasses[] = {
#define OBJECT_CLASS(code, cls, size, record, pic) \
  {code, size, object_builders::record<cls>, object_builders::pic<cls>},
#include "palettes/objects/ObjectClasses.def"
#undef OBJECT_CLASS
};

// Derived from the class table at compile time, so the sizes given out cannot drift from those
// unpack_object checks.
constexpr auto kObjectClassSizes = [] {
  std::array<ObjectClassSize, std::size(kObjectClasses)> sizes{};
  for (std::size_t i = 0; i < sizes.size(); ++i)
    sizes[i] = {kObjectClasses[i].type, kObjectClasses[i].record_size};
  return sizes;
}();

// The first row with the type wins, so a second row with the same code would never be reached.
const ObjectClass* find_class(short type) {
  const auto* row = std::find_if(std::begin(kObjectClasses), std::end(kObjectClasses),
                                 [&](const ObjectClass& c) { return c.type == type; });
  return row == std::end(kObjectClasses) ? nullptr : row;
}

palette_obj* refuse_record() {
  host_stop_alert(kAlertOutOfMemory);
  return nullptr;
}

palette_obj* refuse_picture() {
  if (auto error = window_object_hooks().error) error("no memory for object record");
  return nullptr;
}

}  // namespace

palette_obj* unpack_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                           TQueue* rb_groups) {
  if (!cursor || size < packed_palette_obj::kSize) return refuse_record();
  packed_palette_obj header;
  // The header is swapped in a copy: the caller's bytes stay as stored, and the builder reads them
  // again from the start.
  std::copy_n(cursor, packed_palette_obj::kSize, header.bytes);
  header.swap();
  const ObjectClass* row = find_class(header.type());
  if (!row || size - packed_palette_obj::kSize < row->record_size) return refuse_record();
  const std::uint8_t* const start = cursor;
  bool ok = false;
  palette_obj* made = nullptr;
  // The nothrow new in the builders covers only the object's own storage; an allocation inside a
  // constructor can still throw, and is turned into a refusal here.
  try {
    made = row->from_record(cursor, size, owner, rb_groups, header.flags(), &ok);
  } catch (const std::bad_alloc&) {
    made = nullptr;
  }
  // An object may exist and still have failed to read its record. It is deleted, and the cursor
  // goes back to the start of the record, so a refusal never leaves it halfway.
  if (made && ok) return made;
  delete made;
  cursor = start;
  return refuse_record();
}

palette_obj* add_object(palettes::palette* owner, palette_state* state, rb_group* group, short type, short id,
                        const ::picture* pic, bool flag_a, bool flag_b) {
  const ObjectClass* row = find_class(type);
  // A row without a picture builder marks a class that can only come from a record.
  if (!row || !row->from_picture) return refuse_picture();
  palette_obj* made = nullptr;
  try {
    made = row->from_picture(id, type, owner, state, group, pic, flag_a, flag_b);
  } catch (const std::bad_alloc&) {
    made = nullptr;
  }
  if (!made) return refuse_picture();
  // The state's queue takes precedence over the owner's, and the newest object comes first. With
  // neither, the object is in no queue and the caller holds the only pointer returned.
  if (state) state->objects.PushFront(made);
  else if (owner) owner->objects.PushFront(made);
  return made;
}

std::span<const ObjectClassSize> object_class_sizes() { return kObjectClassSizes; }

bool object_class_from_record(short type) { return find_class(type) != nullptr; }

// Stricter than the record question: the row must exist and also have a picture builder.
bool object_class_from_picture(short type) {
  const ObjectClass* row = find_class(type);
  return row && row->from_picture;
}

}  // namespace palettes
