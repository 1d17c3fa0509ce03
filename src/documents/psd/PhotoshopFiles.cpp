/*
 * Turns a document into the model of a layered file and writes it, and reads such a file back into
 * a document. Saving runs from create_PhotoShop through psd_document_of, which fills in masks,
 * guides, paths and the merged image, to ModelBuilder for the layer records, and only then opens
 * the file. Opening reads the whole stream, parses it, asks the user's questions and builds the
 * canvas last, so a file refused by then has made no document. Records run bottom up in both
 * directions, and layer transparency is turned round, since 0 is opaque in the program and 255 in
 * the file.
 */
#include "documents/psd/PhotoshopFiles.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "base/ParamText.h"
#include "base/ResourceStore.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/ImportTarget.h"
#include "documents/opening/PathsQuestion.h"
#include "documents/psd/PsdBlendKeys.h"
#include "documents/psd/PsdPaths.h"
#include "documents/psd/PsdRead.h"
#include "documents/psd/PsdWrite.h"
#include "documents/saving/NewDocumentSettings.h"
#include "documents/riff/RiffWrite.h"
#include "documents/saving/SaveFile.h"
#include "framework/IndexString.h"
#include "kvcore/files/KVStream.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Cruiser.h"
#include "picture/model/DepthCompositor.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/TextKind.h"
#include "picture/model/UndoRedo.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/GridDefinition.h"
#include "picture/records/RectOps.h"
#include "picture/records/UserMask.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"
#include "selection/SelectionQueries.h"
#include "selection/StrokeSelection.h"
#include "selection/masks/MaskList.h"
#include "selection/paths/FrisketQueues.h"
#include "shapes/selection/SelectionToShapes.h"
#include "text/TextConvert.h"
#include "text/TextObject.h"

namespace {

constexpr int kCursorBusy = 4;
// The background adds bit 0x01 to a layer's flags and a group adds 0x10. The hidden flag is joined
// to them later, item by item.
constexpr std::uint8_t kFlagsLayer = 0x28;
constexpr std::uint8_t kFlagsBackground = 0x29;
constexpr std::uint8_t kFlagsGroup = 0x38;
// The top byte is the mask, and 0xFF there makes a new layer fully transparent until its rows are
// put in.
constexpr std::uint32_t kTransparentFill = 0xFF000000;
// The estimate of the file's size asks for the pixels and this much more.
constexpr long kEstimateMargin = 2048;
constexpr long kLargestFile = 0x7FFFFFFF;

// A name in the classic 8-bit encoding of layered files (Mac Roman), a character it lacks as "?",
// at most 255 bytes.
std::string name_bytes(TKVStringUTF8 const& name) {
  std::u16string const& units = name.GetUTF16();
  std::string out;
  for (std::size_t i = 0; i < units.size() && out.size() < 255;) {
    // A surrogate pair goes to the encoder as one character, so a character outside the 8-bit set
    // becomes one question mark and not two.
    bool const pair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size();
    std::size_t const n = pair ? 2 : 1;
    std::string one;
    bool const mapped =
        KVEncodeFromUTF16(std::u16string_view(units).substr(i, n), KVTextEncoding::kMacRoman, one);
    out += mapped && one.size() == 1 ? one : std::string("?");
    i += n;
  }
  return out;
}

// The name whole for the Unicode layer-name block, at most 255 units (a pair is not split).
std::u16string name_units_of(TKVStringUTF8 const& name) {
  std::u16string units = name.GetUTF16();
  // When the 255th unit is the first half of a pair, it is dropped too and 254 units stay.
  if (units.size() > 255) units.resize(units[254] >= 0xD800 && units[254] < 0xDC00 ? 254 : 255);
  return units;
}

// A record's name: its Unicode block when it has one, else its 8-bit name read as Mac Roman.
TKVStringUTF8 record_name(psd::Layer const& rec) {
  TKVStringUTF8 name;
  std::u16string units = rec.unicodeName;
  if (units.empty()) KVDecodeToUTF16(rec.name, KVTextEncoding::kMacRoman, units);
  name.FromUTF16(units);
  return name;
}

std::string pascal_string(unsigned char const* p) {
  return std::string(reinterpret_cast<char const*>(p + 1), p[0]);
}

// A length-prefixed copy of at most `most` bytes of `text`.
void to_pascal(std::string const& text, unsigned char* out, std::size_t most) {
  // The length byte comes first, so out needs room for most + 1 bytes, and most may not pass 255
  // or the count would wrap.
  std::size_t const n = std::min(text.size(), most);
  out[0] = std::uint8_t(n);
  std::copy(text.begin(), text.begin() + long(n), out + 1);
}

// Appends records to the model in the order of the document's lists, handing out ids from one
// counter so that no two records share one. It borrows the document and the model, which must both
// outlive it. Building records is not a pure read: masks are lent and a floating selection is
// dropped for a moment, then put back.
class ModelBuilder {
 public:
  ModelBuilder(canvas* doc, psd::Document& model) : doc_(doc), model_(model) {}

  void Layers() {
    psd::Layer bg;
    bg.rect = {0, 0, doc_->height, doc_->width};
    bg.background = true;
    bg.flags = kFlagsBackground;
    bg.id = next_id_++;
    TKVStringUTF8 name;
    GetIndexString(name, 1, kPsdBackgroundName);
    if (!name.Length()) name = TKVStringUTF8("Background");
    bg.name = name_bytes(name);
    bg.unicodeName = name_units_of(name);
    std::size_t const w = std::size_t(doc_->width);
    for (psd::Plane& p : bg.colour) p.resize(w * std::size_t(doc_->height));
    std::vector<std::uint32_t> row(w);
    for (short v = 0; v < doc_->height; ++v) {
      get_wet_combined(doc_, v, 0, doc_->width, row.data());
      Split(row, std::size_t(v) * w, bg.colour, nullptr, nullptr);
    }
    // The background is the first record and has id 1. psd_document_of relies on its being there
    // when it takes a count below two to mean that no item gave a record.
    model_.layers.push_back(std::move(bg));
    for (auto* q = doc_->members.next; q != &doc_->members; q = q->next) Item(static_cast<cruiser*>(q), true);
  }

