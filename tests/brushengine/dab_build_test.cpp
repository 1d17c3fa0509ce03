// build_brush against a test host: the sets it makes and where they go, what it leaves when it is
// refused, fails or is cancelled, and the estimate beside the bytes really built.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScratchRoot.h"
#include "TestHost.h"
#include "TileBudget.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/dabs/DabBuildSteps.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "base/ResourceStore.h"
#include "resources/ResourceIds.h"
#include "TestPaths.h"

namespace {

// What the engine asked of the host.
struct HostCalls {
  std::vector<short> alerts;
  int notified = 0, reuse = 0, wait = 0, arrow = 0, started = 0, done = 0;
  std::string title;
  std::vector<uint16_t> fractions;
  std::vector<int16_t> files_at_report;  // the current resource file at each progress report
  size_t abort_at = 0;                   // the report (counting from 1) that the user cancels at
  // RIP_memory_prep answers with this, so setting it to false makes the host refuse the room a
  // build asks for.
  bool room = true;
};
// The host functions are plain function pointers, so their lambdas cannot capture the fixture and
// reach its record through this pointer. It is set in SetUp and is null again after TearDown.
HostCalls* calls = nullptr;

// Fails the n-th allocation of a build (counting from 1).
int allocations = 0, fail_at = 0;
// The count goes up before the comparison, so fail_at 1 fails the first allocation. Only that one
// fails: with fail_at 3, allocations 1 and 2 succeed, 3 fails and 4 would succeed again.
bool CountedAllocation() { return ++allocations != fail_at; }

class DabBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = &seen;
    // Read before the budget is changed, so that TearDown can put the old limit back for other
    // tests in the process.
    saved_tiles = ITileManager::instance()->GetMaxTiles();
    testtiles::SetTileBudget(64);  // 80 percent: about 11.8 MB of pens

    auto& store = platform::ResourceStore::Instance();
    for (int i = 0; i < 2; ++i) {
      // The process id keeps test processes running side by side from sharing a file. The cast to
      // char is needed because 'a' + i is an int, which cannot be appended to a string.
      paths[i] = (ScratchRoot().string() + "/") + "dab-build-" + std::to_string(::getpid()) + "-" +
                 char('a' + i) + ".rsrc";
      std::remove(paths[i].c_str());
      ASSERT_EQ(store.CreateFile(paths[i]), platform::kResOK);
      files[i] = store.OpenFile(paths[i]);
      ASSERT_NE(files[i], -1);
    }
    // The main resource file is deliberately not the caller's file. With two different files a
    // test can see both the switch during a build and the return afterwards.
    main_rsrcid = files[1];
    store.UseFile(files[0]);  // the caller's file, current again after every build

