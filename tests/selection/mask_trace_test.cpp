// Tracing the selection mask into paths: every pixel centre lies inside the traced paths exactly
// when its pixel is selected (holes, islands in holes, regions at the page edge and a partly
// selected rim alike), outlines are closed, rendered and thin, specks and empty masks give no
// paths; and the Convert Selection to Path command built on it is one undo step and a script step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "app/selection/SelectionHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "picture/picture_test_support.h"
#include "picture/records/Frisket.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/masks/MaskTrace.h"
#include "selection/SelectionCommands.h"
#include "selection/hooks/SelectionViewHooks.h"

namespace {

using picturetest::Bytes;

class MaskTrace : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(frisket_init());
    app::install_undo_selection_hooks();
  }
  void TearDown() override {
    if (traced) freefrisket(traced);
    delete_all_friskets(doc);
    cleanup_edges(doc);
    frisket_term();
    UndoTest::TearDown();
  }
  // A document of the rows given: 's' selected (mask 0), '.' not (255), a digit d mask d * 28.
  void draw(std::vector<std::string> const& rows) {
    cleanup_edges(doc);  // the outline traced of the document drawn before
    delete doc;
    doc = picturetest::make_document(short(rows.size()), short(rows[0].size()), 0xFF808080);
    for (size_t v = 0; v < rows.size(); ++v)
      for (size_t h = 0; h < rows[v].size(); ++h) {
        char const c = rows[v][h];
        uint32_t const m = c == 's' ? 0 : c == '.' ? 255 : uint32_t(c - '0') * 28;
        picturetest::set_pixel(doc, kColourPlane, int(v), int(h), m << 24 | 0x808080);
      }
  }
  // The page as rows: 's' where the pixel centre lies inside the traced paths.
  std::vector<std::string> inside(frisket* paths) {
    std::vector<std::string> out;
    for (int v = 0; v < doc->height; ++v) {
      std::string row;
      for (int h = 0; h < doc->width; ++h) {
        int32_t const centre[2] = {h * 0x10000 + 0x8000, v * 0x10000 + 0x8000};
        row += paths && pt_in_frisket(centre, paths) ? 's' : '.';
      }
      out.push_back(row);
    }
    return out;
  }
  // The rows with every mask below 128 as 's', the rest '.'.
  static std::vector<std::string> selected(std::vector<std::string> rows) {
    for (auto& row : rows)
      for (char& c : row) c = (c == 's' || (c >= '0' && c <= '4')) ? 's' : '.';
    return rows;
  }
  // The same, with '?' for every pixel beside one of the other kind (off the page counts as not
  // selected): the thinned outline may pass up to about half a pixel either side of the edge, so
  // only the pixels away from it are certain.
  static std::vector<std::string> certain(std::vector<std::string> const& rows) {
    std::vector<std::string> const s = selected(rows);
    std::vector<std::string> out = s;
    int const height = int(s.size()), width = int(s[0].size());
    auto at = [&](int v, int h) {
      return v < 0 || h < 0 || v >= height || h >= width ? '.' : s[size_t(v)][size_t(h)];
    };
    for (int v = 0; v < height; ++v)
      for (int h = 0; h < width; ++h)
        for (int dv = -1; dv <= 1; ++dv)
          for (int dh = -1; dh <= 1; ++dh)
            if (at(v + dv, h + dh) != s[size_t(v)][size_t(h)]) out[size_t(v)][size_t(h)] = '?';
    return out;
  }
  // What the paths hold where the rows are certain.
  std::vector<std::string> inside_where_certain(frisket* paths, std::vector<std::string> const& rows) {
    std::vector<std::string> out = inside(paths);
    std::vector<std::string> const sure = certain(rows);
    for (size_t v = 0; v < out.size(); ++v)
      for (size_t h = 0; h < out[v].size(); ++h)
        if (sure[v][h] == '?') out[v][h] = '?';
    return out;
  }
  static int count(queue* q) { return countqueue(q); }
  // The area (square pixels) a path's own points enclose, by the shoelace formula.
  static double area(frisket* f) {
    double sum = 0;
    for (int i = 0; i < f->npoints; ++i) {
      double const x0 = f->points[2 * i] / 65536.0, y0 = f->points[2 * i + 1] / 65536.0;
      double const x1 = f->points[2 * i + 2] / 65536.0, y1 = f->points[2 * i + 3] / 65536.0;
      sum += x0 * y1 - x1 * y0;
    }
    return std::abs(sum) / 2;
  }
  // The area the group covers: its outlines less their holes.
  static double covered(frisket* group) {
    double total = 0;
    for (queue* q = group->holes.next; q != &group->holes; q = q->next) {
      auto* f = static_cast<frisket*>(q);
      total += area(f);
      for (queue* h = f->holes.next; h != &f->holes; h = h->next) total -= area(static_cast<frisket*>(h));
    }
    return total;
  }
  static int count_of(std::vector<std::string> const& rows, char c) {
    int n = 0;
    for (auto const& row : rows) n += int(std::count(row.begin(), row.end(), c));
    return n;
  }

  frisket* traced = nullptr;
};

