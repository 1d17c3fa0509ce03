// Which composition guides the palettes and commands edit, and the guards that mark the document
// changed when a setter changed its guide. The guides are the current edit area's document's, or,
// with no edit area, one default record of each kind kept for the run.
#pragma once

#include "picture/records/CompositionGrids.h"

GoldenGridParam& get_active_golden_grid();
LayoutGridParam& get_active_layout_grid();

// Asks the current edit area, if any, to redraw itself.
void force_redraw();

// Built around one change of a guide: when the live record then differs from the copy taken at
// construction, the current document is marked changed.
template <typename Record>
class CSetDocumentDirty {
 public:
  explicit CSetDocumentDirty(Record& (*live)()) : live_(live), before_(live()) {}
  virtual ~CSetDocumentDirty();
  CSetDocumentDirty(CSetDocumentDirty const&) = delete;
  CSetDocumentDirty& operator=(CSetDocumentDirty const&) = delete;
  bool GetChanged() const { return !(live_() == before_); }

 private:
  Record& (*live_)();
  Record before_;
};

class CGoldenGridDocumentDirty : public CSetDocumentDirty<GoldenGridParam> {
 public:
  CGoldenGridDocumentDirty() : CSetDocumentDirty(get_active_golden_grid) {}
};
class CLayoutGridDocumentDirty : public CSetDocumentDirty<LayoutGridParam> {
 public:
  CLayoutGridDocumentDirty() : CSetDocumentDirty(get_active_layout_grid) {}
};

// Also the preset pop-up goes to no choice after a change: the settings are no preset's now.
constexpr short kGoldenPresetsCategory = 451, kLayoutPresetsCategory = 465;
class CGoldenGridDocumentAndPresetDirty : public CGoldenGridDocumentDirty {
 public:
  ~CGoldenGridDocumentAndPresetDirty() override;
};
class CLayoutGridDocumentAndPresetDirty : public CLayoutGridDocumentDirty {
 public:
  ~CLayoutGridDocumentAndPresetDirty() override;
};