    // The context holds the address of the fixture's member, not its value.
    host.context.main_rsrcid = &main_rsrcid;
    TessaryGlobalFunctions& f = host.functions;
    f.stop_alert = [](short n) -> short {
      calls->alerts.push_back(n);
      return 1;
    };
    f.build_brush_notify_change = [] { ++calls->notified; };
    // The comma expression counts the attempt and then answers false, so no dab is ever reused and
    // the build must decide by itself.
    f.try_reuse_dab_from_current_variant = [] { return ++calls->reuse, false; };
    f.set_wait_cursor = [] { ++calls->wait; };
    f.set_arrow_cursor = [] { ++calls->arrow; };
    // The title arrives as a Pascal string: byte 0 is the length and the text starts at byte 1,
    // without relying on a terminator.
    f.wk_start = [](unsigned char const* t) {
      ++calls->started;
      calls->title.assign(reinterpret_cast<const char*>(t + 1), t[0]);
    };
    f.wk_done = [] { ++calls->done; };
    f.wk_fraction = [](uint16_t fraction, bool allow_abort) {
      EXPECT_TRUE(allow_abort);
      // The report is stored before the size is compared, so abort_at 2 cancels at the second
      // report. The size is at least 1 by then, so the default abort_at of 0 never cancels.
      calls->fractions.push_back(fraction);
      calls->files_at_report.push_back(platform::ResourceStore::Instance().CurrentFile());
      return calls->fractions.size() == calls->abort_at;
    };
    f.RIP_memory_prep = [](unsigned long long) { return calls->room; };
    // Install comes after the function table and context are filled in. A test that changes the
    // context later calls it again.
    host.Install();
    host.bdef = Round(10);
  }
  void TearDown() override {
    // The pens go first, while the host and its call record are still in place.
    dispose_brush();
    // Cleared here too, because a failed assertion can leave a test early with its allocation
    // check still set.
    pen_allocation_check = nullptr;
    auto& store = platform::ResourceStore::Instance();
    for (int i = 0; i < 2; ++i) {
      store.CloseFile(files[i]);
      std::remove(paths[i].c_str());
    }
    testtiles::SetTileBudget(saved_tiles);
    calls = nullptr;
  }

  // A definition that needs just one set: the least radius equals the full one, the squeezes are
  // all 1.0 and no angle range is given. Tests widen one of these ranges to get more steps.
  static BrushDefinition Round(float radius) {
    BrushDefinition d;
    d.radius = radius;
    d.min_radius_fraction = 1.0f;
    d.radius_log = 1.2f;
    d.thinness = 1.0f;
    d.min_angle = 0.5f;
    d.max_x_squeeze = d.max_y_squeeze = d.min_x_squeeze = d.min_y_squeeze = 1.0f;
    d.squeeze_log = 1.5f;
    d.profile = 6;  // Trapezoid
    return d;
  }

  // A build that succeeds, as the pens a refused or failed build starts from.
  aa_pen** BuildOldPens() {
    BrushDefinition wanted = host.bdef;
    host.bdef = Round(3);
    // Cleared first so that an earlier case's cancel point or lack of room cannot disturb this
    // build.
    seen = HostCalls{};
    EXPECT_EQ(build_brush(nullptr, nullptr), kBuildDone);
    host.bdef = wanted;
    // This wipes the old build's calls, so the counts a test checks belong to its own build. It
    // also resets abort_at and room, so a test must set those after calling BuildOldPens.
    seen = HostCalls{};
    return host.pen_vector;
  }

  // The bytes the build really holds: the vector and every phase pen's block.
  uint64_t BytesBuilt() const {
    // The aa_pen records themselves are not counted, which is also what compute_brush_size leaves
    // out, since the tests require equality.
    uint64_t total = uint64_t(host.nvector) * sizeof(aa_pen*);
    for (int i = 0; i < host.nvector; ++i) {
      const aa_pen& set = *host.pen_vector[i];
      // A set has nphases phases down and as many across, so 4 phases mean 16 pens. Each block is
      // a header followed by one byte per pixel.
      for (int p = 0; p < set.nphases * set.nphases; ++p)
        total += sizeof(pen_header) + uint64_t((**set.phase_pens[p]).nrows) * (**set.phase_pens[p]).ncols;
    }
    return total;
  }

  HostCalls seen;
  TestHost host;
  short main_rsrcid = -1;
  std::string paths[2];
  int16_t files[2] = {-1, -1};
  uint32_t saved_tiles = 8;
};

