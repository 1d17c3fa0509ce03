// The document: a picture whose layer list holds the document's layers, with everything kept per
// document: view state and transforms, the window that shows it, file name and folder, undo
// history, masks and marquee, rulers and guides, the paper. A canvas whose is_document is clear
// is a plain picture and owns none of the document state.
#pragma once

#include <cstdint>

#include "kvcore/strings/KVStringUTF8.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/CanvasTransforms.h"
#include "picture/records/CompositionGrids.h"
#include "picture/model/Picture.h"

class CEmap;
class ITile;
class PixelRegion;
class TsryEditArea;
struct undo_stack_entry;
struct Point;

// 32-bit points and rectangles of the rotated view raster.
struct long_point {
  int32_t v;
  int32_t h;
};
struct long_rect {
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
};

// The largest document side.
constexpr short kMaxDocumentSide = 16382;
// Entry of the start-up string list that names a document's own selection in its mask list.
constexpr short kCanvasMaskNameList = 400;
constexpr short kCanvasMaskNameEntry = 22;
// The stop alert shown when a document cannot get a store of its new size.
constexpr short kAlertNoMemoryForRevert = 73;

class canvas : public picture {
 public:
  canvas();
  ~canvas() override;

  // The view.
  TsryEditArea* GetEditArea() const { return edit_area; }
  void Invalidate();
  void Invalidate(Rect const& r);
  void UpdateWindowTitle();
  void InvalidateEmbeddedCloneSource() { clone_source_invalid = 1; }
  // The document's own clone source, made from its clone-source layer (may be none).
  canvas* GetEmbeddedCloneSource() const { return embedded_clone_source; }
  bool IsEmbeddedCloneSourceInvalid() const { return clone_source_invalid != 0; }
  // Drops the embedded clone source, closing its hidden window without asking; the close result
  // (0 when nothing was closed).
  int DeleteEmbeddedCloneSource();
  // Makes the embedded clone source again from the first clone-source layer (with a hidden window
  // of its own), or drops it when there is none; it then is the clone source. When it or its
  // window cannot be made the document and the clone source stay as they were.
  void UpdateEmbeddedCloneSource();
  // Makes the embedded clone source the clone source (brought up to date first when it is
  // invalid), or stops it being one.
  void SwitchCloneSource(bool on);
  // A new clone-source layer, hidden, holding the composited image of `source` fitted into the
  // document (the earlier one removed), as one undo step; a source without pixels is ignored.
  // The document's own image moves into a clone-source layer and the document is cleared to its
  // paper and renamed as a painting, as one undo step. Both are the clone tools' (app/brushes).
  void EmbedCloneSourceFromCanvas(canvas& source);
  void EmbedCloneSourceFromSelf();

  // Names and paths.
  TKVStringUTF8 const& getFileName() const { return file_name; }
  void setFileName(TKVStringUTF8 const& name) { file_name = name; }
  void setFileName(unsigned char const* name) { file_name = TKVStringUTF8(name); }
  TKVStringUTF8 getPathPOSIX() const { return folder_path; }
  // Below two characters the folder becomes empty; otherwise it ends in the separator.
  void setPathPOSIX(TKVStringUTF8 const& path);
  TKVStringUTF8 getFullPathPOSIX() const { return folder_path + file_name; }
  // The name in effect before a save gave the document a temporary one; empty otherwise.
  TKVStringUTF8 const& getOriginalFileName() const { return original_file_name; }
  void setOriginalFileName(TKVStringUTF8 const& name) { original_file_name = name; }

  // The paper texture handle, owned; the previous one is disposed.
  void setPaperTexture(char** handle);
  char** getPaperTexture() const { return paper_texture; }

  // The view's own computations.
  // Scales two lengths by the zoom alone, rounding half up (the second first).
  void _picture_to_window_pair(short* a, short* b) const;
  // One window pixel in picture units, 16.16.
  int32_t _one_pixel() const;
  // One picture pixel at zoom 1.0 and above, one window pixel below.
  int32_t _at_least_one_pixel() const;

  // Sets the view transforms from the picture centre, window centre, zoom and rotation matrix.
  void init_view_transforms();

