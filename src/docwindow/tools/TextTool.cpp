/*
 * Turns presses and keys into edits of the current text layer, or makes a new layer where a press
 * misses its text. A press that lands in the text is remembered in gPressed, which the moves and
 * the release then use. Key functions find their layer through EditedText and do nothing when it
 * returns null; changes to the characters end in AfterEdit, which resets the display lists and
 * marks the document changed. make_text_layer_at also serves callers outside the tool, so it takes
 * the view as a parameter.
 */
#include "docwindow/tools/TextTool.h"

#include <cstring>
#include <string>

#include "base/Event.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/view/Guides.h"
#include "docwindow/shapetools/ShapesPointer.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "picture/commands/LayerSelect.h"
#include "picture/display/BandImaging.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/UndoSave.h"
#include "text/TextObject.h"
#include "text/TextTokens.h"
#include "textui/FontMenu.h"
#include "textui/TextSettings.h"

namespace {

// The four codes run in the order left, right, up, down; text_tool_key computes them from the key
// code and relies on that order.
constexpr char kLeft = 28, kRight = 29, kUp = 30, kDown = 31;

// The selected text layer the keys edit, or null.
text_cruiser* EditedText(canvas* doc) {
  // The kind is checked before the cast, since current_layer may be a layer that is no
  // text_cruiser.
  if (!doc || !doc->current_layer || !kind_of(doc->current_layer).text_item) return nullptr;
  auto* t = static_cast<text_cruiser*>(doc->current_layer);
  return t->selected && t->text ? t : nullptr;
}

// What follows every edit of the text.
void AfterEdit(canvas* doc, text_cruiser* t, bool rename) {
  if (rename) update_text_layer_name(t);
  host_mask_list_reset();
  host_flo_reset(false);
  doc->changed = true;
  host_menu_update();
}

// The shift-selection's anchor, kept between arrow presses.
unsigned gSelectAnchor = 0;

// The pressed text, while a press that went to it is held.
text_cruiser* gPressed = nullptr;

Vector2D DocPointOf(DocEvent const& e) { return Vector2D(float(e.docPoint.x), float(e.docPoint.y)); }

}  // namespace

void text_layer_down(DocEvent const& e) {
  canvas* doc = e.doc;
  if (!doc) return;
  // Command hands the press to the point tools, which also edit a text's path.
  if (e.modifiers & kDocCommandKey) {
    shapes_pointer_down(e);
    return;
  }
  // The press point, pulled onto the guides when they are shown and snapping is on.
  int32_t at[2] = {int32_t(e.docPoint.x) * 65536, int32_t(e.docPoint.y) * 65536};
  // Snapping works on window pixels, so the snapped point is converted back to picture coordinates
  // and replaces the whole-pixel position set above. Point takes the vertical value first.
  if (e.area && guides_snap(doc)) {
    Point w{short(e.localPoint.y), short(e.localPoint.x)};
    snap_to_guides(doc, &w);
    e.area->window_point_to_picture_fixed(&w, at);
  }
  const Vector2D p(at[0] / 65536.0f, at[1] / 65536.0f);
  if (doc->current_layer && kind_of(doc->current_layer).text_item) {
    auto* current = static_cast<text_cruiser*>(doc->current_layer);
    // Only a press the text accepts is remembered; a refused one falls through and makes a new
    // layer.
    if (current->text && text_object(current)->SelectionDown(p, (e.modifiers & kDocShiftKey) != 0)) {
      gPressed = current;
      return;
    }
  }
  CanvasTransforms* view = e.area ? const_cast<CanvasTransforms*>(&e.area->GetTransforms()) : nullptr;
  make_text_layer_at(doc, at, view);
}

bool make_text_layer_at(canvas* doc, int32_t const* at, CanvasTransforms* view) {
  // The settings are copied before anything is deselected or made, because those calls may change
  // text_settings; the copies are compared and put back once the new layer is current.
  const short font = text_settings.font_index;
  const long size = text_settings.slider_value[kTextSlider_point_size];
  const unsigned short align = text_settings.alignment;
  deselect_all_items();
  text_cruiser* t = new_text(at, doc, view);
  // Leaving here opens no undo step and records nothing, but the earlier selection is already
  // gone.
  if (!t) return false;
  init_operations_undo(kUndoTextEntry);
  add_undo_insert(t, nullptr);
  done_with_undo();
  rec_text_create(at);
  // Linked in behind the last member, so the new layer becomes the end of the document's list.
  insqueue(doc->members.prev, t);
  set_floating_picture(doc, t);
  if (text_settings.font_index != font) set_font_index(font);
  if (text_settings.slider_value[kTextSlider_point_size] != size) set_point_size(size);
  if (text_settings.alignment != align) set_text_align(align);
  AfterEdit(doc, t, false);
  text_object(t)->RedrawFloater();
  set_text_settings_for(0);
  return true;
}

void compute_text_mask_pixels(TsryEditArea& area, text_cruiser* t, unsigned char* body, unsigned char* shadow,
                              bool& shadowOutside, Point const& pt, bool atDragOffset) {
  const Point drag{drag_delta_y, drag_delta_x};
  const bool moved = atDragOffset || (t && t->selected);
  text_mask_pixels(area.GetTransforms().picture_to_window, t, body, shadow, shadowOutside, pt,
                   moved ? &drag : nullptr);
}

void text_loop(canvas* doc) {
  if (CToolSelector::CurrentTool() != kTextToolNumber) return;
  if (text_cruiser* t = EditedText(doc)) text_object(t)->BlinkCaret();
}