TEST_F(DabBuildTest, BuildsEverySetInSqueezeAngleRadiusOrder) {
  // Half a pixel is raised to one. From 1 to 10 pixels by a factor of 1.2 takes 13 intervals, as
  // 1.2^12 is about 8.9 and 1.2^13 about 10.7, which gives 14 radii.
  host.bdef.min_radius_fraction = 0.05f;    // from one pixel to 10 in 14 steps
  host.bdef.delta_angle = float(M_PI / 2);  // pi/2 by 0.5: 3 steps, 4 angles
  host.bdef.base_angle = 0.1f;
  TKVStringUTF8 title("Building brush");
  ASSERT_EQ(build_brush(nullptr, &title), kBuildDone);

  EXPECT_EQ(host.n_rad_steps, 14);
  EXPECT_EQ(host.n_ang_steps, 4);
  EXPECT_EQ(host.n_squeeze_steps, 1);
  ASSERT_EQ(host.nvector, 56);
  ASSERT_NE(host.pen_vector, nullptr);
  DabSteps steps;
  // The steps are computed again here so that the expected matrices come from the same first angle
  // and increment as the build's.
  ASSERT_TRUE(compute_dab_steps(host.bdef, steps));
  int16_t rows = 0, cols = 0;
  for (int a = 0; a < 4; ++a) {
    int32_t f[4], b[4];
    compute_dab_matrices(steps, steps.first_angle + a * steps.angle_increment, 65536, 65536, f, b);
    for (int r = 0; r < 14; ++r) {
      // The radius varies fastest, then the angle, then the squeeze. Angle 2 with radius 3 is
      // therefore entry 2 * 14 + 3 = 31.
      const aa_pen* set = host.pen_vector[a * 14 + r];
      ASSERT_NE(set, nullptr);
      if (r == 0) {
        EXPECT_EQ(set->radius, 65536);
      }
      if (r == 13) {
        // Radii are 16.16 fixed point, so 655360 is 10 pixels. The tolerance of 656 is about a
        // hundredth of a pixel.
        EXPECT_NEAR(set->radius, 655360, 656);
      }
      for (int k = 0; k < 4; ++k) EXPECT_EQ(set->backward[k], b[k]) << a << " " << r;
      EXPECT_EQ(set->profile, 6);
      EXPECT_EQ(set->nphases, dab_phase_count(0, false, set->radius, 65536, 65536));
      for (int p = 0; p < set->nphases * set->nphases; ++p) {
        ASSERT_NE(set->phase_pens[p], nullptr);
        rows = std::max(rows, (**set->phase_pens[p]).nrows);
        cols = std::max(cols, (**set->phase_pens[p]).ncols);
      }
    }
  }
  // The last angle's matrices stay.
  EXPECT_EQ(pdef_backwards[0], host.pen_vector[55]->backward[0]);
  // The clone buffer must fit the largest pen of the whole brush, so the height and width are
  // maxima taken separately over the sets and phases.
  EXPECT_EQ(host.clone_buf_height, rows);
  EXPECT_EQ(host.clone_buf_width, cols);
  EXPECT_LT(host.wellbuf_rect.top, 0);
  EXPECT_GT(host.wellbuf_rect.bottom, 0);
  EXPECT_EQ(host.wellbuf_rect.bottom - host.wellbuf_rect.top, rows);
  EXPECT_EQ(host.built_bdef.radius, 10);
  EXPECT_EQ(host.built_bdef.min_radius_fraction, 0.05f);
  EXPECT_EQ(host.built_bdef.delta_angle, host.bdef.delta_angle);

  EXPECT_EQ(compute_brush_size(), BytesBuilt());
  EXPECT_TRUE(seen.alerts.empty());
  EXPECT_EQ(seen.notified, 1);
  EXPECT_EQ(seen.title, "Building brush");
  // One report comes at the start of each angle step, as the share already done: step 1 of 4 is
  // 65536 / 4 = 16384. The radii within a step are not reported, and 65536 would not fit in 16
  // bits.
  EXPECT_EQ(seen.fractions, (std::vector<uint16_t>{0, 16384, 32768, 49152}));
  // The main resource file is current at each report, and the caller's file is current again once
  // the build returns.
  EXPECT_EQ(seen.files_at_report, std::vector<int16_t>(4, files[1]));
  EXPECT_EQ(platform::ResourceStore::Instance().CurrentFile(), files[0]);
  EXPECT_EQ(seen.done, 1);
  EXPECT_GE(seen.wait, 1);
  EXPECT_EQ(seen.arrow, 1);
}

TEST_F(DabBuildTest, OneStepWithoutProgress) {
  ASSERT_EQ(build_brush(nullptr, nullptr), kBuildDone);
  EXPECT_EQ(host.nvector, 1);
  EXPECT_EQ(host.pen_vector[0]->radius, 655360);
  // One angle: backward is not written.
  for (int32_t v : host.pen_vector[0]->backward) EXPECT_EQ(v, 0);
  // The counters only go up, so a sum of 0 proves that each is 0. Without a title neither the
  // progress display nor the cursor is touched.
  EXPECT_EQ(seen.started + seen.done + seen.wait + seen.arrow, 0);
  EXPECT_TRUE(seen.fractions.empty());
  EXPECT_EQ(compute_brush_size(), BytesBuilt());
}

TEST_F(DabBuildTest, PhasesFollowTheRadius) {
  struct Case {
    float radius;
    int phases;
  } const cases[] = {{1.9f, 8}, {9.9f, 4}, {29.9f, 2}, {30, 1}};
  for (auto const& c : cases) {
    host.bdef.radius = c.radius;
    // Each pass builds over the pens of the pass before, without disposing of them first.
    ASSERT_EQ(build_brush(nullptr, nullptr), kBuildDone) << c.radius;
    const aa_pen& set = *host.pen_vector[0];
    EXPECT_EQ(set.nphases, c.phases) << c.radius;
    // The table has room for 8 x 8 phases. The slots past the phases in use must be null: with 4
    // phases, 0 to 15 are filled and 16 to 63 are empty.
    for (int p = 0; p < 64; ++p) EXPECT_EQ(set.phase_pens[p] != nullptr, p < c.phases * c.phases) << c.radius;
    EXPECT_EQ(compute_brush_size(), BytesBuilt()) << c.radius;
  }
}