 private:
  static void Split(std::vector<std::uint32_t> const& row, std::size_t at, psd::Plane (&colour)[3],
                    psd::Plane* alpha, layer const* l) {
    for (std::size_t h = 0; h < row.size(); ++h) {
      std::uint32_t const p = row[h];
      colour[0][at + h] = std::uint8_t(p >> 16);
      colour[1][at + h] = std::uint8_t(p >> 8);
      colour[2][at + h] = std::uint8_t(p);
      // The layer is read only when there is an alpha plane, so the background can pass null for
      // both.
      if (alpha) {
        // A top byte of 0 is opaque and becomes alpha 255. On a layer whose mask is inverted the
        // byte already runs the file's way and is kept.
        auto const m = std::uint8_t(p >> 24);
        (*alpha)[at + h] = l->mask_inverted ? m : std::uint8_t(255 - m);
      }
    }
  }

  // Adds the records of one item. A group at the top level gives a divider, its members and then
  // its folder record. A group inside another gives no records of its own, so its members land in
  // the outer folder.
  void Item(cruiser* c, bool top) {
    LayerKind const& kind = kind_of(c);
    if (kind.group) {
      auto* g = as_group(c);
      // Both ids are set aside before the members are walked: with next_id_ at 5, the folder gets
      // 5, the divider 6 and the first member 7.
      std::uint32_t const folderId = next_id_;
      if (top) {
        next_id_ += 2;
        model_.layers.push_back(GroupRecord(c, psd::Section::kDivider, folderId + 1));
      }
      for (auto* q = g->members.next; q != &g->members; q = q->next) Item(static_cast<cruiser*>(q), false);
      if (top)
        model_.layers.push_back(
            GroupRecord(c, c->open ? psd::Section::kOpenFolder : psd::Section::kClosedFolder, folderId));
      return;
    }
    if (kind.shape_item) {
      // The layers of its fill and stroke renderings, as the save path's rasterising left them,
      // each carrying the shape's layer mask and name.
      auto* s = static_cast<shape*>(c);
      // The fill comes first because records run bottom up and the stroke lies over it. A
      // rendering that is null gives no record.
      for (layer* rendering : {s->fill_floater, s->stroke_floater}) {
        if (!rendering) continue;
        // The destructor puts the rendering's own mask back at the end of each round, even when
        // making the record throws. Without it two items would go on holding the same mask.
        struct Lend {
          layer* l;
          ::layer_mask* own;
          ~Lend() { l->layer_mask = own; }
        } const lend{rendering, rendering->layer_mask};
        rendering->layer_mask = c->layer_mask;
        psd::Layer rec = LayerRecord(rendering);
        rec.name = name_bytes(c->name);
        rec.unicodeName = name_units_of(c->name);
        rec.locked = (c->flags & kCruiserLocked) != 0;
        // The bit is only added here, so a rendering that is itself hidden stays hidden.
        if (c->is_hidden()) rec.flags |= psd::kLayerFlagHidden;
        model_.layers.push_back(std::move(rec));
      }
      return;
    }
    if (kind.text_item) {
      TextRecords(static_cast<text_cruiser*>(c));
      return;
    }
    // Items with pixel planes of their own.
    if (!kind.own_planes && !kind.plugin_item) return;
    auto* l = static_cast<layer*>(c);
    // A floating selection inside the layer is written dropped onto it; the drop is taken back
    // at once, leaving the document and its undo list as they were.
    bool const dropped = DropHeldFloater(l);
    psd::Layer rec = LayerRecord(l);
    if (dropped) UndoDrop();
    model_.layers.push_back(std::move(rec));
  }

  // Drops the first member that is a picture and not a group, and tells whether it did. The caller
  // must undo only after true, or it would take back a step of the user's. main_buffer points at
  // this document during the call and is then restored, so the program's current document stays
  // the same.
  bool DropHeldFloater(layer* l) {
    for (auto* q = l->members.next; q != &l->members; q = q->next) {
      auto* member = static_cast<cruiser*>(q);
      LayerKind const& k = kind_of(member);
      if (!k.real_picture || k.group) continue;
      canvas* const current = canvas::main_buffer;
      canvas::main_buffer = doc_;
      bool const dropped = drop_floater_on_layer(doc_, static_cast<layer*>(member), true);
      canvas::main_buffer = current;
      return dropped;
    }
    return false;
  }
  void UndoDrop() {
    canvas* const current = canvas::main_buffer;
    canvas::main_buffer = doc_;
    undo(true);
    canvas::main_buffer = current;
  }

