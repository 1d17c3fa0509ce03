// One plane of 32-bit values cut into 240 x 240 tiles, with every access the program needs:
// runs of rows and columns, mask bytes, rectangles, single values, aligned and unaligned tiles,
// a scan-line iterator into tile memory, and the links used by tile-granular undo.
//
// Run accessors take the row v first, then the column h, then the count n. They return true when
// every tile of the run could be had; a tile that could not be loaded leaves its part of the
// buffer (reading) or of the database (writing) untouched and makes the result false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"
#include "raster/tiles/Tile.h"

class picture;  // the picture model's image, owner of its planes
class ScanLineIter;

class IPictureDatabase {
 public:
  IPictureDatabase() = default;
  ~IPictureDatabase();
  IPictureDatabase(IPictureDatabase const&) = delete;
  IPictureDatabase& operator=(IPictureDatabase const&) = delete;

  // Creation and disposal.
  bool new_database(int w, int h, uint32_t fill, tile_data_type type, double min, double max);
  bool new_database(int w, int h, IPictureDatabase const* model);
  void init_database();
  void dispose_database();  // deletes this database when valid
  void free_database();
  void database_new_picture();
  bool resize_database(short top, short left, short bottom, short right);

  bool IsValid() const { return valid; }
  void SetValid(bool v) { valid = v; }
  tile_data_type GetType() const { return type; }
  uint32_t GetConstValue() const { return fill; }
  void SetConstValue(uint32_t f) { fill = f; }
  double GetMinVal() const { return min; }
  double GetMaxVal() const { return max; }
  short GetXTiles() const { return xtiles; }
  short GetYTiles() const { return ytiles; }
  short RGetXTiles() const { return xtiles; }
  short RGetYTiles() const { return ytiles; }
  int GetPositions() const { return int(xtiles) * int(ytiles); }
  ITileControl* GetTileControl(int index) const { return &controls[index]; }
  ITileControl* RGetTileControl(int index) const { return &controls[index]; }
  ITileControl* ControlAt(int tx, int ty) const { return &controls[ty * xtiles + tx]; }
  IPictureDatabase* GetUndoPartner() const { return undo_partner; }
  IPictureDatabase* GetLivePartner() const { return live_partner; }
  void SetUndoPartner(IPictureDatabase* p) { undo_partner = p; }
  void SetLivePartner(IPictureDatabase* p);
  // The value a tile of this database is replaced by when its pixels are lost.
  uint32_t LostValue() const;

  // Tiles.
  ITile* load_tile(short tx, short ty, bool write, bool nofill);
  ITile* GetLoadTile(short ty, short tx, bool write, ITile* keep);
  ITile* load_unaligned_tile(Rect* r, bool copy);

  // Runs.
  bool pb_get(int v, int h, int n, uint32_t* buf);
  bool pb_put(int v, int h, int n, uint32_t const* buf);
  bool pb_put_nomask(int v, int h, int n, uint32_t const* buf);
  bool pb_put_alpha(int v, int h, int n, uint32_t const* buf);
  bool pb_get_column(int v, int h, int n, uint32_t* buf);
  bool pb_put_column(int v, int h, int n, uint32_t const* buf);
  bool pb_get_extended(int v, int h, int n, uint32_t* buf);
  bool pb_get_column_extended(int v, int h, int n, uint32_t* buf);
  bool pb_get_mask(int v, int h, int n, uint32_t* buf, short b, bool inv);
  bool pb_put_mask(int v, int h, int n, uint32_t const* buf, short b, bool inv);
  bool pb_get_mask_column(int v, int h, int n, uint32_t* buf, short b);
  bool pb_put_mask_column(int v, int h, int n, uint32_t const* buf, short b);
  bool pb_get_mask_packed(int v, int h, int n, uint8_t* bytes, bool inv);
  bool pb_put_mask_packed(int v, int h, int n, uint8_t const* bytes);
  // `rows` runs of n mask bytes from row v down, row v + i at bytes + i * stride: what as many
  // calls of the two above do, with each tile visited once for all its rows of the runs.
  bool pb_get_mask_packed_rows(int v, int h, int n, int rows, uint8_t* bytes, std::ptrdiff_t stride,
                               bool inv);
  bool pb_put_mask_packed_rows(int v, int h, int n, int rows, uint8_t const* bytes, std::ptrdiff_t stride);

