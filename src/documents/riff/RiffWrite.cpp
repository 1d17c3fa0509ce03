/*
 * Writes a document as a chain of records: the document's own record first, then one or more for
 * each item that can be written. write_RIFF fills a Writer and hands it to WriteDocument, which
 * writes either to the caller's stream or to a file from hsave_open that is committed once the
 * whole write has succeeded. A record is built in a fixed order: placeholder header, dictionary
 * unless rows are raw, chunk slot table, pixel chunks, resources, close. The Writer carries the
 * scratch rows, the progress count and the failure flag through all of this. The inner functions
 * return true for success, while write_RIFF and save_data return true for failure.
 */
#include "documents/riff/RiffWrite.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "base/BigEndian.h"
#include "base/ParamText.h"
#include "base/ResourceStore.h"
#include "documents/byteorder/ByteSwap.h"
#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/thumbnails/FreedesktopThumbnail.h"
#include "documents/riff/NativeLayout.h"
#include "documents/riff/PluginLayerState.h"
#include "documents/riff/RiffGrids.h"
#include "documents/riff/RiffGuides.h"
#include "documents/riff/RiffRulers.h"
#include "documents/riff/RiffShapes.h"
#include "outside/lumivane/Emap.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/DataStream.h"
#include "documents/thumbnails/DocumentPreviews.h"
#include "documents/saving/SaveFile.h"
#include "framework/IndexString.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Annotations.h"
#include "picture/model/Canvas.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/records/DigitalWet.h"
#include "picture/records/UserMask.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "selection/paths/PackedFriskets.h"
#include "text/TextObject.h"

namespace {

using platform::fourCharCode;
using platform::storeBE16;
using platform::storeBE32;

// Resource names are Pascal strings: the first byte is the length, here 7 for the seven letters
// that follow.
unsigned char const kNamePreview[] = "\x07Preview";
// The length stands in a literal of its own because C is a hex digit: written as one literal, the
// escape would take in the C as well. The names that begin with A and F are split for the same
// reason.
unsigned char const kNameComposite[] =
    "\x09"
    "Composite";
unsigned char const kNamePaperColor[] = "\x0BPaper Color";
unsigned char const kNamePaperTexture[] = "\x0DPaper Texture";
unsigned char const kNameNote[] = "\x09Note Text";
unsigned char const kNameAnnotations[] =
    "\x0B"
    "Annotations";
unsigned char const kNameFriskets[] =
    "\x08"
    "Friskets";

// The NOTE resource has this fixed size whatever the length of the text; the rest of the block
// comes from the note's own buffer.
constexpr std::size_t kNoteBytes = 256;
// Largest total volume size, in bytes, for which write_RIFF caps its size estimate: one byte short
// of 2 MiB.
constexpr long kSmallVolume = 0x1FFFFF;

// Copies the bit pattern through memcpy, which avoids the undefined behaviour of reading a float
// through an integer pointer. 1.0f gives 0x3F800000.
std::uint32_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// The mask channels of a picture, in the order of its list.
std::vector<user_mask*> MaskChannels(picture* p) {
  // The list is circular with p->user_masks as its head, so the walk ends on returning there; a
  // null link ends it too.
  std::vector<user_mask*> channels;
  for (queue* q = p->user_masks.next; q && q != &p->user_masks; q = q->next) {
    auto* m = static_cast<user_mask*>(q);
    // Channels without a valid database are left out, so an index into the result can differ from
    // the position in the list. Slot count, chunk slots and MASK ids all come from this one
    // function, which keeps them in step.
    if (m->database.valid()) channels.push_back(m);
  }
  return channels;
}

// A wet plane that has dried completely is not written. The pointer test must come first, since
// AllDry is called through it.
bool HasWet(picture* p) { return p->digital_wet && p->plane_valid(kWetPlane) && !p->digital_wet->AllDry(); }
// Asked both when slots are counted and when the chunks are written; the two answers must agree,
// or the depth chunk would have no slot.
bool HasDepth(canvas* doc, picture* p) { return p->plane_valid(kDepthPlane) && doc->show_impasto; }

// The tests run from the special kinds to the general one: the medium is looked at once group,
// shape, text and plug-in are ruled out, and whatever is left counts as an image layer.
RecordKind KindOf(cruiser* item) {
  LayerKind const& k = kind_of(item);
  if (k.group) return RecordKind::kGroup;
  if (k.shape_item) return RecordKind::kShape;
  if (k.text_item) return RecordKind::kText;
  if (k.plugin_item) return RecordKind::kPlugin;
  if (k.medium == LayerMedium::kWatercolour) return RecordKind::kWatercolour;
  if (k.medium == LayerMedium::kLiquidInk) return RecordKind::kLiquidInk;
  return RecordKind::kImageLayer;
}

// Layer masks are excluded because write_layer_mask makes their record, not WritePictureRecord.
bool HasPixels(RecordKind k) { return record_row(k).pixels && k != RecordKind::kLayerMask; }

// A progress display titled by entry `index` of string list 1.
void StartProgress(short index) {
  TKVStringUTF8 title;
  GetIndexString(title, 1, index);
  host_progress_start(title.ToUTF8().c_str());
}

// A progress display for as long as it lives; entry 0 shows none.
class ProgressShown {
 public:
  explicit ProgressShown(short index) : shown_(index != 0) {
    if (shown_) StartProgress(index);
  }
  ~ProgressShown() {
    if (shown_) host_progress_done();
  }
  // A copy would end the same display a second time when it is destroyed.
  ProgressShown(ProgressShown const&) = delete;
  ProgressShown& operator=(ProgressShown const&) = delete;
  // A total of zero reports nothing, which also keeps the division defined.
  void Rows(long done, long total) const {
    if (shown_ && total > 0) host_progress_report(float(double(done) / double(total)));
  }

