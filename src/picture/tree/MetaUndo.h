// A scope that makes every undo frame opened on its document while it lives one step: one Undo
// undoes them all, one Redo redoes them all, and the Edit menu shows the scope's name for it.
// A scope inside another joins the outer step.
#pragma once

#include <cstdint>
#include <string>

class canvas;

class CMetaUndo {
 public:
  // `section` and `key` name the step in the user-interface string table.
  CMetaUndo(canvas* doc, std::wstring section, std::wstring key);
  ~CMetaUndo();
  CMetaUndo(CMetaUndo const&) = delete;
  CMetaUndo& operator=(CMetaUndo const&) = delete;

  void start();

  // The last group number handed out; numbers only grow during a run.
  static int32_t mGroupCount;

 private:
  canvas* mDocument;
  std::wstring mSection;
  std::wstring mKey;
  int32_t mSavedGroup = 0;
  short mNameIndex = 0;
};