  // A text layer as the layers of its text and its shadow, lower one first, each carrying the
  // text's layer mask; a text whose layers cannot be made gives no records.
  void TextRecords(text_cruiser* t) {
    CTextObject* x = text_object(t);
    if (!x) return;
    // One length byte and at most 31 characters.
    unsigned char first[32];
    conversion_name(t, first);
    layer *body = nullptr, *shadow = nullptr;
    bool separate = false;
    if (!x->RasterizeTextIntoLayers(body, shadow, separate, first)) return;
    TKVStringUTF8 shadowName;
    std::string const bytes(reinterpret_cast<char const*>(first + 1), first[0]);
    std::string utf8;
    // When the bytes cannot be converted they are used as they are.
    if (!KVConvertText(bytes, KVSystemTextEncoding(), KVTextEncoding::kUTF8, utf8)) utf8 = bytes;
    create_shadow_name(shadowName, TKVStringUTF8(utf8.c_str()));
    // With separate set, the shadow is the lower layer; without it the text comes first. Either
    // may be null.
    for (layer* l : {separate ? shadow : body, separate ? body : shadow}) {
      if (!l) continue;
      ::layer_mask* const own = l->layer_mask;
      // The text's mask is only lent for the record. The layer's own pointer has to be back before
      // dispose_picture is called on it below.
      l->layer_mask = t->layer_mask;
      psd::Layer rec = LayerRecord(l);
      l->layer_mask = own;
      TKVStringUTF8 const& name = l == shadow ? shadowName : t->name;
      rec.name = name_bytes(name);
      rec.unicodeName = name_units_of(name);
      rec.locked = (t->flags & kCruiserLocked) != 0;
      if (t->is_hidden()) rec.flags |= psd::kLayerFlagHidden;
      model_.layers.push_back(std::move(rec));
    }
    // These layers were made for the records alone, so they are freed once their pixels are
    // copied.
    for (layer* l : {body, shadow})
      if (l) dispose_picture(l);
  }

  // Both records of a group come from here with the same name and flags, and differ in section and
  // id. They have no rectangle and no pixels.
  psd::Layer GroupRecord(cruiser* c, psd::Section section, std::uint32_t id) {
    psd::Layer g;
    g.section = section;
    g.id = id;
    g.name = name_bytes(c->name);
    g.unicodeName = name_units_of(c->name);
    g.flags = std::uint8_t(kFlagsGroup | (c->is_hidden() ? psd::kLayerFlagHidden : 0));
    g.locked = (c->flags & kCruiserLocked) != 0;
    return g;
  }

  psd::Layer LayerRecord(layer* l) {
    psd::Layer out;
    out.rect = {l->bounds.top, l->bounds.left, l->bounds.bottom, l->bounds.right};
    out.name = name_bytes(l->name);
    out.unicodeName = name_units_of(l->name);
    out.locked = (l->flags & kCruiserLocked) != 0;
    out.blend = psd_blend_key(l->layer_composite_method, l->digital_wet != nullptr);
    // Opacity runs to 65535 in the program and to 255 in the file, and 65535 / 257 is 255.
    // add_layer multiplies by 257, so a value from a file comes back unchanged.
    out.opacity = std::uint8_t(l->opacity / 257);
    out.flags = std::uint8_t(kFlagsLayer | (l->is_hidden() ? psd::kLayerFlagHidden : 0));
    out.id = next_id_++;
    // A layer that does not use its mask gets no alpha plane and is written as opaque.
    out.hasAlpha = l->use_mask != 0;
    auto const h = std::size_t(out.rect.height()), w = std::size_t(out.rect.width());
    for (psd::Plane& p : out.colour) p.resize(h * w);
    if (out.hasAlpha) out.alpha.resize(h * w);
    std::vector<std::uint32_t> row(w);
    // An empty layer still gives a record, but no row is asked for, as there would be no buffer to
    // put it in.
    for (std::size_t r = 0; r < h && w > 0; ++r) {
      // Turns a document position into one in the layer's own planes: with bounds.top at 50 and
      // origin_v at 48, the first row read is row 2.
      short const sv = short(l->bounds.top - l->origin_v + short(r));
      short const sh = short(l->bounds.left - l->origin_h);
      pb_get_layer_rendered(doc_, l, sv, sh, short(w), row.data());
      Split(row, r * w, out.colour, out.hasAlpha ? &out.alpha : nullptr, l);
    }
    if (layer_mask* lm = l->layer_mask) {
      Rect const full = lm->GetFullRect();
      psd::LayerMaskData mask;
      mask.rect = {full.top, full.left, full.bottom, full.right};
      mask.fill = lm->fill;
      // Both bits say the opposite of their fields: bit 0 is set when flag is clear and bit 1 when
      // the mask is disabled. A mask with flag set but not enabled gives 2. add_layer undoes this
      // in the same way.
      mask.flags = std::uint8_t((lm->flag ? 0 : 1) | (lm->enabled ? 0 : 2));
      auto const mw = std::size_t(mask.rect.width()), mh = std::size_t(mask.rect.height());
      mask.bytes.resize(mw * mh);
      // The rows are packed without padding, so the stride equals the width.
      RIP_pb_get_mask_packed_rows(lm->database, 0, 0, int(mw), int(mh), mask.bytes.data(), std::ptrdiff_t(mw),
                                  false);
      out.mask = std::move(mask);
    }
    return out;
  }

  canvas* doc_;
  psd::Document& model_;
  std::uint32_t next_id_ = 1;
};

}  // namespace

void create_shadow_name(TKVStringUTF8& out, TKVStringUTF8 const& name) {
  TKVStringUTF8 suffix;
  GetIndexString(suffix, kShadowNameList, kShadowNameItem);
  std::u16string const tail = suffix.GetUTF16();
  std::u16string head = name.GetUTF16();
  // The name gives way to the suffix: a suffix of 6 units leaves room for 25 units of name, and
  // the joining space brings the whole to 32. A suffix of 31 units or more leaves no room for the
  // name.
  std::size_t const room = tail.size() < 31 ? 31 - tail.size() : 0;
  if (head.size() > room) {
    // A pair is not split.
    bool const pair = room > 0 && head[room - 1] >= 0xD800 && head[room - 1] < 0xDC00;
    head.resize(pair ? room - 1 : room);
  }
  out.FromUTF16(head + u" " + tail);
}

