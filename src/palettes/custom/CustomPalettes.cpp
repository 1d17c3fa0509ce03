/*
 * Creates, fills and deletes the cards that hold user-made buttons. A card occupies a slot in the
 * card manager and, once it has a window, a place in a palette's object list; the two records are
 * kept in step here. Buttons enter through the two add methods, which move the command into the
 * button, link it to the card and refresh the palette. Cards may first be made without a palette
 * and given windows in a later pass. A refresh can dispose of the palette, so a palette pointer
 * must not be used after it.
 */
#include "palettes/custom/CustomPalettes.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/hooks/HooksRegistry.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/PalettesState.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/DropDownListControl.h"
#include "palettes/custom/CustomPalCommand.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/picturecontrols/RectPictureButton.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/PaletteWindows.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

JOT_HOOKS_RECORD(CustomPaletteHooks, custom_palette_hooks)

namespace Vonti::Tessary::UI::Palettes {

namespace {

using Commands::CCmdMenuCmd;
using Commands::CCustomPalCommand;
using palettes::CScoreCardMgr;

constexpr short kTitleMax = 31;
constexpr short kDefaultTitleList = 400;
constexpr short kDefaultTitleEntry = 74;
constexpr short kIconBorder = 5;
constexpr short kFirstRowOffset = 10;
constexpr Rect kMenuButtonRect{10, 10, 50, 50};
constexpr std::size_t kToolTipField = 63;

bool inside(const Rect& r, Point pt) {
  return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom;
}

// A length-prefixed copy of at most `max` bytes, not splitting a character.
void to_pstring(unsigned char* out, const std::string& text, std::size_t max) {
  // `out` needs room for max + 1 bytes, and `max` must not exceed 255, as the length goes into one
  // byte.
  const std::string cut = Commands::cut_text(text, max);
  out[0] = static_cast<unsigned char>(cut.size());
  std::memcpy(out + 1, cut.data(), cut.size());
}

std::string default_title(short slot) {
  auto list = palette_layout_hooks().list_string;
  std::string base =
      Commands::cut_text(list ? list(kDefaultTitleList, kDefaultTitleEntry) : std::string(), 29);
  char number[16];
  // Numbers count from 1 at the first custom slot and are padded to two places: slot
  // kFirstCustomCard gives a space and " 1", the twelfth custom slot a space and "12".
  std::snprintf(number, sizeof number, " %2d", slot - (CScoreCardMgr::kFirstCustomCard - 1));
  return base + number;
}

CCustomPalCommand* custom_command(const palette_obj* o) {
  // Null both for a missing object and for one whose command is of another kind, so callers can
  // use it as a test while walking a card's children.
  return o ? dynamic_cast<CCustomPalCommand*>(o->command.get()) : nullptr;
}

short child_count(const score_card_object* card) {
  // The count before an insertion serves as the index of the button about to be added: the first
  // gets 0.
  short n = 0;
  for (const palettes::TQueue* q = card->children.next; q != &card->children; q = q->next) ++n;
  return n;
}

// The button joins the card, the command its update tables; then the palette is fitted again.
void place_button(score_card_object* card, palette_obj* button) {
  // The button must already own its command, which is used below without a null test. Card and
  // palette are set before the command files the button, so the tables receive a button that is
  // fully linked.
  button->score_card = card;
  button->palette = card->palette;
  card->children.PushBack(button);
  custom_command(button)->AddToUpdateTable(button);
}

}  // namespace

short GetNextAddIndex() {
  // Appends after the last slot, but not below the custom range, however few cards there are.
  const short count = CScoreCardMgr::GetCount();
  return count < CScoreCardMgr::kFirstCustomCard ? CScoreCardMgr::kFirstCustomCard : count;
}

bool CustomPalettes::IsCustom(const palette_obj* card) {
  return card && card->type == palettes::kScoreCardType && (card->flags & palettes::kHoldsCustomButtons);
}

void CustomPalettes::RefreshPalette(palettes::palette* p) {
  if (!p) return;
  // When the synch reports false, the palette is destroyed here and `p` is dead for the caller
  // too.
  if (!palettes::score_card_synch(p, true, true)) {
    palettes::DisposePalette(p);
    return;
  }
  palettes::score_card_auto_resize(p, nullptr, false);
  palettes::score_card_redo_scroll_bar(p, true);
  if (p->window) p->window->invalidate();
}

score_card_object* CustomPalettes::Create(const Rect& rect, short index, const char* name, short bodyHeight,
                                          bool withWindow) {
  palettes::palette* p = nullptr;
  if (withWindow) {
    p = palettes::create_empty_score_card_palette(
        {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
    if (!p) return nullptr;
  }
  // A requested slot is honoured when it lies in the custom range and is free. Otherwise, as with
  // the -1 of an exported palette, the card goes to the next slot at the end, so no existing card
  // is overwritten.
  const short slot =
      index >= CScoreCardMgr::kFirstCustomCard && !CScoreCardMgr::GetAt(index) ? index : GetNextAddIndex();
  // One length byte and at most kTitleMax = 31 bytes of text fill the 32 exactly.
  unsigned char title[32] = {};
  to_pstring(title, name ? std::string(name) : default_title(slot), kTitleMax);
  const unsigned char no_category[1] = {0};
  const Rect bar{0, 0, 16, 200};
  auto* card =
      new score_card_object(slot, palettes::kScoreCardType, kCustomCardFlags, p, &bar, title, 0, no_category);
  // The builder's form anchors it; the custom flag stays.
  card->flags |= palettes::kHoldsCustomButtons;
  // The list and its counter change together; DeleteCustomPalettes lowers the counter again.
  if (p) {
    p->objects.PushBack(card);
    ++p->object_count;
  }
  card->palette_number = p ? p->index : -1;
  card->card_number = slot;
  card->open_height = bodyHeight;
  card->min_height = kCustomCardMinHeight;
  CScoreCardMgr::SetAt(slot, card);
  if (p) {
    // Opening and refreshing come after the card has its slot, number and heights. From
    // RefreshPalette on, `p` is not touched, as it may be gone.
    card->open(false);
    RefreshPalette(p);
    RebuildCustomPalettesMenu();
    palettes::score_card_update_menu(card->card_number);
  } else {
    // Open, as a card of no palette: its body below its title bar.
    card->closed = 0;
    // The body starts where the 16 pixel bar ends: a body height of 180 puts it from 16 to 196,
    // and the update area runs from 0 to 196.
    card->ro_rect = Rect{bar.bottom, bar.left, short(bar.bottom + bodyHeight), bar.right};
    card->update_rect = Rect{bar.top, bar.left, card->ro_rect.bottom, bar.right};
  }
  return card;
}

palette_obj* CustomPalettes::AddObjectButton(score_card_object* card,
                                             std::unique_ptr<CCustomPalCommand> command) {
  if (!card || !command) return nullptr;
  // The pointer leads into the command itself, so it stays good until the end of the method, even
  // after ownership moves to the button. On each early return the command is destroyed with the
  // parameter.
  const std::vector<std::uint8_t>* icon = command->GetIcon();
  if (!icon || icon->size() < 8) return nullptr;
  std::int16_t b[4];
  std::memcpy(b, icon->data(), sizeof b);
  const short rows = short(b[2] - b[0]), columns = short(b[3] - b[1]);
  // The buffer must hold all the pixels its rectangle promises before any is copied: 20 rows of 30
  // columns need 8 + 4 * 600 = 2408 bytes.
  if (rows <= 0 || columns <= 0 || icon->size() < 8 + 4 * std::size_t(rows) * std::size_t(columns))
    return nullptr;
  // The border is added on both sides, so a 20 by 30 icon gets a picture of 30 by 40.
  char** pic = make_new_pic(short(rows + 2 * kIconBorder), short(columns + 2 * kIconBorder));
  if (!pic) return nullptr;
  const short width = short(columns + 2 * kIconBorder);
  std::uint32_t* pixels = pic_pixels(pic);
  // The whole picture is filled first; the icon then overwrites the middle and leaves the border
  // as filled.
  std::fill(pixels, pixels + std::size_t(width) * std::size_t(rows + 2 * kIconBorder), 0xFFFFFFFFu);
  for (short y = 0; y < rows; ++y)
    for (short x = 0; x < columns; ++x) {
      std::uint32_t value = 0;
      std::memcpy(&value, icon->data() + 8 + 4 * (std::size_t(y) * std::size_t(columns) + std::size_t(x)),
                  sizeof value);
      // Row and column are both shifted by the border: in a picture 40 wide, the icon's first
      // pixel lands at 5 * 40 + 5 = 205. The top byte is cleared, which sets icon pixels apart
      // from the border, where it is 255.
      pixels[std::size_t(y + kIconBorder) * std::size_t(width) + std::size_t(x + kIconBorder)] =
          value & 0x00FFFFFFu;
    }
  const short left = short(card->rect.left + kFirstRowOffset),
              top = short(card->rect.bottom + kFirstRowOffset);
  const Rect r{top, left, short(top + rows + 2 * kIconBorder), short(left + width)};
  auto* button = new palettes::rect_picture_object(child_count(card), kPictureButtonType,
                                                   std::int32_t(kIconButtonFlags), card->palette, r, pic);
  to_pstring(button->tool_tip, command->GetToolTip(), kToolTipField);
  to_pstring(button->procedure, kUseCommand, kToolTipField);
  // Comes after the last read through `command`, which is null from here on, and before
  // place_button, which needs the command in the button.
  button->command = std::move(command);
  place_button(card, button);
  // A card without a palette is refreshed later, when GiveWindowsToUnplaced finds it a window.
  if (card->palette) RefreshPalette(card->palette);
  return button;
}

palette_obj* CustomPalettes::AddMenuCommand(score_card_object* card, std::unique_ptr<CCmdMenuCmd> command) {
  if (!card || !command) return nullptr;
  auto* button = new push_btn_object(child_count(card), std::int32_t(kMenuButtonFlags), card->palette,
                                     nullptr, kMenuButtonRect, nullptr, nullptr, nullptr);
  to_pstring(button->name, command->GetName(), kTitleMax);
  to_pstring(button->tool_tip, command->GetToolTip(), kToolTipField);
  to_pstring(button->procedure, command->GetFunc(), kToolTipField);
  // Keeps access to the command after the button has taken ownership, because its width in cells
  // is not known until the button has been sized.
  CCmdMenuCmd* menu = command.get();
  button->command = std::move(command);
  place_button(card, button);
  button->IdealResize();
  // The button is first sized to suit itself, then widened or narrowed to whole cells. If the
  // result is 3 cells, the command's width becomes 3, replacing one read from a file, and both
  // rectangles end 3 * kCustomGrid right of their left edges. This precedes the refresh so that
  // the layout sees the final size.
  const short cells = menu_button_cells(short(button->rect.right - button->rect.left));
  menu->width = cells;
  button->rect.right = short(button->rect.left + palettes::kCustomGrid * cells);
  button->update_rect = button->rect;
  button->update_rect.right = short(button->update_rect.left + palettes::kCustomGrid * cells);
  if (card->palette) RefreshPalette(card->palette);
  return button;
}

palette_obj* CustomPalettes::AddMenuCommand(score_card_object* card, const char* name, const char* toolTip,
                                            const char* function) {
  if (!card || !name || !toolTip || !function) return nullptr;
  auto command = std::make_unique<CCmdMenuCmd>(name, toolTip, function);
  short row = -1, column = -1;
  FindLastGridPos(card, row, column);
  // A column of -1 means the card holds no custom button, and the first one goes to cell 0, 0.
  // Otherwise the new button follows the last one in the same row: if that one ends in column 2,
  // this begins in column 3. Rows are not wrapped here.
  if (column == -1) {
    command->row = 0;
    command->column = 0;
  } else {
    command->row = row;
    command->column = short(column + 1);
  }
  return AddMenuCommand(card, std::move(command));
}

void CustomPalettes::FindLastGridPos(const score_card_object* card, short& row, short& column) {
  row = -1;
  column = -1;
  if (!card) return;
  for (const palettes::TQueue* q = card->children.next; q != &card->children; q = q->next) {
    const CCustomPalCommand* c = custom_command(static_cast<const palette_obj*>(q));
    if (!c) continue;
    // The last column the button covers: one at column 2 with width 3 ends in column 4.
    const short last = short(c->column + c->width - 1);
    // A lower row wins whatever its columns; within one row the button reaching furthest right
    // wins. The order of the children does not affect the result.
    if (c->row > row || (c->row == row && last >= column)) {
      row = c->row;
      column = last;
    }
  }
}

bool CustomPalettes::IsGridPositionEmpty(const score_card_object* card, short column, short row,
                                         short width) {
  if (!card) return true;
  for (const palettes::TQueue* q = card->children.next; q != &card->children; q = q->next) {
    const CCustomPalCommand* c = custom_command(static_cast<const palette_obj*>(q));
    // With column 2 and width 3, a button that begins in column 2, 3 or 4 of this row makes the
    // place taken. A command still at row -1 does not block a real row, which the button drag
    // relies on when it clears its own position.
    if (c && c->row == row && c->column >= column && c->column <= column + width - 1) return false;
  }
  return true;
}

void CustomPalettes::DropObject(platform::Point where, CDropDownListControl* list, short index) {
  if (!list) return;
  // A negative index stands for the list's selected cell; if nothing usable is selected, the check
  // below ends the drop.
  if (index < 0) index = short(list->GetSelectedIndex());
  if (index < 0 || index >= list->GetCellCount()) return;
  score_card_object* target = nullptr;
  short row = 0, column = 0;
  // The search stops at the first visible card under the pointer, in slot order. Row and column
  // are set along with the target, and stay 0 for a palette made below.
  for (short n = CScoreCardMgr::kFirstCustomCard; n < CScoreCardMgr::GetCount() && !target; ++n) {
    score_card_object* card = CScoreCardMgr::GetAt(n);
    if (!card || !card->palette || !card->palette->window || !card->palette->window->visible()) continue;
    const platform::Rect content = platform::contentRect(*card->palette->window);
    // Point takes the vertical value first. The window's content origin is subtracted because the
    // cards' rectangles are relative to it.
    const Point local{short(where.y - content.y), short(where.x - content.x)};
    if (!inside(card->update_rect, local)) continue;
    target = card;
    // Division drops the remainder, so the whole width of a cell maps to its column: from 10 to 9
    // + kCustomGrid past the card's left edge is column 0.
    column = short((local.h - card->update_rect.left - kFirstRowOffset) / palettes::kCustomGrid);
    row = short((local.v - card->update_rect.top - kFirstRowOffset) / palettes::kCustomGrid);
    while (!IsGridPositionEmpty(card, column, row, 1)) ++column;
  }
  if (!target) {
    // The new window is placed around the pointer: a drop at x 100, y 300 gives top 252, left 84,
    // bottom 452 and right 148.
    const Rect r{short(where.y - 48), short(where.x - 16), short(where.y - 48 + 200),
                 short(where.x - 16 + 64)};
    target = Create(r, -1, nullptr, kNewPaletteBodyHeight, true);
    if (!target) return;
  }
  std::unique_ptr<Commands::CCommand> made = list->GetCommand(index);
  // The cast is checked while `made` still owns the command, so one of another kind is destroyed
  // on return instead of leaking.
  auto* command = dynamic_cast<CCustomPalCommand*>(made.get());
  if (!command) return;
  made.release();
  std::unique_ptr<CCustomPalCommand> owned(command);
  // The cell is set before the button is added, because adding it refreshes the palette.
  owned->column = column;
  owned->row = row;
  owned->width = 1;
  AddObjectButton(target, std::move(owned));
}

void CustomPalettes::DeleteCustomPalettes(score_card_object** cards, short count) {
  if (!cards) return;
  for (short i = 0; i < count; ++i) {
    score_card_object* card = cards[i];
    if (!card) continue;
    // Takes the first child until the ring is empty, so no pointer to a destroyed button is needed
    // to go on.
    while (card->children.next != &card->children) {
      auto* o = static_cast<palette_obj*>(card->children.next);
      palettes::TQueue::Remove(o);
      // The tables hold the button's address, so it is taken out of them before the delete. The
      // same goes for the focus pointer on the next line.
      if (CCustomPalCommand* c = custom_command(o)) c->RemoveFromUpdateTable(o);
      if (palettes::palettes_state.obj_with_focus == o) palettes::palettes_state.obj_with_focus = nullptr;
      delete o;
    }
    palettes::palette* p = card->palette;
    palettes::TQueue::Remove(card);
    if (p) --p->object_count;
    // The slot is emptied only if it still holds this card, so another card that has taken the
    // number is left in place.
    if (CScoreCardMgr::GetAt(card->card_number) == card) CScoreCardMgr::SetAt(card->card_number, nullptr);
    if (palettes::palettes_state.obj_with_focus == card) palettes::palettes_state.obj_with_focus = nullptr;
    delete card;
    // The caller's array is cleared as the cards go, so it keeps no pointers to destroyed cards.
    cards[i] = nullptr;
    // The refresh waits until the card is out of the list and the count; a palette the synch then
    // turns down is disposed of.
    if (p) RefreshPalette(p);
  }
  RebuildCustomPalettesMenu();
}

void CustomPalettes::DeleteAllPalettes() {
  // The cards are collected first because deletion empties the slots this loop reads. It starts at
  // slot 0 and relies on IsCustom, not on the slot number, to pick them.
  std::vector<score_card_object*> cards;
  for (short n = 0; n < CScoreCardMgr::GetCount(); ++n)
    if (score_card_object* card = CScoreCardMgr::GetAt(n); IsCustom(card)) cards.push_back(card);
  if (!cards.empty()) DeleteCustomPalettes(cards.data(), short(cards.size()));
}

void CustomPalettes::GiveWindowsToUnplaced() {
  Rect r{100, 100, 300, 164};
  for (short n = CScoreCardMgr::kFirstCustomCard; n < CScoreCardMgr::GetCount(); ++n) {
    score_card_object* card = CScoreCardMgr::GetAt(n);
    // Cards that already sit in a palette are passed over, so calling this again does not give
    // them a second window.
    if (!card || card->palette) continue;
    palettes::palette* p =
        palettes::create_empty_score_card_palette({r.left, r.top, r.right - r.left, r.bottom - r.top});
    if (!p) continue;
    short y = 0;
    palettes::add_score_card(p, -1, n, card->tag, nullptr, palettes::kNoMenu, true, true, card->open_height,
                             y);
    // If the card did not join the new palette, the palette is thrown away. The steps below are
    // skipped as well, so the next window takes this position and no gap appears in the cascade.
    if (card->palette != p) {
      palettes::DisposePalette(p);
      continue;
    }
    card->open(false);
    RefreshPalette(p);
    r.top = short(r.top + kPaletteStep);
    r.bottom = short(r.bottom + kPaletteStep);
    r.left = short(r.left + kPaletteStep);
    r.right = short(r.right + kPaletteStep);
  }
  // Both menus are brought up to date once, after the last card has its window and can be shown as
  // visible.
  RebuildCustomPalettesMenu();
  palettes::score_card_update_all_menus();
}

}  // namespace Vonti::Tessary::UI::Palettes