  bool pb_get_rect(Rect const* r, uint32_t* buf);
  bool pb_put_rect(Rect const* r, uint32_t const* buf);
  // Every row of `r` is the one row `row` (a flat band of a page).
  bool pb_put_rect_of_row(Rect const* r, uint32_t const* row);
  uint32_t GetPixel(int v, int h);
  uint32_t GetMaskPixel(int v, int h);
  bool pb_get_scanline(int v, int h, int n, uint32_t* buf, ScanLineIter& it);

  // Whole-database operations.
  void invert_mask_database(int height, int width);
  void FillExtraData(int width, int height, uint32_t fill);
  bool FindDatabaseTileBounds(int& top, int& left, int& bottom, int& right, uint32_t mask);
  void ClearTiles();
  void flush_database();

  // Tile-granular undo.
  bool alias_db(bool alias, IPictureDatabase* undo, int top, int left, int bottom, int right);
  void TouchTile(IPictureDatabase* undo, short tx, short ty);
  int cleanup_aliased_pdb();
  void SwapTileArrays(IPictureDatabase* other, bool packed, Rect& r);
  void swap_tile_identities(short tx, short ty, IPictureDatabase* other, short otx, short oty);
  Rect GetUndoneRect();
  bool pb_get_combined(IPictureDatabase* live, int v, int h, int n, uint32_t* buf);
  // Called on an undo database once its step is over: each saved tile is compared with the live
  // one, a tile that did not change is given up, and one that changed in less than half its area
  // keeps only the bounding rectangle of the changed words (a patched position). Swapping such a
  // position exchanges the rectangle alone; any other access to it first rebuilds the whole tile
  // from the live partner, whose tile must then hold the state next to this one (the step done,
  // or undone). With `swapping` (a swap follows) a position saved as one value is patched too:
  // the swap then leaves the live position that value, holding no tile. The number of tiles
  // given up, counting those the swap is to give up.
  int compact_undo_tiles(IPictureDatabase* live, bool swapping = false);
  // Words patched positions keep, and how many positions are patched (for tests and the memory
  // figures).
  size_t PatchedWords() const;
  int PatchedPositions() const;

 private:
  enum class RowOp { Get, Put, PutNoMask, PutAlpha };
  enum class MaskOp { GetWord, PutWord, GetByte, PutByte };
  bool row_run(RowOp op, int v, int h, int n, uint32_t* buf, bool reserve);
  bool column_run(bool write, int v, int h, int n, uint32_t* buf, bool reserve);
  // A row or column read that may leave the database: the fill value outside.
  bool extended_run(bool column, int v, int h, int n, uint32_t* buf);
  bool mask_row_run(MaskOp op, int v, int h, int n, void* buf, short b, bool inv);
  // pb_put_rect, or with `oneRow` pb_put_rect_of_row.
  bool put_rect(Rect const* r, uint32_t const* buf, bool oneRow);
  bool mask_column_run(bool write, int v, int h, int n, uint32_t* buf, short b);
  bool mask_rows_run(bool write, int v, int h, int n, int rows, uint8_t* bytes, std::ptrdiff_t stride,
                     bool inv);
  // The tile of a position for a run: in memory (stamp updated, dirtied when writing) or loaded.
  ITile* run_tile(int tx, int ty, bool write);
  void reserve_for_run(int fixed, int first, int last, bool column);
  // Walks a run of n values from `start` through tiles of `per_tile` values along its direction:
  // each(tile_index, first_value_in_tile, count, values_before) for every tile it passes.
  template <typename Each>
  static void for_each_run_tile(int start, int n, int per_tile, Each each) {
    for (int x = start, done = 0; done < n;) {
      int tile = x / per_tile, first = x - tile * per_tile;
      int len = per_tile - first < n - done ? per_tile - first : n - done;
      each(tile, first, len, done);
      x += len;
      done += len;
    }
  }
  void detach_position(ITileControl& c);
  // A patched position becomes a whole tile again: the live tile (of `live`, else of the live
  // partner) with the patch over it.
  bool unpatch_position(short tx, short ty, IPictureDatabase* live = nullptr);
  bool unpatch_all();
  // Exchanges a patched position's rectangle with the same words of this (live) database's tile.
  bool swap_patch(short tx, short ty, ITileControl& undo);
  Rect TileRect(int tx, int ty) const;