TEST_F(DabBuildTest, SqueezeStepsRestartTheProgress) {
  host.bdef.max_y_squeeze = 0.5f;
  host.bdef.min_x_squeeze = host.bdef.min_y_squeeze = 0.25f;  // 2 steps: 3 squeezes
  host.bdef.delta_angle = 1.0f;                               // 2 steps of 0.5: 3 angles
  TKVStringUTF8 title("Squeezing");
  ASSERT_EQ(build_brush(nullptr, &title), kBuildDone);
  EXPECT_EQ(host.n_squeeze_steps, 3);
  EXPECT_EQ(host.nvector, 9);
  // Progress covers the angles of one squeeze step and starts again for the next. Thirds are cut
  // down to whole numbers: 65536 / 3 gives 21845 and 131072 / 3 gives 43690.
  EXPECT_EQ(seen.fractions, (std::vector<uint16_t>{0, 21845, 43690, 0, 21845, 43690, 0, 21845, 43690}));
  // The set's radius is the y axis's: 10 pixels times the y squeeze of its step.
  EXPECT_EQ(host.pen_vector[0]->radius, 655360 / 2);
  EXPECT_EQ(compute_brush_size(), BytesBuilt());
}

// Squeezes above 1.0 widen the dab past its radius: every pen's box holds its whole dab (nothing on
// its border, but for the last column and row, into which a phase moves the dab), the well covers
// the widest, and the estimate counts the boxes really built.
TEST_F(DabBuildTest, PensSqueezedWiderThanRoundHoldTheirWholeDab) {
  struct Case {
    const char* name;
    int profile;
    float max_x, max_y, min;
  } const cases[] = {
      {"round, 1.5 to 0.5", 3, 1.5f, 1.5f, 0.5f},
      {"pencil, 1.5 to 0.5", 13, 1.5f, 1.5f, 0.5f},
      {"wide across only", 6, 1.5f, 1.0f, 0.5f},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    host.bdef = Round(9);
    host.bdef.profile = c.profile;
    host.bdef.delta_angle = 1.0f;  // turned dabs too
    host.bdef.max_x_squeeze = c.max_x, host.bdef.max_y_squeeze = c.max_y;
    host.bdef.min_x_squeeze = host.bdef.min_y_squeeze = c.min;
    ASSERT_EQ(build_brush(nullptr, nullptr), kBuildDone);
    // With a single squeeze step the loop below would not check a range of widths.
    ASSERT_GT(host.n_squeeze_steps, 1);
    int16_t widest = 0;
    for (int i = 0; i < host.nvector; ++i) {
      const aa_pen& set = *host.pen_vector[i];
      for (int p = 0; p < set.nphases * set.nphases; ++p) {
        const pen_header& pen = **set.phase_pens[p];
        // The pixels start right behind the header, row after row with no padding, so ncols is
        // also the distance between rows.
        const uint8_t* pixels = reinterpret_cast<const uint8_t*>(&pen + 1);
        int border = 0, inked = 0;
        for (int row = 0; row < pen.nrows; ++row)
          for (int col = 0; col < pen.ncols; ++col) {
            if (!pixels[row * pen.ncols + col]) continue;
            ++inked;
            // The slot number is the row phase times nphases plus the column phase. The last row
            // is held to be empty only at row phase 0, and the last column only at column phase 0.
            // With 2 phases, slot 1 has its last row checked but not its last column.
            const bool last_row = row == pen.nrows - 1 && p / set.nphases == 0;
            const bool last_col = col == pen.ncols - 1 && p % set.nphases == 0;
            if (row == 0 || col == 0 || last_row || last_col) ++border;
          }
        // A blank pen would pass the border check, so some ink is required as well.
        EXPECT_GT(inked, 0) << "set " << i << " phase " << p;
        EXPECT_EQ(border, 0) << "set " << i << " phase " << p;
        widest = std::max(widest, pen.ncols);
      }
    }
    // The first squeeze step is 1.5 wide: 13.5 pixels.
    EXPECT_EQ(widest, 2 * 13 + 4);
    EXPECT_EQ(host.wellbuf_rect.right - host.wellbuf_rect.left, widest);
    EXPECT_EQ(compute_brush_size(), BytesBuilt());
  }
}

