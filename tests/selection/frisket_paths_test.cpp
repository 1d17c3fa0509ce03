// A picture's selection paths: representatives removed at any depth (an emptied top-level group
// with them), and outlined paths turned back into rendered ones.
#include <gtest/gtest.h>

#include <string>

#include "picture/records/Frisket.h"
#include "picture/model/Picture.h"
#include "selection/paths/FrisketPaths.h"

namespace {

// The tests build path trees by appending to a picture's queue, run one operation over the whole
// picture, and compare the result as text. That text shows order, nesting and flag words together,
// so one string covers everything that was kept, removed or changed.
frisket* path(uint32_t flags, queue* into) {
  auto* f = new frisket;
  f->flags = flags;
  insqueue(into->prev, f);
  return f;
}

frisket* path_group(queue* into) {
  frisket* g = path(0, into);
  g->group = true;
  return g;
}

// The list's flag words in order, groups in brackets.
std::string flags_of(queue* head) {
  std::string s;
  // The list is circular and its head is a bare queue, not a frisket, so the loop must stop before
  // casting it.
  for (queue* q = head->next; q != head; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    if (!s.empty()) s += ' ';
    s += f->group ? "(" + flags_of(&f->holes) + ")" : std::to_string(f->flags);
  }
  return s;
}

TEST(FrisketPaths, RepresentativesGoAndEmptiedTopLevelGroupsWithThem) {
  picture p;
  path(kFrisketSelected, &p.friskets);
  path(kFrisketRepresentative, &p.friskets);
  frisket* only_representatives = path_group(&p.friskets);
  path(kFrisketRepresentative | kFrisketSelected, &only_representatives->holes);
  frisket* mixed = path_group(&p.friskets);
  path(kFrisketRendered, &mixed->holes);
  frisket* inner = path_group(&mixed->holes);
  path(kFrisketRepresentative, &inner->holes);

  delete_all_representatives(&p);
  // The plain selected path (2) stays, and the top-level group left empty goes. The mixed group
  // keeps its rendered path (8192) and the emptied inner group, shown as ().
  EXPECT_EQ(flags_of(&p.friskets), "2 (8192 ())") << "member groups stay even when emptied";
  delete_all_representatives(nullptr);
}

TEST(FrisketPaths, OutlinedPathsAreRenderedAgainAtAnyDepth) {
  picture p;
  path(kFrisketSelected, &p.friskets);
  path(kFrisketRendered, &p.friskets);
  frisket* g = path_group(&p.friskets);
  path(kFrisketSelected | kFrisketRepresentative, &g->holes);
  rerender_all_friskets(&p);
  // Selected (2) gives way to rendered (8192), while the representative bit (4096) survives: 4096
  // + 8192 = 12288.
  EXPECT_EQ(flags_of(&p.friskets), "8192 8192 (12288)");
}

}  // namespace
