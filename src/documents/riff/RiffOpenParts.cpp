/*
 * Takes the resources and header fields of an open native record apart and puts them into the
 * document, layer or mask being filled. Blocks come in through Resource, which fetches one by type
 * and id and frees it when its scope ends; each helper then checks what it got and copies fields
 * out. read_resources runs the document-level steps in order, while layer properties pass through
 * a LayerProperties value that one function fills and another applies. Mask pixels arrive row by
 * row through ri_chunk and ri_scan instead. Fetching a resource moves the shared stream, so it
 * must not happen inside a row loop.
 */
#include "documents/riff/RiffOpenParts.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <cstring>
#include <string>
#include <vector>

#include "documents/byteorder/ByteSwapRules.h"
#include "documents/riff/NativeLayout.h"
#include "documents/riff/RiffGrids.h"
#include "documents/riff/RiffGuides.h"
#include "documents/riff/RiffRulers.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffStream.h"
#include "colour/TessaryCMM.h"
#include "documents/DocumentsHooks.h"
#include "kvcore/files/KVStream.h"
#include "outside/lumivane/Emap.h"
#include "picture/model/Annotations.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/records/UserMask.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "selection/paths/PackedFriskets.h"

namespace riff_read {

constexpr std::size_t kNoteBytes = 256;
constexpr std::uint32_t kPaperNone = 0xFFFFFFFF;

namespace {

// A resource of the record, freed with the object.
class Resource {
 public:
  // A null record or a missing resource leaves the object empty. Callers must test it before
  // data(), which dereferences the handle; size() alone works on an empty one and gives 0.
  Resource(RIFF_IO_Block* record, std::uint32_t type, short id)
      : handle_(record ? ri_GetResource(record, type, id, nullptr, nullptr) : nullptr) {}
  ~Resource() {
    if (handle_) FullDisposeHandle(handle_);
  }
  Resource(Resource const&) = delete;
  Resource& operator=(Resource const&) = delete;
  explicit operator bool() const { return handle_ != nullptr; }
  char** handle() const { return handle_; }
  std::size_t size() const { return handle_ ? std::size_t(GetHandleSize(handle_)) : 0; }
  std::uint8_t const* data() const { return reinterpret_cast<std::uint8_t const*>(*handle_); }
  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(*handle_); }
  // Hands the block over to a new owner.
  char** release() {
    // Clearing the member keeps the destructor from freeing a block that now belongs to the
    // caller.
    char** h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  char** handle_;
};

// Copies through memcpy because record fields may sit at unaligned offsets. The bytes are taken in
// host order, so the data must already have been swapped; the caller checks that at + sizeof(T)
// lies inside the block.
template <typename T>
T host(std::uint8_t const* data, std::size_t at) {
  T value;
  std::memcpy(&value, data + at, sizeof value);
  return value;
}

std::int32_t le32(std::uint8_t const* at) {
  return std::int32_t(std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
                      std::uint32_t(at[3]) << 24);
}

// A length-prefixed text of at most `room` bytes as UTF-8.
// A length-prefixed name as the writer stores it, in UTF-8; bytes that are not UTF-8 are read in
// the system encoding rather than lost.
TKVStringUTF8 pstring(std::uint8_t const* at, std::size_t room) {
  std::size_t n = at[0];
  // The count byte itself takes one of the `room` bytes, so at most room - 1 characters follow it;
  // with room 32 a count of 200 is cut to 31.
  if (n > room - 1) n = room - 1;
  std::string const bytes(reinterpret_cast<char const*>(at + 1), n);
  TKVStringUTF8 name;
  name.FromCPtr(bytes.c_str());
  if (name.ToUTF8().empty() && !bytes.empty()) name = TKVStringUTF8(bytes);
  return name;
}

}  // namespace

Rect record_bounds(RIFF_Header const& h) {
  // These two fields stay in file order when the header is swapped, hence be16 here, while rows
  // and width are used as they are.
  short const top = be16(h.caller36), left = be16(h.caller36 + 2);
  return Rect{top, left, short(top + h.rows), short(left + h.width)};
}

bool resources_intact(RIFF_IO_Block* record, long stream_length) {
  // A record without a resource list has nothing that could be damaged, so it counts as whole.
  if (!record || !record->in || record->header.resources == 0) return true;
  TKViostream& in = *record->in;
  long const here = in.tell();
  long at = record->base + long(record->header.resources);
  bool intact = false;
  // The bound ends the walk even on a very long chain of tiny records; running out of it leaves
  // the result false.
  for (int guard = 0; guard < 1 << 20; ++guard) {
    std::uint8_t length[4];
    in.clear();
    in.seek(at, TKViostream::beg);
    in.read(reinterpret_cast<char*>(length), 4);
    if (in.fail() || in.gcount() != 4) break;
    std::uint32_t const n = std::uint32_t(be32(length));
    if (n == 0) {
      intact = true;
      break;
    }
    // A length below the header size could not advance past its own header, and one beyond the
    // remaining bytes points outside the stream. With at = 900 in a stream of 1000, a length of
    // 120 is refused.
    if (n < sizeof(resource_header) || long(n) > stream_length - at) break;
    at += long(n);
  }
  // The error state has to go first, or the seek back to the caller's position would fail after a
  // short read.
  in.clear();
  in.seek(here, TKViostream::beg);
  return intact;
}

bool apply_mask_settings(RIFF_IO_Block* record, short id, user_mask* m) {
  Resource r(record, Code("MASK"), id);
  if (!r || r.size() < mask_record::kSize) return false;
  std::uint8_t const* d = r.data();
  m->viewMasked = d[mask_record::kPolarity];
  m->visible = d[mask_record::kVisible];
  m->opacity = host<std::uint16_t>(d, mask_record::kOpacity);
  m->color = host<std::uint32_t>(d, mask_record::kColour);
  std::size_t n = d[mask_record::kName];
  // The name is a count byte and its characters in a fixed field, so the count is cut to the field
  // size less one before it drives the copy.
  if (n > mask_record::kNameBytes - 1) n = mask_record::kNameBytes - 1;
  m->name[0] = std::uint8_t(n);
  std::memcpy(m->name + 1, d + mask_record::kName + 1, n);
  // The polarity byte does double duty: it is stored as viewMasked, and a 0 tells the caller to
  // invert the samples.
  return m->viewMasked == 0;
}

bool read_layer_properties(RIFF_IO_Block* record, LayerProperties& p) {
  namespace lp = layer_properties;
  Resource r(record, Code("IPAR"), 0);
  if (!r || r.size() < lp::kSize) return false;
  std::uint8_t const* d = r.data();
  p.feather = host<std::int32_t>(d, lp::kFeather);
  p.selected = d[lp::kSelected] != 0;
  p.reference = d[lp::kReference] != 0;
  p.composite_method = host<std::uint16_t>(d, lp::kCompositeMethod);
  p.transform_option = d[lp::kTransformOption];
  p.use_count = host<std::uint16_t>(d, lp::kUseCount);
  p.nesting_level = host<std::int16_t>(d, lp::kNestingLevel);
  p.opacity = host<std::uint16_t>(d, lp::kOpacity);
  p.name = pstring(d + lp::kName, 256);
  // Unlike the neighbouring fields, the origin is put together least significant byte first,
  // whatever the host order.
  p.origin[0] = le32(d + lp::kOrigin);
  p.origin[1] = le32(d + lp::kOrigin + 4);
  for (std::size_t i = 0; i < 8; ++i) p.matrices[i] = host<std::int32_t>(d, lp::kMatrices + 4 * i);
  p.instance_origin[0] = host<std::int32_t>(d, lp::kInstanceOrigin);
  p.instance_origin[1] = host<std::int32_t>(d, lp::kInstanceOrigin + 4);
  p.flag_word = host<std::uint32_t>(d, lp::kFlagWord);
  p.depth_method = host<std::uint16_t>(d, lp::kDepthMethod);
  return true;
}

// use_count and nesting_level are not applied here; a caller that needs them takes them from the
// properties itself.
void apply_layer_properties(LayerProperties const& p, layer* l) {
  namespace lp = layer_properties;
  l->feather = p.feather;
  // A zero or negative feather is still stored but switches feathering off.
  l->feathered = p.feather > 0 ? 1 : 0;
  // A layer that is already selected stays selected; the record can add the selection but not
  // remove it.
  l->selected = p.selected || l->selected;
  if (p.reference) {
    l->reference_kind = 1;
    l->retain_mask = p.transform_option;
    ref_trans& t = l->reference_transform;
    t.source_x = p.origin[0];
    t.source_y = p.origin[1];
    // The order of this table is the order of the stored values: forwards xx, xy, yx, yy, then the
    // same four backwards. Reordering it would load the wrong coefficients.
    int32_t* const matrices[8] = {&t.forwards_xx,  &t.forwards_xy,  &t.forwards_yx,  &t.forwards_yy,
                                  &t.backwards_xx, &t.backwards_xy, &t.backwards_yx, &t.backwards_yy};
    for (int i = 0; i < 8; ++i) *matrices[i] = p.matrices[i];
    t.dest_x = p.instance_origin[0];
    t.dest_y = p.instance_origin[1];
  }
  l->flags = p.flag_word;
  l->opacity = p.opacity;
  l->layer_composite_method = p.composite_method < lp::kCompositeMethods ? short(p.composite_method) : 0;
  l->depth_method = p.depth_method < lp::kDepthMethods ? short(p.depth_method) : 0;
  // An empty stored name leaves the layer the name it already has.
  if (!p.name.ToUTF8().empty()) l->name = p.name;
}

void attach_note(RIFF_IO_Block* record, cruiser* item) {
  Resource r(record, Code("NOTE"), 0);
  if (!r || r.size() == 0) return;
  unsigned char note[kNoteBytes] = {};
  std::size_t const n = r.size() < kNoteBytes ? r.size() : kNoteBytes;
  std::memcpy(note, r.data(), n);
  // The first byte counts the characters after it, so it must stay below the number of bytes
  // copied. A 10-byte resource claiming 40 characters is cut to 9.
  if (note[0] >= n) note[0] = static_cast<unsigned char>(n - 1);
  item->AddNote(note);
}

bool read_liquid_ink_parameters(RIFF_IO_Block* record, std::uint8_t out[54]) {
  Resource r(record, Code("LIPR"), 0);
  if (!r) return false;
  // From here on `out` is overwritten even when the size turns out wrong and the result is false.
  // The zeros also cover the last byte, which the older, shorter record does not supply.
  std::memset(out, 0, liquid_ink_record::kSize);
  if (r.size() == liquid_ink_record::kOlderSize) {
    std::memcpy(out, r.data(), liquid_ink_record::kOlderSize);
    convert_v9_LIPR_to_v10(out);
    return true;
  }
  if (r.size() != liquid_ink_record::kSize) return false;
  std::memcpy(out, r.data(), liquid_ink_record::kSize);
  return true;
}

}  // namespace riff_read

