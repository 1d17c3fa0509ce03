// Place Elements: the sphere's point set and its relaxation weights, the fractal arrangement with
// culling, the view that refuses a degenerate direction, the far-to-near order and the depth
// factors (all 1 at one depth), and the place_elements step's bytes, hex data lines and listing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ListedRows.h"
#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/paint/FractalSphere.h"
#include "effects/paint/PlaceElements.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

float Length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST(FractalSphere, PointSetsAndTheirRelaxation) {
  EXPECT_EQ(create_sphere_points(3), nullptr) << "under 4 points";
  spt* set = create_sphere_points(12);
  ASSERT_NE(set, nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(Length(set[i].position), 1.0f, 1e-5f);
  dispose_sphere_points(set);

  // Two points 0.6 apart in cosine: the weight is d (dotpower 0), d² (1), d⁴ (2); the first point
  // moves away from the second by 0.2 x weight x (q - p), then is normalised.
  struct Case {
    short dotpower;
    double weight;
  } const cases[] = {{0, 0.6}, {1, 0.36}, {2, 0.1296}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dotpower);
    spt pts[2] = {{{1, 0, 0}, {}}, {{0.6f, 0.8f, 0}, {}}};
    iterate_sphere_points(2, pts, c.dotpower);
    const double x = 1 + 0.2 * 0.4 * c.weight, y = -0.2 * 0.8 * c.weight, l = std::sqrt(x * x + y * y);
    EXPECT_NEAR(pts[0].position[0], x / l, 1e-5);
    EXPECT_NEAR(pts[0].position[1], y / l, 1e-5);
  }
  // Points on opposite hemispheres do not push each other.
  spt apart[2] = {{{1, 0, 0}, {}}, {{-1, 0, 0}, {}}};
  iterate_sphere_points(2, apart, 3);
  EXPECT_FLOAT_EQ(apart[0].position[0], 1.0f);
}

TEST(FractalSphere, CulledChildrenKeepOnlyWhatLiesOutsideTheirParent) {
  SphereRun run;
  run.settings = SphereSettings{20, 3, false, 0, true};
  const Rect r{0, 0, 100, 100};
  const float at[3] = {3, 4, 2}, eye[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  set_view(run, at, eye, up, 2.5f, r);
  // Record the world positions through the normal and the projection's depth.
  fss_parms root;
  root.nlevels = 2;
  root.npoints = 12;
  grow_fractal_sphere_surface(run, 0, &root, nullptr);
  ASSERT_FALSE(run.records.empty());
  EXPECT_LT(run.records.size(), 144u) << "some children's points lie inside the unit sphere";
  // Without culling every point of every child is kept.
  SphereRun all = run;
  all.records.clear();
  all.settings.cull_interiors = false;
  fss_parms again;
  again.nlevels = 2;
  again.npoints = 12;
  grow_fractal_sphere_surface(all, 0, &again, nullptr);
  EXPECT_EQ(all.records.size(), 144u);
}

TEST(FractalSphere, TheViewRefusesADegenerateDirectionAndProjectsDepth) {
  SphereRun run;
  const Rect r{0, 0, 100, 200};
  const float at[3] = {3, 4, 2}, eye[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  set_view(run, at, eye, up, 2.0f, r);
  EXPECT_FLOAT_EQ(run.esmag, 100.0f);
  EXPECT_FLOAT_EQ(run.esmag_y, 50.0f);
  const SphereRun kept = run;
  set_view(run, eye, eye, up, 5.0f, r);  // no direction
  EXPECT_FLOAT_EQ(run.esmag, kept.esmag);
  const float along[3] = {0, 0, 1};
  set_view(run, along, eye, up, 5.0f, r);  // up along the direction
  EXPECT_FLOAT_EQ(run.esmag, kept.esmag);
  // The eye looks toward `at`: a point toward it lies deeper than one away from it.
  float near[3] = {-0.3f, -0.4f, -0.2f}, far[3] = {0.3f, 0.4f, 0.2f};
  view_transform(run, near);
  view_transform(run, far);
  EXPECT_GT(near[2], far[2]);
  EXPECT_FLOAT_EQ(far[0], 100.0f) << "the axis projects onto the rectangle's centre";
}

TEST(PlaceElementsOrder, FarToNearAndOneDepthGivesFactorOne) {
  PlaceSettings s;
  s.totallevels = 1;
  s.display_iteration = false;
  s.n_iterations = 10;
  const std::vector<pe_sort> records = arrange_elements(s, Rect{0, 0, 200, 300});
  ASSERT_EQ(records.size(), 53u);
  for (size_t i = 1; i < records.size(); ++i) EXPECT_GE(records[i - 1].depth, records[i].depth);
  const std::vector<float> f = depth_factors(records);
  EXPECT_FLOAT_EQ(f.front(), 0.0f);
  EXPECT_FLOAT_EQ(f.back(), 1.0f);
  // Every element at one depth: no division by zero, each factor 1.
  std::vector<pe_sort> flat(3);
  for (float v : depth_factors(flat)) EXPECT_FLOAT_EQ(v, 1.0f);
  s.nspherepoints = 3;
  EXPECT_TRUE(arrange_elements(s, Rect{0, 0, 10, 10}).empty());
}

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_place_elements(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

class PlaceElementsToken : public EffectDocument {
 protected:
  ScopedRestore<PlaceSettings> savedSettings{place_settings()};
};

TEST_F(PlaceElementsToken, RecordsTravelAsHexDataAndComeBackWhole) {
  std::vector<pe_sort> records(2);
  records[0] = pe_sort{12, -3, 1.5f, {0, 0, 1}};
  records[1] = pe_sort{40, 7, -0.25f, {0.6f, 0, -0.8f}};
  const std::vector<std::uint8_t> packed = pack_elements(records);
  ASSERT_EQ(packed.size(), 40u);
  EXPECT_EQ(packed[0], 0);
  EXPECT_EQ(packed[1], 12);
  EXPECT_EQ(packed[2], 0xFF) << "big-endian -3";
  const std::vector<pe_sort> back = unpack_elements(packed);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].x, 7);
  EXPECT_FLOAT_EQ(back[1].normal[2], -0.8f);

  place_settings() = PlaceSettings{};
  rec_place_elements(records);
  const Bytes token = bytes_of(*recording);
  ASSERT_EQ(token.size(), 62u + 40u);
  const std::string tabs(10, '\t');
  const std::string head =
      "place_elements niterations 100 npoints 53 nlevels 2 " + tabs +
      " radius_fraction  1.00000 win_oversizing  2.50000 ambient_amt  0.70000 dot_power 3 " + tabs +
      " display_iterations 1 delay_time 2 cull_interiors 1 size ";
  const std::string printed = Printed(token);
  ASSERT_EQ(printed.substr(0, head.size() + 3), head + "40\n");
  EXPECT_EQ(printed.substr(head.size() + 3, 12), "  hex_data  ");

  // Size 0: no data line; the script list steps over the data.
  recording = open_memory_writer(true);
  rec_place_elements({});
  const Bytes empty = bytes_of(*recording);
  ASSERT_EQ(empty.size(), 62u);
  EXPECT_EQ(Printed(empty), head + "0\n");
  for (const Bytes* t : {&token, &empty}) {
    bool readAll = false;
    EXPECT_EQ(RowsOf(proc_place_elements, *t, &readAll).size(), 10u);
    EXPECT_TRUE(readAll);
  }
}

}  // namespace
}  // namespace effecttest