void insert_text_character(canvas* doc, char c, char lead) {
  text_cruiser* t = EditedText(doc);
  if (!t) return;
  // The casts to unsigned char keep a byte above 127 from being sign-extended into the upper bits:
  // lead 0x82 with 0xA0 gives 0x82A0. A lead of 0 leaves the plain single-byte code.
  text_object(t)->InsertCharacter(unsigned((unsigned char)lead) << 8 | (unsigned char)c, true);
  AfterEdit(doc, t, true);
}

void delete_text_character(canvas* doc) {
  text_cruiser* t = EditedText(doc);
  if (!t) return;
  text_object(t)->DeleteCharacter(true);
  AfterEdit(doc, t, true);
}

void text_tool_return(canvas* doc) {
  text_cruiser* t = EditedText(doc);
  if (!t) return;
  text_object(t)->InsertCarriageReturn(true);
  AfterEdit(doc, t, true);
}

void text_arrow_key(canvas* doc, char arrow) {
  text_cruiser* t = EditedText(doc);
  if (!t) return;
  // What follows matches AfterEdit without the rename, as moving the caret leaves the characters
  // alone.
  text_object(t)->MoveCaret(arrow);
  host_mask_list_reset();
  host_flo_reset(false);
  doc->changed = true;
  host_menu_update();
}

void text_arrow_key_select(canvas* doc, char arrow) {
  text_cruiser* t = EditedText(doc);
  if (!t) return;
  unsigned s, e;
  text_object(t)->GetSelection(s, e);
  const unsigned n = text_object(t)->GetCharCount();
  // An empty selection sets the anchor anew, so the first Shift+arrow extends from the caret.
  if (s == e) {
    gSelectAnchor = s;
    if (arrow == kUp || arrow == kDown) return;
  }
  // The end away from the anchor is the one that moves. From a caret at 5, Right gives 5 to 6;
  // Left then sees s at the anchor and shrinks it to 5 to 5; Left again gives 4 to 5; Right now
  // sees e at the anchor and moves s back to 5.
  if (arrow == kRight) {
    if (s != e && e <= gSelectAnchor) {
      if (s < n) ++s;
    } else if (e < n) {
      ++e;
    }
  } else if (arrow == kLeft) {
    if (s != e && s >= gSelectAnchor) {
      if (e > 0) --e;
    } else if (s > 0) {
      --s;
    }
  } else {
    return;
  }
  text_object(t)->SetSelection(s, e);
  DTBounds b;
  text_object(t)->GetDisplayBounds(&b);
  t->text->DrawBounds(b);
}

bool text_tool_key(canvas* doc, platform::Event const& event) {
  if (!EditedText(doc)) return false;
  if (event.modifiers & platform::kControl) return false;  // shortcuts stay shortcuts
  const bool shift = (event.modifiers & platform::kShift) != 0;
  switch (event.keyCode) {
    case platform::kKeyBackspace:
    case platform::kKeyDelete:
      delete_text_character(doc);
      return true;
    case platform::kKeyReturn:
    case platform::kKeyEnter:
      text_tool_return(doc);
      return true;
    case platform::kKeyArrowLeft:
    case platform::kKeyArrowRight:
    case platform::kKeyArrowUp:
    case platform::kKeyArrowDown: {
      // Needs the platform's arrow key codes to be consecutive in the order left, right, up, down.
      const char arrow = char(kLeft + (event.keyCode - platform::kKeyArrowLeft));
      if (shift) text_arrow_key_select(doc, arrow);
      else text_arrow_key(doc, arrow);
      return true;
    }
    default:
      break;
  }
  if (event.character < 32 || event.character == 127) return false;
  // The typed character in the document's 8-bit encoding; one it cannot hold only beeps.
  std::u16string unit;
  // Such a character would need two UTF-16 units, and the string below is given one. Returning
  // true counts the key as taken although nothing was typed.
  if (event.character > 0xFFFF) {
    host_sys_beep();
    return true;
  }
  unit.push_back(char16_t(event.character));
  std::string bytes;
  if (!KVEncodeFromUTF16(unit, KVSystemTextEncoding(), bytes) || bytes.empty() || bytes.size() > 2) {
    host_sys_beep();
    return true;
  }
  // In a two-byte encoding the lead byte comes first in the string, while insert_text_character
  // takes it as its second argument.
  if (bytes.size() == 2) insert_text_character(doc, bytes[1], bytes[0]);
  else insert_text_character(doc, bytes[0], 0);
  return true;
}

void CTextTool::OnMouseDown(DocEvent const& event) {
  // Cleared first, because text_layer_down sets it only when the text takes the press. The tool
  // therefore stays inactive after making a layer or handing a Command press to the point tools.
  gPressed = nullptr;
  text_layer_down(event);
  SetActive(gPressed != nullptr);
}

void CTextTool::OnMouseMove(DocEvent const& event) {
  if (IsActive() && gPressed && gPressed->text) text_object(gPressed)->SelectionDrag(DocPointOf(event));
}

void CTextTool::OnMouseUp(DocEvent const&) {
  // The text pointer is checked again on each move and on the release, as the layer may have lost
  // its text since the press.
  if (gPressed && gPressed->text) text_object(gPressed)->SelectionUp();
  gPressed = nullptr;
  SetActive(false);
}

void CTextTool::BeginTool(short) {
  stuff_font_menu();
  // The bar shows the opacity and size it holds; picking the tool changes no layer and opens no
  // undo step (a step opened here would swallow the next slider drag).
  show_text_slider_values();
}