// Works in place. The buffer must have room for the newer size, one byte more than the older
// record, because the added last byte is written here.
void convert_v9_LIPR_to_v10(std::uint8_t* parameters) {
  // The older record's fields are stored least significant byte first; the resource table read
  // them as file order, so one more pass over the same fields gives host order.
  ByteSwapLIPR(0, long(liquid_ink_record::kOlderSize), parameters);
  parameters[liquid_ink_record::kSize - 1] = 0;
}

// Reverses the four bytes through a byte array, which avoids aliasing the float as an integer:
// bytes 3F 80 00 00 become 00 00 80 3F.
float float_swap(float value) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  std::swap(bytes[0], bytes[3]);
  std::swap(bytes[1], bytes[2]);
  std::memcpy(&value, bytes, 4);
  return value;
}

void riff_read::attach_lighting(RIFF_IO_Block* record, canvas* doc) {
  // The factory is a hook that may be unset; the chunk is then ignored.
  auto make = documents_hooks().make_lighting;
  Resource chunk(record, Code("EIMP"), 0);
  if (!chunk || !make) return;
  CEmap* lighting = make();
  // A damaged chunk (its size, more lights than there can be) leaves the document without it.
  if (!lighting || !lighting->unpack_emap_impasto(chunk.data(), chunk.size())) {
    delete lighting;
    return;
  }
  lighting->init_lightvec();
  lighting->compute_map();
  // The old lighting goes only after the new one has been unpacked and computed, so every earlier
  // exit leaves the document's current lighting in place.
  delete doc->impasto;
  doc->impasto = lighting;
}

