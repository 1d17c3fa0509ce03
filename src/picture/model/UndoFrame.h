// Undo frames: one frame records what one change is about to destroy, so that the change can be
// reversed and, after reversal, repeated. Frames come from one preallocated pool; each document
// keeps an undo stack and a redo stack of them (newest first).
#pragma once

#include <string>
#include <vector>

#include "picture/records/CompositionGrids.h"
#include "picture/records/ReferenceTransform.h"
#include <cstdint>

#include "kvcore/strings/KVStringUTF8.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class cruiser;
class cruiser_group;
class canvas;
class picture;
class layer_mask;
struct user_mask;
struct mask_entry;
class DigitalWet;

// Frame kinds; a reversal turns a paired kind into its partner.
enum UndoKind : short {
  kUndoNone = 0,
  kUndoPixels = 1,
  kUndoSelection = 2,
  kUndoLayerAdded = 3,
  kUndoLayerRemoved = 4,
  kUndoLayerMoved = 5,
  kUndoFloated = 6,
  kUndoDropped = 7,
  kUndoReplaced = 8,
  kUndoDropUndone = 9,
  kUndoDropMany = 10,
  kUndoPairs = 11,
  kUndoUngroup = 12,
  kUndoGroup = 13,
  kUndoWrap = 14,
  kUndoUnwrap = 15,
  kUndoLayerOptions = 16,
  kUndoLayerMaskFlags = 17,
  kUndoOpacity = 18,
  kUndoFeather = 19,
  kUndoCompositeMethod = 20,
  kUndoCanvasSize = 21,
  kUndoResize = 22,
  kUndoResolution = 23,
  kUndoMosaicLaid = 24,
  kUndoMosaicErased = 25,
  kUndoMosaicColours = 26,
  kUndoMosaicBuilt = 27,
  kUndoGrout = 28,
  kUndoNever = 29,
  kUndoOperations = 30,
  kUndoOperationsUndone = 31,
  kUndoShapeAttributes = 32,
  kUndoMaskAdded = 33,
  kUndoMaskRemoved = 34,
  kUndoMaskAttributes = 35,
  kUndoLayerMaskAdded = 36,
  kUndoLayerMaskRemoved = 37,
  kUndoLayerMaskFromTransUndone = 38,
  kUndoLayerMaskFromTrans = 39,
  kUndoLayerMaskApplied = 40,
  kUndoRotate = 41,
  kUndoFlip = 42,
};

// A layer and the list position it held in the other arrangement (a list head when it stood
// first).
struct undo_membership : queue {
  cruiser* item = nullptr;
  queue* predecessor = nullptr;
};

// A mosaic tile laid or erased (the tile is the mosaic code's record, linked in its mosaic's list)
// and the list position before it.
struct undo_mosaic_tile : queue {
  queue* tile = nullptr;
  queue* predecessor = nullptr;
};

// Record kinds of an operations frame.
enum UndoRecordKind : short {
  kRecInsert = 0,
  kRecDelete = 1,
  kRecMove = 2,
  kRecTrans = 3,
  kRecTransFixed = 4,
  kRecRefTransform = 5,
  kRecGroupBounds = 6,
  kRecPluginPicture = 7,
  kRecPluginPrivate = 8,
  kRecTextInsert = 9,
  kRecTextDelete = 10,
  kRecTextParameters = 11,
  kRecTextCurveParameters = 12,
};

class CFont;

// A text layer's settings as an undo record keeps them; undoing exchanges them with the layer's.
struct text_parameters {
  float centre_x = 0, centre_y = 0;
  CFont* font = nullptr;
  int32_t justification = 0;
  float point_size = 0, ratio = 0, angle = 0, slant = 0, tracking = 0, leading = 0;
  int32_t shadow_method = 0;
  int32_t curve_mode = 0;
  float text_position = 0;
  uint32_t colour = 0;
  float opacity = 0;
  int16_t composite_method = 0;
  float blur_amplitude = 0;
  int32_t blur_method = 0;
  float motion_direction = 0;
  uint32_t shadow_colour = 0;
  float shadow_opacity = 0;
  int16_t shadow_composite_method = 0;
  float shadow_blur_amplitude = 0;
  int32_t shadow_blur_method = 0;
  float shadow_motion_direction = 0;
  float shadow_offset_x = 0, shadow_offset_y = 0;
  // The body's and the shadow's pattern fills in their packed form; empty for a plain colour.
  std::vector<uint8_t> body_fill, shadow_fill;
};

