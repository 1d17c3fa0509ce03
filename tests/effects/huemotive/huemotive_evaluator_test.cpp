// The Huemotive evaluator: the vector functions' edge cases, loads and stores through the unit
// table, programs run over the canvas and a layer with the canvas beneath, the run-time errors,
// and a destination smaller than the source clipped.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "effects/effect_document.h"
#include "effects/huemotive/HuemotiveEvaluator.h"
#include "effects/huemotive/HuemotiveProgram.h"
#include "effects/huemotive/HuemotiveVectors.h"

namespace effecttest {
namespace {

TEST(HuemotiveVectors, EdgeCasesOfTheFunctions) {
  using Unary = void (*)(const hv*, hv*, int);
  using Binary = void (*)(const hv*, const hv*, hv*, int);
  // Each row sets either unary or binary, and b is ignored for a unary function. With 4096 as 1,
  // 2048 divided by 8192 is 0.5 / 2 = 0.25, or 1024, and the pow row is 0.5 squared, also 1024.
  // Angles have 4096 steps to a turn, and usin is raised to run from 0 to 4096 with 2048 as its
  // middle.
  struct Case {
    const char* name;
    Unary unary;
    Binary binary;
    hv a, b, want;
  } const cases[] = {
      {"divide by zero", nullptr, div_vectors, 100, 0, 32767},
      {"negative divided by zero", nullptr, div_vectors, -100, 0, -32768},
      {"divide", nullptr, div_vectors, 2048, 8192, 1024},
      {"add saturates", nullptr, add_vectors, 30000, 30000, 32767},
      {"subtract saturates", nullptr, sub_vectors, -30000, 30000, -32768},
      {"multiply rounds", nullptr, mul_vectors, 2048, 2048, 1024},
      {"uclip above", uclip_vectors, nullptr, 5000, 0, 4096},
      {"uclip below", uclip_vectors, nullptr, -1, 0, 0},
      {"usin of a quarter turn", usin_vectors, nullptr, 1024, 0, 4096},
      {"usin of 0", usin_vectors, nullptr, 0, 0, 2048},
      {"umod of -1", umod_vectors, nullptr, -1, 0, 4095},
      {"abs of -32768", abs_vectors, nullptr, -32768, 0, -32768},
      {"abs", abs_vectors, nullptr, -5, 0, 5},
      {"sqrt of a quarter", sqrt_vectors, nullptr, 1024, 0, 2048},
      {"sqrt of a negative", sqrt_vectors, nullptr, -1, 0, 0},
      {"log of 0", log_vectors, nullptr, 0, 0, 0},
      {"exp too large", exp_vectors, nullptr, 32767, 0, 32767},
      {"pow", nullptr, pow_vectors, 2048, 8192, 1024},
      {"step below", nullptr, step_vectors, 1, 2, 0},
      {"step at", nullptr, step_vectors, 2, 2, 4096},
      {"uatan2 a half turn", nullptr, uatan2_vectors, 0, -4096, 2048},
      {"uatan2 negative wraps", nullptr, uatan2_vectors, -4096, 0, 3072},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hv r = 0;
    if (c.unary) c.unary(&c.a, &r, 1);
    else c.binary(&c.a, &c.b, &r, 1);
    EXPECT_EQ(r, c.want);
  }
  const hv a = 4096, b = 0, t0 = 0, t1 = 4096;
  hv r = 0;
  // The weight belongs to the first vector, the reverse of the common lerp(a, b, t), where a
  // weight of 1 gives b.
  lerp_vectors(&a, &b, &t1, &r, 1);
  EXPECT_EQ(r, 4096) << "c = 4096 gives a";
  lerp_vectors(&a, &b, &t0, &r, 1);
  EXPECT_EQ(r, 0) << "c = 0 gives b";

  // The identity positions map every value to itself; positions halved squeeze the left half.
  const hv values[4] = {0, 1000, 2000, 3000};
  // Each output element is fetched from the position given for it, as a fraction of the row. With
  // four elements, position 512 points to 0.5 and takes element 0, while 1024 points to element 1;
  // there is no blending, or out[1] would be 500.
  const hv same[4] = {0, 1024, 2048, 3072}, half[4] = {0, 512, 1024, 1536};
  hv out[4] = {};
  xfposmap_vectors(values, same, out, 4);
  EXPECT_EQ(std::vector<hv>(out, out + 4), std::vector<hv>(values, values + 4));
  xfposmap_vectors(values, half, out, 4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 1000);
}

element E(uint16_t token, int16_t value = 0, const char* name = "") {
  element e;
  e.token = token;
  e.value = value;
  e.name[0] = uint8_t(std::strlen(name));
  std::memcpy(e.name + 1, name, e.name[0]);
  return e;
}
constexpr uint16_t kSrcRed = 16, kSrcGreen = 17, kSrcBlue = 18, kSrcValue = 25, kSrcHue = 23,
                   kSrcCyanPlate = 26, kDstRed = 30, kMul = 10, kX = 64, kUsin = 76;
const element kAssignE = E(kTokenAssign), kSep = E(kTokenStatement), kOpen = E(kTokenOpen),
              kClose = E(kTokenClose);
element K(int16_t v) { return E(kTokenConstant, v); }
element Var(const char* n) { return E(kTokenVariable, 0, n); }

class HuemotiveEvaluatorTest : public EffectDocument {
 protected:
  // Compiles `line` and runs it over `source` with `destination` beneath.
  bool Run(const std::vector<element>& line, const pic_slice* source,
           const pic_slice* destination = nullptr) {
    // A line that does not compile is reported as a test failure here, so the returned value
    // speaks for the evaluation alone. The tests of run-time errors depend on this: their lines
    // must compile and then fail in evaluate.
    const channel_operation* code = nullptr;
    short count = 0;
    EXPECT_TRUE(parse2(line, &code, &count));
    return evaluate(source, destination, code, count);
  }
  // The rectangle goes top, left, bottom, right with the last two exclusive, whereas Put and At
  // take x before y.
  pic_slice Canvas() { return make_slice(doc, Rect{0, 0, kHeight, kWidth}); }
  void Fill(uint32_t v) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, v);
  }
};