 private:
  bool shown_;
};

// One write in progress.
struct Writer {
  TKViostream* out = nullptr;
  SaveFileStream* file = nullptr;  // `out` when the write goes to the document's own file
  canvas* doc = nullptr;
  // Rows go out without a Huffman dictionary; taken from the document's save_uncompressed setting.
  bool raw = false;
  // Scratch for one row of 32-bit pixels, shared by all picture records of the write. Grow must
  // have made it wide enough before a row is fetched into it.
  std::vector<std::uint32_t> row;
  // Scratch for one row of a mask channel, a byte per pixel.
  std::vector<std::uint8_t> bytes;
  // Once set it stays set; write_RIFF returns it when writing to a caller's stream.
  bool failed = false;
  // Rows written of all the rows the write has; the display cannot stop the write.
  long rowsDone = 0;
  // Zero until WriteDocument has counted the rows; with zero, RowWritten reports nothing.
  long rowsTotal = 0;

  void RowWritten() {
    ++rowsDone;
    // The ratio is clamped because more rows can be written than were counted: a reference
    // source's rows pass through here, but GroupRows does not add them.
    if (rowsTotal > 0) host_progress_report(std::min(1.0f, float(double(rowsDone) / double(rowsTotal))));
  }

  // The buffers grow and do not shrink, so a narrow layer after a wide one costs no allocation.
  // Resizing may move them, so pointers from data() must be taken after this call. Running out of
  // memory becomes a false result instead of an exception.
  bool Grow(long width) {
    try {
      if (long(row.size()) < width) row.resize(std::size_t(width));
      if (long(bytes.size()) < width) bytes.resize(std::size_t(width));
    } catch (std::bad_alloc const&) {
      return false;
    }
    return true;
  }
  // The alert appears for the first failure alone, so a caller further up can call this again
  // without a second message. An alert of 0 sets the flag silently.
  void Fail(short alert) {
    if (!failed && alert) host_stop_alert(alert);
    failed = true;
  }
};

// The rows of a picture as a record stores them: from its content origin, the record's width.
void ColourRow(picture* p, PictureLayerType plane, int r, long width, std::uint32_t* out) {
  p->plane(plane)->pb_get(p->content_top + r, p->content_left, int(width), out);
}

// The placeholder header, then for the document the level table.
void WriteHeaderPlaceholder(TKViostream* out, bool levels) {
  // Holds the header's place in the stream, since the table and chunk offsets are not settled
  // until the dictionary has been built.
  RIFF_Header const zero{};
  out->write(reinterpret_cast<char const*>(&zero), sizeof zero);
  if (levels) {
    char table[256];
    // An identity table: entry i holds i, so levels come through unchanged.
    for (int i = 0; i < 256; ++i) table[i] = char(i);
    out->write(table, 256);
  }
}

// Writes in pieces of at most 64 bytes; a count of zero, as for a record without slots, writes
// nothing.
void WriteZeros(TKViostream* out, long n) {
  static char const zeros[64] = {};
  while (n > 0) {
    long const step = std::min<long>(n, sizeof zeros);
    out->write(zeros, step);
    n -= step;
  }
}

// Builds the code tree from the pixel counts, writes the dictionary at the stream's position and
// sets the offsets that depend on its length. It must run right after the placeholder header and
// before the slot table is written.
short DictionaryFrom(RIFF_IO_Block* b, std::uint32_t const* counts, long base, short slots) {
  std::uint32_t frequencies[256];
  std::memcpy(frequencies, counts, sizeof frequencies);
  int const root = h_build(frequencies);
  h_bitassign(root);
  int const entries = huff_dict(root);
  write_dictionary(b->out, riff_dictionary(), entries);
  b->header.dictionaryEntries = std::int16_t(entries);
  // The dictionary takes 4 bytes an entry and the slot table 8 bytes a slot. With 100 entries and
  // 3 slots, the table starts at base + 400 and the first chunk at base + 424.
  b->header.extendedTable = std::uint32_t(4 * entries + base);
  b->header.chunk[0] = std::uint32_t(4 * entries + 8 * slots + base);
  return short(entries);
}

// Reads the header's flags, so these must be filled in before compute_huffman is called.
long BaseOf(RIFF_IO_Block* b) {
  return (b->header.flags & kRecordNoLevels) ? kRiffLayerBase : kRiffDocumentBase;
}

// Chunks of a picture record: colour, layer mask plane, wet, mask channels, depth.
void WriteChunks(Writer& w, RIFF_IO_Block* b, picture* p, long rows, long width, bool layer) {
  // Writes one 32-bit plane: opens the chunk in its slot, then passes the rows from top to bottom
  // through the shared row buffer.
  auto plane32 = [&](short slot, short kind, PictureLayerType plane) {
    ro_chunk(b, kind, slot);
    for (long r = 0; r < rows; ++r) {
      ColourRow(p, plane, int(r), width, w.row.data());
      ro_scan(b, w.row.data());
      w.RowWritten();
    }
  };
  plane32(kSlotColour, kRiffColourKind, kColourPlane);
  // The document's own record is written with layer false and so has no mask plane chunk.
  if (layer && p->plane_valid(kMaskPlane)) plane32(kSlotLayerMaskPlane, kRiffColourKind, kMaskPlane);
  if (HasWet(p)) plane32(kSlotWet, kRiffColourKind, kWetPlane);
  std::vector<user_mask*> const channels = MaskChannels(p);
  for (std::size_t i = 0; i < channels.size(); ++i) {
    user_mask* m = channels[i];
    ro_chunk(b, kRiffMaskKind, mask_channel_slot(int(i)));
    // A channel whose viewMasked is 0 is fetched inverted; AddMaskResources stores the same
    // setting as the polarity in the channel's MASK resource.
    bool const inverted = m->viewMasked == 0;
    for (long r = 0; r < rows; ++r) {
      RIP_pb_get_mask_packed(m->database, p->content_top + int(r), p->content_left, int(width),
                             w.bytes.data(), inverted);
      ro_scan(b, w.bytes.data());
      w.RowWritten();
    }
  }
  // The depth slot comes from the number of channels, so it must be worked out from the same list
  // that chunk_slot_count was given.
  if (HasDepth(w.doc, p)) plane32(depth_slot(int(channels.size())), kRiffDepthKind, kDepthPlane);
}

void AddMaskResources(RIFF_IO_Block* b, picture* p) {
  std::vector<user_mask*> const channels = MaskChannels(p);
  for (std::size_t i = 0; i < channels.size(); ++i) {
    user_mask* m = channels[i];
    std::uint8_t record[mask_record::kSize] = {};
    record[mask_record::kPolarity] = m->viewMasked;
    record[mask_record::kVisible] = m->visible;
    put_u16(record, mask_record::kOpacity, m->opacity);
    put_u32(record, mask_record::kColour, m->color);
    put_pstring(record, mask_record::kName, mask_record::kNameBytes, m->name);
    // Ids start at 1: the channel at index 0 gets MASK 1, the next MASK 2. This order ties the
    // settings to the mask chunks, which use the same index.
    ro_AddResource(b, record, long(sizeof record), fourCharCode("MASK"), short(i + 1), nullptr);
  }
}

// The picture's selection paths, packed by their control points where they have them. False when
// the block could not be made: the paths would be lost silently.
bool AddFrisketResource(RIFF_IO_Block* b, picture* p) {
  // No paths is a success and adds no resource; false is kept for a failed packing.
  if (emptyqueue(&p->friskets)) return true;
  char** packed = pack_frisket_queue(&p->friskets, 0, true);
  if (!packed) return false;
  ro_AddResource(b, packed, fourCharCode("QZKT"), 0, kNameFriskets);
  FullDisposeHandle(packed);
  return true;
}

// The picture's colour labels; false when they could not be packed, which would lose them.
bool AddAnnotationResource(RIFF_IO_Block* b, picture* p, unsigned char const* name) {
  if (emptyqueue(&p->annotations)) return true;
  std::vector<std::uint8_t> packed = pack_annotations(p);
  // The list is known to hold labels here, so an empty result can only mean that packing failed.
  if (packed.empty()) return false;
  ro_AddResource(b, packed.data(), long(packed.size()), fourCharCode("ANNO"), 0, name);
  return true;
}

// An empty note adds nothing. Otherwise the full 256 bytes are copied whatever the text's length,
// so the item's note buffer must be at least that long.
void AddNote(RIFF_IO_Block* b, cruiser* item) {
  if (!item->note || item->note[0] == 0) return;
  std::uint8_t note[kNoteBytes] = {};
  std::memcpy(note, item->note, kNoteBytes);
  ro_AddResource(b, note, long(kNoteBytes), fourCharCode("NOTE"), 0, kNameNote);
}

// The layer properties of an item (groups carry only selection, level, flags and name).
void AddLayerProperties(RIFF_IO_Block* b, cruiser* item, bool group) {
  namespace lp = layer_properties;
  // Starts out zeroed, so the fields skipped below for groups, text and layers without a reference
  // are stored as 0.
  std::uint8_t record[lp::kSize] = {};
  // Null for a group and for any item that is not a layer, which skips the compositing and
  // reference fields.
  auto* l = group ? nullptr : dynamic_cast<layer*>(item);
  auto* p = dynamic_cast<picture*>(item);
  if (p && p->feathered) put_u32(record, lp::kFeather, std::uint32_t(p->feather));
  record[lp::kSelected] = item->selected ? 1 : 0;
  put_u16(record, lp::kNestingLevel, std::uint16_t(item->depth));
  put_u32(record, lp::kFlagWord, item->flags);
  // The UTF-8 name, at most 255 bytes, not cutting a character.
  unsigned char name[256] = {};
  std::string const utf8 = item->name.ToUTF8();
  // A length byte can count to 255. If the first byte left out is a continuation byte, the cut
  // falls inside a character and moves back. With 254 ASCII letters and then a two-byte character,
  // n starts at 255, sees the second half of that character and drops to 254.
  std::size_t n = std::min<std::size_t>(utf8.size(), 255);
  while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  name[0] = std::uint8_t(n);
  std::memcpy(name + 1, utf8.data(), n);
  put_pstring(record, lp::kName, 256, name);
  if (l) {
    put_u16(record, lp::kCompositeMethod, std::uint16_t(l->layer_composite_method));
    put_u16(record, lp::kOpacity, l->opacity);
    put_u16(record, lp::kDepthMethod, std::uint16_t(l->depth_method));
    // Both the kind and the source are needed, since the use count and the origin are read from
    // the source picture.
    if (l->reference_kind && l->reference_source) {
      record[lp::kReference] = 1;
      record[lp::kTransformOption] = l->retain_mask;
      put_u16(record, lp::kUseCount, std::uint16_t(l->reference_source->ref_count));
      // The origin, relative to the source picture, stays in the writer's own byte order.
      put_le32(record, lp::kOrigin,
               std::uint32_t(l->reference_transform.source_x - l->reference_source->bounds.left * 65536));
      // Coordinates are fixed point with 16 fraction bits, so the whole-pixel bounds are scaled by
      // 65536 first. With source_y 819200 (12.5) and a top of 10, the stored value is 163840,
      // which is 2.5 pixels.
      put_le32(record, lp::kOrigin + 4,
               std::uint32_t(l->reference_transform.source_y - l->reference_source->bounds.top * 65536));
      ref_trans const& t = l->reference_transform;
      // The forward matrix comes first, then the backward one, each as xx, xy, yx, yy; the loop
      // below stores them big-endian, 4 bytes apart.
      std::int32_t const matrices[8] = {t.forwards_xx,  t.forwards_xy,  t.forwards_yx,  t.forwards_yy,
                                        t.backwards_xx, t.backwards_xy, t.backwards_yx, t.backwards_yy};
      for (int i = 0; i < 8; ++i)
        put_u32(record, lp::kMatrices + 4 * std::size_t(i), std::uint32_t(matrices[i]));
      put_u32(record, lp::kInstanceOrigin, std::uint32_t(t.dest_x));
      put_u32(record, lp::kInstanceOrigin + 4, std::uint32_t(t.dest_y));
    }
  }
  ro_AddResource(b, record, long(sizeof record), fourCharCode("IPAR"), 0, nullptr);
}

// What a text layer holds beyond its text: a name of its own (not the one its text gives it) and
// its flag word (hidden, locked) in the layer properties, as a group's, and its note. A layer
// without them keeps the record to TEXT and TXGL, as earlier files have it.
void AddTextLayerSettings(RIFF_IO_Block* b, text_cruiser* t) {
  // Passing true writes the short, group form of the properties: selection, level, flags and name,
  // without the compositing fields.
  if (t->flags != 0 || t->name != text_layer_name(t)) AddLayerProperties(b, t, true);
  AddNote(b, t);
}

// Opens a record at the stream's position and writes its placeholder header.
RIFF_IO_Block* OpenRecord(Writer& w, long rows, long width, short slots) {
  RIFF_IO_Block* b = ro_open(w.out, rows, width, kRiffColourKind, slots, w.raw, -1);
  if (!b) return nullptr;
  WriteHeaderPlaceholder(w.out, false);
  return b;
}

// Fills the header fields that layer records share. The offsets set here suit a record without a
// dictionary, for example a first chunk at base + 24 for 3 slots; DictionaryFrom replaces them
// when the rows are compressed. The bounds go in as top, then left.
void FillLayerHeader(RIFF_IO_Block* b, RecordKind kind, std::uint16_t conditions, Rect const& bounds,
                     long rows, long width, short slots) {
  RIFF_Header& h = b->header;
  // The extended version goes with a slot table; a record without slots is marked plain.
  h.version = slots > 0 ? kRiffVersionExtended : kRiffVersionPlain;
  h.rows = std::uint16_t(rows);
  h.width = std::uint16_t(width);
  h.flags = record_flags(kind, conditions);
  h.kind = kRiffColourKind;
  h.levels = kRiffLevels;
  h.extendedTable = std::uint32_t(kRiffLayerBase);
  h.chunk[0] = std::uint32_t(kRiffLayerBase + 8 * slots);
  storeBE16(h.caller36, std::uint16_t(bounds.top));
  storeBE16(h.caller36 + 2, std::uint16_t(bounds.left));
}

// The record of a picture layer (image, watercolour, liquid ink); `source` marks a reference source
// or a plug-in's pixels, written as an image layer.
bool WritePictureRecord(Writer& w, cruiser* item, RecordKind kind, bool more_follow) {
  auto* p = dynamic_cast<picture*>(item);
  auto* l = dynamic_cast<layer*>(item);
  // A picture without a colour plane, or with empty bounds below, writes no record and counts as
  // success.
  if (!p || !p->plane_valid(kColourPlane)) return true;
  long const rows = item->bounds.bottom - item->bounds.top;
  long const width = item->bounds.right - item->bounds.left;
  if (rows <= 0 || width <= 0) return true;
  if (!w.Grow(width)) {
    w.Fail(kAlertWriteNoMemory);
    return false;
  }
  std::vector<user_mask*> const channels = MaskChannels(p);
  // Fixed before the record is opened, because the size of the slot table decides where the first
  // chunk starts.
  short const slots = chunk_slot_count(int(channels.size()), HasDepth(w.doc, p));
  RIFF_IO_Block* b = OpenRecord(w, rows, width, slots);
  if (!b) {
    w.Fail(kAlertWriteNoMemory);
    return false;
  }
  std::uint16_t conditions = w.raw ? kRecordRawRows : 0;
  if (item->selected) conditions |= kRecordSelected;
  if (l && l->use_mask) conditions |= kRecordMaskInUse;
  if (l && l->mask_inverted) conditions |= kRecordMaskInverted;
  if (p->selection_limits_drawing) conditions |= kRecordObeySelection;
  if (p->draw_outside_selection) conditions |= kRecordMode2;
  FillLayerHeader(b, kind, conditions, item->bounds, rows, width, slots);
  // In a layer's record the first resolution field carries the opacity.
  if (l) b->header.resolution[0] = l->opacity;
  if (kind == RecordKind::kImageLayer && p->feathered)
    storeBE32(b->header.reserved60, std::uint32_t(p->feather));
  if (kind == RecordKind::kImageLayer && HasWet(p)) {
    // The wet area is stored as four big-endian words: top, left, bottom, right.
    Rect const wet = p->digital_wet->GetWetRect();
    storeBE16(b->header.reserved44, std::uint16_t(wet.top));
    storeBE16(b->header.reserved44 + 2, std::uint16_t(wet.left));
    storeBE16(b->header.reserved44 + 4, std::uint16_t(wet.bottom));
    storeBE16(b->header.reserved44 + 6, std::uint16_t(wet.right));
  }
  // Needs the header filled in, as the base offset depends on its flags, and must come before the
  // slot table, since it writes the dictionary to the stream.
  if (!w.raw) compute_huffman(b, p, w.row.data(), false);
  WriteZeros(w.out, 8L * slots);
  WriteChunks(w, b, p, rows, width, true);
  AddMaskResources(b, p);
  AddLayerProperties(b, item, false);
  bool const labels = AddAnnotationResource(b, p, nullptr);
  // The friskets are packed first in this expression so that they are still added when the labels
  // have failed; either failure makes the result false.
  bool const paths = AddFrisketResource(b, p) && labels;
  AddNote(b, item);
  // The record is ended and closed even when a resource could not be made; the failure is raised
  // afterwards.
  ro_EndResources(b);
  ro_close(b, more_follow);
  if (!paths) w.Fail(kAlertWriteNoMemory);
  return paths;
}

// Writes a record of zero rows and zero width, whose content lies in what the switch adds: a
// packed shape, or resources for text, groups and plug-ins.
bool WriteEmptyRecord(Writer& w, cruiser* item, RecordKind kind, bool more_follow) {
  RIFF_IO_Block* b = OpenRecord(w, 0, 0, 0);
  if (!b) {
    w.Fail(kAlertWriteNoMemory);
    return false;
  }
  FillLayerHeader(b, kind, item->selected ? kRecordSelected : 0, item->bounds, 0, 0, 0);
  bool ok = true;
  switch (kind) {
    case RecordKind::kShape:
      // The shape goes straight into the stream after the header, not into a resource.
      ok = filepack_shape(static_cast<shape*>(item), w.out);
      break;
    case RecordKind::kText: {
      // The hook is called without a null test because ItemsToWrite has already dropped text items
      // when there is no packer.
      char** packed = documents_hooks().pack_text(static_cast<text_cruiser*>(item));
      if (!packed) {
        ok = false;
        break;
      }
      ro_AddResource(b, packed, fourCharCode("TEXT"), 0, nullptr);
      FullDisposeHandle(packed);
      // The nesting level is split by hand into a big-endian word: a depth of 258 becomes the
      // bytes 1 and 2. read_text_record reads it back in that order.
      std::uint8_t level[2] = {std::uint8_t(item->depth >> 8), std::uint8_t(item->depth)};
      ro_AddResource(b, level, 2, fourCharCode("TXGL"), 0, nullptr);
      AddTextLayerSettings(b, static_cast<text_cruiser*>(item));
      break;
    }
    case RecordKind::kGroup:
      AddLayerProperties(b, item, true);
      AddNote(b, item);
      break;
    case RecordKind::kPlugin: {
      // Without the plug-in host the record goes without its state: a reader keeps the pixels.
      auto* plugin = static_cast<cruiser_plugin*>(item);
      // The state also notes whether a record with the layer's pixels and one with its base
      // picture come after this one, matching what WriteItem then writes.
      add_plugin_layer_state(b, plugin, plugin->plane_valid(kColourPlane), plugin_base_follows(plugin));
      break;
    }
    default:
      break;
  }
  ro_EndResources(b);
  ro_close(b, more_follow);
  if (!ok) w.Fail(kAlertWriteNoMemory);
  return ok;
}

// Whether the item is written at all: text needs its packer, a plug-in layer a size.
bool Writable(cruiser* item) {
  switch (KindOf(item)) {
    case RecordKind::kText:
      return documents_hooks().pack_text != nullptr;
    case RecordKind::kPlugin:
      // A plug-in layer with empty bounds gets no record.
      return item->bounds.bottom > item->bounds.top && item->bounds.right > item->bounds.left;
    default:
      return true;
  }
}

// The list is made up front because closing a record requires knowing whether another follows, and
// skipped items must not count.
std::vector<cruiser*> ItemsToWrite(canvas* doc) {
  std::vector<cruiser*> items;
  CruiserIterator it(&doc->members, true, true);
  for (cruiser* item = it.next_item(); item; item = it.next_item())
    if (Writable(item)) items.push_back(item);
  return items;
}

// An item's records: its own, a reference source, a plug-in's pixels, its layer mask.
bool WriteItem(Writer& w, cruiser* item, bool last) {
  RecordKind const kind = KindOf(item);
  auto* l = dynamic_cast<layer*>(item);
  // The source of a reference is written for image layers alone; other kinds keep just their own
  // record.
  bool const source = l && l->reference_kind && l->reference_source && kind == RecordKind::kImageLayer;
  bool const pluginPixels = kind == RecordKind::kPlugin && l && l->plane_valid(kColourPlane);
  picture* const pluginBase = pluginPixels && plugin_base_follows(static_cast<cruiser_plugin*>(item))
                                  ? static_cast<cruiser_plugin*>(item)->base_picture
                                  : nullptr;
  bool const mask = item->layer_mask != nullptr && item->layer_mask->database.valid();
  bool ok;
  // Each record is told whether another comes after it, within this item or beyond. For the last
  // item, with a source and a mask, the item's record and the source's say yes and the mask's says
  // no.
  if (HasPixels(kind)) ok = WritePictureRecord(w, item, kind, !last || source || mask);
  else ok = WriteEmptyRecord(w, item, kind, !last || pluginPixels || mask);
  if (ok && source) {
    picture* src = l->reference_source;
    // The source takes over the item's depth, because AddLayerProperties writes the nesting level
    // from the picture it is given. This changes the source picture itself.
    src->depth = item->depth;
    ok = WritePictureRecord(w, src, RecordKind::kImageLayer, !last || mask);
  }
  if (ok && pluginPixels)
    ok = WritePictureRecord(w, item, RecordKind::kImageLayer, !last || pluginBase || mask);
  if (ok && pluginBase) {
    // The base picture is given the plug-in layer's depth for the same reason as a reference
    // source.
    pluginBase->depth = item->depth;
    ok = WritePictureRecord(w, pluginBase, RecordKind::kImageLayer, !last || mask);
  }
  if (ok && mask && !write_layer_mask(w.out, item, w.raw, !last)) {
    // write_layer_mask shows no alert itself, so its failure is reported here.
    w.Fail(kAlertWriteNoMemory);
    ok = false;
  }
  return ok;
}

// The rows the items of `g` add to a write; depth planes count when the document shows depth.
long GroupRows(cruiser_group* g, bool depthOn) {
  long rows = 0;
  for (queue* q = g->members.next; q && q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    RecordKind const kind = KindOf(item);
    if (kind == RecordKind::kGroup) {
      // A group adds its members' rows and none for itself, as its record has no pixels.
      rows += GroupRows(as_group(item), depthOn);
      continue;
    }
    auto* pic = dynamic_cast<picture*>(item);
    long const h = item->bounds.bottom - item->bounds.top;
    if (kind == RecordKind::kPlugin) {
      // A plug-in's own pixels count as one plane, and its base picture's height is added when
      // that is written too.
      rows += h;
      if (plugin_base_follows(static_cast<cruiser_plugin*>(item)))
        rows += static_cast<cruiser_plugin*>(item)->base_picture->height;
    }
    if (!pic || !HasPixels(kind)) continue;
    long planes =
        1 + (pic->plane_valid(kMaskPlane) ? 1 : 0) + (HasWet(pic) ? 1 : 0) + long(MaskChannels(pic).size());
    if (depthOn && pic->plane_valid(kDepthPlane)) ++planes;
    // A layer 100 rows high with colour, a mask plane and two mask channels adds 400. Items held
    // inside the picture are added by the recursion.
    rows += h * planes + GroupRows(pic, depthOn);
  }
  return rows;
}

// The rows of a document write: the document's planes and its layers'.
long RowsOfWrite(canvas* doc) {
  long const planes =
      1 + (HasWet(doc) ? 1 : 0) + long(MaskChannels(doc).size()) + (HasDepth(doc, doc) ? 1 : 0);
  return long(doc->height) * planes + GroupRows(doc, doc->show_impasto != 0);
}

// The document record and every item's records into `out`.
bool WriteDocument(Writer& w, bool with_settings, bool finder_thumbnail, bool with_previews) {
  canvas* doc = w.doc;
  if (!w.Grow(doc->width)) {
    w.Fail(kAlertWriteNoMemory);
    return false;
  }
  if (!doc->plane_valid(kColourPlane)) {
    // Set directly and not through Fail, so a document without a colour plane brings up no alert
    // here.
    w.failed = true;
    return false;
  }
  std::vector<user_mask*> const channels = MaskChannels(doc);
  short const slots = chunk_slot_count(int(channels.size()), HasDepth(doc, doc));
  RIFF_IO_Block* b = ro_open(w.out, doc->height, doc->width, kRiffColourKind, slots, w.raw, 0);
  if (!b) {
    w.Fail(kAlertWriteNoMemory);
    return false;
  }
  RIFF_Header& h = b->header;
  h.version = kRiffVersionExtended;
  h.rows = std::uint16_t(doc->height);
  h.width = std::uint16_t(doc->width);
  h.flags = record_flags(RecordKind::kDocument, w.raw ? kRecordRawRows : 0);
  h.kind = kRiffColourKind;
  h.levels = kRiffLevels;
  h.extendedTable = std::uint32_t(kRiffDocumentBase);
  // Holds for raw rows; compute_huffman sets the offset again once the dictionary's length is
  // known.
  h.chunk[0] = std::uint32_t(raw_first_chunk(kRiffDocumentBase, slots));
  setPictureResolution(h, doc->resolution);
  h.caller40 = FloatBits(kRiffDocumentFloat);
  // The document's record starts at the beginning of the stream, even one supplied by the caller.
  w.out->seek(0, TKViostream::beg);
  WriteHeaderPlaceholder(w.out, true);
  // Shows and ends its own progress display, so it comes before the saving display is opened
  // below.
  if (!w.raw) compute_huffman(b, doc, w.row.data(), true);
  WriteZeros(w.out, 8L * slots);
  // Lives until the function returns, so the display covers the items as well and is closed on
  // each way out.
  ProgressShown const shown(kProgressSaving);
  // Must be set before the first chunk, or the rows written until then would not be reported.
  w.rowsTotal = RowsOfWrite(doc);
  WriteChunks(w, b, doc, doc->height, doc->width, false);
  AddMaskResources(b, doc);
  if (!AddFrisketResource(b, doc) ||
      (with_settings && !write_resources(doc, b, finder_thumbnail, with_previews))) {
    ro_EndResources(b);
    ro_close(b, false);
    w.Fail(kAlertWriteNoMemory);
    return false;
  }
  // Gathered before the document's record is closed, which must say whether item records follow.
  std::vector<cruiser*> const items = ItemsToWrite(doc);
  ro_EndResources(b);
  ro_close(b, !items.empty());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!WriteItem(w, items[i], i + 1 == items.size())) return false;
  // Flushed before the tests below, so that an error in writing the last buffered bytes is still
  // noticed.
  w.out->FlushBuffer();
  if (w.out->fail() || (w.file && w.file->Failed())) {
    w.Fail(kAlertDiskFull);
    return false;
  }
  return true;
}