// A text layer's path as an undo record keeps it: the packed path (owned; null when there was no
// memory for it) and the text's centre. Undoing exchanges both with the layer's.
struct text_curve_parameters {
  text_curve_parameters() = default;
  text_curve_parameters(text_curve_parameters const&) = delete;
  text_curve_parameters& operator=(text_curve_parameters const&) = delete;
  ~text_curve_parameters() { delete[] packed; }
  char* packed = nullptr;
  long size = 0;  // bytes of `packed`
  float centre_x = 0, centre_y = 0;
};

// One small change of a batch of layer operations. `pred` is the list position before `item`
// (the list head when it stood first).
struct undo_record : queue {
  short rec_kind = 0;
  cruiser* item = nullptr;
  queue* pred = nullptr;
  picture* pict = nullptr;
  int32_t dh = 0;  // whole pixels, or 16.16 for a fixed-point move
  int32_t dv = 0;
  uint16_t pos = 0;                             // text records
  short len = -1;                               // characters; -1 until undone
  char* chars = nullptr;                        // owned, zero-terminated UTF-8
  text_parameters* text_params = nullptr;       // owned, a text layer's settings
  text_curve_parameters* text_curve = nullptr;  // owned, a text layer's path
  // A reference layer's transform, retain-mask flag and interpolation.
  ref_trans ref;
  uint8_t ref_flag = 0;
  int16_t ref_interpolation = 0;
  // A plug-in layer's picture: its planes and geometry, exchanged like a floating pixel frame.
  picture_database colour;
  picture_database depth;
  picture_database wet;
  bool has_colour = false, has_wet = false, has_depth = false;
  bool resized = false;
  short height = 0, width = 0, extent_v = 0, extent_h = 0, offset_h = 0, offset_v = 0;
  Rect bounds{0, 0, 0, 0};
  // A plug-in layer's pack data as it was (owned while here, exchanged at each undo and redo), the
  // plug-in's own undo word and two further words handed back to it, whether it is told, and
  // whether its layers are rendered again afterwards.
  char** private_data = nullptr;
  bool private_undo = false;
  uintptr_t plugin_undo_word = 0;
  uintptr_t plugin_words[2] = {0, 0};
  bool plugin_rerender = false;
};

// A mosaic tile and the colour attributes it had (the mosaic code reads the words).
constexpr int kMosaicColourWords = 4;
struct undo_mosaic_colour : queue {
  queue* tile = nullptr;
  uint32_t attributes[kMosaicColourWords] = {};
};

// A shape's outline as it was: the point count, bounds and `outline` (its point records and fixed
// bounds, owned while here) are exchanged here, the point handle and the words by the shape
// library.
struct shape_outline;
struct undo_shape_data : queue {
  cruiser* shape = nullptr;
  shape_outline* outline = nullptr;
  int32_t first_word = 0;
  short point_count = 0;
  char** points = nullptr;
  Rect bounds{0, 0, 0, 0};
  int32_t words[4] = {0, 0, 0, 0};
  bool open = false;  // the path was open
};

// A shape's attributes as they were; the shape library exchanges them with the shape's.
struct undo_shape_attr : queue {
  cruiser* shape = nullptr;
  int32_t first_word = 0;
  unsigned char name[32] = {};  // length-prefixed, at most 31 characters
  // The whole name when it is longer than `name` holds (UTF-8): undo gives it back unshortened.
  std::string long_name;
  uint8_t flags[2] = {0, 0};
  int32_t words[4] = {0, 0, 0, 0};
  uint16_t values[3] = {0, 0, 0};
};

