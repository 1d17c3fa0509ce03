#include "documents/riff/RiffOpen.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/ParamText.h"
#include "documents/DocumentsHooks.h"
#include "documents/riff/NativeLayout.h"
#include "documents/riff/PluginLayerState.h"
#include "documents/riff/RiffOpenParts.h"
#include "documents/riff/RiffShapes.h"
#include "documents/riff/RiffState.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/RiffTextRecord.h"
#include "documents/riff/RiffWrite.h"
#include "framework/IndexString.h"
#include "kvcore/files/KVByteStreams.h"
#include "kvcore/files/KVStream.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/records/RectOps.h"
#include "picture/records/UserMask.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "raster/tiles/RowBand.h"
#include "selection/masks/MaskList.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeOrientation.h"

RiffReadState riff_read_state;

namespace {

using riff_read::Code;

// Why a read ended before its last record.
// kPartial: the record was not read; kPartialKept: it was read, its settings were not.
enum class Stop { kNone, kCancel, kFailure, kPartial, kPartialKept };

// A plug-in layer record announces up to two records after it: the layer's own pixels, then its
// base picture. Until they come the layer waits outside the document.
struct PendingPlugin {
  cruiser_plugin* layer = nullptr;       // restored, waiting for its pixels outside the document
  cruiser_plugin* base_owner = nullptr;  // placed in the document, waiting for its base
  bool pixels = false;                   // a pixels record comes next
  bool base = false;                     // a base record comes after the pixels

  // Forgets what was announced; a layer that never got its pixels goes.
  void Drop() {
    if (layer) layer->Dispose();
    *this = PendingPlugin{};
  }
};

// One read in progress.
struct Reader {
  TKViostream* in = nullptr;
  long length = 0;
  canvas* doc = nullptr;
  bool strip_top_byte = false;
  bool extended = false;
  bool saw_top_byte = false;
  bool import = false;  // colour rows go through the embedded profile's import transform
  std::vector<std::uint32_t> row;
  RIFF_IO_Block* record = nullptr;
  long record_start = 0;
  int layers_not_read = 0;
  int layer_number = 0;
  cruiser* last_item = nullptr;
  layer* reference = nullptr;  // a reference layer whose source record comes next
  PendingPlugin plugin;
  // The nesting: containers from the document's list down, and the depth of the last.
  std::vector<cruiser_group*> containers;
  // Items nest no deeper than the layer tree is walked: deeper records join the deepest container.
  void Enter(cruiser_group* container) {
    if (int(containers.size()) <= CruiserIterator::kLevels) containers.push_back(container);
  }
  std::vector<cruiser_group*> groups;  // in the order read, so each inner one after its outer one

