// The items of a document's layer list: every layer, group, shape, plug-in layer, wet-media layer
// and text item is a cruiser; a cruiser_group holds further cruisers as its members. A document's
// picture is itself a group, so a document holds its layers as its own members.
#pragma once

#include <cstdint>

#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/LayerKinds.h"
#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class layer_mask;
class picture;
class canvas;

// Bits of cruiser::flags that the layer tree reads or writes.
constexpr uint32_t kCruiserFilled = 0x2;           // a shape is filled
constexpr uint32_t kCruiserStroked = 0x4;          // a shape is stroked
constexpr uint32_t kCruiserHidden = 0x40;          // no compositor draws the item
constexpr uint32_t kCruiserRasterizeMark = 0x100;  // rasterised for output
constexpr uint32_t kCruiserCloneSource = 0x4000;   // the document's embedded clone source
constexpr uint32_t kCruiserLocked = 0x40000;

class cruiser : public queue {
 public:
  cruiser();
  // A copy is a new item: it gets an id of its own and a copy of the layer mask, so that the two
  // never free the same mask, and no mask cache (the original's cache belongs to the original and
  // to its mask); links and the remaining fields are copied as they are. Assignment keeps the
  // target's id and links.
  cruiser(cruiser const& other);
  cruiser& operator=(cruiser const& other);
  virtual ~cruiser();
  virtual void Dispose();

  bool is_hidden() const { return (flags & kCruiserHidden) != 0; }

  // Stores a length-prefixed note (none empties it); stop alert 11 when no buffer can be had.
  void AddNote(unsigned char const* text);
  // Drops the layer mask and mask cache of a copy that is kept (the mask of its own is freed).
  void CleanLMAttr();
  void SetCacheDirty(bool dirty);
  bool GetCacheDirty();
  picture* GetCachedPicture() const { return cached_picture; }

  unsigned short kind = kCruiserImageLayer;
  short depth = 0;
  bool selected = false;
  bool open = false;
  bool is_document = false;
  short origin_h = 0;
  short origin_v = 0;
  Rect bounds{0, 0, 0, 0};
  uint32_t flags = 0;
  TKVStringUTF8 name;
  TKVStringUTF8 id;
  unsigned char* note = nullptr;  // 256 bytes, length-prefixed
  uint32_t reserved = 0;
  ::layer_mask* layer_mask = nullptr;  // the item's layer mask
  bool view_mask = false;
  bool view_mask_only = false;
  bool view_mask_overlay = false;
  bool cache_dirty = false;
  picture* cached_picture = nullptr;

  // The active item of the current document.
  static cruiser* active_cruiser;

 private:
  void copy_fields(cruiser const& other);
  void assign_fresh_id();
};

class cruiser_group : public cruiser {
 public:
  cruiser_group();
  cruiser_group(cruiser_group const& other);  // copies the item, not its members
  cruiser_group& operator=(cruiser_group const&) = delete;
  ~cruiser_group() override;

  bool has_members() const { return !emptyqueue(&members); }
  cruiser* first_member() const { return has_members() ? static_cast<cruiser*>(members.next) : nullptr; }
  cruiser* last_member() const { return has_members() ? static_cast<cruiser*>(members.prev) : nullptr; }

  queue members;  // first element bottom-most
};

// The row of the item's kind.
inline LayerKind const& kind_of(cruiser const* item) { return layer_kind(item->kind); }

// True when the item holds members that a walk enters: a group, or an image layer with members.
bool is_container(cruiser const* item);
// A closed group stands for its members in selection and hit testing.
inline bool is_closed_group(cruiser const* item) { return kind_of(item).group && !item->open; }
inline cruiser_group* as_group(cruiser* item) { return static_cast<cruiser_group*>(item); }

void dispose_cruiser(cruiser* item);
cruiser_group* make_empty_cruiser_group();
void set_floating_picture(canvas* doc, cruiser* item);
void reset_active_cruiser();