// Copies everything the file needs out of the document, so that writing no longer depends on it.
// The document must not be null and must be at least one pixel each way, which create_PhotoShop
// checks first. A shortage of memory leaves as bad_alloc for the caller to catch.
psd::Document psd_document_of(canvas* doc, bool saveMasks) {
  psd::Document model;
  model.width = doc->width;
  model.height = doc->height;
  double const dpi = doc->resolution > 0 ? double(doc->resolution) : 72.0;
  bool const cm = doc->resolution_unit == 2;
  model.resolutionUnit = cm ? 2 : 1;
  // The value is 16.16 fixed point, so 300 becomes 19660800. For a document in centimetres it is
  // divided by 2.54 here, and make_document multiplies by 2.54 again.
  model.resolutionFixed = std::uint32_t(std::lround((cm ? dpi / 2.54 : dpi) * 65536.0));
  model.hasResolution = true;
  std::size_t const w = std::size_t(doc->width), area = w * std::size_t(doc->height);

  if (saveMasks)
    for (auto* q = doc->user_masks.next; q != &doc->user_masks; q = q->next) {
      auto* m = static_cast<user_mask*>(q);
      psd::ExtraChannel e;
      e.name = pascal_string(m->name);
      e.hasDisplay = true;
      // Multiplying by 257 spreads 8 bits evenly over 16: 0xFF gives 65535 and 0x80 gives 32896.
      e.colour[0] = std::uint16_t(((m->color >> 16) & 0xFF) * 257);
      e.colour[1] = std::uint16_t(((m->color >> 8) & 0xFF) * 257);
      e.colour[2] = std::uint16_t((m->color & 0xFF) * 257);
      // Opacity becomes a whole per cent: 32768 gives 50, and 65535 rounds to 100.
      e.opacity = std::uint16_t(std::lround(double(m->opacity) * 100.0 / 65536.0));
      e.kind = m->viewMasked ? 1 : 0;
      e.bytes.resize(area);
      RIP_pb_get_mask_packed_rows(m->database, 0, 0, doc->width, doc->height, e.bytes.data(),
                                  std::ptrdiff_t(w), false);
      model.extras.push_back(std::move(e));
    }

  if (guide_record const* g = doc->guides) {
    auto add = [&](queue const& list, std::uint8_t direction) {
      for (auto* q = list.next; q != &list; q = q->next) {
        auto const* one = static_cast<one_guide_rec const*>(q);
        // Guides go from 16.16 pixels to 1/32 pixel: 10 pixels is 655360 and becomes 320. The
        // product needs 64 bits, since from 1024 pixels on it no longer fits in 32.
        model.guides.push_back({std::int32_t(std::int64_t(one->position) * 32 / 65536), direction});
      }
    };
    add(g->vertical, 0);
    add(g->horizontal, 1);
    model.hasGuides = !model.guides.empty();
  }
  // The grid's spacing in 1/32 pixel, truncated.
  model.gridCycle[0] = std::int32_t(global_grid_definition.spacingX * 32);
  model.gridCycle[1] = std::int32_t(global_grid_definition.spacingY * 32);

  model.paths = psd::path_resources_of(&doc->friskets, doc->height, doc->width);

  for (psd::Plane& p : model.merged) p.resize(area);
  std::vector<std::uint32_t> row(w);
  composite_start();
  for (short v = 0; v < doc->height; ++v) {
    pb_get_composited(doc, v, 0, doc->width, row.data(), false);
    for (std::size_t h = 0; h < w; ++h) {
      std::size_t const at = std::size_t(v) * w + h;
      // The top byte of the composited pixel is dropped, so the merged image has no transparency.
      model.merged[0][at] = std::uint8_t(row[h] >> 16);
      model.merged[1][at] = std::uint8_t(row[h] >> 8);
      model.merged[2][at] = std::uint8_t(row[h]);
    }
  }

  if (!emptyqueue(&doc->members)) {
    ModelBuilder(doc, model).Layers();
    // The background record alone would only add to what the merged image holds, so a document
    // whose items gave no records is written without layers.
    if (model.layers.size() < 2) model.layers.clear();
  }
  return model;
}

// Returns 0 when the file is saved, 1 on a failure and 3 when the user declines to go on. The
// whole model is built before the file is opened, so running out of memory there touches no file.
short create_PhotoShop(canvas* doc, short save_masks, bool write_extra, bool) {
  if (!doc) return 1;
  host_set_cursor(kCursorBusy);
  if (doc->width < 1 || doc->height < 1) {
    host_stop_alert(kAlertEmptyDocument);
    return 1;
  }
  // A selection held only by its mask, with no path drawn into it, is not kept by the file.
  if (doc->mask_selection && !are_rendered_friskets(doc) &&
      show_message_box(kPsdSelectionNotKeptKey, kMessageQuestion) != 1)
    return 3;
  psd::Document model;
  try {
    model = psd_document_of(doc, save_masks != 0);
  } catch (std::bad_alloc const&) {
    show_message_box(kPsdNoMemoryKey, kMessageInformation);
    return 1;
  }
  long const pixels = long(doc->width) * doc->height;
  // Three bytes a pixel without compression, plus a single plane for masks however many there are.
  // A picture of 1000 by 1000 without masks gives 3002048.
  long const estimate = pixels * 3 + kEstimateMargin + (save_masks ? pixels : 0);
  std::unique_ptr<SaveFileStream> file = hsave_open(doc, estimate, kPhotoshopFileType, kAnyCreator);
  if (!file) return 1;
  psd::WriteResult written;
  {
    FormatProgress progress(1, kPsdSavingProgress);
    written = psd::write_document(*file, model, !doc->save_uncompressed,
                                  [](float done) { host_progress_report(done); });
  }
  if (written == psd::WriteResult::kNoMemory || written == psd::WriteResult::kBadDocument) {
    show_message_box(kPsdNoMemoryKey, kMessageInformation);
    return 1;  // the unfinished file is thrown away
  }
  // The test stops at a failed write, so Commit runs only on a file written to its end.
  if (written != psd::WriteResult::kOk || !file->Commit()) {
    show_message_box(kPsdWriteFailedKey, kMessageInformation);
    return 1;
  }
  // The stream is let go before write_resources runs, and that step is reached only after a
  // successful commit.
  file.reset();
  if (write_extra) write_resources(doc, nullptr, true, true);
  return 0;
}

