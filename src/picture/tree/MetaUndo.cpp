#include "picture/tree/MetaUndo.h"

#include <cwchar>

#include "framework/StringTable.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"

int32_t CMetaUndo::mGroupCount = 0;

CMetaUndo::CMetaUndo(canvas* doc, std::wstring section, std::wstring key)
    : mDocument(doc), mSection(std::move(section)), mKey(std::move(key)) {
  mNameIndex = 0;
  start();
}

void CMetaUndo::start() {
  if (!mDocument) return;
  mSavedGroup = mDocument->getMetaUndoGroup();
  // An enclosing scope keeps its group, so nested frames join the outer step.
  if (mSavedGroup == 0) mDocument->setMetaUndoGroup(++mGroupCount);
}

CMetaUndo::~CMetaUndo() {
  if (!mDocument) return;
  std::wstring name = Vonti::Tessary::Framework::String::Table::instance().getString(mSection, mKey);
  int32_t group = mDocument->getMetaUndoGroup();
  constexpr size_t kCapacity = sizeof(undo_stack_entry::menu_text) / sizeof(wchar_t);
  for (queue* q = mDocument->undo_list.next; q != &mDocument->undo_list; q = q->next) {
    auto* f = static_cast<undo_stack_entry*>(q);
    if (group == 0 || f->meta_group != group) break;
    // A name that does not fit with its terminator leaves the numbered name in the menu.
    if (name.size() < kCapacity) std::wmemcpy(f->menu_text, name.c_str(), name.size() + 1);
  }
  mDocument->setMetaUndoGroup(mSavedGroup);
}