// Counts 4 bytes a pixel plus 3 a row and 320 more, and takes a third of that for compressed
// files. A 1000 by 1000 document gives 4003320 bytes raw and 1334440 compressed.
long EstimateOf(canvas* doc) {
  long estimate = (long(doc->width) * 4 + 3) * doc->height + 320;
  return doc->save_uncompressed ? estimate : estimate / 3;
}

}  // namespace

// Adds the document's settings as resources. Parts that are absent or cannot be made are mostly
// left out without an error; annotations that fail to pack give false, which stops the write.
bool write_resources(canvas* doc, RIFF_IO_Block* b, bool /*finder_thumbnail*/, bool with_previews) {
  if (!doc || !b) return true;
  if (with_previews) {
    if (char** thumb = createThumbnail(doc)) {
      ro_AddResource(b, thumb, fourCharCode("RETP"), 0, kNamePreview);
      FullDisposeHandle(thumb);
    }
    mystringbuf jpeg;
    if (createJPEGPreview(doc, jpeg))
      ro_AddResource(b, const_cast<char*>(jpeg.buffer()), long(jpeg.size()), fourCharCode("TJPG"), 0,
                     kNameComposite);
  }
  if (char** colour = save_background_color(doc)) {
    ro_AddResource(b, colour, fourCharCode("PCOL"), 0, kNamePaperColor);
    FullDisposeHandle(colour);
  }
  if (char** paper = doc->getPaperTexture())
    ro_AddResource(b, *paper, GetHandleSize(paper), fourCharCode("QZPG"), 0, kNamePaperTexture);
  if (!AddAnnotationResource(b, doc, kNameAnnotations)) return false;
  AddNote(b, doc);
  WrapSettings wrap;
  wrap.enabled = doc->wrap_enabled != 0;
  // A mode of 0 is stored as type 1.
  wrap.type = doc->wrap_mode ? doc->wrap_mode : 1;
  wrap.offset = doc->wrap_shift;
  wrap.extra[0] = doc->wrap_extra[0];
  wrap.extra[1] = doc->wrap_extra[1];
  std::uint8_t record[wrap_record::kSize];
  pack_wrap(wrap, record);
  ro_AddResource(b, record, long(sizeof record), fourCharCode("WRAP"), 0, nullptr);
  std::array<std::uint8_t, kRulerPrefsBytes> rulers = pack_ruler_guide_prefs(*doc);
  ro_AddResource(b, rulers.data(), long(rulers.size()), fourCharCode("RULR"), 0, nullptr);
  if (std::vector<std::uint8_t> guides = pack_guides(doc); !guides.empty())
    ro_AddResource(b, guides.data(), long(guides.size()), fourCharCode("GUID"), 0, nullptr);
  add_grid_chunks(doc, b);
  // Every document keeps its mosaic, an empty one as the 8-byte chunk.
  if (std::vector<std::uint8_t> mosaic;
      documents_hooks().pack_mosaic && documents_hooks().pack_mosaic(doc, mosaic))
    ro_AddResource(b, mosaic.data(), long(mosaic.size()), fourCharCode("MOSA"), 0, nullptr);
  // Skipped both when no hook is installed and when the hook reports nothing to store.
  if (std::vector<std::uint8_t> settings;
      documents_hooks().pack_autopainting && documents_hooks().pack_autopainting(doc, settings))
    ro_AddResource(b, settings.data(), long(settings.size()), fourCharCode("APST"), 0, nullptr);
  if (char** profile = save_embedded_profile(doc)) {
    ro_AddResource(b, profile, fourCharCode("PRFL"), 0, nullptr);
    FullDisposeHandle(profile);
  }
  if (doc->impasto) {
    std::uint8_t lighting[kPackedEmapSize];
    doc->impasto->pack_emap_impasto(lighting);
    ro_AddResource(b, lighting, long(sizeof lighting), fourCharCode("EIMP"), 0, nullptr);
  }
  return true;
}

