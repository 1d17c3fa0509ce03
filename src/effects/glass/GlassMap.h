// The displacement map of glass distortion, one row at a time: from the paper grain, the
// difference between the image and the clone source, the image's or the clone source's luminance,
// or a mask; and, on the softened path, read back from the blurred store. Rows hold signed 16-bit
// values, one per column.
#pragma once

#include <cstdint>
#include <vector>

class canvas;
class picture;
class IPictureDatabase;
struct user_mask;

// Map sources (the source menu's items; 5 is its separator, masks follow from 6).
enum GlassSource : short {
  kGlassNone = 0,
  kGlassPaper = 1,
  kGlassCloneDifference = 2,
  kGlassLuminance = 3,
  kGlassCloneLuminance = 4,
  kGlassSeparator = 5,
  kGlassFirstMask = 6,
};

// The lines one run shares: `line1` ends up holding the picture's own pixels of the span asked
// for (the line the sampler writes into), `line2` and `grain` are read into. Nothing is computed
// unless all three are at least as long as the span.
struct GlassLines {
  std::vector<uint32_t> line1, line2;
  std::vector<uint8_t> grain;
  bool ready(int count) const {
    return int(line1.size()) >= count && int(line2.size()) >= count && int(grain.size()) >= count;
  }
};

// `count` map values of picture row `row` from column `x` into `out`. Row -1 reads row 0, or the
// last row of a wrap-around picture; a span one past the right edge repeats the last column, or
// takes column 0 of a wrap-around picture. Paper gives 255 - grain (the grain itself inverted),
// the others their value (255 - value inverted). Sources 0 and 5 leave `out` alone.
void compute_delbuf(GlassLines& lines, picture* pic, short row, short x, short count, short using_source,
                    bool inverted, int16_t* out);

// `count` values of a mask channel of the canvas at canvas row `row` from column `x`, in the top
// byte of each entry; columns outside the canvas repeat the nearest one, or wrap round.
void xget_mask_span(canvas* doc, user_mask* mask, short row, short x, short count, uint32_t* buf);

// The softened path: `count` values of row `row` of `store` from column `x` into `out` (truncated to
// 16 bits), bounded by `rows` and `columns`; then the picture's own row into `lines.line1` (in mask
// mode the selected mask's row over it).
void load_delbuf(GlassLines& lines, picture* pic, IPictureDatabase* store, short rows, short columns,
                 short count, int16_t* out, short row, short x);
