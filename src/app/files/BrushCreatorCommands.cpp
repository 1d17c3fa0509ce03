/*
 * Connects the menu commands for the brush creator's canvas background to BrushLabCanvasMenu and
 * SetBrushLabBackgroundImage, always passing the front document if it is the scratch pad and null
 * otherwise. The check marks are read from the shared bl_background() state, so they follow
 * whatever those calls leave there.
 */
#include "app/files/FileCommands.h"

#include "app/commands/CommandsTypes.h"
#include "brushlab/creator/BLBackgrounds.h"
#include "brushlab/creator/BLEventHandler.h"
#include "colour/ColourHooks.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"

namespace {

// Given to BrushLabCanvasMenu as the callback for Select Color. The caller's colour changes only
// when the chooser is accepted; a cancel or a missing chooser returns false and leaves it alone.
bool ask_background_colour(uint32_t& colour) {
  auto choose = colour_hooks().choose_local_color;
  if (!choose) return false;
  TKVStringUTF8 prompt;
  GetIndexString(prompt, kBLStrings, 19);
  uint32_t out = colour;
  if (!choose(colour, &out, prompt.ToUTF8().c_str())) return false;
  // Keeps the three colour bytes and drops the top one: 0xFF336699 becomes 0x336699.
  colour = out & 0xFFFFFF;
  return true;
}

int checked(int16_t kind) { return bl_background().kind == kind ? 1 : 0; }

// The backgrounds are the scratch pad's: no other document is filled by them.
canvas* pad() {
  canvas* doc = canvas::main_buffer;
  return doc && doc->is_scratch_pad ? doc : nullptr;
}

}  // namespace

void CMDCanvasNone(const CMDParams&) { BrushLabCanvasMenu(kBLCmdNone, pad()); }
void CMDCanvasColor(const CMDParams&) { BrushLabCanvasMenu(kBLCmdColor, pad()); }
void CMDCanvasCheckeredBox(const CMDParams&) { BrushLabCanvasMenu(kBLCmdCheckerboard, pad()); }
void CMDCanvasPattern(const CMDParams&) { BrushLabCanvasMenu(kBLCmdPattern, pad()); }
void CMDCanvasSelectColor(const CMDParams&) {
  BrushLabCanvasMenu(kBLCmdSelectColor, pad(), ask_background_colour);
}

int bl_fill_none_checked() { return checked(kBLFillNone); }
int bl_fill_color_checked() { return checked(kBLFillColor); }
int bl_fill_checker_checked() { return checked(kBLFillChecker); }
int bl_fill_pattern_checked() { return checked(kBLFillPattern); }

void CMDSetBrushLabBackgroundImage(const CMDParams& params) {
  SetBrushLabBackgroundImage(params.item, pad());
}

void set_brush_lab_background_image(short item) { SetBrushLabBackgroundImage(item, pad()); }

void bl_background_image_mark(platform::Menu& menu, short item) {
  BLBackgroundState const& s = bl_background();
  // The item number counts only while a document is the fill. Passing false as well takes the mark
  // off items chosen earlier.
  menu.checkItem(item, s.kind == kBLFillDocument && s.imageItem == item);
}