  bool valid = false;
  tile_data_type type = kTileDataColour;
  short xtiles = 0;
  short ytiles = 0;
  double min = 0;
  double max = 0;
  uint32_t fill = 0;
  ITileControl* controls = nullptr;
  IPictureDatabase* undo_partner = nullptr;
  IPictureDatabase* live_partner = nullptr;
  // Undo databases whose live_partner is this one, so that none keeps a dangling link.
  std::vector<IPictureDatabase*> saved_into;
};

// Pointers straight into tile memory along one row, segment by segment, with the tiles of the
// row locked until the next row or the iterator's end.
class ScanLineIter {
 public:
  ScanLineIter() = default;
  ~ScanLineIter();
  ScanLineIter(ScanLineIter const&) = delete;
  ScanLineIter& operator=(ScanLineIter const&) = delete;

  void Init(uint32_t n);
  void ReleaseTiles();
  void Reset();
  ScanLineIter& operator++(int);
  ScanLineIter& operator+=(int k);
  uint32_t* operator[](int i);
  uint32_t* operator()(int i);
  operator uint32_t*();
  bool Exhausted() const { return seg >= nseg; }
  uint32_t Segments() const { return nseg; }

 private:
  friend class IPictureDatabase;
  void AddSegment(uint32_t* start, uint32_t* end);
  void AddTile(ITile* t);
  uint32_t* Ahead(int i);

  uint32_t** starts = nullptr;
  uint32_t** ends = nullptr;
  uint32_t* cur_end = nullptr;
  uint32_t nseg = 0;
  uint32_t* cur = nullptr;
  ITile** tiles = nullptr;
  void* inline_store[60] = {};
  uint32_t seg = 0;
  uint32_t capacity = 0;
  bool heap = false;
  uint32_t ntiles = 0;
  void* heap_block = nullptr;
};

// Comparator for sorting controls by disk address: true when a's address is greater.
bool comp_tile_da(void* a, void* b);

// The counted handle that pictures, layers and undo frames hold.
struct PDBCountedPointer {
  IPictureDatabase* pdb;
  int32_t count;
};

class picture_database {
 public:
  picture_database() = default;
  picture_database(picture_database const& o);
  picture_database& operator=(picture_database const& o);
  ~picture_database() { release(); }

  void release();
  void dispose();
  bool valid() const;
  operator IPictureDatabase*() const { return cell ? cell->pdb : nullptr; }
  IPictureDatabase* operator->() const { return cell ? cell->pdb : nullptr; }
  void set(IPictureDatabase* pdb);
  void assign(PDBCountedPointer* c);
  PDBCountedPointer* GetCell() const { return cell; }
  bool GetFlag() const { return flag; }
  picture* GetOwner() const { return owner; }
  void SetOwner(picture* p) { owner = p; }

  static bool new_database(picture_database& d, picture* owner, short w, short h, uint32_t fill,
                           tile_data_type type, bool flag, double min, double max);
  static bool new_database(picture_database& d, picture* owner, short w, short h, picture_database& model);

 private:
  PDBCountedPointer* cell = nullptr;
  bool flag = false;
  picture* owner = nullptr;
};

// Handle-level rectangles: nothing unless the rectangle lies inside the owner picture.
bool pb_get_rect(picture_database& d, Rect const* r, uint32_t* buf);
bool pb_put_rect(picture_database& d, Rect const* r, uint32_t const* buf);

// The legacy core's entry points: each takes the database first and does the same as the member.
#define JOT_TWIN_AFTER_RECEIVER(...) __VA_OPT__(, ) __VA_ARGS__
#define PICTURE_DATABASE_TWIN(ret, name, receiver, method, params, args) \
  ret RIP_##name(receiver self JOT_TWIN_AFTER_RECEIVER params);
#include "raster/tiles/PictureDatabaseTwins.def"
#undef PICTURE_DATABASE_TWIN
