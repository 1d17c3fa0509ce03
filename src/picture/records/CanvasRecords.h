// Records a document owns and keeps by value or by pointer: its changed flag, thumbnail cache,
// save file type, rulers, guides and the rows of its mask list.
#pragma once

#include <cstdint>

#include "kvcore/strings/KVStringUTF8.h"
#include "picture/records/UserMask.h"
#include "raster/Queue.h"

class canvas;
class picture;
namespace platform {
class Window;
}  // namespace platform

// The document-modified flag: setting it tells the interface (main loop, thumbnails).
class CChangesBool {
 public:
  explicit CChangesBool(canvas* owner) : owner_(owner) {}
  CChangesBool(CChangesBool const&) = delete;
  CChangesBool& operator=(bool value);
  operator bool() const { return value_; }

  // Some document changed since the main loop last looked; set when a stroke starts and ends.
  // The main loop clears both once it has refreshed the lists.
  static inline bool m_MainLoopChange = false;
  static inline bool m_WasTracking = false;

 private:
  canvas* owner_;
  bool value_ = false;
};

// A document's thumbnail cache; the interface derives from it. Making thumbnails stale is all the
// picture model asks of it: a plain cache holds none.
class CThumbnails {
 public:
  virtual ~CThumbnails() = default;
  // Drops every thumbnail of one item (a layer-list item or a mask).
  virtual void Dirty(void const*) {}
  // Drops the thumbnails of the whole document.
  virtual void DirtyCombined() {}
  virtual void Empty() {}
};

// The file type a document is saved as (1 the native format), and the document window that shows it.
// Windows here have no proxy icon, so an attached window takes the type without any change on screen.
class TsryFileType {
 public:
  short GetFileType() const { return type_; }
  void SetFileType(short type) { type_ = type; }
  // A null window is never attached.
  void SetWindow(platform::Window* window, bool attach) {
    window_ = window;
    attached_ = window && attach;
  }
  platform::Window* GetWindow() const { return window_; }
  bool IsAttached() const { return attached_; }

 private:
  short type_ = 1;
  platform::Window* window_ = nullptr;
  bool attached_ = false;
};

// Ruler state: a 16-byte record whose further bytes belong to the document window.
struct ruler_record {
  uint8_t shown = 0;
  uint8_t snap_to_ticks = 0;  // points snap to the ruler ticks
  uint8_t unit = 2;           // 1 pixels, 2 inches, 3 centimetres, 4 points, 5 picas
  uint8_t reserved3 = 0;
  int32_t origin_h = 0;
  int32_t origin_v = 0;
  uint8_t reserved12 = 0;
  uint8_t reserved13[3] = {0, 0, 0};
};
static_assert(sizeof(ruler_record) == 16);

// One guide: the x of a vertical guide or the y of a horizontal one, 16.16 picture coordinates.
struct one_guide_rec : queue {
  one_guide_rec() { next = prev = nullptr; }
  int32_t position = 0;
  uint32_t color = 0;  // 0x00RRGGBB
  uint8_t locked = 0;  // the guide cannot be dragged
};

struct guide_record {
  guide_record() {
    initqueue(&horizontal);
    initqueue(&vertical);
  }
  ~guide_record();
  guide_record(guide_record const&) = delete;
  guide_record& operator=(guide_record const&) = delete;

  uint8_t shown = 0;
  uint8_t snap = 0;
  // Each list in ascending position.
  queue horizontal;  // one_guide_rec, constant y
  queue vertical;    // one_guide_rec, constant x
};

// A row of a document's mask list. A row does not own the mask it shows.
struct mask_entry : queue {
  mask_entry() { next = prev = nullptr; }
  mask_type type = kMaskCanvas;
  uint8_t selected = 0;                       // 1 on the document's selected row
  unsigned char name[kMaskNameMax + 1] = {};  // length-prefixed
  picture* owner = nullptr;                   // the layer of rows of kinds 1, 3 and 4
  user_mask* mask = nullptr;                  // the channel (2, 3) or layer mask (4)
};