namespace {

bool read_stream(TKViostream* stream, std::vector<std::uint8_t>& bytes) {
  // Drops a failed or end-of-file state left by earlier reading, which would make the seeks fail.
  stream->clear();
  stream->seek(0, TKViostream::end);
  long const length = stream->tell();
  stream->seek(0, TKViostream::beg);
  // The length is tested before it is cast, because a negative one would turn into an enormous
  // size.
  if (stream->fail() || length < 0 || length > kLargestFile) return false;
  bytes.resize(std::size_t(length));
  // An empty file skips the read, as its buffer may have no address, and counts as read.
  if (length) stream->read(reinterpret_cast<char*>(bytes.data()), length);
  return !stream->fail();
}

void show_read_error(psd::ReadOutcome const& outcome, TKVStringUTF8 const& path) {
  if (outcome.error == psd::ReadError::kNoMemory) {
    host_stop_alert(kAlertImageNoMemory);
    return;
  }
  // The message for damage also serves the errors that have no case below.
  char const* key = kPsdDamagedKey;
  switch (outcome.error) {
    case psd::ReadError::kVersion:
      key = kPsdVersionKey;
      break;
    case psd::ReadError::kDepth:
      key = kPsdDepthKey;
      break;
    case psd::ReadError::kColourMode:
      key = kPsdModeKey;
      break;
    case psd::ReadError::kCompression:
      key = kPsdCompressionKey;
      break;
    default:
      break;
  }
  // Both texts, the file's name and the reader's detail, must be set before the message box is
  // shown.
  platform::setParamText(1, GetFileNameFromPathName(path).ToUTF8());
  platform::setParamText(2, outcome.detail);
  show_message_box(key, kMessageInformation);
}

// Joins three planes and a mask byte into one pixel: mask 255 with colours 1, 2 and 3 gives
// 0xFF010203. A plane too short for the position counts as 0, so a missing channel is never read
// past its end.
std::uint32_t pixel(psd::Plane const (&colour)[3], std::size_t at, std::uint8_t mask) {
  auto byte = [&](int k) { return colour[k].size() > at ? std::uint32_t(colour[k][at]) : 0u; };
  return std::uint32_t(mask) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2);
}

// A layer of the record in the document, on top of the items of `into`; false when it cannot be
// made.
bool add_layer(canvas* doc, cruiser_group* into, psd::Layer const& rec) {
  Rect const whole{0, 0, doc->height, doc->width};
  // A record with an empty rectangle becomes a layer the size of the document.
  Rect area = whole;
  if (!rec.rect.empty())
    area = {short(rec.rect.top), short(rec.rect.left), short(rec.rect.bottom), short(rec.rect.right)};
  layer* l = make_floating_picture(doc, &area, kTransparentFill);
  if (!l) {
    host_stop_alert(kAlertPsdLayerNotMade);
    return false;
  }
  l->bounds = area;
  // The origin is where the corner of the layer's planes lies in the document: a top of 50 with
  // content_top at 2 gives 48. LayerRecord subtracts it again to find the row to read.
  l->origin_v = short(area.top - l->content_top);
  l->origin_h = short(area.left - l->content_left);
  // A layer mask alone also switches use_mask on. The layer's pixels then have to be marked opaque
  // below, since the record brings no alpha.
  bool const masked = rec.hasAlpha || rec.mask;
  l->use_mask = masked ? 1 : 0;
  l->mask_inverted = 0;
  l->opacity = std::uint16_t(rec.opacity * 257);
  short const method = psd_composite_method(rec.blend);
  // A blend key without a counterpart leaves the layer with the method it was made with.
  if (method >= 0) l->layer_composite_method = method;
  if (rec.flags & psd::kLayerFlagHidden) l->flags |= kCruiserHidden;
  if (rec.locked) l->flags |= kCruiserLocked;
  l->name = record_name(rec);
  std::size_t const w = std::size_t(area.right - area.left);
  std::vector<std::uint32_t> row(w);
  // A record without pixel data leaves its layer transparent: its rectangle costs no pixels.
  bool const sized = !rec.rect.empty() && (rec.hasAlpha || !rec.colour[0].empty() || !rec.colour[1].empty() ||
                                           !rec.colour[2].empty());
  for (short r = 0; sized && r < area.bottom - area.top; ++r) {
    for (std::size_t h = 0; h < w; ++h) {
      std::size_t const at = std::size_t(r) * w + h;
      // Alpha is turned round, so 200 becomes 55. In a masked layer a pixel without an alpha byte
      // gets 0, which is opaque; a layer that uses no mask gets 255 throughout.
      std::uint8_t const mask = rec.hasAlpha && rec.alpha.size() > at ? std::uint8_t(255 - rec.alpha[at])
                                : masked                              ? 0
                                                                      : 255;
      row[h] = pixel(rec.colour, at, mask);
    }
    RIP_pb_put(l->plane(kColourPlane), short(l->content_top + r), l->content_left, short(w), row.data());
  }
  if (rec.mask) {
    psd::LayerMaskData const& m = *rec.mask;
    Rect const maskRect{short(m.rect.top), short(m.rect.left), short(m.rect.bottom), short(m.rect.right)};
    if (!initialize_layer_mask(l, whole, maskRect, m.fill)) {
      // The layer is not in any list yet, so disposing of the document would not reach it.
      l->Dispose();
      host_stop_alert(kAlertPsdLayerMaskNotMade);
      return false;
    }
    layer_mask* lm = l->layer_mask;
    lm->flag = (m.flags & 1) ? 0 : 1;
    lm->enabled = (m.flags & 2) ? 0 : 1;
    Rect const full = lm->GetFullRect();
    auto const mw = int(m.rect.width());
    // Bytes short of the rectangle (none are read for an empty one) leave the mask at its fill.
    if (m.bytes.size() >= std::size_t(std::max(mw, 0)) * std::size_t(std::max<int>(int(m.rect.height()), 0)))
      RIP_pb_put_mask_packed_rows(lm->database, m.rect.top - full.top, m.rect.left - full.left, mw,
                                  int(m.rect.height()), m.bytes.data(), mw);
  }
  // The layer is linked in last, once complete, so a failure above leaves the group's list as it
  // was. The end of the list is the top.
  insqueue(into->members.prev, l);
  return true;
}

