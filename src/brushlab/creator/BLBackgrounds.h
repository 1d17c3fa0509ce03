// The scratch pad's background: none (white), a colour, a checkerboard, the current pattern or
// another document stretched over it. The choice is the program's for the whole run; the colour
// the user chose is kept in the creator's settings record too.
#pragma once

#include <cstdint>
#include <vector>

class canvas;
class picture;

enum BLFillKind : int16_t {
  kBLFillNone = 1,
  kBLFillColor = 2,
  kBLFillChecker = 3,
  kBLFillPattern = 4,
  kBLFillDocument = 5
};

// The legacy command numbers of the background commands.
enum BLCanvasCommand : int16_t {
  kBLCmdCheckerboard = 40,
  kBLCmdColor = 41,
  kBLCmdNone = 42,
  kBLCmdPattern = 43,
  kBLCmdSelectColor = 44,
};

struct BLBackgroundState {
  int16_t kind = kBLFillNone;
  int16_t method = 0;  // the fill's source: 0 a colour, 2 the current pattern
  uint32_t canvasColor = 0xFFFFFFFF;
  uint32_t userColor = 0x00FF0000;
  int16_t imageItem = 0;
  canvas* imageDocument = nullptr;
};
BLBackgroundState& bl_background();

uint32_t GetBLUserColor();
void SetBLUserColor(uint32_t color);

// 40 to 44 choose a background; any other number fills the pad again with the current one.
// `askColor` answers the colour chosen for 44 (false: cancelled); none: 44 does nothing.
void BrushLabCanvasMenu(int16_t command, canvas* pad, bool (*askColor)(uint32_t& color) = nullptr);
// Stores kind and method (also without a pad), flattens and dries the pad and fills it.
void set_brushlab_fill(canvas* pad, int16_t method, int16_t kind);
// The documents offered as background images: those with a visible window that is no creator's,
// in the order they were opened.
std::vector<canvas*> bl_background_documents();
// The `item`-th of them (1-based) becomes the pad's background; an item beyond them changes
// nothing but forgets the image document.
void SetBrushLabBackgroundImage(int16_t item, canvas* pad);
// Every pixel of `plane` of `target` from `source` composited, stretched to the target's size.
void fill_with_document(picture* target, int16_t plane, canvas* source);
