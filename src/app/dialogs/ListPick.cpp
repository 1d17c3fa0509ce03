/*
 * Turns a press inside the list into a selection, then brings the OK button and the drawn list in
 * line with it.
 */
#include "app/dialogs/ListPick.h"

bool list_pick_press(platform::Dialog& d, const platform::Event& event, int& hit, platform::ListView& list,
                     const platform::Rect& bounds, int item, int ok) {
  if (event.type != platform::EventType::MouseDown) return false;
  const platform::Rect content = d.contentBounds();
  const platform::Point at{event.where.x - content.x, event.where.y - content.y};
  if (!bounds.contains(at)) return false;
  const platform::ListView::Hit click = list.click(bounds, at);
  d.setItemEnabled(ok, list.selected() != 0);
  d.drawItem(item);
  // A single click gives 0, yet true is still returned because the press is used up.
  hit = list.doubleClicked(click, event.when) ? ok : 0;
  return true;
}