TEST_F(HuemotiveEvaluatorTest, StoresGoThroughTheUnitTable) {
  // The wanted bytes equal value x 255 / 4096, rounded and held within 0 to 255: 2048 gives 127.5
  // and so 128, 16 gives 0.996 and so 1, while -1 and 8000 end at the limits.
  struct Case {
    int16_t value;
    uint32_t red;
  } const cases[] = {{4096, 255}, {2048, 128}, {-1, 0}, {8000, 255}, {16, 1}};
  const pic_slice s = Canvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Fill(0x12345678);
    ASSERT_TRUE(Run({E(kSrcRed), kAssignE, K(c.value)}, &s));
    EXPECT_EQ(At(3, 3), 0x12005678u | c.red << 16) << "only red changes, the top byte stays";
  }
  // A hue of 4112 (a turn and a bit) wraps to hue byte 0.
  Fill(0x00FF0000);
  // The wrapped hue is compared with a stored hue of 0 instead of a fixed colour, so the canvas is
  // refilled to start both runs from the same pixel. The fill is fully saturated because a change
  // of hue would not show on a grey.
  ASSERT_TRUE(Run({E(kSrcHue), kAssignE, K(4112)}, &s));
  const uint32_t wrapped = At(0, 0);
  Fill(0x00FF0000);
  ASSERT_TRUE(Run({E(kSrcHue), kAssignE, K(0)}, &s));
  EXPECT_EQ(wrapped, At(0, 0));
  EXPECT_NE(wrapped, 0x00FF0000u) << "hue 0 is not red's";

  // source red = source red x source value; source green = usin(x)
  Fill(0x00808080);
  ASSERT_TRUE(Run({E(kSrcRed), kAssignE, E(kSrcRed), E(kMul), E(kSrcValue), kSep, E(kSrcGreen), kAssignE,
                   E(kUsin), kOpen, E(kX), kClose},
                  &s));
  // Byte 128 loads as roughly 2056, its square is about 1032 in the same scale, and that is stored
  // as 64.
  EXPECT_EQ((At(0, 0) >> 16) & 0xFF, 64u) << "a half times a half";
  EXPECT_EQ((At(0, 0) >> 8) & 0xFF, 128u) << "usin(0) is a half";
  EXPECT_EQ((At(kWidth / 4, 5) >> 8) & 0xFF, 255u) << "a quarter of the way along: the top";
  EXPECT_EQ(At(7, 7) & 0xFF, 0x80u);
}