// The groups of the records: a divider opens one, its folder record (after its members) names and
// closes it. A folder without its divider is passed over; a group never closed keeps its members.
class GroupNesting {
 public:
  // The document itself is the outermost group. Take never removes it, so current always has a
  // group to give.
  explicit GroupNesting(canvas* doc) : open_{doc} {}
  cruiser_group* current() const { return open_.back(); }
  // False when no group can be made.
  bool Take(psd::Layer const& rec) {
    if (rec.section == psd::Section::kDivider) {
      cruiser_group* g = make_empty_cruiser_group();
      if (!g) return false;
      // The group is linked into its parent at once, before it has a name or members, so it
      // belongs to the document even if the records end before it is closed.
      insqueue(current()->members.prev, g);
      open_.push_back(g);
      made_.push_back(g);
      return true;
    }
    if (open_.size() < 2) return true;
    cruiser_group* g = open_.back();
    open_.pop_back();
    // Name, flags and open state come from the folder record; those of the divider are not read.
    g->name = record_name(rec);
    if (rec.flags & psd::kLayerFlagHidden) g->flags |= kCruiserHidden;
    if (rec.locked) g->flags |= kCruiserLocked;
    g->open = rec.section == psd::Section::kOpenFolder;
    return true;
  }
  // Each group's bounds: the union of its members', inner groups first.
  void SetBounds() const {
    // An outer group is made before the groups inside it, so going backwards gives the inner ones
    // their bounds before the outer union needs them. An empty group keeps the bounds it was made
    // with.
    for (auto g = made_.rbegin(); g != made_.rend(); ++g) {
      bool first = true;
      for (queue* q = (*g)->members.next; q != &(*g)->members; q = q->next) {
        Rect const& b = static_cast<cruiser*>(q)->bounds;
        (*g)->bounds = first ? b : union_rect((*g)->bounds, b);
        first = false;
      }
      (*g)->origin_h = (*g)->bounds.left;
      (*g)->origin_v = (*g)->bounds.top;
    }
  }

 private:
  // The document, then the groups still open, innermost last. made_ keeps every group, closed or
  // not, in the order they were opened; neither list owns them.
  std::vector<cruiser_group*> open_;
  std::vector<cruiser_group*> made_;
};

void add_guides(canvas* doc, psd::Document const& model) {
  if (model.guides.empty()) return;
  if (!doc->guides) doc->guides = new guide_record;
  for (psd::Guide const& g : model.guides) {
    queue& list = g.direction == 0 ? doc->guides->vertical : doc->guides->horizontal;
    auto* one = new one_guide_rec;
    // The division comes first and drops the fraction, so a guide lands on a whole pixel: 330
    // gives 10 pixels, which is 655360.
    one->position = (g.position / 32) * 65536;
    queue* after = list.prev;  // ascending: after the last guide not beyond this one
    while (after != &list && static_cast<one_guide_rec*>(after)->position > one->position)
      after = after->prev;
    insqueue(after, one);
  }
  doc->guides->shown = 1;
}

// The grid takes the file's spacing; without one (or with a spacing that cannot be drawn) it
// keeps its own, cut to whole pixels.
void take_grid_spacing(psd::Document const& model) {
  grid_def& grid = global_grid_definition;
  // A spacing counts only in a file that also has guides, and only when both values are above
  // zero. A value of 576 gives 18 pixels. The grid is shared by the program, so opening a file
  // changes it outside that document too.
  bool const given = model.hasGuides && model.gridCycle[0] > 0 && model.gridCycle[1] > 0;
  grid.spacingX = given ? float(model.gridCycle[0]) / 32.0f : std::max(1.0f, std::trunc(grid.spacingX));
  grid.spacingY = given ? float(model.gridCycle[1]) / 32.0f : std::max(1.0f, std::trunc(grid.spacingY));
}