void riff_read::attach_friskets(RIFF_IO_Block* record, picture* p) {
  if (!record || !p) return;
  // Data that does not begin with the tag is no packed-path block; a damaged one is refused whole.
  Resource paths(record, Code("QZKT"), 0);
  // The size test comes first because the tag takes four bytes. The handle still belongs to
  // `paths` after unpacking and is freed at the end of the function.
  if (paths && paths.size() >= 4 && host<std::uint32_t>(paths.data(), 0) == kPackedFrisketTag)
    unpack_frisket_queue(&p->friskets, paths.handle(), true, nullptr);
}

bool riff_read::prepare_import_profile(RIFF_IO_Block* record) {
  Resource profile(record, Code("PRFL"), 0);
  if (!profile || profile.size() == 0) return false;
  CTessaryCMM& cmm = GetTessaryCMM();
  cmm.SetImportProfile(profile.data(), std::int32_t(profile.size()));
  return cmm.PrepareIETransform(kCMImportRGB, 0) == kCMSuccess;
}

void riff_read::import_row(std::uint32_t* row, long width) {
  // Source and destination are the same row. The transform is the one prepare_import_profile set
  // up in the shared manager, so that call must have returned true before.
  GetTessaryCMM().ApplyImportTransform(row, row, std::int32_t(width), 3, kCMImportRGB);
}

