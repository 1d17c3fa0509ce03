// The ways a palette object class is built by the factory, named by the rows of
// ObjectClasses.def: each is a template over the class that calls the constructor of that form.
// Record builders leave `ok` false for a record that does not read; picture builders give the
// object flags 0 (anchoring comes with the palette's layout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "palettes/PaletteObj.h"

namespace palettes::object_builders {

using RecordBuilder = palette_obj* (*)(const std::uint8_t*& cursor, std::size_t size, palette* owner,
                                       TQueue* rb_groups, std::int32_t flags, bool* ok);
using PictureBuilder = palette_obj* (*)(short id, short type, palette* owner, palette_state* state,
                                        rb_group* group, const ::picture* pic, bool flag_a, bool flag_b);

// --- From a record ------------------------------------------------------------------------------
template <class T>
palette_obj* cursor_only(const std::uint8_t*& cursor, std::size_t size, palette*, TQueue*, std::int32_t,
                         bool* ok) {
  return new (std::nothrow) T(cursor, size, ok);
}
template <class T>
palette_obj* with_palette(const std::uint8_t*& cursor, std::size_t size, palette* owner, TQueue*,
                          std::int32_t, bool* ok) {
  return new (std::nothrow) T(cursor, size, owner, ok);
}
template <class T>
palette_obj* with_groups(const std::uint8_t*& cursor, std::size_t size, palette*, TQueue* groups,
                         std::int32_t, bool* ok) {
  return new (std::nothrow) T(cursor, size, groups, ok);
}
template <class T>
palette_obj* with_palette_groups(const std::uint8_t*& cursor, std::size_t size, palette* owner,
                                 TQueue* groups, std::int32_t, bool* ok) {
  return new (std::nothrow) T(cursor, size, owner, groups, ok);
}
// A slider record, or with kSliderAsEditField the edit field read from it (type 27 after).
palette_obj* slider_or_field_record(const std::uint8_t*& cursor, std::size_t size, palette* owner,
                                    std::int32_t flags, bool* ok);
template <class T>
palette_obj* slider_or_field(const std::uint8_t*& cursor, std::size_t size, palette* owner, TQueue*,
                             std::int32_t flags, bool* ok) {
  return slider_or_field_record(cursor, size, owner, flags, ok);
}
template <class T>
palette_obj* edit_field(const std::uint8_t*& cursor, std::size_t size, palette* owner, TQueue*, std::int32_t,
                        bool* ok) {
  return new (std::nothrow) T(cursor, size, owner, false, ok);
}

// --- From a picture -----------------------------------------------------------------------------
// Some classes take the picture as changeable: the factory never hands over one it may not change.
template <class T>
palette_obj* plain(short id, short type, palette* owner, palette_state* state, rb_group*,
                   const ::picture* pic, bool, bool) {
  return new (std::nothrow) T(id, type, 0, owner, state, const_cast<::picture*>(pic));
}
template <class T>
palette_obj* with_flag_a(short id, short type, palette* owner, palette_state* state, rb_group*,
                         const ::picture* pic, bool flag_a, bool) {
  return new (std::nothrow) T(id, type, 0, owner, state, const_cast<::picture*>(pic), flag_a);
}
template <class T>
palette_obj* with_flag_b(short id, short type, palette* owner, palette_state* state, rb_group*,
                         const ::picture* pic, bool, bool flag_b) {
  return new (std::nothrow) T(id, type, 0, owner, state, const_cast<::picture*>(pic), flag_b);
}
template <class T>
palette_obj* with_group(short id, short type, palette* owner, palette_state* state, rb_group* group,
                        const ::picture* pic, bool, bool) {
  return new (std::nothrow) T(id, type, 0, owner, state, const_cast<::picture*>(pic), group);
}
template <class T>
palette_obj* with_flag_a_group(short id, short type, palette* owner, palette_state* state, rb_group* group,
                               const ::picture* pic, bool flag_a, bool) {
  return new (std::nothrow) T(id, type, 0, owner, state, const_cast<::picture*>(pic), flag_a, group);
}
// The class is not made from a picture yet.
template <class T>
constexpr PictureBuilder no_picture = nullptr;

}  // namespace palettes::object_builders
