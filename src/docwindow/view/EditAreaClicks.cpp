// Clicks the edit area answers itself: a click that activates the window may
// be a colour pick, a context click opens the tool's menu, and the handle test
// that adjusters use on a picture rectangle.
#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/windows/ScreenMetrics.h"

namespace {

constexpr std::uint32_t kModifierMask = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;

// Which clicks on an inactive window each tool takes as a colour pick: the modifier sets it
// accepts (either one), or any click at all. The brush's clone-source and brush-method
// conditions join with the brush library.
struct ColourPickRule {
  short tool;
  std::uint32_t first, second;
  bool always;
};
constexpr std::uint32_t kOpt = kDocOptionKey, kCmd = kDocCommandKey, kShift = kDocShiftKey;
constexpr ColourPickRule kColourPickRules[] = {
    {1, kOpt, kOpt, false},  {2, kShift | kOpt, kShift | kOpt, false},
    {7, kOpt, kOpt, false},  {11, kOpt, kCmd, false},
    {12, kOpt, kCmd, false}, {13, kOpt, kCmd, false},
    {28, kOpt, kCmd, false}, {27, 0, 0, true},
};

bool isColourPick(short tool, std::uint32_t m) {
  for (ColourPickRule const& rule : kColourPickRules)
    if (rule.tool == tool) return rule.always || m == rule.first || m == rule.second;
  return false;
}

}  // namespace

bool TsryEditArea::ClickActivate(DocEvent const& e) {
  // Without the dropper no click is a colour pick.
  auto dropper = tool_hooks().dropper_down;
  if (!dropper) return true;
  Rect const& port = doc->content_rect;
  const bool inside = e.localPoint.x >= port.left &&
                      e.localPoint.x < port.right - platform::kScrollBarWidth && e.localPoint.y >= port.top &&
                      e.localPoint.y < port.bottom - platform::kScrollBarWidth;
  const short tool = CToolSelector::CurrentTool();
  if (!inside || !isColourPick(tool, e.modifiers & kModifierMask)) return true;
  dropper(e, false);
  return false;
}

void TsryEditArea::ContextClick(DocEvent const&) {
  if (doc->is_scratch_pad) return;
  CToolSelector::GetCurrentTool()->EraseGhost(this, false);
  // The current tool's context menu shows here once tools have them.
}

void TsryEditArea::OnActivate(bool active) {
  if (auto activated = docwindow_hooks().document_activated) activated(doc, active);
  // A document that carries its own clone source makes it the clone source while it is active.
  if (doc) doc->SwitchCloneSource(active);
}

short point_near_rect(TsryEditArea& area, Point p, Rect& r, short tolerance) {
  if (r.left == r.right || r.top == r.bottom) return 0;
  int32_t at[2] = {0, 0};
  area.window_point_to_picture_fixed(&p, at);
  const int64_t x = at[0], y = at[1];
  const int64_t t = int64_t(tolerance) * area.one_pixel();
  const int64_t left = int64_t(r.left) << 16, right = int64_t(r.right) << 16;
  const int64_t top = int64_t(r.top) << 16, bottom = int64_t(r.bottom) << 16;
  if (x < left - t || x >= right + t || y < top - t || y >= bottom + t) return 0;
  // Where the zones overlap (a small rectangle) the left column and the top row win.
  const int column = x < left + t ? 0 : x >= right - t ? 2 : 1;
  const int row = y < top + t ? 0 : y >= bottom - t ? 2 : 1;
  static constexpr short kHandles[3][3] = {{1, 2, 3}, {8, 9, 4}, {7, 6, 5}};
  return kHandles[row][column];
}