  bool Cancelled() {
    if (length <= 0) return false;
    long const here = in->tell();
    in->clear();
    float const fraction = std::min(1.0f, float(double(here) / double(length)));
    return host_progress_fraction(fraction);
  }
  bool GrowRow(long width) {
    try {
      if (long(row.size()) < width + 16) row.resize(std::size_t(width + 16));
    } catch (std::bad_alloc const&) {
      return false;
    }
    return true;
  }
};

bool WithinPictureLimits(long rows, long width) {
  return rows >= 1 && width >= 1 && rows <= kMaxDocumentSide && width <= kMaxDocumentSide;
}

// A row that cannot be read: the document's own rows end the read with alert 17; a later
// record's are a partial read.
Stop RowFailure(bool document) {
  if (!document) return Stop::kPartial;
  host_stop_alert(kAlertRowUnreadable);
  return Stop::kFailure;
}

// The rows of one chunk of 32-bit pixels into a plane at (top, left). Row failures give alert 17.
Stop ReadPlaneRows(Reader& r, picture* p, PictureLayerType plane, short slot, int top, int left,
                   bool document) {
  if (!ri_chunk(r.record, slot)) return Stop::kNone;
  IPictureDatabase* db = p->plane(plane);
  long const width = r.record->width;
  RowBand band(db, top, left, int(width));  // what it gathered is put on every way out
  for (long v = 0; v < r.record->rows; ++v) {
    // Decoded straight into the band's row where it has one: putting it then copies nothing.
    std::uint32_t* row = band.Buffer(top + int(v));
    if (!row) row = r.row.data();
    bool repeated = false;
    short const scanned = v > 0 ? ri_scan_repeat(r.record, row, repeated) : ri_scan(r.record, row);
    if (scanned != kRiffRowDone) return RowFailure(document);
    if (repeated) {
      // The row above again (a blank page's every row): made once, put again since.
      if (db) band.PutAgain(top + int(v));
    } else {
      if (document && plane == kColourPlane) {
        if (!r.saw_top_byte)
          for (long i = 0; i < width && !r.saw_top_byte; ++i) r.saw_top_byte = row[i] > 0xFFFFFF;
        if (r.strip_top_byte)
          for (long i = 0; i < width; ++i) row[i] &= 0x00FFFFFF;
      }
      if (plane == kColourPlane && r.import) riff_read::import_row(row, width);
      if (db) band.Put(top + int(v), row);
    }
    if (r.Cancelled()) return Stop::kCancel;
  }
  return Stop::kNone;
}

// Mask channels from slot 3 on, with their MASK settings; then in extended files the depth slot.
Stop ReadMaskChannelsAndDepth(Reader& r, picture* p, int top, int left) {
  int channel = 0;
  short slot = kSlotFirstMaskChannel;
  std::vector<std::uint8_t> bytes(std::size_t(r.record->width) + 16);
  for (;; ++slot, ++channel) {
    if (!ri_chunk(r.record, slot)) break;
    if (channel >= kMaxMaskChannels) continue;  // a 33rd channel is not made; reading goes on
    user_mask* m = new_user_mask(r.doc == p ? r.doc : nullptr, p, nullptr);
    if (!m) {
      host_stop_alert(kAlertPictureNotMade);
      return Stop::kFailure;
    }
    bool const inverted = riff_read::apply_mask_settings(r.record, short(channel + 1), m);
    // The document's channels are rows of its mask list.
    if (p == r.doc && !new_mask(r.doc, r.doc, kMaskUser, m->name, m)) {
      host_stop_alert(kAlertPictureNotMade);
      return Stop::kFailure;
    }
    if (!ri_chunk(r.record, slot)) break;  // the settings lookup moved the stream
    // A channel's rows are one byte a pixel: a slot of wider pixels is a damaged file.
    if (RiffKindIs32Bit(r.record->kind) || r.record->kind == kRiffKindMask8Inverted)
      return RowFailure(p == r.doc);
    for (long v = 0; v < r.record->rows; ++v) {
      if (ri_scan(r.record, bytes.data()) != kRiffRowDone) return RowFailure(p == r.doc);
      if (inverted)
        for (long i = 0; i < r.record->width; ++i)
          bytes[std::size_t(i)] = std::uint8_t(255 - bytes[std::size_t(i)]);
      RIP_pb_put_mask_packed(m->database, top + int(v), left, int(r.record->width), bytes.data());
      if (r.Cancelled()) return Stop::kCancel;
    }
  }
  if (!r.extended) return Stop::kNone;
  // The slot after the first missing mask slot holds the depth plane.
  short const depth = short(slot + 1);
  if (!ri_chunk(r.record, depth) || r.record->kind != kRiffDepthKind) return Stop::kNone;
  if (!p->plane_valid(kDepthPlane) && !make_picture_plane(p, kDepthPlane, 0, kTileDataInt)) {
    host_stop_alert(kAlertPictureNotMade);
    return Stop::kFailure;
  }
  if (p == r.doc) r.doc->show_impasto = 1;
  return ReadPlaneRows(r, p, kDepthPlane, depth, top, left, p == r.doc);
}

Stop ReadDocumentRecord(Reader& r, TKVStringUTF8 const& name, bool revert) {
  r.record = ri_open(r.in, kRiffLevels, 0);
  if (!r.record) {
    host_stop_alert(kAlertReadNoMemory);
    return Stop::kFailure;
  }
  RIFF_Header const& h = r.record->header;
  if (h.kind != kRiffColourKind && h.kind != 0) {
    host_stop_alert(kAlertNotADocument);
    return Stop::kFailure;
  }
  r.extended = h.version >= kRiffVersionExtended;
  if (!WithinPictureLimits(h.rows, h.width)) {
    host_stop_alert(kAlertPictureNotMade);
    return Stop::kFailure;
  }
  if (!r.GrowRow(h.width)) {
    host_stop_alert(kAlertReadNoMemory);
    return Stop::kFailure;
  }
  r.doc = revert ? revert_picture(short(h.rows), short(h.width), true)
                 : make_picture(short(h.rows), short(h.width), name, 0x00FFFFFF, false);
  if (!r.doc) {
    if (!revert) host_stop_alert(kAlertPictureNotMade);
    return Stop::kFailure;
  }
  riff_main_buffer = r.doc;
  r.import = riff_read::prepare_import_profile(r.record);
  r.doc->save_uncompressed = (h.flags & kRecordRawRows) ? 1 : 0;
  r.doc->resolution = r.record->resolution;
  r.doc->resolution_unit = (h.flags & kRecordUnitIsCm) ? 2 : 1;
  r.doc->file_format_word = h.levels;
  r.doc->file_pixel_kind = h.kind;
  r.containers.assign(1, r.doc);
  TKVStringUTF8 title;
  GetIndexString(title, 1, kProgressOpening);
  host_progress_start(title.ToUTF8().c_str());
  Stop s = ReadPlaneRows(r, r.doc, kColourPlane, kSlotColour, 0, 0, true);
  if (s != Stop::kNone) return s;
  return ReadMaskChannelsAndDepth(r, r.doc, 0, 0);
}

// The layer of a record with pixels, or none (alert given, or skipped when `skipped` is set).
layer* MakeLayer(Reader& r, Rect const& bounds, bool& skipped) {
  std::uint16_t const flags = r.record->header.flags;
  short const height = short(bounds.bottom - bounds.top), width = short(bounds.right - bounds.left);
  if (flags & (kRecordLiquidInk | kRecordWatercolour)) {
    auto make = layer_copy_hooks().make_media_layer;
    if (!make) {
      skipped = true;
      return nullptr;
    }
    unsigned short const kind = (flags & kRecordLiquidInk) ? kCruiserLiquidInk : kCruiserWatercolour;
    return make(kind, r.doc, bounds);
  }
  layer* l = make_picture_scrap(height, width, 0xFF000000);
  if (!l) return nullptr;
  l->bounds = bounds;
  l->origin_v = bounds.top;
  l->origin_h = bounds.left;
  return l;
}

// Places an item of nesting level n: appended to the current container, then moved out while
// the level is below the container's depth + 1.
void Nest(Reader& r, cruiser* item, int level) {
  insqueue(r.containers.back()->members.prev, item);
  while (r.containers.size() > 1 && level < int(r.containers.size())) {
    remqueue(item);
    r.containers.pop_back();
    insqueue(r.containers.back()->members.prev, item);
  }
}

void NameLayer(Reader& r, cruiser* item) {
  TKVStringUTF8 format;
  GetIndexString(format, 1, kLayerNameFormat);
  std::string text = format.ToUTF8();
  std::string const number = std::to_string(++r.layer_number);
  if (std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, number);
  else text += " " + number;
  item->name = TKVStringUTF8(text);
}

// A picture layer's record: chunks, mask channels, settings, nesting.
Stop ReadPictureLayer(Reader& r) {
  RIFF_Header const& h = r.record->header;
  Rect const bounds = riff_read::record_bounds(h);
  // A plug-in layer's own pixels go into the restored layer itself; its base stands apart.
  bool const plugin_pixels = r.plugin.pixels;
  bool const plugin_base = !plugin_pixels && r.plugin.base;
  // The restored layer is read below, or disposed of on failure; null when it is kept as pixels.
  cruiser_plugin* const restored = plugin_pixels ? r.plugin.layer : nullptr;
  if (plugin_pixels) {
    r.plugin.pixels = false;
    r.plugin.layer = nullptr;
  } else if (plugin_base) {
    r.plugin.base = false;
  }
  bool const is_source = r.reference != nullptr || plugin_base;
  bool skipped = false;
  layer* l = nullptr;
  if (restored) {
    restored->parent_canvas = r.doc;
    l = make_picture_scrap(restored, short(bounds.bottom - bounds.top), short(bounds.right - bounds.left),
                           0xFF000000);
    if (l) {
      l->bounds = bounds;
      l->origin_v = bounds.top;
      l->origin_h = bounds.left;
    }
  } else {
    l = MakeLayer(r, bounds, skipped);
  }
  if (!l) {
    if (plugin_base) r.plugin.Drop();
    if (skipped) return Stop::kPartial;
    host_stop_alert(kAlertLayerNotMade);
    return Stop::kFailure;
  }
  l->use_mask = (h.flags & kRecordMaskInUse) ? 1 : 0;
  l->mask_inverted = (h.flags & kRecordMaskInverted) ? 1 : 0;
  l->selection_limits_drawing = (h.flags & kRecordObeySelection) ? 1 : 0;
  l->draw_outside_selection = (h.flags & kRecordMode2) ? 1 : 0;
  l->opacity = h.resolution[0];
  std::int32_t const feather = riff_read::be32(h.reserved60);
  l->feather = feather;
  l->feathered = feather > 0 ? 1 : 0;
  layer* const ref = plugin_base ? nullptr : r.reference;
  if (!plugin_base) r.reference = nullptr;
  if (!is_source) {
    NameLayer(r, l);
    insqueue(r.containers.back()->members.prev, l);
  }
  int const top = l->content_top, left = l->content_left;
  Stop s = ReadPlaneRows(r, l, kColourPlane, kSlotColour, top, left, false);
  if (s == Stop::kNone && ri_chunk(r.record, kSlotLayerMaskPlane) &&
      !(h.flags & (kRecordWatercolour | kRecordLiquidInk))) {
    if (!l->plane_valid(kMaskPlane) && !make_picture_plane(l, kMaskPlane, 0xFF000000, kTileDataColour)) {
      host_stop_alert(kAlertPictureNotMade);
      s = Stop::kFailure;
    } else {
      s = ReadPlaneRows(r, l, kMaskPlane, kSlotLayerMaskPlane, top, left, false);
    }
  }
  if (s == Stop::kNone) s = ReadMaskChannelsAndDepth(r, l, top, left);
  if (s != Stop::kNone) {
    // A layer read in part is not kept: it would show as if whole.
    if (!is_source) remqueue(l);
    dispose_mask_params(l);
    l->Dispose();
    if (plugin_base) r.plugin.Drop();
    return s;
  }
  if (plugin_base) {
    // The base belongs to a restored layer; a layer kept as its pixels has no use for it.
    cruiser_plugin* owner = r.plugin.base_owner;
    r.plugin = PendingPlugin{};
    if (owner) {
      owner->base_picture = l;
    } else {
      dispose_mask_params(l);
      l->Dispose();
    }
    return Stop::kNone;
  }
  if (is_source) {
    ref->reference_source = l;
    ref->reference_transform.source_x += std::int32_t(bounds.left) * 65536;
    ref->reference_transform.source_y += std::int32_t(bounds.top) * 65536;
  }
  if ((h.flags & kRecordSelected) && !is_source) {
    l->selected = true;
    r.doc->current_layer = l;
  }
  int level = 1;
  riff_read::LayerProperties props;
  if (riff_read::read_layer_properties(r.record, props)) {
    level = std::max<int>(props.nesting_level, 1);
    riff_read::apply_layer_properties(props, l);
    if (props.reference) r.reference = l;
  }
  l->depth = 1;
  riff_read::attach_annotations(r.record, l);
  riff_read::attach_friskets(r.record, l);
  riff_read::attach_note(r.record, l);
  // Settings that could not be read leave the layer with its defaults: it counts as not read whole.
  bool const whole = riff_read::resources_intact(r.record, r.length);
  if (is_source) return whole ? Stop::kNone : Stop::kPartialKept;
  remqueue(l);
  Nest(r, l, level);
  // In extended files an image layer holds the items that follow it at a deeper level.
  if (r.extended && kind_of(l).real_picture) r.Enter(l);
  if (restored) {
    // Its base comes next: the layer is kept at hand to take it.
    if (r.plugin.base) r.plugin.base_owner = restored;
  } else {
    normalize_orphan_layer_border(l, r.doc->height, r.doc->width);
  }
  r.last_item = l;
  return whole ? Stop::kNone : Stop::kPartialKept;
}

// A plug-in layer's record: its saved state says which records follow. A layer whose plug-in is
// not here, or whose state is damaged, is kept as the pixels record that follows.
Stop ReadPluginRecord(Reader& r) {
  r.plugin.Drop();        // the records an earlier one announced never came
  r.reference = nullptr;  // a reference source cannot come before a plug-in layer's own records
  auto* l = new (std::nothrow) cruiser_plugin;
  if (!l) {
    host_stop_alert(kAlertPluginNotMade);
    return Stop::kFailure;
  }
  bool pixels = false, base = false;
  PluginLayerRestore const result = read_plugin_layer_state(r.record, l, pixels, base);
  if (result != PluginLayerRestore::kRestored || !pixels) {
    l->Dispose();
    // Without its plug-in the layer's pixels are read as an ordinary layer and its base is not
    // kept; damage leaves every following record to be read as an ordinary layer.
    if (result == PluginLayerRestore::kNotInstalled && pixels) {
      r.plugin.pixels = true;
      r.plugin.base = base;
    }
    return result == PluginLayerRestore::kNotInstalled ? Stop::kNone : Stop::kPartialKept;
  }
  r.plugin.layer = l;
  r.plugin.pixels = true;
  r.plugin.base = base;
  return Stop::kNone;
}

// Places a shape or text layer read from a record: selected, it becomes the current layer.
void PlaceItem(Reader& r, cruiser* item, int level) {
  item->selected = (r.record->header.flags & kRecordSelected) != 0;
  if (item->selected) r.doc->current_layer = item;
  item->depth = 1;
  Nest(r, item, std::max(level, 1));
  r.last_item = item;
}

// A shape record: the shape's body follows the header, up to the next record (or the stream's
// end). A body that cannot be read leaves the shape out; the records after it are still read.
Stop ReadShapeRecord(Reader& r) {
  // Damage or no memory: the shape is counted in the partial-read warning, which says it is missing.
  shape* s = allocate_shape();
  if (!s) return Stop::kPartial;
  std::uint32_t const next = r.record->header.endOffset;
  long const end = next ? std::min(r.length, r.record_start + long(next)) : r.length;
  r.in->clear();
  r.in->seek(r.record_start + long(sizeof(RIFF_Header)), TKViostream::beg);
  if (fileunpack_shape(r.in, s, end) != 0) {
    dispose_cruiser(s);
    return Stop::kPartial;
  }
  orient_shape(s, 1);
  PlaceItem(r, s, s->depth);
  return Stop::kNone;
}

// A text record: TEXT and TXGL. A record whose text cannot be made again is left out.
Stop ReadTextRecord(Reader& r) {
  short level = 1;
  text_cruiser* t = read_text_record(r.record, r.doc, level);
  if (!t) return Stop::kPartial;
  PlaceItem(r, t, level);
  return Stop::kNone;
}

// A group's record: the group is made again with its name and flag word (hidden, locked) and
// takes the items that follow it at a deeper level; its layer mask record comes after it. Its
// bounds follow its members once all are read.
Stop ReadGroupRecord(Reader& r) {
  cruiser_group* g = make_empty_cruiser_group();
  if (!g) {
    host_stop_alert(kAlertLayerNotMade);
    return Stop::kFailure;
  }
  int level = 1;
  riff_read::LayerProperties props;
  if (riff_read::read_layer_properties(r.record, props)) {
    level = std::max<int>(props.nesting_level, 1);
    g->flags = props.flag_word;
    if (!props.name.ToUTF8().empty()) g->name = props.name;
  }
  riff_read::attach_note(r.record, g);
  PlaceItem(r, g, level);
  r.Enter(g);
  r.groups.push_back(g);
  return riff_read::resources_intact(r.record, r.length) ? Stop::kNone : Stop::kPartialKept;
}

// Each group's bounds and origin: the union of its members', inner groups first.
void SetGroupBounds(std::vector<cruiser_group*> const& groups) {
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
    cruiser_group* group = *g;
    bool first = true;
    for (queue* q = group->members.next; q != &group->members; q = q->next) {
      Rect const& b = static_cast<cruiser*>(q)->bounds;
      group->bounds = first ? b : union_rect(group->bounds, b);
      first = false;
    }
    group->origin_h = group->bounds.left;
    group->origin_v = group->bounds.top;
  }
}