// First pass over the picture: counts the colour plane's rows, then builds and writes the
// dictionary that ro_scan's pass follows. The buffer must hold b->width pixels and is overwritten.
// Returns the number of entries, or 0 when an argument is null.
short compute_huffman(RIFF_IO_Block* b, picture* p, std::uint32_t* row, bool show_progress) {
  if (!b || !p || !row) return 0;
  ProgressShown const shown(show_progress ? kProgressPreparing : 0);
  std::uint32_t counts[256] = {};
  for (long r = 0; r < b->rows; ++r) {
    ColourRow(p, kColourPlane, int(r), b->width, row);
    ro_compute(b, row, counts);
    shown.Rows(r + 1, b->rows);
  }
  return DictionaryFrom(b, counts, BaseOf(b), b->extendedCount);
}

// The same first pass for a layer mask, which has no slot table. Both buffers must hold b->width
// elements.
short compute_huffman_for_layer_mask(RIFF_IO_Block* b, cruiser* item, std::uint8_t* bytes,
                                     std::uint32_t* pixels, bool show_progress) {
  if (!b || !item || !item->layer_mask || !bytes || !pixels) return 0;
  layer_mask* lm = item->layer_mask;
  ProgressShown const shown(show_progress ? kProgressPreparing : 0);
  std::uint32_t counts[256] = {};
  for (long r = 0; r < b->rows; ++r) {
    RIP_pb_get_mask_packed(lm->database, int(r), 0, int(b->width), bytes, false);
    // Spreads the mask byte over the three colour bytes with the top byte full: 0x80 becomes
    // 0xFF808080. write_layer_mask makes its pixels the same way, so the counts fit what is
    // written.
    for (long i = 0; i < b->width; ++i) pixels[i] = 0xFF000000u | bytes[i] * 0x010101u;
    ro_compute(b, pixels, counts);
    shown.Rows(r + 1, b->rows);
  }
  return DictionaryFrom(b, counts, kRiffLayerBase, 0);
}