  // Conversions through the view's transforms.
  void _picture_fixed_to_window_fixed(int32_t* in, int32_t* out);
  void _picture_point_to_window_fixed(Point* in, int32_t* out);
  void _picture_fixed_to_window_point(int32_t* in, Point* out);
  void _picture_point_to_window_point(Point* in, Point* out);
  void _picture_rect_to_window_rect(Rect* in, Rect* out);
  void _picture_rect_to_window_rect4(Rect* in, int32_t* out);
  void _window_fixed_to_picture_fixed(int32_t* in, int32_t* out);
  void _window_fixed_to_picture_fixed_vector(int32_t* in, int32_t* out);
  void _window_point_to_picture_fixed(Point* in, int32_t* out);
  void _window_point_to_picture_point(Point* in, Point* out);
  void _window_rect_to_picture_rect(Rect* in, Rect* out);
  // A 16.16 picture point into the rotated view raster.
  void _picture_fixed_to_raster_long(int32_t* picture_point, long_point* out);
  // The raster positions of a rectangle's corners: top-left, top-right, bottom-left,
  // bottom-right, each (h, v).
  void _picture_rect_to_raster_longrect4(Rect* r, int32_t out[8]);
  // The raster box of a rectangle (the whole picture for none).
  void _raster_bounding_longrect(Rect* r, long_rect* out);
  // The window box of a rectangle (the whole picture for none) within the content rectangle.
  void _screen_bounding_rect(Rect* r, Rect* out);
  // The window point snapped to the grid: the 16.16 picture point in `picture_fixed`, also in
  // `copy` when given, and back into `window_point`.
  void SnapToGrid(Point* window_point, int32_t* picture_fixed, int32_t* copy);

  // The composition guides (CanvasGrids.cpp). Save fills a payload in host order and answers
  // whether the guide is on; Restore takes one back. The geometric updates follow a size change by
  // the given amounts on each side (positive amounts added pixels), a rotation by `angle` from a
  // document of `width` x `height`, or a flip; each does nothing while its guide is off, and all
  // but the resizes refresh the guide's palette.
  bool SaveGoldenGridSettings(RIFF_Golden_Grid* out) const;
  void RestoreGoldenGridSettings(RIFF_Golden_Grid const* in);
  bool SaveLayoutGridSettings(RIFF_Layout_Grid* out) const;
  void RestoreLayoutGridSettings(RIFF_Layout_Grid const* in);
  void ResizeGoldenGrid(short top, short left, short bottom, short right);
  void ResizeLayoutGrid(short top, short left, short bottom, short right);
  void PadGoldenGrid(short top, short left, short bottom, short right);
  void PadLayoutGrid(short top, short left, short bottom, short right);
  void RotateGoldenGrid(double angle, short width, short height);
  void RotateLayoutGrid(double angle, short width, short height);
  void FlipGoldenGrid(bool horizontal);
  void FlipLayoutGrid(bool horizontal);

  // Band imaging (BandImaging.cpp): paints the window rectangle `band` of `pic` (normally this
  // document) through `view` into `buffer` (rows of the band's width). `aborted`: an earlier band
  // of the same redraw already stopped. With `undrawn`, pending user input stops the drawing and
  // the window area of every tile left undrawn is added to it; without, there is no abort test.
  // True when drawing stopped early (or the scratch row buffer could not be had).
  bool Image(uint32_t* buffer, Rect const& band, CanvasTransforms const& view, bool aborted,
             PixelRegion* undrawn, picture* pic);
  // The same for the impasto depth planes (background 0xFF080000).
  bool ImageDepth(uint32_t* buffer, Rect const& band, CanvasTransforms const& view, bool aborted,
                  PixelRegion* undrawn, picture* pic);
  // A copy of one colour tile of `pic` (the document, or a layer) with its wet paint applied over
  // `area` (tile-relative), in wet_tile (marker_tile with `marker`); false when the wet plane holds
  // nothing there.
  bool DisplayWetData(picture* pic, ITile* tile, short tile_row, short tile_column, Rect* area, bool marker);
  bool DisplayWetDataLayer(picture* pic, ITile* tile, short tile_row, short tile_column, Rect* area,
                           bool marker);

