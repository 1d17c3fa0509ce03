// The picture model's images: a picture with its five planes and selection state, the floating
// layer with its composite settings, the plug-in layer, and the services that make, copy between
// and dispose of them. The document (canvas) is in picture/model/Canvas.h, included at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Cruiser.h"
#include "picture/model/PictureState.h"
#include "picture/records/ReferenceTransform.h"
#include "raster/tiles/PictureDatabase.h"

class DigitalWet;
class canvas;

// Plane numbers of the point readers and writers. Number 2 is the document's selected mask
// channel, which is not a plane of the picture; number 5, the document's colour under the picture
// at its position, only the plug-in host's readers know; numbers above 5 are not supported.
enum PictureLayerType : short {
  kColourPlane = 0,
  kMaskPlane = 1,
  kSelectedMaskChannel = 2,
  kWetPlane = 3,
  kDepthPlane = 4,
  kCanvasUnderPicture = 5,
};

// Owned state that the layer option dialogs hang on a picture; deleted with it.
class LayerInfo {
 public:
  virtual ~LayerInfo() = default;
};

// A colour label on a picture: a leader line from the named pixel `src` to `dest`, where the
// colour's name is written; both in the owning picture's coordinates. Each record is freed on
// its own; the picture's list keeps them in creation order.
constexpr std::size_t kAnnotationTextSize = 32;
struct annotation_record : queue {
  annotation_record() { next = prev = nullptr; }
  Point src{0, 0};
  Point dest{0, 0};
  char text[kAnnotationTextSize] = {};  // zero-terminated
  std::int16_t flag = 0;
};

class picture : public cruiser_group {
 public:
  picture();
  // Planes and lists are owned; a picture is duplicated by the layer commands, not copied.
  picture(picture const&) = delete;
  picture& operator=(picture const&) = delete;
  ~picture() override;
  // Destroys the picture when no one else holds it (ref_count 1 or less), else drops one count.
  void Dispose() override;

  // The plane of a plane number; none for the selected mask channel and unknown numbers.
  picture_database* plane_handle(PictureLayerType t);
  picture_database const* plane_handle(PictureLayerType t) const;
  bool plane_valid(PictureLayerType t) const {
    auto const* h = plane_handle(t);
    return h && h->valid();
  }
  IPictureDatabase* plane(PictureLayerType t) const {
    auto const* h = plane_handle(t);
    return h ? static_cast<IPictureDatabase*>(*h) : nullptr;
  }

  // Drawing modes of the painting limits: 0 anywhere, 1 inside the selection, 2 outside it.
  int drawing_mode() const { return !selection_limits_drawing ? 0 : draw_outside_selection ? 2 : 1; }

  Rect effect_rect{0, 0, 0, 0};         // document coordinates
  Rect effect_rect_local{0, 0, 0, 0};   // this picture's own coordinates
  Rect effect_screen_rect{0, 0, 0, 0};  // on the screen
  uint8_t floating = 0;                 // the colour store carries the floating-layer margin
  short ref_count = 0;
  short height = 0;
  short width = 0;
  short content_left = 0;  // where the layer's bounds begin inside its own stores
  short content_top = 0;
  picture_database color_db;
  picture_database mask_db;
  picture_database depth_db;
  picture_database wet_db;
  picture_database marker_wet_db;  // wet paint of marker brushes; no plane number
  Rect selection_bounds{0, 0, 0, 0};
  queue friskets;  // the selection friskets
  uint8_t feathered = 0;
  int32_t feather = 0;
  uint8_t selection_marquee_flag = 0;
  uint8_t selection_rendered = 0;
  uint8_t mask_selection = 0;
  uint8_t draw_outside_selection = 0;
  uint8_t selection_limits_drawing = 0;
  uint8_t selection_active = 0;
  uint8_t floating_selection_flag = 0;
  queue annotations;  // annotation_record
  uint8_t wrap_enabled = 0;
  short wrap_mode = 0;  // 1 plain tiling, 2 rows shifted, 3 columns shifted
  short wrap_shift = 0;
  short wrap_extra[2] = {0, 0};
  queue user_masks;
  LayerInfo* layer_info = nullptr;
  DigitalWet* digital_wet = nullptr;  // none when the picture has no wet paint
};

class layer : public picture {
 public:
  layer() = default;
  ~layer() override;