// One picture whose planes and geometry change with the whole document (canvas size, rotation,
// flip, resize): what it was before the change.
struct picture_data_swap : queue {
  bool is_document = false;
  picture* pict = nullptr;
  user_mask* mask = nullptr;  // only this mask channel's plane is exchanged
  short height = 0;
  short width = 0;
  picture_database colour;
  picture_database depth;
  picture_database second;  // the mask plane
  picture_database wet;
  short dh = 0;
  short dv = 0;
  short offset_h = 0;
  short offset_v = 0;
  Rect bounds{0, 0, 0, 0};
  DigitalWet* wet_state = nullptr;  // owned
  // A layer whose stores were replaced by ones of another layout (a canvas size) also exchanges
  // where its content begins in them and its floating margin.
  bool keeps_content = false;
  short content_left = 0;
  short content_top = 0;
  uint8_t floating = 0;
  // A document resized keeps the picture point its view was centred on (16.16 h, v), so that
  // undo and redo show the page where the view showed it.
  bool keeps_view = false;
  int32_t view_centre[2] = {0, 0};
  // A document resized or turned keeps its composition guides as they were, which follow its size.
  bool keeps_guides = false;
  GoldenGridParam golden;
  LayoutGridParam layout;
  // A document resized keeps its colour labels as they were (packed), since scaling them back
  // would round them off.
  bool keeps_labels = false;
  std::vector<std::uint8_t> labels;
  // Its mosaic as it was (packed), exchanged the same way: the tiles were scaled with the pixels.
  bool keeps_mosaic = false;
  std::vector<std::uint8_t> mosaic;
};

struct undo_stack_entry : queue {
  undo_stack_entry();
  ~undo_stack_entry();
  undo_stack_entry(undo_stack_entry const&) = delete;
  undo_stack_entry& operator=(undo_stack_entry const&) = delete;

  uint32_t time_stamp = 0;
  uint8_t is_floating = 0;
  uint8_t painted_layer = 0;
  uint8_t saved_mask_flags[2] = {0, 0};
  uint8_t selection_saved = 0;
  uint8_t in_pool = 0;
  uint8_t busy = 0;
  uint8_t has_uwd = 0;
  uint8_t has_udd = 0;
  uint8_t has_ufd = 0;
  uint8_t has_utd = 0;
  uint8_t alias_tiles = 0;
  uint8_t plugin_paint = 0;  // opened by a plug-in for its own painting
  short kind = kUndoNone;
  short menu_text_id = 0;
  canvas* document = nullptr;
  picture* target = nullptr;
  short saved_height = 0;
  short saved_width = 0;
  short saved_extent_v = 0;
  short saved_extent_h = 0;
  short saved_offset_h = 0;
  short saved_offset_v = 0;
  picture_database ud;   // colour plane, or the mask painted through
  picture_database uwd;  // mask plane
  picture_database udd;  // depth plane
  picture_database ufd;  // wet plane
  picture_database utd;  // marker wet plane
  user_mask* mask_owner = nullptr;
  queue* mask_link = nullptr;         // a mask channel, or the list position one stood at
  user_mask* removed_mask = nullptr;  // owned while the frame is of the removed kind
  Rect saved_rubber_rect{0, 0, 0, 0};
  queue saved_friskets;
  bool friskets_filled = false;
  cruiser* layer_a = nullptr;
  // A grouping made inside an operation, in the operation's frame: the group, the place it takes
  // while the operation is undone, and whether it is undone (the group then out of the tree and
  // owned here). Its members' places are the membership records.
  cruiser* grouping = nullptr;
  queue* grouping_place = nullptr;
  bool grouping_undone = false;
  queue* layer_b = nullptr;  // a layer, or a list position (list head) where one stood
  Rect saved_bounds{0, 0, 0, 0};
  Rect saved_selection_rect{0, 0, 0, 0};
  Rect saved_frisket_bounds{0, 0, 0, 0};
  // A step that took the selection away as a whole keeps what said there was one: the
  // selection's flags and bounds, exchanged with the document's on undo and on redo.
  bool swaps_selection_state = false;
  uint8_t saved_selection_flags[6] = {0, 0, 0, 0, 0, 0};
  Rect saved_selection_state_bounds{0, 0, 0, 0};
  queue held_layers;
  queue membership;
  queue data_swaps;
  queue records;
  queue mosaic_tiles;      // undo_mosaic_tile; the tiles are owned while erased (kind 25)
  queue mosaic_colours;    // undo_mosaic_colour
  queue shape_attr_swaps;  // undo_shape_attr, oldest first
  queue shape_data_swaps;  // undo_shape_data, newest first
  TKVStringUTF8 saved_name;
  unsigned char* saved_note = nullptr;  // owned, length-prefixed
  uint16_t saved_value_1 = 0;
  uint16_t saved_value_2 = 0;
  uint16_t saved_value_3 = 0;
  int32_t saved_long = 0;
  double saved_resolution = 0;
  // Mask attributes (kind 35): the values the mask had, exchanged with the mask's at each reversal.
  uint8_t attr_flag = 0;
  uint16_t attr_word = 0;
  uint32_t attr_long = 0;
  unsigned char attr_name[64] = {};  // length-prefixed, at most 63 characters
  user_mask* attr_mask = nullptr;
  layer_mask* detached_layer_mask = nullptr;  // owned
  picture_database saved_layer_pixels;
  wchar_t menu_text[512] = {};
  int32_t meta_group = 0;       // 32 bits: group numbers grow for the whole run
  bool records_undone = false;  // the records of a pixel or geometry frame are in their undone state
};