TEST_F(HuemotiveEvaluatorTest, TheHorizontalPositionOfAFourPixelRow) {
  Fill(0);
  // One row, columns 10 to 13. The horizontal position counts from the slice's left edge and not
  // the canvas's, in steps of 4096 / 4, so the last pixel has 3072 and 4096 is not reached.
  const pic_slice s = make_slice(doc, Rect{2, 10, 3, 14});
  ASSERT_TRUE(Run({E(kSrcBlue), kAssignE, E(kX)}, &s));
  // x = 0, 1024, 2048, 3072 stored as bytes
  EXPECT_EQ(At(10, 2) & 0xFF, 0u);
  // 1024 x 255 / 4096 is 63.75 and rounds up to 64; for 3072 it is 191.25, which rounds down to
  // 191.
  EXPECT_EQ(At(11, 2) & 0xFF, 64u);
  EXPECT_EQ(At(12, 2) & 0xFF, 128u);
  EXPECT_EQ(At(13, 2) & 0xFF, 191u);
  EXPECT_EQ(At(14, 2) & 0xFF, 0u) << "outside the slice";
  EXPECT_EQ(At(10, 3) & 0xFF, 0u);
}

TEST_F(HuemotiveEvaluatorTest, RunTimeErrorsStopTheRun) {
  Fill(0x00102030);
  const pic_slice s = Canvas();
  struct Case {
    const char* name;
    std::vector<element> line;
    short error;
  } const cases[] = {
      {"the destination without one", {E(kDstRed), kAssignE, E(kSrcRed)}, kErrorNoDestination},
      {"a variable read first", {E(kSrcRed), kAssignE, Var("a")}, kErrorUnassigned},
      {"a separation plate", {E(kSrcRed), kAssignE, E(kSrcCyanPlate)}, kErrorNoSeparations},
  };
  // The canvas is not refilled between cases, so a write by one of them would also show in those
  // after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Run(c.line, &s));
    // Evaluation reports through the same error state as the compiler, so it must be read before
    // another line is compiled.
    EXPECT_EQ(huemotive_first_error(), c.error);
    EXPECT_EQ(At(0, 0), 0x00102030u) << "nothing written";
  }
  EXPECT_TRUE(Run({Var("a"), kAssignE, K(4096), kSep, E(kSrcRed), kAssignE, Var("a")}, &s))
      << "assigned first";
  // 4096 is stored as 0xFF in red; green and blue keep the fill.
  EXPECT_EQ(At(0, 0), 0x00FF2030u);
}

TEST_F(HuemotiveEvaluatorTest, ALayerReadsTheCanvasBeneathClippedToIt) {
  Fill(0x00000040);
  layer* l = AddLayer(Rect{5, 5, 15, 25});  // 10 rows of 20
  // The layer's slice is given in the coordinates of its own pixels, starting at content_top and
  // content_left, while the one beneath is in canvas coordinates. The two are matched from their
  // top left corners, so layer row 2, column 3 lies over canvas x 8, y 7.
  const pic_slice layerSlice = make_slice(
      l, Rect{l->content_top, l->content_left, short(l->content_top + 10), short(l->content_left + 20)});
  // The canvas beneath, only 10 wide and 6 high: the rest of the layer's rows see nothing.
  const pic_slice below = make_slice(doc, Rect{5, 5, 11, 15});
  // destination red = source blue; source green = destination blue
  ASSERT_TRUE(
      Run({E(kDstRed), kAssignE, E(kSrcBlue), kSep, E(kSrcGreen), kAssignE, E(30 + 2)}, &layerSlice, &below));
  // GetPixel takes the row first, unlike At. Token 30 + 2 in the line above is the destination's
  // blue, two after its red.
  const uint32_t layerPixel = l->color_db->GetPixel(l->content_top + 2, l->content_left + 3);
  EXPECT_EQ((layerPixel >> 8) & 0xFF, 0x40u) << "the canvas's blue read beneath";
  EXPECT_EQ((At(5 + 3, 5 + 2) >> 16) & 0xFF, 3u) << "the layer's blue (its column) written into the canvas";
  // x = 15 is the first column past the destination's right edge, and y = 11 in the next check is
  // the first row below it.
  EXPECT_EQ(At(15, 7), 0x00000040u) << "right of the destination: untouched";
  EXPECT_EQ(At(8, 11), 0x00000040u) << "below the destination: untouched";
  // Row 8 of the layer lies past the destination's six rows. The program still runs there and
  // stores the 0 it reads, so a destination that is too small is no error, unlike one that is
  // absent.
  const uint32_t outside = l->color_db->GetPixel(l->content_top + 8, l->content_left + 3);
  EXPECT_EQ((outside >> 8) & 0xFF, 0u) << "no destination row: its values read as 0";
}

}  // namespace
}  // namespace effecttest