TEST_F(MaskTrace, TheTracedPathsHoldExactlyTheSelectedPixels) {
  struct Case {
    char const* what;
    std::vector<std::string> rows;
    int outlines;  // members of the group
    int holes;     // holes of all members
  } const cases[] = {
      {"a square", {"........", "..ssss..", "..ssss..", "..ssss..", "..ssss..", "........"}, 1, 0},
      {"a ring",
       {"..........", ".ssssssss.", ".ssssssss.", ".ss....ss.", ".ss....ss.", ".ss....ss.", ".ss....ss.",
        ".ssssssss.", ".ssssssss.", ".........."},
       1,
       1},
      {"an island in a ring's hole",
       {"...........", ".sssssssss.", ".s.......s.", ".s.......s.", ".s..sss..s.", ".s..sss..s.",
        ".s..sss..s.", ".s.......s.", ".s.......s.", ".sssssssss.", "..........."},
       2,
       1},
      {"two regions", {"ss....", "ss..ss", "....ss", "......"}, 2, 0},
      {"the whole page", {"sss", "sss", "sss"}, 1, 0},
      // Touching only at a corner, the two squares are joined through it (the tie of the saddle).
      {"diagonal neighbours", {"......", ".ss...", ".ss...", "...ss.", "...ss.", "......"}, 1, 0},
      {"a comb",
       {"..........", ".ssssssss.", ".ssssssss.", ".ss.ss.ss.", ".ss.ss.ss.", ".ss.ss.ss.", ".........."},
       1,
       0},
      {"a cross", {"...ss...", "...ss...", "ssssssss", "ssssssss", "...ss...", "...ss..."}, 1, 0},
      {"a U opening upward",
       {"........", ".ss..ss.", ".ss..ss.", ".ss..ss.", ".ssssss.", ".ssssss.", "........"},
       1,
       0},
      {"a partly selected rim", {"......", ".1357.", ".3ss3.", ".5ss5.", ".7539.", "......"}, 1, 0},
  };
  for (Case const& c : cases) {
    draw(c.rows);
    traced = generate_frisket_from_mask(doc, Rect{0, 0, doc->height, doc->width});
    ASSERT_NE(traced, nullptr) << c.what;
    EXPECT_EQ(traced->group, 1) << c.what;
    EXPECT_EQ(inside_where_certain(traced, c.rows), certain(c.rows)) << c.what;
    // Each pixel of the edge may be gained or lost by up to about half its area.
    EXPECT_NEAR(covered(traced), count_of(selected(c.rows), 's'), 0.5 * count_of(certain(c.rows), '?') + 1)
        << c.what;
    EXPECT_EQ(count(&traced->holes), c.outlines) << c.what;
    int holes = 0;
    for (queue* q = traced->holes.next; q != &traced->holes; q = q->next) {
      auto* f = static_cast<frisket*>(q);
      EXPECT_TRUE(f->flags & kFrisketRendered) << c.what;
      EXPECT_FALSE(f->flags & kFrisketInverted) << c.what << ": an outline";
      EXPECT_EQ(f->points[0], f->points[2 * f->npoints]) << c.what << ": closed";
      EXPECT_EQ(f->points[1], f->points[2 * f->npoints + 1]) << c.what << ": closed";
      for (queue* h = f->holes.next; h != &f->holes; h = h->next, ++holes)
        EXPECT_TRUE(static_cast<frisket*>(h)->flags & kFrisketInverted) << c.what << ": a hole";
    }
    EXPECT_EQ(holes, c.holes) << c.what;
    freefrisket(traced);
    traced = nullptr;
  }
}

TEST_F(MaskTrace, StraightSidesAreThinnedToTheirCorners) {
  draw({"....................", ".ssssssssssssssssss.", ".ssssssssssssssssss.", ".ssssssssssssssssss.",
        "...................."});
  traced = generate_frisket_from_mask(doc, Rect{0, 0, 5, 20});
  ASSERT_NE(traced, nullptr);
  auto* outline = static_cast<frisket*>(traced->holes.next);
  EXPECT_LE(outline->npoints, 8) << "four sides and the four cut corners";
  EXPECT_NEAR(outline->bounds.min_a / 65536.0, 1.0, 1.0 / 64);
  EXPECT_NEAR(outline->bounds.max_a / 65536.0, 19.0, 1.0 / 64);
  EXPECT_NEAR(outline->bounds.min_b / 65536.0, 1.0, 1.0 / 64);
  EXPECT_NEAR(outline->bounds.max_b / 65536.0, 4.0, 1.0 / 64);
}