void riff_read::attach_annotations(RIFF_IO_Block* record, picture* p) {
  if (!record || !p) return;
  // Done before looking for the resource, so a record without ANNO leaves the picture with no
  // labels.
  free_annotations(p);
  if (Resource labels(record, Code("ANNO"), 0); labels) unpack_annotations(p, labels.data(), labels.size());
}

// Every path returns true: missing or unusable resources leave defaults rather than failing the
// open. `no_paths` skips both the selection paths and the guides.
bool read_resources(canvas* doc, RIFF_IO_Block* record, bool no_paths, bool /*ask_convert*/,
                    bool /*reuse_answer*/) {
  using riff_read::Code;
  using riff_read::Resource;
  if (!doc) return true;
  // Set before the record is looked at, so that a document without a record or without PCOL has no
  // paper colour.
  doc->paper_color = riff_read::kPaperNone;
  if (!record) return true;
  if (Resource colour(record, Code("PCOL"), 0); colour && colour.size() >= 4)
    std::memcpy(&doc->paper_color, colour.data(), 4);
  // The texture handle passes to the document; without release() it would be freed at the end of
  // this statement.
  if (Resource paper(record, Code("QZPG"), 0); paper) doc->setPaperTexture(paper.release());
  // The document's selection paths; with none the selection state starts empty.
  if (Resource paths(record, Code("QZKT"), 0); paths && !no_paths)
    install_frisket_from_file(doc, paths.handle());
  // Tests the queue rather than the resource, so paths that were skipped, absent or installed as
  // nothing all get the same reset, with the bounds covering the whole document.
  if (emptyqueue(&doc->friskets)) {
    doc->selection_bounds = Rect{0, 0, doc->height, doc->width};
    doc->selection_rendered = 0;
    doc->mask_selection = 0;
    doc->selection_active = 0;
    doc->selection_marquee_flag = 0;
    doc->rectangle_selection = 0;
  }
  riff_read::attach_annotations(record, doc);
  riff_read::attach_note(record, doc);
  // Without WRAP the default-built settings are still written, replacing whatever wrap state the
  // document had.
  WrapSettings wrap;
  if (Resource w(record, Code("WRAP"), 0); w) wrap = unpack_wrap(w.data(), w.size());
  doc->wrap_enabled = wrap.enabled ? 1 : 0;
  doc->wrap_mode = wrap.type;
  doc->wrap_shift = wrap.offset;
  doc->wrap_extra[0] = wrap.extra[0];
  doc->wrap_extra[1] = wrap.extra[1];
  if (Resource mosaic(record, Code("MOSA"), 0); mosaic && documents_hooks().unpack_mosaic)
    documents_hooks().unpack_mosaic(doc, mosaic.data(), mosaic.size());
  if (Resource settings(record, Code("APST"), 0); settings && documents_hooks().unpack_autopainting)
    documents_hooks().unpack_autopainting(doc, settings.data(), settings.size());
  if (!no_paths) {
    Resource guides(record, Code("GUID"), 0);
    // Called even without GUID, then with a null pointer and size 0, so the unpacker also handles
    // the case of no stored guides.
    unpack_guides(doc, guides ? guides.data() : nullptr, guides.size());
  }
  read_grid_chunks(doc, record);
  if (Resource rulers(record, Code("RULR"), 0); rulers)
    unpack_ruler_guide_prefs(*doc, rulers.data(), rulers.size());
  riff_read::attach_lighting(record, doc);
  return true;
}