// Writes the mask as a grey picture record without slots or resources. False means no mask, an
// empty rectangle or no memory; the caller is left to tell the user.
bool write_layer_mask(TKViostream* out, cruiser* item, bool raw, bool more_follow) {
  if (!out || !item || !item->layer_mask) return false;
  layer_mask* lm = item->layer_mask;
  Rect const r = lm->GetFullRect();
  long const rows = r.bottom - r.top, width = r.right - r.left;
  if (rows <= 0 || width <= 0) return false;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint32_t> pixels;
  try {
    bytes.resize(std::size_t(width));
    pixels.resize(std::size_t(width));
  } catch (std::bad_alloc const&) {
    return false;
  }
  RIFF_IO_Block* b = ro_open(out, rows, width, kRiffColourKind, 0, raw, -1);
  if (!b) return false;
  WriteHeaderPlaceholder(out, false);
  RIFF_Header& h = b->header;
  h.version = kRiffVersionPlain;
  h.rows = std::uint16_t(rows);
  h.width = std::uint16_t(width);
  h.flags = record_flags(RecordKind::kLayerMask, raw ? kRecordRawRows : 0);
  h.kind = kRiffColourKind;
  h.levels = kRiffLevels;
  h.extendedTable = std::uint32_t(kRiffLayerBase);
  h.chunk[0] = std::uint32_t(kRiffLayerBase);
  storeBE16(h.caller36, std::uint16_t(r.top));
  storeBE16(h.caller36 + 2, std::uint16_t(r.left));
  // Packs the fill and two flags into one number, stored as a float's bits. A fill of 255 with
  // enabled set and flag clear gives 511; the parts stay separable while the fill is below 256.
  h.caller40 = FloatBits(float(lm->fill + 256 * (lm->enabled ? 1 : 0) + 512 * (lm->flag ? 1 : 0)));
  if (!raw) compute_huffman_for_layer_mask(b, item, bytes.data(), pixels.data(), true);
  // With no slot table, the chunk starts straight after the dictionary, or after the header when
  // the rows are raw.
  ro_chunk(b, kRiffColourKind, 0);
  for (long v = 0; v < rows; ++v) {
    RIP_pb_get_mask_packed(lm->database, int(v), 0, int(width), bytes.data(), false);
    for (long i = 0; i < width; ++i) pixels[std::size_t(i)] = 0xFF000000u | bytes[std::size_t(i)] * 0x010101u;
    ro_scan(b, pixels.data());
  }
  ro_EndResources(b);
  ro_close(b, more_follow);
  return true;
}

