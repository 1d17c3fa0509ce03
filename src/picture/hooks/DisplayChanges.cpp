#include "picture/hooks/DisplayChanges.h"

#include <cstdint>
#include <unordered_map>

namespace {

// More rectangles than this are taken as the whole document: a long stroke notes one a step.
constexpr std::size_t kMostAreas = 64;

struct Noted {
  DisplayChanges changes;
  uint64_t everything_seen = 0;  // the count of changes to every document when last taken
  std::shared_ptr<void> kept;
};

// Never destroyed: documents still open at exit go after the statics do.
std::unordered_map<canvas const*, Noted>& noted() {
  static auto* documents = new std::unordered_map<canvas const*, Noted>;
  return *documents;
}
uint64_t every_document_changes = 0;

}  // namespace

void note_display_change(canvas const* doc, Rect const* area) {
  if (!doc) {
    ++every_document_changes;
    return;
  }
  DisplayChanges& c = noted()[doc].changes;
  if (c.everything) return;
  if (!area || c.areas.size() >= kMostAreas) {
    c.everything = true;
    c.areas.clear();
    return;
  }
  if (area->top < area->bottom && area->left < area->right) c.areas.push_back(*area);
}

DisplayChanges take_display_changes(canvas const* doc) {
  Noted& n = noted()[doc];
  DisplayChanges taken = std::move(n.changes);
  n.changes = {};
  if (n.everything_seen != every_document_changes) {
    n.everything_seen = every_document_changes;
    taken.everything = true;
    taken.areas.clear();
  }
  return taken;
}

std::shared_ptr<void>& kept_display_state(canvas const* doc) { return noted()[doc].kept; }

void forget_display_changes(canvas const* doc) { noted().erase(doc); }
