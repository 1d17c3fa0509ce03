/*
 * Walks a picture's circular annotation list to pack, move or scale its records, and appends new
 * ones at the tail so that list order survives packing and copying. The packed form carries both
 * points and the text but not the flag, which only a direct copy keeps.
 */
#include "picture/model/Annotations.h"

#include <cstring>
#include <new>

#include "picture/model/Picture.h"

namespace {

// The link is read after `f` returns, so `f` must not unlink or free the record it is given.
template <typename F>
void each_annotation(picture* p, F&& f) {
  if (!p) return;
  for (queue* q = p->annotations.next; q && q != &p->annotations; q = q->next)
    f(*static_cast<annotation_record*>(q));
}

void put16(std::uint8_t* at, short v) { std::memcpy(at, &v, 2); }
short get16(std::uint8_t const* at) {
  short v;
  std::memcpy(&v, at, 2);
  return v;
}

// Adding half the old size before dividing rounds the result: 3 going from 4 to 6 gives (18 + 2) /
// 4 = 5. The old size must not be zero.
short scaled(short value, short old_size, short new_size) {
  return short((std::int32_t(value) * new_size + old_size / 2) / old_size);
}

}  // namespace

std::vector<std::uint8_t> pack_annotations(picture const* p) {
  std::vector<std::uint8_t> out;
  if (!p) return out;
  try {
    // Reserving the full size here means the inserts below need no further allocation, which would
    // throw outside this try.
    out.reserve(std::size_t(countqueue(&p->annotations)) * kPackedAnnotationSize);
  } catch (std::bad_alloc const&) {
    return {};
  }
  each_annotation(const_cast<picture*>(p), [&out](annotation_record const& a) {
    std::uint8_t record[kPackedAnnotationSize];
    put16(record, a.src.v);
    put16(record + 2, a.src.h);
    put16(record + 4, a.dest.v);
    put16(record + 6, a.dest.h);
    std::memcpy(record + 8, a.text, kAnnotationTextSize);
    out.insert(out.end(), record, record + kPackedAnnotationSize);
  });
  return out;
}

bool unpack_annotations(picture* p, std::uint8_t const* data, std::size_t size) {
  if (!p || !data) return true;
  // Leftover bytes short of a whole record are ignored: 100 bytes give two records and leave 20
  // unread.
  for (std::size_t at = 0; at + kPackedAnnotationSize <= size; at += kPackedAnnotationSize) {
    auto* a = new (std::nothrow) annotation_record;
    if (!a) return false;
    std::uint8_t const* r = data + at;
    a->src = {get16(r), get16(r + 2)};
    a->dest = {get16(r + 4), get16(r + 6)};
    std::memcpy(a->text, r + 8, kAnnotationTextSize);
    // A text that runs through the whole field would be read past the record's end.
    a->text[kAnnotationTextSize - 1] = 0;
    insqueue(p->annotations.prev, a);
  }
  return true;
}

void copy_annotations(picture* to, picture const* from, short dh, short dv) {
  // Copying a picture onto itself would append to the list being walked and never reach its end.
  if (!to || !from || to == from) return;
  for (queue const* q = from->annotations.next; q && q != &from->annotations; q = q->next) {
    auto const& a = *static_cast<annotation_record const*>(q);
    auto* copy = new (std::nothrow) annotation_record;
    if (!copy) return;
    copy->src = {short(a.src.v + dv), short(a.src.h + dh)};
    copy->dest = {short(a.dest.v + dv), short(a.dest.h + dh)};
    std::memcpy(copy->text, a.text, kAnnotationTextSize);
    copy->flag = a.flag;
    insqueue(to->annotations.prev, copy);
  }
}

void translate_annotations(picture* p, short dh, short dv) {
  each_annotation(p, [dh, dv](annotation_record& a) {
    a.src = {short(a.src.v + dv), short(a.src.h + dh)};
    a.dest = {short(a.dest.v + dv), short(a.dest.h + dh)};
  });
}

void resize_annotations(picture* p, short old_height, short old_width, short new_height, short new_width) {
  // Both old sizes are divisors in scaled().
  if (old_height < 1 || old_width < 1) return;
  each_annotation(p, [&](annotation_record& a) {
    for (Point* pt : {&a.src, &a.dest})
      *pt = {scaled(pt->v, old_height, new_height), scaled(pt->h, old_width, new_width)};
  });
}