// Each kind of pen the builder makes, and the estimate beside what it made.
TEST_F(DabBuildTest, EveryDabTypeBuildsAsEstimated) {
  uint8_t picture[6 * 5];
  // The values run from 0 to 29 * 8 = 232, so they fit in a byte without wrapping.
  for (int i = 0; i < 30; ++i) picture[i] = uint8_t(i * 8);
  uint8_t* picture_ptr = picture;
  short penpic_rows = 6, penpic_cols = 5;
  host.context.penpic_nrows = &penpic_rows;
  host.context.penpic_ncols = &penpic_cols;
  host.Install();
  struct Case {
    const char* name;
    void (*edit)(BrushDefinition&);
    int phases;  // of the first set: 5 pixels
  } const cases[] = {
      {"single pixel", [](BrushDefinition& d) { d.dab_type = 1; }, 4},
      {"static bristle", [](BrushDefinition& d) { d.dab_type = 2, d.speckle_scale = 1, d.factor = 1; }, 4},
      {"captured", [](BrushDefinition& d) { d.dab_type = 3; }, 4},
      {"eraser", [](BrushDefinition& d) { d.dab_type = 4; }, 4},
      {"small watercolour", [](BrushDefinition& d) { d.profile = 5, d.radius = 4; }, 4},
      {"digital wet", [](BrushDefinition& d) { d.pen_type = 35, d.profile = 4; }, 4},
      {"squeezed pencil",
       [](BrushDefinition& d) {
         d.profile = 13, d.max_y_squeeze = 0.6f, d.min_x_squeeze = d.min_y_squeeze = 0.2f;
       },
       2},
      {"squeezed wider than round",
       [](BrushDefinition& d) {
         d.max_x_squeeze = d.max_y_squeeze = 1.5f, d.min_x_squeeze = d.min_y_squeeze = 0.5f;
       },
       2},
      {"squeezed below a pixel",
       [](BrushDefinition& d) {
         // The first set has a radius of 3 * 0.5 = 1.5 pixels, and the x squeeze of 0.1 narrows it
         // to 0.15 pixel.
         d.radius = 3, d.max_x_squeeze = 0.1f, d.min_x_squeeze = d.min_y_squeeze = 0.05f;
       },
       4},
  };
  for (auto const& c : cases) {
    host.bdef = Round(10);
    // Radii from 5 to 10 pixels give several sets, so the estimate has to add up boxes of
    // different sizes.
    host.bdef.min_radius_fraction = 0.5f;
    // The edit is applied last, so a case can override the radius and the other defaults.
    c.edit(host.bdef);
    ASSERT_EQ(build_brush(&picture_ptr, nullptr), kBuildDone) << c.name;
    EXPECT_EQ(host.pen_vector[0]->nphases, c.phases) << c.name;
    EXPECT_EQ(compute_brush_size(), BytesBuilt()) << c.name;
    EXPECT_EQ(host.built_bdef.dab_type, host.bdef.dab_type) << c.name;
  }
}

TEST_F(DabBuildTest, VariantsWithoutPensOnlyRecordTheDefinition) {
  struct Case {
    const char* name;
    int32_t dab_type;
    int16_t stroke_type;
  } const cases[] = {{"computed", 5, 0}, {"last computed", 26, 0}, {"image hose", 0, kStrokeImageHose}};
  for (auto const& c : cases) {
    aa_pen** old = BuildOldPens();
    short old_count = host.nvector;
    host.bdef.dab_type = c.dab_type;
    host.bdef.stroke_type = c.stroke_type;
    host.bdef.radius = 0;  // unset as far as pens go: nothing is built, so nothing is refused
    EXPECT_EQ(build_brush(nullptr, nullptr), kBuildDone) << c.name;
    EXPECT_EQ(host.pen_vector, old) << c.name;
    EXPECT_EQ(host.nvector, old_count) << c.name;
    EXPECT_EQ(host.built_bdef.dab_type, c.dab_type) << c.name;
    EXPECT_EQ(host.built_bdef.stroke_type, c.stroke_type) << c.name;
    EXPECT_EQ(host.built_bdef.radius, 0) << c.name;
    // The host is told of the change even though no pens were made.
    EXPECT_EQ(seen.notified, 1) << c.name;
    EXPECT_TRUE(seen.alerts.empty()) << c.name;
    // Without this the dab type of one case would still be set in the next, and the image hose
    // would not be tested by its stroke type alone.
    host.bdef = Round(10);
  }
}