// Failures up to the settings check leave the item's existing mask alone; after that the old mask
// is gone, and a failure leaves the item with none.
bool read_layer_mask(cruiser* item, Rect const& canvas_bounds, RIFF_IO_Block* record) {
  if (!item || !record || !ri_chunk(record, 0)) return false;
  RIFF_Header const& h = record->header;
  Rect const rect = riff_read::record_bounds(h);
  float settings;
  std::memcpy(&settings, &h.caller40, 4);
  // Converting a NaN or an out-of-range float to int is undefined, so the value is checked before
  // the cast below.
  if (!std::isfinite(settings) || settings < 0 || settings > 65535) return false;
  // The low byte goes to the new mask, bit 8 is the enabled state and bit 9 the flag. A stored
  // 511.0 is 0x1FF: low byte 255, enabled, flag clear.
  int const v = int(settings);
  if (item->layer_mask) dispose_layer_mask(item);
  // The mask covers the document and the stored rectangle.
  if (!initialize_layer_mask(item, canvas_bounds, rect, std::uint8_t(v & 255))) return false;
  layer_mask* lm = item->layer_mask;
  // A mask with some rows missing is not kept; each failed row ends through here.
  auto const drop = [item] {
    dispose_layer_mask(item);
    return false;
  };
  lm->enabled = (v & 0x100) != 0;
  lm->flag = (v & 0x200) != 0;
  Rect const full = lm->GetFullRect();
  std::vector<std::uint32_t> pixels(std::size_t(record->width) + 16);
  std::vector<std::uint8_t> bytes(std::size_t(record->width) + 16);
  for (long row = 0; row < record->rows; ++row) {
    if (ri_scan(record, pixels.data()) != kRiffRowDone) return drop();
    for (long i = 0; i < record->width; ++i)
      bytes[std::size_t(i)] = std::uint8_t(pixels[std::size_t(i)] >> 8);
    RIP_pb_put_mask_packed(lm->database, int(rect.top - full.top + row), rect.left - full.left,
                           int(record->width), bytes.data());
  }
  return true;
}