  uint8_t layer_status = 0;
  uint8_t bounds_pending = 0;
  uint8_t mask_inverted = 0;
  uint8_t use_mask = 0;
  uint8_t transparency_shown = 0;    // the layer's transparency is shown as a mask
  short layer_composite_method = 0;  // 0..25
  short depth_method = 0;
  uint16_t opacity = 0;  // 65535 fully opaque
  float resolution = 0;
  uint16_t resolution_unit_alt = 0;
  uint16_t width_unit = 0;
  uint16_t height_unit = 0;
  uint16_t resolution_unit = 0;
  uint8_t reference_kind = 0;  // 0 none, 1 drawn from a picture, 2 from an image pyramid
  picture* reference_source = nullptr;
  pyramid* reference_pyramid = nullptr;
  ref_trans reference_transform;
  int16_t interpolation = 0;  // 0 nearest pixel, 1 bilinear
  uint8_t retain_mask = 0;    // the source's own outlines, mapped, stand for the layer's outline
  // Masking by the layers below, as the layer tree's compositors read it.
  uint8_t background_mask = 0;
  uint8_t background_inverted = 0;
  bool painted_mask = false;
  bool changed = false;  // the pixels changed since the layer's last undo frame opened
};

// A layer's item masking as one mode: 0 off, 1 on and inverted, 2 on.
short protect_mode(bool on, bool inverted);

// Bits of cruiser_plugin::options, set by the plug-in that makes the layer.
constexpr uint32_t kPluginFromCurrent = 0x01;  // made from the current layer or selection: the base
constexpr uint32_t kPluginOwnBase = 0x02;      // a base picture of the layer's own size
constexpr uint32_t kPluginIsLens = 0x04;       // re-rendered when the image under it changes
constexpr uint32_t kPluginResizing = 0x08;     // cleared while the host resizes the layer
constexpr uint32_t kPluginKeepLoaded = 0x80;   // the plug-in stays loaded while the layer lives
constexpr uint32_t kPluginHoldsLoad = kPluginIsLens | kPluginKeepLoaded;
constexpr uint32_t kPluginHasBase = kPluginFromCurrent | kPluginOwnBase;

struct AI_plugin_instance;

// A layer whose pixels a plug-in computes. The plug-in host keeps its module loaded and its lens
// count; the layer owns its base picture, pack data and private data.
class cruiser_plugin : public layer {
 public:
  cruiser_plugin() { kind = kCruiserPlugin; }
  ~cruiser_plugin() override;

  AI_plugin_instance* instance = nullptr;  // the plug-in layer kind
  char** pack_data = nullptr;              // the plug-in's settings, saved with the document
  char** private_data = nullptr;           // its working data, not saved
  uint32_t options = 0;
  picture* base_picture = nullptr;  // what the plug-in renders from; none without
  canvas* parent_canvas = nullptr;
  Rect interest_rect{0, 0, 0, 0};  // layer coordinates: what the result depends on
  Rect update_rect{0, 0, 0, 0};    // layer coordinates: to render before the next display
};

// Makes `l` a picture scrap of the given size with a colour plane filled with `fill`, units of
// pixels at 72 dpi; the busy cursor shows meanwhile. A size below 1 gives none and leaves `l` as it
// is; a plane that cannot be made disposes of `l` and gives none.
layer* make_picture_scrap(layer* l, short height, short width, uint32_t fill);
layer* make_picture_scrap(short height, short width, uint32_t fill);
// A floating layer for `area` of `document`: the store reaches 50 pixels beyond both the area and
// the document on every side, in whole tiles. Without a document, the plain scrap of the area.
layer* make_floating_picture(canvas* document, Rect const* area, uint32_t fill);
// Gives a picture a plane of its own size (depth and wet planes of tests and media layers).
bool make_picture_plane(picture* p, PictureLayerType t, uint32_t fill, tile_data_type type);
void dispose_picture(picture* p);
void dispose_picture_scrap(picture* p);

// Frees every annotation record of the picture.
void free_annotations(picture* p);
// Fills the parts of the colour store's edge tiles beyond the picture with the window background.
void gray_border(picture* p);
// Marks a document rectangle for redisplay.
void inval_picture_rect(canvas* doc, Rect* r);
// Copies the colour pixels of `source` in `from` to (h, v) of `to`; bits set in `mask` come from
// the source, the others stay. Overlapping copies within one picture come out whole.
void blit_pd(Rect const* source, int h, int v, uint32_t mask, picture* from, picture* to);
// Makes `p` the owner of a store moved to it from another picture.
void database_new_picture(picture_database& d, picture* p);
// Clips a copy of (width x height) from (sh, sv) of a source picture to (dh, dv) of a destination
// against both pictures' sizes; false when nothing is left.
bool clip_boxes(int& sh, int& sv, int& width, int& height, int& dh, int& dv, int source_width,
                int source_height, int dest_width, int dest_height);

#include "picture/model/Canvas.h"