TEST_F(DabBuildTest, CapturedDabWithoutPictureChangesNothing) {
  aa_pen** old = BuildOldPens();
  host.bdef.dab_type = 3;
  TKVStringUTF8 title("Captured");
  EXPECT_EQ(build_brush(nullptr, &title), kBuildNoPenPicture);
  // The build asks the host for a dab to reuse before it gives up, and here the host has none.
  EXPECT_EQ(seen.reuse, 1);
  EXPECT_EQ(seen.alerts, std::vector<short>{292});
  EXPECT_EQ(seen.notified, 0);
  EXPECT_EQ(seen.started + seen.wait, 0);
  EXPECT_EQ(host.pen_vector, old);
  // Radius 3 marks the definition of the old pens, so the record still describes the pens that are
  // kept.
  EXPECT_EQ(host.built_bdef.radius, 3);
  EXPECT_EQ(host.built_bdef.dab_type, 0);
}

// Refused before anything is released: alert 11 and the old pens and definition kept.
TEST_F(DabBuildTest, RefusedBuildsKeepTheOldPens) {
  struct Case {
    const char* name;
    void (*edit)(BrushDefinition&, HostCalls&);
    // True where the definition itself has no size. From 1 to 10 pixels by a factor of 1.00002
    // would take ln 10 / ln 1.00002, about 115,000 steps. The first two cases can be sized but
    // find no room.
    bool unbuildable;
  } const cases[] = {
      {"the raster engine cannot make room", [](BrushDefinition&, HostCalls& c) { c.room = false; }, false},
      // Four angles of a 4 MB dab: beyond 80 percent of 64 tiles.
      {"over 80 percent of memory",
       [](BrushDefinition& d, HostCalls&) { d.radius = 1000, d.delta_angle = 1.5f; }, false},
      {"radius 0", [](BrushDefinition& d, HostCalls&) { d.radius = 0; }, true},
      {"thinness 0", [](BrushDefinition& d, HostCalls&) { d.thinness = 0; }, true},
      {"radius steps beyond 16 bits",
       [](BrushDefinition& d, HostCalls&) { d.min_radius_fraction = 0.1f, d.radius_log = 1.00002f; }, true},
      {"nvector beyond 16 bits",
       [](BrushDefinition& d, HostCalls&) {
         // Each count fits in 16 bits, but their product does not: about 200 radius steps and 200
         // angle steps give 201 * 201 = 40401 sets, above 32767.
         d.min_radius_fraction = 0.1f, d.radius_log = 1.0116f;
         d.delta_angle = 200 * 0.1f, d.min_angle = 0.1f;
       },
       true},
  };
  for (auto const& c : cases) {
    aa_pen** old = BuildOldPens();
    // The edit follows BuildOldPens, which would otherwise set room back to true.
    c.edit(host.bdef, seen);
    TKVStringUTF8 title("Too big");
    EXPECT_EQ(build_brush(nullptr, &title), kBuildNoMemory) << c.name;
    EXPECT_EQ(seen.alerts, std::vector<short>{11}) << c.name;
    EXPECT_EQ(host.pen_vector, old) << c.name;
    EXPECT_EQ(host.nvector, 1) << c.name;
    EXPECT_EQ(host.built_bdef.radius, 3) << c.name;
    EXPECT_EQ(seen.started + seen.wait, 0) << c.name;
    if (c.unbuildable) {
      // The size is asked for while the edited definition is still installed, so this must come
      // before the reset below.
      EXPECT_EQ(compute_brush_size(), kBrushUnbuildable) << c.name;
    }
    host.bdef = Round(10);
  }
}

