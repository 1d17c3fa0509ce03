// The tools that paint with a brush of their own instead of the user's variant: the eraser, the
// rubber stamp, the dodge and the burn tool. Each keeps a complete brush definition, stored in the
// settings resource file as 'SBBC' under its tool brush id, with the shipped 'SBBD' of that id and
// then a built-in brush behind it. While the tool is current its brush is the pending substitute;
// the stroke puts it in force (BrushSubstitution) and the tool's end stores it.
// The cloner is a plain brush tool that shows the cloner category while it is current.
#pragma once

#include <cstdint>
#include <string>

#include "brushlibrary/BrushDefinition.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/brushtool/ToolBrushDefaults.h"
#include "framework/DataSource.h"

// The resource ids of the tools' brushes.
enum ToolBrushId : short {
  kRubberStampHardBrush = 1,
  kRubberStampSoftBrush = 2,
  kEraserHardBrush = 3,
  kEraserSoftBrush = 4,
  kDodgeBrush = 5,
  kBurnBrush = 6,
};

class CSubstitutedBrushTool : public CBrushTool {
 public:
  CSubstitutedBrushTool() { toolBrush.radius = 0; }
  // A tool that goes while its brush is still installed takes it out (unsaved): the substitution
  // must not keep a pointer into it.
  ~CSubstitutedBrushTool() override;
  bool IsSubstitutedBrushTool() override { return true; }
  // The built-in brush, when neither the stored nor the shipped one can be read.
  virtual void GetDefault(BrushDefinition& brush) = 0;

  // Loads tool brush `id` (stored, else shipped, else built in) as the pending substitute.
  void SubstituteTo(short id);
  // Stores the tool brush as 'SBBC' `id`; false when it could not be (told once a run).
  bool Save(short id);
  // Stores the tool brush and removes the substitute: the main brush is current.
  void StopSubstitute();
  // Replaces tool brush `id` by the shipped one (else the built-in one) and stores it.
  void Reset(short id);

  BrushDefinition const& ToolBrush() const { return toolBrush; }
  short ToolBrushIdInUse() const { return toolBrushId; }

 protected:
  // Reads 'SBBD' `id` only when `factoryOnly`, else 'SBBC' `id` first; false when neither reads.
  bool ReadStored(short id, bool factoryOnly);

  BrushDefinition toolBrush;
  short toolBrushId = 0;
};

class CEraserTool : public CSubstitutedBrushTool, public Vonti::Tessary::Framework::IDataListener {
 public:
  CEraserTool();
  ~CEraserTool() override;
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
  void BeginTool(short previousTool) override;
  void EndTool(short nextTool) override;
  void ResetTool() override;
  void GetDefault(BrushDefinition& brush) override;
  void onSourceChanged(Vonti::Tessary::Framework::IDataSource const* source) override;

  // Hard (true) or soft, as the property bar picks it: "eraser-mode-source".
  static Vonti::Tessary::Framework::DataSource<bool>& HardMode();
  static void SetMode(bool hard);
  // Option held alone swaps hard and soft while it is held.
  void InvertMode(bool inverted);
  short EffectiveBrushId() const;
  bool Inverted() const { return inverted; }

 private:
  void SwitchIn();
  void SwitchInInternal();
  void SwitchOut();
  bool inverted = false;
};

class CRubberStampTool : public CSubstitutedBrushTool, public Vonti::Tessary::Framework::IDataListener {
 public:
  CRubberStampTool();
  ~CRubberStampTool() override;
  void BeginTool(short previousTool) override;
  void EndTool(short nextTool) override;
  void ResetTool() override;
  void GetDefault(BrushDefinition& brush) override;
  void onSourceChanged(Vonti::Tessary::Framework::IDataSource const* source) override;

  // "rubber-stamp-mode-source".
  static Vonti::Tessary::Framework::DataSource<bool>& HardMode();
  static void SetMode(bool hard);
  static short BrushId();

 private:
  void SwitchIn();
  void SwitchOut();
};

// The dodge and burn tools differ only in their brush.
template <short kId, ToolBrushKind kKind>
class CToneTool : public CSubstitutedBrushTool {
 public:
  void BeginTool(short previousTool) override {
    CBrushTool::BeginTool(previousTool);
    SwitchIn();
  }
  void EndTool(short nextTool) override {
    CBrushTool::EndTool(nextTool);
    StopSubstitute();
  }
  void ResetTool() override {
    Reset(kId);
    SubstituteTo(kId);
  }
  void GetDefault(BrushDefinition& brush) override { fill_tool_brush_default(kKind, brush); }

 private:
  void SwitchIn() {
    if (BrushSubstitution::substitutionAllowed(true)) SubstituteTo(kId);
  }
};
class CDodgeTool : public CToneTool<kDodgeBrush, ToolBrushKind::kDodge> {};
class CBurnTool : public CToneTool<kBurnBrush, ToolBrushKind::kBurn> {};

class CClonerTool : public CBrushTool {
 public:
  void BeginTool(short previousTool) override;

  // Gives the brush selector back the category it showed before the cloner, when it still shows
  // the cloner category.
  static void SwitchOut();
  // Whether installing a variant may move to the brush tool.
  static bool AllowToolChange();
  // The cloner category's key: string 3 of list 1004.
  static std::string ClonerCategoryKey();
  static bool IsClonerCategory(std::string const& key);
  // For tests: the statics back to their start.
  static void ResetStatics();

 private:
  static bool sClonerSelected;
  static bool sAllowChangeTool;
  static std::string sSavedClonerBrushStyleName;  // at most 63 characters
};

// Stores the current tool's brush when it is a substituted tool (the quit sequence).
void save_current_tool_brush();