// Reads one following record; kPartial when it had to be skipped.
Stop ReadRecord(Reader& r) {
  RIFF_Header const& h = r.record->header;
  if (h.flags & kRecordLayerMask) {
    Rect const canvas_bounds{0, 0, r.doc->height, r.doc->width};
    if (!r.last_item || !read_layer_mask(r.last_item, canvas_bounds, r.record)) return Stop::kPartial;
    return Stop::kNone;
  }
  if (h.rows != 0 || h.width != 0) {
    if (!WithinPictureLimits(h.rows, h.width)) {
      r.plugin.Drop();  // what a plug-in layer announced was this record: it cannot come now
      return Stop::kPartial;
    }
    if (!r.GrowRow(h.width)) {
      host_stop_alert(kAlertReadNoMemory);
      return Stop::kFailure;
    }
    return ReadPictureLayer(r);
  }
  if (h.flags & kRecordShape) return ReadShapeRecord(r);
  if (h.flags & kRecordText) return ReadTextRecord(r);
  if (h.flags & kRecordPlugin) return ReadPluginRecord(r);
  return ReadGroupRecord(r);
}

// The records after the document's, following field 56. An offset that does not move forward or
// points past the stream ends reading.
Stop ReadFollowingRecords(Reader& r) {
  while (r.record->header.endOffset != 0) {
    std::uint32_t const step = r.record->header.endOffset;
    long const next = r.record_start + long(step);
    ri_close(r.record);
    r.record = nullptr;
    if (step < sizeof(RIFF_Header) || next < r.record_start || next + long(sizeof(RIFF_Header)) > r.length) {
      ++r.layers_not_read;
      return Stop::kPartial;
    }
    r.record_start = next;
    r.record = ri_open(r.in, kRiffLevels, next);
    if (!r.record) {
      ++r.layers_not_read;
      return Stop::kPartial;
    }
    Stop const s = ReadRecord(r);
    if (s == Stop::kPartial || s == Stop::kPartialKept) {
      ++r.layers_not_read;
      // A layer mask record after a record that was not read has no item to go to.
      if (s == Stop::kPartial) r.last_item = nullptr;
      continue;
    }
    if (s != Stop::kNone) return s;
    if (r.Cancelled()) return Stop::kCancel;
  }
  return Stop::kNone;
}