  // Fields, in the order the document keeps them.
  CChangesBool changed{this};
  CThumbnails* thumbnails = nullptr;
  uint8_t has_been_saved = 0;
  uint8_t undo_suspended = 0;  // no frame may be opened while set
  queue undo_list;             // undo frames, newest first
  queue redo_list;             // redo frames, the most recently undone first
  uint8_t rectangle_selection = 0;
  cruiser* current_layer = nullptr;  // none when the document itself is current
  int32_t view_word_first = 0;
  int32_t zoom = 0;                // 16.16, 1/100 .. 16
  int32_t scale_slider_value = 0;  // 16.16 log10 of the zoom
  int16_t scroll_divisor = 0;      // view-raster pixels per scroll-bar unit
  // The scrollable area of the rotated and scaled view raster: top and left are 0, the bottom
  // and right are raster_height and raster_width.
  int32_t scroll_area_top = 0;
  int32_t scroll_area_left = 0;
  int32_t raster_height = 0;
  int32_t raster_width = 0;
  long_rect visible_rect{0, 0, 0, 0};  // the part of the scroll area shown
  Rect content_rect{0, 0, 0, 0};       // the part of the window the picture may use
  Rect edit_rect{0, 0, 0, 0};          // where the picture is drawn, within content_rect
  int32_t window_center[2] = {0, 0};   // 16.16 (h, v)
  int32_t picture_center[2] = {0, 0};  // 16.16 (h, v)
  int32_t rotation = 0;
  int32_t rotation_matrix[4] = {0, 0, 0, 0};
  CanvasTransforms transforms;
  int32_t margin_v = 0;  // scroll margins: 4/5 of the content's height and width
  int32_t margin_h = 0;
  Rect screen_bounds{0, 0, 0, 0};  // the selection's bounds in the window, within content_rect
  bool is_scratch_pad = false;
  uint8_t show_impasto = 0;
  CEmap* impasto = nullptr;  // the impasto lighting, owned
  uint16_t file_format_word = 0;
  uint16_t file_pixel_kind = 0;
  uint8_t save_uncompressed = 0;
  uint32_t paper_color = 0;
  float resolution = 0;
  uint16_t resolution_unit_alt = 0;
  uint16_t width_unit = 0;
  uint16_t height_unit = 0;
  uint16_t resolution_unit = 0;
  uint8_t current_mask_inverted = 0;
  uint8_t current_use_mask = 0;
  uint16_t library_item_words[3] = {0, 0, 0};
  void* frame_stack = nullptr;
  queue mosaic_tiles;
  queue mosaic_attributes;
  ruler_record* rulers = nullptr;
  guide_record* guides = nullptr;
  GoldenGridParam golden_grid;
  LayoutGridParam layout_grid;
  uint16_t next_shape_number = 0;
  uint16_t list_top = 0;
  uint16_t mask_list_top = 0;
  uint16_t next_mask_number = 0;
  mask_entry* selected_mask = nullptr;
  queue mask_list;  // mask_entry
  queue edges[2];
  int32_t marquee_state[2] = {0, 0};
  void* crop_info = nullptr;
  void* wand_info = nullptr;
  void* ghost_info = nullptr;
  uint8_t view_byte_last = 0;
  int32_t view_word_last = 0;
  void* selection_backup = nullptr;
  void* window = nullptr;
  TsryEditArea* edit_area = nullptr;
  TsryFileType* file_type = nullptr;
  canvas* embedded_clone_source = nullptr;
  uint8_t clone_source_invalid = 0;
  TKVStringUTF8 file_name;
  TKVStringUTF8 folder_path;  // ends in "/"
  TKVStringUTF8 original_file_name;
  char** paper_texture = nullptr;
  int32_t meta_undo_group = 0;  // the step frames opened now join; 0 = none
  int32_t getMetaUndoGroup() const { return meta_undo_group; }
  void setMetaUndoGroup(int32_t g) { meta_undo_group = g; }

  // What the layer tree keeps of a document while layers are dragged and changed.
  bool layers_changed = false;
  Rect selection_rect{0, 0, 0, 0};
  bool layer_drag = false;
  bool layer_drag_copy = false;

  // The current document.
  static inline canvas*& main_buffer = picture_state.main_buffer;
};

// A new document of height x width (each 1..16382) named by `path`, sharing `store` as its colour
// store when it holds one, else with a new one filled with `fill`. With `busy` the busy cursor is
// shown and left on for the caller. None when the size is out of range or memory runs out.
canvas* make_picture_givendb(short height, short width, TKVStringUTF8 const& path, picture_database store,
                             uint32_t fill, bool busy);
canvas* make_picture(short height, short width, TKVStringUTF8 const& path, uint32_t fill, bool busy);
// Empties the current document's history and, when `rebuild` is set or its size differs, its
// layers and selection, and gives it a colour store of the new size. The store is made first: when
// it cannot be, stop alert 73 is shown, the document stays as it was and the result is none. A new
// size shows the busy cursor and leaves it on for the reader that goes on to fill the store.
canvas* revert_picture(short height, short width, bool rebuild);

// Frees the rows of a document's mask list.
void free_mask_list(canvas* doc);

// The box (top, left, bottom, right) of four raster points (h, v).
void longrect4Bounds(int32_t const corners[8], long_rect* out);
// The two parts of a POSIX path: the name after the last separator, and the folder up to and
// including it.
TKVStringUTF8 GetFileNameFromPathName(TKVStringUTF8 const& path);
TKVStringUTF8 GetPathFromPathName(TKVStringUTF8 const& path);