TEST_F(MaskTrace, NothingSelectedSpecksAndEmptyRectanglesGiveNoPaths) {
  struct Case {
    char const* what;
    std::vector<std::string> rows;
    Rect r;
  } const cases[] = {
      {"nothing selected", {"....", "....", "...."}, Rect{0, 0, 3, 4}},
      {"a faint speck", {"....", ".4..", "...."}, Rect{0, 0, 3, 4}},
      {"a rectangle off the page", {"ss..", "ss..", "...."}, Rect{5, 5, 9, 9}},
      {"a rectangle of no height", {"ss..", "ss..", "...."}, Rect{1, 0, 1, 4}},
      {"the selection outside the rectangle", {"ss..", "ss..", "...."}, Rect{0, 2, 3, 4}},
  };
  for (Case const& c : cases) {
    draw(c.rows);
    EXPECT_EQ(generate_frisket_from_mask(doc, c.r), nullptr) << c.what;
  }
}

TEST_F(MaskTrace, OnlyTheRectangleIsTracedAndItsEdgeClosesTheOutline) {
  draw({"ssssss", "ssssss", "ssssss", "ssssss"});
  traced = generate_frisket_from_mask(doc, Rect{1, 1, 3, 4});
  ASSERT_NE(traced, nullptr);
  EXPECT_EQ(inside_where_certain(traced, {"......", ".sss..", ".sss..", "......"}),
            certain({"......", ".sss..", ".sss..", "......"}));
}

class SelectionToPath : public MaskTrace {
 protected:
  void SetUp() override {
    MaskTrace::SetUp();
    static script_handler const handlers[] = {proc_transform_selection};
    ASSERT_TRUE(initialize_scripts(handlers));
    selection_view_hooks().set_tool = [](short tool) { chosen_tool = tool; };
    chosen_tool = 0;
    draw({"........", "..ssss..", "..s..s..", "..s..s..", "..ssss..", "........"});
    dirty_selection(nullptr);
    doc->selection_active = 1;
    ASSERT_EQ(doc->mask_selection, 1);
  }
  void TearDown() override {
    terminate_scripts();
    MaskTrace::TearDown();
  }
  static inline short chosen_tool = 0;
  ScopedRestore<SelectionViewHooks> view_hooks{selection_view_hooks()};
};

TEST_F(SelectionToPath, TheMaskBecomesOneRenderedSelectedGroupAsOneUndoStep) {
  auto recording = open_memory_writer(true);
  do_selection_to_path(doc);
  ASSERT_EQ(count(&doc->friskets), 1);
  auto* group = static_cast<frisket*>(doc->friskets.next);
  EXPECT_EQ(group->group, 1);
  EXPECT_EQ(group->flags & (kFrisketSelected | kFrisketRendered), kFrisketSelected | kFrisketRendered);
  EXPECT_EQ(
      inside_where_certain(group, {"........", "..ssss..", "..s..s..", "..s..s..", "..ssss..", "........"}),
      certain({"........", "..ssss..", "..s..s..", "..s..s..", "..ssss..", "........"}));
  EXPECT_EQ(chosen_tool, 8) << "the path adjuster";
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)), "transform_selection\n");
  undo(false);
  EXPECT_TRUE(emptyqueue(&doc->friskets)) << "undone: no paths";
}

TEST_F(SelectionToPath, ADocumentWithPathsOrNoMaskSelectionIsLeftAlone) {
  doc->mask_selection = 0;
  auto recording = open_memory_writer(true);
  do_selection_to_path(doc);
  EXPECT_TRUE(emptyqueue(&doc->friskets));
  doc->mask_selection = 1;
  do_selection_to_path(doc);
  ASSERT_EQ(count(&doc->friskets), 1);
  do_selection_to_path(doc);
  EXPECT_EQ(count(&doc->friskets), 1) << "paths there already: nothing more";
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)), "transform_selection\n");
  EXPECT_EQ(chosen_tool, 8);
}

TEST_F(SelectionToPath, NothingToTraceLeavesNoStepBehind) {
  draw({"....", "....", "...."});
  doc->mask_selection = 1;
  int const frames = stacks(doc).first;
  auto recording = open_memory_writer(true);
  do_selection_to_path(doc);
  EXPECT_TRUE(emptyqueue(&doc->friskets));
  EXPECT_EQ(stacks(doc).first, frames) << "no empty undo step";
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
  EXPECT_EQ(chosen_tool, 0);
}

TEST_F(SelectionToPath, TheScriptStepTurnsTheSelectionIntoPaths) {
  Bytes const step{0x01, 0x1D, 0, 0, 0, 0, 0, 8};
  EXPECT_EQ(picturetest::print_stream(step), "transform_selection\n");
  ASSERT_TRUE(picturetest::run_stream(step, kHandlerPlayBack));
  EXPECT_EQ(count(&doc->friskets), 1);
}

}  // namespace