bool add_mask_channels(canvas* doc, psd::Document const& model) {
  std::size_t const w = std::size_t(model.width);
  // With merged transparency the first extra channel is the alpha of the merged image and not a
  // saved mask, so the walk starts at the second.
  for (std::size_t k = model.mergedTransparency ? 1 : 0; k < model.extras.size(); ++k) {
    psd::ExtraChannel const& e = model.extras[k];
    unsigned char name[kMaskNameMax + 1] = {};
    to_pascal(e.name, name, kMaskNameMax);
    // An empty name is passed as null, which leaves the naming to new_user_mask.
    user_mask* m = new_user_mask(doc, doc, e.name.empty() ? nullptr : name);
    if (!m || !new_mask(doc, doc, kMaskUser, m->name, m)) return false;
    if (e.hasDisplay) {
      m->viewMasked = e.kind ? 1 : 0;
      // Turns per cent back into 16 bits: 50 gives 32768, and 100 would give 65536, one too many,
      // so it is capped.
      m->opacity = std::uint16_t(std::min(65535.0, e.opacity * 655.36));
      m->color = 0xFF000000u | std::uint32_t(e.colour[0] / 257) << 16 |
                 std::uint32_t(e.colour[1] / 257) << 8 | std::uint32_t(e.colour[2] / 257);
    }
    // Pixels are copied only when every row is there; a shorter channel leaves the mask as
    // new_mask made it.
    if (e.bytes.size() >= w * std::size_t(doc->height))
      RIP_pb_put_mask_packed_rows(m->database, 0, 0, doc->width, doc->height, e.bytes.data(),
                                  std::ptrdiff_t(w));
  }
  return true;
}

// The paper of an opened file: the colour the settings keep for new documents (byte 18 of
// 'NEWP' 0), else the default paper colour.
std::uint32_t opened_paper_colour() {
  constexpr platform::ResType kNewPictureSettingsType = platform::MakeResType("NEWP");
  constexpr std::size_t kPaperAt = 18;
  auto const settingsFile = documents_hooks().settings_file;
  // Without the hook there is no settings file to look in, and the default paper colour is used.
  std::int16_t const file = settingsFile ? settingsFile() : std::int16_t(-1);
  if (file >= 0) {
    platform::CurrentResourceFileScope settings(file);
    if (settings.ok())
      if (platform::ResourceHandle const res =
              platform::ResourceStore::Instance().GetOne(kNewPictureSettingsType, 0);
          res && res->data.size() >= kPaperAt + 4) {
        std::uint32_t colour = 0;
        // Offset 18 is not a multiple of 4, so the colour is copied out byte by byte instead of
        // being read through a pointer.
        std::memcpy(&colour, res->data.data() + kPaperAt, 4);
        return colour & 0x00FFFFFF;
      }
  }
  return new_document_settings.new_picture_paper_color & 0x00FFFFFF;
}

// The document of a model read whole; `made` names it as soon as it exists, so that a failure
// thrown part way can dispose of it.
canvas* make_document(psd::Document const& model, TKVStringUTF8 const& path, bool revert, bool selected,
                      bool show_messages, canvas*& made) {
  if (show_messages ? !image_size_accepted(model.height, model.width, path)
                    : !image_size_fits(model.height, model.width))
    return nullptr;
  host_set_cursor(kCursorBusy);
  std::size_t const w = std::size_t(model.width);
  // The document's own pixels: the merged image of a file without layers, the background record
  // of one with layers, the paper where the file's layers carry their own transparency.
  // A first record without transparency that covers the document is its background; any other
  // first record is a layer like the rest, over the paper.
  bool const layered = !model.layers.empty();
  psd::Layer const* background = nullptr;
  if (layered && model.layers.front().background && !model.mergedTransparency &&
      model.layers.front().rect == psd::Rect32{0, 0, model.height, model.width})
    background = &model.layers.front();
  bool const paper = layered && !background;
  // The mask byte of every pixel of the canvas itself, as opposed to its layers: 0 when the file
  // is opened selected, otherwise 255.
  std::uint8_t const mask = selected ? 0 : 255;
  std::uint32_t const paperColour = opened_paper_colour();
  ImportTarget target;
  if (!target.Begin(short(model.height), short(model.width), path, revert, paperColour)) {
    if (show_messages) host_stop_alert(kAlertPictureNotMade);
    return nullptr;
  }
  std::vector<std::uint32_t> row(w);
  for (short v = 0; v < model.height; ++v) {
    for (std::size_t h = 0; h < w; ++h) {
      std::size_t const at = std::size_t(v) * w + h;
      row[h] = paper ? (std::uint32_t(mask) << 24 | paperColour)
                     : pixel(background ? background->colour : model.merged, at, mask);
    }
    target.PutRow(v, row.data());
  }
  canvas* doc = target.Finish(false);
  if (!doc) return nullptr;
  // Set before any layer is added, because the steps from here on can throw and open_PhotoShop
  // then has to find the document.
  made = doc;
  doc->paper_color = paperColour;
  GroupNesting groups(doc);
  // A background record is passed over, since its pixels are already those of the canvas.
  for (std::size_t i = background ? 1 : 0; i < model.layers.size(); ++i) {
    psd::Layer const& rec = model.layers[i];
    bool const taken =
        rec.section == psd::Section::kLayer ? add_layer(doc, groups.current(), rec) : groups.Take(rec);
    if (!taken) {
      // add_layer has shown its own alert by now, so only a group that could not be made needs one
      // here.
      if (rec.section != psd::Section::kLayer) host_stop_alert(kAlertPsdLayerNotMade);
      // Only a new document is disposed of; after a revert it is left to the caller.
      if (!revert) doc->Dispose();
      return nullptr;
    }
  }
  // Bounds are taken once all records are in, as they depend on the members.
  groups.SetBounds();
  if (!add_mask_channels(doc, model)) {
    if (!revert) doc->Dispose();
    if (show_messages) host_stop_alert(kAlertImageNoMemory);
    return nullptr;
  }
  add_guides(doc, model);
  take_grid_spacing(model);
  // Undoes the 16.16 form: a file with unit 2 and 100 a centimetre gives a document resolution of
  // 254. A file without a resolution gets 72 an inch.
  double const r = model.hasResolution ? model.resolutionFixed / 65536.0 : 72.0;
  doc->resolution_unit = model.hasResolution && model.resolutionUnit == 2 ? 2 : 1;
  doc->resolution = float(doc->resolution_unit == 2 ? r * 2.54 : r);
  return doc;
}

}  // namespace