void WarnPartialRead(int layers, TKVStringUTF8 const& name) {
  platform::setParamText(1, std::to_string(layers));
  platform::setParamText(2, GetFileNameFromPathName(name).ToUTF8());
  show_message_box(kPartialReadKey, kMessageInformation);
}

}  // namespace

canvas* open_RIFF(TKViostream* stream, TKVStringUTF8 const& name, bool revert, bool read_settings,
                  bool ask_convert, bool reuse_answer, bool strip_top_byte) {
  riff_read_state.layers_not_read = 0;
  if (!stream || !riff_init()) return nullptr;
  Reader r;
  r.in = stream;
  stream->clear();
  stream->seek(0, TKViostream::end);
  r.length = stream->tell();
  stream->clear();
  stream->seek(0, TKViostream::beg);
  r.strip_top_byte = strip_top_byte;
  canvas* const before = riff_main_buffer;
  Stop s = ReadDocumentRecord(r, name, revert);
  if (s == Stop::kNone && read_settings && !read_resources(r.doc, r.record, false, ask_convert, reuse_answer))
    s = Stop::kCancel;
  if (s == Stop::kNone) {
    r.doc->selection_bounds = Rect{0, 0, r.doc->height, r.doc->width};
    r.doc->mask_selection = 0;
    s = ReadFollowingRecords(r);
  }
  if (r.record) ri_close(r.record);
  r.plugin.Drop();
  host_progress_done();
  riff_main_buffer = before;
  if (s == Stop::kCancel || s == Stop::kFailure) {
    if (r.doc && !revert) {
      dispose_mask_params(r.doc);
      r.doc->Dispose();
    }
    return nullptr;
  }
  SetGroupBounds(r.groups);
  if (r.saw_top_byte) has_selection = true;
  riff_read_state.layers_not_read = r.layers_not_read;
  if (r.layers_not_read > 0) WarnPartialRead(r.layers_not_read, name);
  return r.doc;
}

canvas* duplicate_canvas(canvas* source) {
  if (!source) return nullptr;
  TKVMemoryStream memory;
  if (write_RIFF(&memory, source, true, false, false)) return nullptr;
  memory.seek(0, TKViostream::beg);
  bool const had_selection = has_selection;
  canvas* copy = open_RIFF(&memory, source->getFileName(), false, true, false, true, false);
  has_selection = had_selection;
  return copy;
}