// Every allocation of a build failing in turn: no pens, a built_bdef that asks for a rebuild, alert
// 11, and the caller's resource file current again (the sanitizer build checks nothing leaks).
TEST_F(DabBuildTest, EveryAllocationFailureLeavesNoPens) {
  // Several radii and three angles let an allocation fail in the first set, in a middle one and in
  // the last.
  host.bdef.min_radius_fraction = 0.2f;
  host.bdef.delta_angle = 1.0f;
  int failures = 0;
  for (fail_at = 1; fail_at < 10000; ++fail_at) {
    BuildOldPens();
    // The old pens were allocated with no check set, and counting restarts here, so fail_at refers
    // to allocations of the new build alone.
    allocations = 0;
    pen_allocation_check = CountedAllocation;
    TKVStringUTF8 title("Failing");
    short result = build_brush(nullptr, &title);
    // Removed at once, so that the next round's old pens are built without failures.
    pen_allocation_check = nullptr;
    // The end is reached when the build finishes before allocation fail_at comes up. A build of
    // 100 allocations stops the loop at fail_at 101, after 100 failures. Success despite a failed
    // allocation does not end the loop and is caught by the result check below.
    if (result == kBuildDone && allocations < fail_at) break;
    ASSERT_LT(fail_at, 9999) << "the build never succeeds";
    ++failures;
    ASSERT_EQ(result, kBuildNoMemory) << fail_at;
    // Unlike a refusal, a failure here comes after the old pens were released, so there is nothing
    // to fall back to.
    EXPECT_EQ(host.pen_vector, nullptr) << fail_at;
    EXPECT_EQ(host.built_bdef.radius, 0) << fail_at;
    EXPECT_EQ(host.built_bdef.min_radius_fraction, 0) << fail_at;
    EXPECT_EQ(seen.alerts, std::vector<short>{11}) << fail_at;
    // Compared with each other rather than with 1, so the check holds whether or not progress had
    // started when the allocation failed.
    EXPECT_EQ(seen.done, seen.started) << fail_at;
    EXPECT_GE(seen.arrow, 1) << fail_at;
    EXPECT_EQ(platform::ResourceStore::Instance().CurrentFile(), files[0]) << fail_at;
  }
  // The vector, then per set its record and each phase pen.
  EXPECT_GT(failures, host.nvector * 2);
}

TEST_F(DabBuildTest, CancelInTheSecondAngleStep) {
  BuildOldPens();
  host.bdef.delta_angle = 1.5f;  // 4 angles
  // Set after BuildOldPens, which clears the record.
  seen.abort_at = 2;
  TKVStringUTF8 title("Cancelled");
  EXPECT_EQ(build_brush(nullptr, &title), kBuildCancelled);
  // The report that cancels is the last one: angle steps 3 and 4 are never reached.
  EXPECT_EQ(seen.fractions, (std::vector<uint16_t>{0, 16384}));
  EXPECT_EQ(host.pen_vector, nullptr);
  EXPECT_EQ(host.built_bdef.radius, 0);
  EXPECT_EQ(host.built_bdef.min_radius_fraction, 0);
  // Cancelling is the user's own choice, so it raises no alert, but progress and cursor are closed
  // as after a finished build.
  EXPECT_TRUE(seen.alerts.empty());
  EXPECT_EQ(seen.done, 1);
  EXPECT_EQ(seen.arrow, 1);
  EXPECT_EQ(platform::ResourceStore::Instance().CurrentFile(), files[0]);
}

TEST_F(DabBuildTest, DisposeBrush) {
  dispose_brush();  // no pens: nothing to release
  EXPECT_EQ(host.pen_vector, nullptr);
  ASSERT_EQ(build_brush(nullptr, nullptr), kBuildDone);
  ASSERT_NE(host.pen_vector, nullptr);
  EXPECT_EQ(host.built_bdef.radius, host.bdef.radius);
  dispose_brush();
  EXPECT_EQ(host.pen_vector, nullptr);
  // The pens are gone: built_bdef no longer names the definition, so installing it again builds.
  EXPECT_EQ(host.built_bdef.radius, 0);
  EXPECT_EQ(host.built_bdef.min_radius_fraction, 0);
  // A null pen is accepted and ignored.
  dispose_aa_pen(nullptr);
}

TEST(DabBuildResources, TheStopAlertOfACapturedDabIsBuilt) {
  // Ties the builder's result code to the resource number at compile time, because the code
  // doubles as the number of the alert shown.
  static_assert(resources::kAlrtDabWithoutPicture == kBuildNoPenPicture);
  // A store of its own, so opening the built resource file leaves the shared instance and its
  // current file alone.
  platform::ResourceStore store;
  ASSERT_GT(store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", platform::kResPermRead), 0);
  platform::ResourceHandle res = store.Get(platform::MakeResType("ALRT"), kBuildNoPenPicture);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->name(), "Dab without picture");
}

}  // namespace
