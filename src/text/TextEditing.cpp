// The Edit commands on a text's selection: copy, cut, clear and paste, each recorded as its own
// script step and undone in one step.
#include <algorithm>
#include <string>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoSave.h"
#include "text/TextHostHooks.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"
#include "text/TextTokens.h"

namespace {

cruiser* LayerOf(CText* text) { return text ? text->owner : nullptr; }

}  // namespace

void CTextPlacement::KeepSelectionForUndo() {
  if (selStart_ == selEnd_) return;
  const uint32_t from = SelectionFrom(), to = SelectionTo();
  add_undo_text_delete(LayerOf(text_), short(from), short(to), Bytes(from, to).c_str());
}

void CTextPlacement::Copy() {
  if (selStart_ == selEnd_) return;
  if (const auto write = text_host_hooks().write_clipboard_text)
    write(Bytes(SelectionFrom(), SelectionTo()).c_str());
}

void CTextPlacement::RemoveSelection(bool cut) {
  if (selStart_ == selEnd_) return;
  if (cut) rec_text_cut(short(selStart_), short(selEnd_));
  else rec_text_clear(short(selStart_), short(selEnd_));
  init_operations_undo(cut ? kUndoTextCut : kUndoTextClear);
  KeepSelectionForUndo();
  done_with_undo();
  DeleteSelection();
}

void CTextPlacement::Cut() {
  Copy();
  RemoveSelection(true);
}

void CTextPlacement::Clear() { RemoveSelection(false); }

void CTextPlacement::Paste() {
  const auto read = text_host_hooks().read_clipboard_text;
  const std::string text = read ? read() : std::string();
  if (!text.empty()) PasteInner(text.c_str());
}

void CTextPlacement::PasteInner(char const* text) {
  const uint32_t s = selStart_, e = selEnd_;
  init_operations_undo(kUndoTextPaste);
  if (selStart_ != selEnd_) {
    KeepSelectionForUndo();
    DeleteSelection();
  }
  // The characters again, cut to the whole ones the text's record still has room for: a paste
  // never writes past it, and the undo step holds exactly what went in.
  const std::size_t room =
      std::size_t(kTextBytes) - std::min<std::size_t>(Bytes(0, Count()).size(), kTextBytes);
  std::string inserted;
  bool cut = false;
  for (char const* p = text; p && *p;) {
    char bytes[2];
    char* q = bytes;
    AppendChar(q, GetNextChar(p));
    if (inserted.size() + std::size_t(q - bytes) > room) {
      cut = true;
      break;
    }
    inserted.append(bytes, q);
  }
  if (cut) host_sys_beep();
  add_undo_text_insert(LayerOf(text_), short(selStart_), inserted.c_str());
  done_with_undo();
  rec_text_paste(short(s), short(e), inserted.c_str());
  DTBounds before;
  GetDisplayBounds(&before);
  auto* object = dynamic_cast<CTextObject*>(text_);
  for (char const* p = inserted.c_str(); *p;) {
    const unsigned code = GetNextChar(p);
    if (object) {
      object->InsertCharacter(code, false);
    } else {
      DTBounds dirty;
      AddAnotherCharacter(long(code), dirty, false);
    }
  }
  DTBounds after;
  GetDisplayBounds(&after);
  before.Add(after);
  Redraw(before);
}