// Returns the low 16 bits of the count, so 70000 rows come back as 4464. Depth planes count when p
// is itself a canvas that shows depth.
short get_group_rows(picture* p) {
  if (!p) return 0;
  auto* doc = dynamic_cast<canvas*>(p);
  return short(std::uint16_t(GroupRows(p, doc && doc->show_impasto) & 0xFFFF));
}

// Ends the line with a carriage return. Null text gives an empty line, and text beyond 32767 bytes
// is cut.
void putstr(std::ostream& out, char const* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  if (n > 32767) n = 32767;
  if (n) out.write(text, std::streamsize(n));
  out.put('\r');
}

// Checks that there is room and that the folder can be written to, telling the user what failed.
// It also leaves in save_finder_info whether a file already exists at the path.
bool validate_file(canvas* doc, long size, std::uint32_t, std::uint32_t) {
  documents_state.save_finder_info = false;
  if (!doc) return false;
  std::string const path = doc->getFullPathPOSIX().ToUTF8();
  std::string const folder = doc->getPathPOSIX().ToUTF8();
  // The sign of the size does not matter: write_RIFF passes its estimate negated.
  long required = size < 0 ? -size : size;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    required = std::max(0L, required - long(old.st_blocks) * 512);
    documents_state.save_finder_info = true;
  }
  // If the volume cannot be queried, the space test is passed over and the folder test below
  // decides.
  struct statvfs volume {};
  if (!folder.empty() && ::statvfs(folder.c_str(), &volume) == 0 &&
      (unsigned long long)volume.f_bavail * volume.f_frsize < (unsigned long long)required) {
    host_stop_alert(kAlertDiskFull);
    return false;
  }
  // Creating a file takes both write and search permission on the folder; a missing folder or file
  // name ends in the same message.
  if (folder.empty() || doc->getFileName().ToUTF8().empty() || ::access(folder.c_str(), W_OK | X_OK) != 0) {
    platform::setParamText(1, path);
    show_message_box(kFileNotCreatedKey, kMessageInformation);
    return false;
  }
  return true;
}

