// The procedures handed to modules: the progress fraction, the colour services' conversions and
// special colours, the buffer suite's range and lock counts, handles resized, the host procedure
// with no answers, the layer fields by filter case, the filter case itself and which filters
// have their parameters recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugins/compat/AdvanceState.h"
#include "plugins/compat/HostCallbacks.h"
#include "plugins/compat/ModuleRecords.h"
#include "plugins/compat/PSCommands.h"
#include "plugins/compat/RunState.h"

namespace {

// Calls the host's procedures directly, as a module would, with records filled in by the tests and
// no module loaded. Colour conversions work in place on the record they are given, buffers and
// handles come from tables of procedures, and the layer fields are written into the run state's
// shared filter record. That record and the failed-request flag outlive a test, so both are reset
// before use. The last test covers the filter case and the choice of recordable filters, which
// need no run.
TEST(HostProgress, FractionsOfTheRun) {
  struct Case {
    int32_t done, total;
    uint16_t fraction;
  };
  // Done at or past a positive total gives 65535, as does 0 of 0, and a negative done gives 0,
  // even over a negative total. The scale is not exact for every size: 20000 of 40000 gives 32820,
  // where 1 of 2 gives 32768.
  Case const cases[] = {
      {20000, 40000, 32820}, {1, 2, 32768}, {5, 5, 65535}, {7, 5, 65535},
      {0, 0, 65535},         {-1, 0, 0},    {-5, -1, 0},   {1000000, 10000000, 6554},
  };
  for (Case const& c : cases)
    EXPECT_EQ(progress_fraction(c.done, c.total), c.fraction) << c.done << "/" << c.total;
}

psapi::ColorServicesInfo Colour(int16_t selector, int16_t from, int16_t to, int16_t a, int16_t b, int16_t c,
                                int16_t d) {
  psapi::ColorServicesInfo info;
  info.selector = selector;
  info.sourceSpace = from;
  info.resultSpace = to;
  info.colorComponents[0] = a, info.colorComponents[1] = b, info.colorComponents[2] = c,
  info.colorComponents[3] = d;
  return info;
}

TEST(HostColourServices, ConversionsBetweenSpaces) {
  using namespace psapi;
  struct Case {
    const char* what;
    int16_t from, to, in[4], out[4];
  };
  // Black alone gives gray 255 - 64 = 191. With other ink the black is left out: cyan 255 takes
  // about three tenths from 255, which leaves 178, and the 9 does not count. Gray 55 becomes 255 -
  // 55 = 200 black. Gray to RGB also clears the fourth component, from 3 to 0.
  Case const cases[] = {
      {"gray to HSB is all zeros", kSpaceGray, kSpaceHSB, {120, 0, 0, 0}, {0, 0, 0, 0}},
      {"CMYK with only black to gray", kSpaceCMYK, kSpaceGray, {0, 0, 0, 64}, {191, 0, 0, 0}},
      {"CMYK to gray by weights", kSpaceCMYK, kSpaceGray, {255, 0, 0, 9}, {178, 0, 0, 0}},
      {"RGB to gray by weights", kSpaceRGB, kSpaceGray, {255, 0, 0, 0}, {76, 0, 0, 0}},
      {"gray to CMYK", kSpaceGray, kSpaceCMYK, {55, 0, 0, 0}, {0, 0, 0, 200}},
      {"gray to RGB", kSpaceGray, kSpaceRGB, {55, 1, 2, 3}, {55, 55, 55, 0}},
      {"RGB to CMYK", kSpaceRGB, kSpaceCMYK, {255, 0, 128, 9}, {0, 255, 127, 0}},
      {"pure red to HSB", kSpaceRGB, kSpaceHSB, {255, 0, 0, 0}, {0, 255, 255, 0}},
      {"HSB back to red", kSpaceHSB, kSpaceRGB, {0, 255, 255, 0}, {255, 0, 0, 0}},
      {"same space changes nothing", kSpaceRGB, kSpaceRGB, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"Lab is not converted", kSpaceLab, kSpaceRGB, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ColorServicesInfo info = Colour(kConvertColor, c.from, c.to, c.in[0], c.in[1], c.in[2], c.in[3]);
    EXPECT_EQ(my_ColorServicesProc(&info), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(info.colorComponents[i], c.out[i]) << i;
    EXPECT_EQ(info.resultSpace, c.to) << "a conversion leaves the result space";
  }
}

TEST(HostColourServices, SampledAndSpecialColours) {
  using namespace psapi;
  ColorServicesInfo sample = Colour(kSamplePoint, 0, 0, 1, 2, 3, 4);
  my_ColorServicesProc(&sample);
  EXPECT_EQ(sample.colorComponents[3], 255);
  for (int32_t id : {0, 1, 2}) {
    ColorServicesInfo special = Colour(kGetSpecialColor, 0, 0, 9, 9, 9, 9);
    special.selectorParameter.specialColorID = id;
    my_ColorServicesProc(&special);
    // Colour 0 is 255 and colour 1 is 0, while id 2 leaves the preset 9 untouched.
    int16_t const expected = id == 0 ? 255 : id == 1 ? 0 : 9;
    EXPECT_EQ(special.colorComponents[0], expected) << id;
  }
}

TEST(HostBufferSuite, BuffersOutsideTheRunAreIgnored) {
  psapi::BufferProcs* procs = prepare_buffer_procs();
  EXPECT_EQ(procs->numBufferProcs, 5);
  EXPECT_EQ(procs->allocateProc(16, nullptr), -1);
  psapi::BufferID a = nullptr, b = nullptr;
  ASSERT_EQ(procs->allocateProc(16, &a), 0);
  ASSERT_EQ(procs->allocateProc(32, &b), 0);
  char* bytes = procs->lockProc(a, 1);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[15], 0) << "cleared";
  procs->lockProc(a, 0);
  int32_t count;
  // The lock count is the first 32 bits of the record the buffer id points to: two locks make 2,
  // one unlock brings it back to 1.
  std::memcpy(&count, *a, 4);
  EXPECT_EQ(count, 2);
  procs->unlockProc(a);
  std::memcpy(&count, *a, 4);
  EXPECT_EQ(count, 1);
  char* other = nullptr;
  EXPECT_EQ(procs->lockProc(&other, 0), nullptr) << "a buffer this run did not hand out";
  procs->freeProc(a);
  procs->freeProc(b);

  psapi::HandleProcs* handles = prepare_handle_procs();
  psapi::Handle h = handles->newProc(4);
  std::memcpy(*h, "abcd", 4);
  EXPECT_EQ(handles->setSizeProc(h, 10), 0);
  EXPECT_EQ(handles->getSizeProc(h), 10);
  EXPECT_EQ(std::string(*h, 4), "abcd") << "resizing keeps the bytes";
  EXPECT_EQ(handles->setSizeProc(nullptr, 4), -1);
  EXPECT_EQ(handles->getSizeProc(nullptr), 0);
  handles->disposeProc(h);
}

TEST(HostProcedure, AnUnansweredRequestMarksTheRun) {
  ps_host_state().gFailedHostProc = false;
  my_HostProc(0, nullptr);
  EXPECT_FALSE(ps_host_state().gFailedHostProc) << "no request";
  intptr_t request = 0x41424344;
  my_HostProc(0, &request);
  EXPECT_TRUE(ps_host_state().gFailedHostProc);
  // Cleared again so that a later run does not start out as failed.
  ps_host_state().gFailedHostProc = false;
}

TEST(HostLayerFields, EachFilterCaseFallsBackToOneTheModuleSupports) {
  // handling is indexed by filter case: a 1 at index 5 says the module supports case 5. An
  // unsupported case is exchanged for another, so case 4 with just index 6 set is run as 6, and
  // case 7 with nothing set passes 6 and 2 and ends at 1.
  struct Case {
    const char* what;
    int16_t filter_case;
    uint8_t handling[8];
    bool limited;
    bool section;  // filterRect is the section
    // In the rows that run as 4 or 5, planes counts three colour planes and the transparency. The
    // rows that run as 6 or 7 still report one transparency mask, but planes stays at 3.
    int16_t planes, in_layer, in_transparency, out_nonlayer;
  };
  Case const cases[] = {
      {"1 limited: A", 1, {}, true, true, 3, 0, 0, 3},
      {"1 whole: B", 1, {}, false, false, 3, 0, 0, 3},
      {"5 supported: C", 5, {0, 0, 0, 0, 0, 1}, false, true, 4, 3, 1, 0},
      {"4 supported: D", 4, {0, 0, 0, 0, 1}, false, false, 4, 3, 1, 0},
      {"4 falls to 6: E", 4, {0, 0, 0, 0, 0, 0, 1}, false, false, 3, 3, 1, 3},
      {"7 supported: F", 7, {0, 0, 0, 0, 0, 0, 0, 1}, false, true, 3, 3, 1, 3},
      {"7 falls through 6 and 2 to 1", 7, {}, false, false, 3, 0, 0, 3},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    psapi::FilterRecord& f = ps_run_state().filter;
    f = psapi::FilterRecord{};
    f.filterCase = c.filter_case;
    f.imageSize = {100, 200};
    sImageInfo image;
    image.section = {10, 20, 30, 40};
    image.limitedToSection = c.limited;
    set_layer_info(&image, c.handling);
    EXPECT_EQ(f.planes, c.planes);
    EXPECT_EQ(f.inLayerPlanes, c.in_layer);
    EXPECT_EQ(f.inTransparencyMask, c.in_transparency);
    EXPECT_EQ(f.outNonLayerPlanes, c.out_nonlayer);
    if (c.section) {
      EXPECT_EQ(f.filterRect.top, 10);
      EXPECT_EQ(f.floatCoord.h, 20);
    } else {
      EXPECT_EQ(f.filterRect.bottom, 100);
      EXPECT_EQ(f.filterRect.right, 200);
      EXPECT_EQ(f.floatCoord.v, 0);
    }
  }
  psapi::FilterRecord& f = ps_run_state().filter;
  f = psapi::FilterRecord{};
  f.filterCase = 3;
  f.planes = 9;
  sImageInfo image;
  set_layer_info(&image, nullptr);
  EXPECT_EQ(f.planes, 9) << "case 3 changes nothing";
}

TEST(FilterCommand, FilterCasesAndRecordableNames) {
  // The first argument moves the case from 1 or 2 up to 4 to 7, the second then picks 6 or 7 over
  // 4 or 5, and the third adds one within a pair.
  EXPECT_EQ(Get_FilterCase(false, true, false), 1);
  EXPECT_EQ(Get_FilterCase(false, false, true), 2);
  EXPECT_EQ(Get_FilterCase(true, false, false), 4);
  EXPECT_EQ(Get_FilterCase(true, false, true), 5);
  EXPECT_EQ(Get_FilterCase(true, true, false), 6);
  EXPECT_EQ(Get_FilterCase(true, true, true), 7);

  auto pascal = [](const std::string& s) { return std::string(1, char(s.size())) + s; };
  struct Case {
    std::string category, name;
    bool recordable;
  };
  // A filter goes unrecorded when its category and its name both match the beginning of the
  // excluded pair, compared over their own length. A shortened name or an empty string therefore
  // matches, while one extra X at the end does not.
  Case const cases[] = {
      {"Flaming Pear", "BladePro...", false},
      {"Flaming Pear", "Blade", false},
      {"", "", false},
      {"Flaming", "", false},
      {"Flaming Pear", "BladePro...X", true},
      {"Flaming Pear", "Other", true},
      {"Other", "BladePro...", true},
  };
  for (Case const& c : cases) {
    std::string const cat = pascal(c.category), name = pascal(c.name);
    EXPECT_EQ(Recordable(reinterpret_cast<const unsigned char*>(cat.data()),
                         reinterpret_cast<const unsigned char*>(name.data())),
              c.recordable)
        << "'" << c.category << "' '" << c.name << "'";
  }
}

}  // namespace
