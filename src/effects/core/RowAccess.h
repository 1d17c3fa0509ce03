// Rows and columns of a picture's store for effects that filter over a neighbourhood (blurs,
// feathering, shadows, distortion): a read always fills the whole buffer, whatever part of the
// requested run lies outside the picture, by the effect's edge rule; a write drops what lies
// outside. Each effect picks its store, edge rule and write rule from the makers below.
#pragma once

#include <cstdint>

class picture;
class IPictureDatabase;
struct user_mask;

enum class EdgeRule : uint8_t {
  Repeat,    // the nearest pixel of the run's row or column
  Wrap,      // from the opposite edge, modulo the size when the pad is longer than the picture
  Constant,  // a fixed value
};

enum class WriteRule : uint8_t {
  Plain,          // every pixel inside the picture is written
  ObeySelection,  // pixels the selection protects keep their value
};

struct RowAccess {
  // The store: a plane of 32-bit pixels, or a mask channel's values in the top byte of each word.
  IPictureDatabase* plane = nullptr;
  user_mask* mask = nullptr;
  picture* pic = nullptr;  // for writes that obey the selection
  short width = 0;
  short height = 0;
  EdgeRule edge = EdgeRule::Repeat;
  uint32_t pad = 0;  // the Constant rule's value
  WriteRule write = WriteRule::Plain;

  // `count` values of row `row` from column `col`; rows outside read the nearest row.
  void get(short row, short col, short count, uint32_t* buf) const;
  // `count` values of column `col` from row `row`; columns outside read the nearest column.
  void get_column(short col, short row, short count, uint32_t* buf) const;
  // Writes the part of the run inside the picture, from the matching part of the buffer.
  void put(short row, short col, short count, const uint32_t* buf) const;
  void put_column(short col, short row, short count, const uint32_t* buf) const;
};

// The members as the effects use them.
// Super soften: colour, wrapping or repeating, writes obeying the selection.
RowAccess soften_rows(picture* p, bool wrap);
// Feathering: the wet-paint store or colour, repeating, plain writes.
RowAccess feather_rows(picture* p, bool wet);
// Feathering of a mask channel, bounded by the current document's size.
RowAccess feather_mask_rows(user_mask* m);
// Disc filters: colour, repeating.
RowAccess disc_rows(picture* p);
// Drop shadow: colour, padded with black outside the selection (0xFF000000).
RowAccess shadow_rows(picture* p);
// Glass distortion: a store of the caller's size, wrapping or repeating, plain writes.
RowAccess displacement_rows(IPictureDatabase* store, short height, short width, bool wrap);
