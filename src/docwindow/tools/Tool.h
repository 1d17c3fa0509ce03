// The contract of every toolbox tool, with the behaviour a tool gets when it
// does not override an operation, and the operations tools share for handing a
// click or a hover to the layer and selection adjusters.
#pragma once

struct DocEvent;
class TsryEditArea;

class CTool {
 public:
  virtual ~CTool() = default;

  // The button goes down: objects under the pointer hide while it is held.
  virtual void OnMouseDown(DocEvent const& event);
  virtual void OnMouseMove(DocEvent const&) {}
  // The button comes up: hidden objects show again.
  virtual void OnMouseUp(DocEvent const& event);
  // A hovering pointer: the tool sets the cursor.
  virtual void OnTrackCursor(DocEvent const&) {}
  virtual bool ChangePaletteState() { return true; }
  virtual void BeginTool(short /*previousTool*/) {}
  virtual void EndTool(short /*nextTool*/) {}
  virtual void UseTool(DocEvent const&) {}
  // Removes the tool's outline from the edit area; tools without one do nothing.
  virtual void EraseGhost(TsryEditArea* area, bool now);
  virtual void AbortAction() { active = false; }
  virtual void StopAction() { active = false; }
  virtual void ResetAction() {}
  virtual void ResetTool() {}
  // True when the tool used the key.
  virtual bool OnEnterKey() { return false; }
  virtual bool IsDrawAbortable() { return true; }
  virtual bool IsBrushingTool() { return false; }
  virtual bool IsSubstitutedBrushTool() { return false; }

  short GetToolId() const { return toolId; }
  void SetToolId(short id) { toolId = id; }
  // A tool action (a drag the tool follows) is in progress.
  bool IsActive() const { return active; }
  void SetActive(bool on) { active = on; }
  bool GetLayerAdjust() const { return layerAdjust; }
  void SetLayerAdjust(bool on) { layerAdjust = on; }

  // The layer adjuster's click, also taken by other tools on Command combinations.
  void AdjustLayer(DocEvent const& event);
  // Option alone starts the dropper: true when it did.
  bool DropperDownIfOptionKey(DocEvent const& event);
  // The layer adjuster's and the selection adjuster's cursors for a hovering pointer.
  void TrackFloaterAdjuster(DocEvent const& event);
  void TrackPathAdjuster(DocEvent const& event);

 protected:
  bool layerAdjust = false;  // set just before a Command combination reaches the adjuster
  short toolId = 1;
  bool active = false;
};