// Null means the save cannot start. Apart from a null document, the user has been told by then, so
// callers need no alert of their own.
std::unique_ptr<SaveFileStream> hsave_open(canvas* doc, long size, std::uint32_t file_type,
                                           std::uint32_t creator) {
  if (!validate_file(doc, size, file_type, creator)) return nullptr;
  std::string const path = doc->getFullPathPOSIX().ToUTF8();
  std::unique_ptr<SaveFileStream> file = SaveFileStream::Open(path);
  if (!file) {
    platform::setParamText(1, path);
    show_message_box(kFileNotCreatedKey, kMessageInformation);
  }
  return file;
}

bool write_RIFF(TKViostream* stream, canvas* doc, bool with_settings, bool finder_thumbnail,
                bool with_previews) {
  documents_state.save_finder_info = false;
  if (!doc) return true;
  Writer w;
  w.doc = doc;
  w.raw = doc->save_uncompressed != 0;
  // A caller's stream gets the records alone: no space check, commit or desktop thumbnail.
  if (stream) {
    w.out = stream;
    WriteDocument(w, with_settings, finder_thumbnail, with_previews);
    return w.failed;
  }
  long estimate = EstimateOf(doc);
  std::string const folder = doc->getPathPOSIX().ToUTF8();
  struct statvfs volume {};
  if (folder.empty() || ::statvfs(folder.c_str(), &volume) != 0) return true;
  long long const total = (long long)volume.f_blocks * volume.f_frsize;
  // On a very small volume the estimate is held to 64 KiB below the total size; a volume of
  // 1048576 bytes caps it at 983040.
  if (total <= kSmallVolume) estimate = std::min<long>(estimate, long(total) - 65536);
  std::unique_ptr<SaveFileStream> file = hsave_open(doc, -estimate, kNativeFileType, kAnyCreator);
  if (!file) return true;
  // Set by validate_file within hsave_open: true when an older file is there, which decides on the
  // extra alert after a failure.
  bool const replacing = documents_state.save_finder_info;
  w.out = file.get();
  w.file = file.get();
  bool const written = WriteDocument(w, with_settings, finder_thumbnail, with_previews);
  // A failed write leaves the old file as it was: only a whole, flushed file replaces it.
  if (!written || !file->Commit()) {
    file->Discard();
    // An alert is due here when the records were written but the commit failed; a failed write has
    // already set the flag.
    if (!w.failed) host_stop_alert(kAlertDiskFull);
    if (replacing) host_stop_alert(kAlertOldFileKept);
    return true;
  }
  std::string const path = file->Target();
  // Made after the commit, for the file in its final place; failing to create the thumbnail does
  // not fail the save.
  if (finder_thumbnail) {
    if (char** thumb = createThumbnail(doc)) {
      save_freedesktop_thumbnail(path, thumb);
      FullDisposeHandle(thumb);
    }
  }
  return false;
}

// Saves to the document's own path with previews requested. As with write_RIFF, true means
// failure.
bool save_data(canvas* doc, bool with_settings, bool finder_thumbnail) {
  return write_RIFF(nullptr, doc, with_settings, finder_thumbnail, true);
}