constexpr int kUndoPoolCapacity = 32;

// The number of frames put into use: the undo levels, clamped to 1..32.
short clamp_undo_levels(int levels);
// Builds the pool with `levels` frames in use (clamped). False while any frame of an existing pool
// is on a stack; the pool is then unchanged.
bool init_undo_vector(short levels);
// The levels the pool is made with on first use (default 32).
void set_undo_levels(short levels);
short undo_levels();
// Frees the pool; false while a frame is in use.
bool release_undo_vector();
bool undo_vector_exists();
// The frame at an array position of the pool (tests and the memory callback look at all 32).
undo_stack_entry* undo_vector_entry(int index);

// A cleared frame from the pool; when none is free the oldest frame in use is disposed first,
// wherever it is. Never fails.
undo_stack_entry* alloc_undo_stack_entry();
// Frees what the frame owns and returns it to the pool. The frame must be off its stack. A frame
// that leaves a redo stack takes the rest of that redo stack with it: those frames repeat changes
// made after it.
void dispose_undo_redo_stack_entry(undo_stack_entry* frame);
inline void dispose_undo_stack_entry(undo_stack_entry* frame) { dispose_undo_redo_stack_entry(frame); }
inline void dispose_redo_stack_entry(undo_stack_entry* frame) { dispose_undo_redo_stack_entry(frame); }
// Takes a frame off whichever stack holds it and disposes it (with the rest of a redo stack).
void unlink_and_dispose_undo(undo_stack_entry* frame);
// The raster engine's free-memory callback: disposes the oldest frame that is in use, has a
// target, is not being built and shares no tiles with the live picture. False when there is none.
bool dispose_oldest_undo();

bool undo_frame_has_ud(undo_stack_entry const* frame);
inline bool undo_frame_has_uwd(undo_stack_entry const* f) { return f->has_uwd != 0; }
inline bool undo_frame_has_udd(undo_stack_entry const* f) { return f->has_udd != 0; }
inline bool undo_frame_has_ufd(undo_stack_entry const* f) { return f->has_ufd != 0; }
inline bool undo_frame_has_utd(undo_stack_entry const* f) { return f->has_utd != 0; }
// Kinds 4, 7 and 8 own the layer in layer_a; kind 12 owns the emptied group it took out.
bool undo_frame_has_allocated_saved_picture(undo_stack_entry const* frame);
bool undo_frame_has_allocated_saved_user_mask(undo_stack_entry const* frame);

// The top frames of a document's two stacks; none when empty.
undo_stack_entry* top_undo_frame(canvas const* doc);
undo_stack_entry* top_redo_frame(canvas const* doc);
// Frees a membership record list.
void free_membership(queue* head);
// Adds a mosaic tile record at the end of the frame's list; false when it cannot be allocated.
bool add_undo_mosaic_tile(undo_stack_entry* frame, queue* tile);

// Plug-in host frame pointers, cleared when the frame they name goes.
extern undo_stack_entry* undo_plugin_limit;
extern undo_stack_entry* redo_plugin_limit;
// Disposes both stacks of a document (the redo stack first), when the document goes.
void discard_undo_stacks(canvas* doc);
// Empties a document's redo stack, from its top frame down.
void empty_redo_stack(canvas* doc);
// A fresh time stamp: frames are ordered by the order they were opened.
uint32_t next_undo_time_stamp();