namespace {

// The outlines of a file's saved paths until they become the document's shapes.
struct ImportedPaths {
  queue outlines;
  // An empty queue is a ring that points at its own head, so a copied struct would link into the
  // original. Hence the deleted copies.
  ImportedPaths() { initqueue(&outlines); }
  ~ImportedPaths() { free_frisket_queue(&outlines); }
  ImportedPaths(ImportedPaths const&) = delete;
  ImportedPaths& operator=(ImportedPaths const&) = delete;
};

// The saved paths as outlines when the user wants them; kDamaged or kNoMemory when a resource
// cannot be read, and false in `go_on` when the user abandons the open.
psd::ReadOutcome read_paths(psd::Document const& model, bool reuse_answer, ImportedPaths& into, bool& go_on) {
  go_on = true;
  if (model.paths.empty()) return {};
  // An answer of 1 reads the paths and 2 abandons the open. Any other answer opens the file
  // without them.
  short const answer = paths_answer(reuse_answer);
  if (answer == 2) go_on = false;
  if (answer != 1) return {};
  for (psd::PathResource const& path : model.paths) {
    // The first path that cannot be read ends the loop; outlines read before it are freed with the
    // ImportedPaths that holds them.
    switch (psd::read_path_resource(path, model.height, model.width, &into.outlines)) {
      case psd::PathReadResult::kOk:
        break;
      case psd::PathReadResult::kDamaged:
        return {psd::ReadError::kDamaged,
                "path records that do not hold together (path " + std::to_string(path.id) + ")"};
      case psd::PathReadResult::kNoMemory:
        return {psd::ReadError::kNoMemory, "not enough memory for the paths"};
    }
  }
  return {};
}

// A layer whose first block is not one of those this program reads holds features it cannot
// keep: whether to open the file all the same.
bool unsupported_features_accepted(psd::Document const& model) {
  bool const unsupported = std::any_of(model.layers.begin(), model.layers.end(), [](psd::Layer const& l) {
    // A record without any block has 0 here and raises no question.
    return l.firstBlock != 0 && l.firstBlock != psd::code("luni") && l.firstBlock != psd::code("lrFX") &&
           l.firstBlock != psd::code("tySh");
  });
  return !unsupported || show_message_box(kPsdUnsupportedLayersKey, kMessageQuestion) == 1;
}

}  // namespace

// Returns the new canvas, or null when the file is refused, when memory runs out or when the user
// declines, without telling these apart. Messages about errors appear only with show_messages, but
// the questions are asked either way.
canvas* open_PhotoShop(TKViostream* stream, TKVStringUTF8 const& path, bool revert, bool reuse_paths_answer,
                       bool selected, bool show_messages) {
  if (!stream) return nullptr;
  FormatProgress progress(1, kPsdOpeningProgress);
  std::vector<std::uint8_t> bytes;
  psd::Document model;
  psd::ReadOutcome outcome;
  try {
    if (!read_stream(stream, bytes)) outcome = {psd::ReadError::kDamaged, "the file could not be read"};
    else outcome = psd::read_document(bytes, model);
  } catch (std::bad_alloc const&) {
    outcome = {psd::ReadError::kNoMemory, "not enough memory"};
  }
  // Gives the file's bytes back before the canvas is built, so that both need not be held at once.
  // Nothing in the model may therefore point into them.
  bytes = {};
  ImportedPaths imported;
  bool go_on = true;
  if (outcome) outcome = read_paths(model, reuse_paths_answer, imported, go_on);
  // This question follows the one about paths and is asked only of a file that has been read whole
  // and not yet abandoned.
  if (outcome && go_on) go_on = unsupported_features_accepted(model);
  if (!go_on) return nullptr;  // a question answered otherwise: nothing more said
  if (!outcome) {
    if (show_messages) show_read_error(outcome, path);
    return nullptr;
  }
  canvas* made = nullptr;
  try {
    canvas* doc = make_document(model, path, revert, selected, show_messages, made);
    // Runs inside the try, so a failure while the paths become shapes also disposes of the new
    // document.
    if (doc) convert_frisket_q_to_shapes(&imported.outlines, doc);
    return doc;
  } catch (std::exception const& e) {
    // Nothing of a file may end the program: a fault the reader's checks let through refuses it.
    if (made && !revert) made->Dispose();
    bool const memory = dynamic_cast<std::bad_alloc const*>(&e) != nullptr;
    if (show_messages)
      show_read_error({memory ? psd::ReadError::kNoMemory : psd::ReadError::kDamaged, e.what()}, path);
    return nullptr;
  }
}

// Reads the height and width from the header alone, without parsing the rest. Both stay 0 on any
// failure, and also when a side is beyond 32767, which a short could not hold. The stream is left
// just after the 26 header bytes, so a caller that goes on reading has to seek first.
void read_plopper_size(TKViostream* stream, short* height, short* width) {
  if (!height || !width) return;
  *height = *width = 0;
  if (!stream) return;
  std::uint8_t head[26] = {};
  stream->clear();
  stream->seek(0, TKViostream::beg);
  stream->read(reinterpret_cast<char*>(head), sizeof head);
  if (stream->fail()) return;
  std::int32_t h = 0, w = 0;
  if (!psd::read_header_size(head, h, w) || h < 1 || w < 1 || h > 0x7FFF || w > 0x7FFF) return;
  *height = short(h);
  *width = short(w);
}
