// The colour conversions a print job chooses by its type and what colour management offers, the
// six-ink case, the RGB printer profile applied to a band, and the settings' exchanged values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PrintFixtures.h"
#include "colour/ITessaryCML.h"
#include "colour/Separation.h"
#include "colour/TessaryCMM.h"
#include "documents/print/PrintState.h"
#include "documents/print/QuickPrint.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"

namespace {

// An engine offering the conversions it is told to; its RGB printer profile swaps red and blue.
class OfferingEngine : public ITessaryCML {
 public:
  // Each flag is what one Is...Available override answers. They start false, so a test that sets
  // none has an engine offering nothing.
  bool seps_hexachrome = false, hexachrome = false, seps_cmyk = false, cmyk = false, rgb = false;
  bool Initialize() override { return true; }
  void DeIntialize() override {}
  void SetImportProfile(void const*, int32_t) override {}
  bool CreateProfileGroups() override { return false; }
  int32_t SaveExportProfile(char const*, bool, std::string const&) override { return 0; }
  int32_t GetExportProfileSize(bool, int32_t&) override { return 0; }
  int32_t SaveExportProfileToBuffer(void*, int32_t&, bool) override { return 0; }
  int32_t PrepareIETransform(int32_t, int32_t) override { return 0; }
  bool CompleteOptions() override { return true; }
  bool RebuildTransforms() override { return true; }
  void FreeAllProfiles() override {}
  bool IsSepsHexachromeConversionAvailable() const override { return seps_hexachrome; }
  bool IsHexachromeConversionAvailable() const override { return hexachrome; }
  bool IsSepsCMYKConversionAvailable() const override { return seps_cmyk; }
  bool IsCMYKConversionAvailable() const override { return cmyk; }
  bool IsRGBConversionAvailable() const override { return rgb; }
  bool IsInternalToSepConvertionAvailable() const override { return false; }
  bool PrepareTransformForAcquiredImage() override { return true; }
  void MatchPixelsPreview(void const*, void*, int32_t) override {}
  bool MatchPixelsAcquire(uint32_t const*, uint32_t*, int32_t) override { return true; }
  int32_t ApplyImportTransform(uint32_t const*, uint32_t*, int32_t, int32_t, int32_t) override { return 0; }
  int32_t ConvertInternalToSepPrinter(uint32_t const*, void*, int32_t) override { return 0; }
  bool ConvertCMYKtoRGB(void const*, void*, int32_t) override { return false; }
  bool ConvertRGBtoCMYK(void const*, void*, int32_t) override { return false; }
  // Reads four bytes a pixel and writes three, packed. The first source byte is ignored and the
  // other three come out reversed: bytes 11 22 33 44 give 44 33 22. Because the ignored byte is
  // never passed on, ApplyProfile has to keep the top byte of each pixel from the band itself.
  bool ConvertRGBtoRGB(void const* src, void* dst, int32_t n) override {
    auto const* in = static_cast<uint8_t const*>(src);
    auto* out = static_cast<uint8_t*>(dst);
    for (int32_t i = 0; i < n; ++i) {
      out[3 * i] = in[4 * i + 3];
      out[3 * i + 1] = in[4 * i + 2];
      out[3 * i + 2] = in[4 * i + 1];
    }
    return true;
  }
  bool ConvertRGBtoHexachrome(void const*, uint8_t*, int32_t) override { return false; }
  int32_t OutputPreview(CMBitMap const&, uint32_t*, CMRect const&) override { return 0; }
  int32_t GetID() const override { return 77; }
};

// The engine is declared before the CMM it is registered with, so it is destroyed after it.
class PrintColour : public ::testing::Test {
 protected:
  void SetUp() override {
    cmm.RegisterCML(&engine);
    set_printing_cmm(&cmm);
    doc = picturetest::make_document(2, 2, 0xFFFFFFFF);
  }
  // The globals hold addresses of this fixture's members, so they are cleared here, before the
  // members go. The document is deleted through doc, which still works for the test that sets
  // canvas::main_buffer to null.
  void TearDown() override {
    set_printing_cmm(nullptr);
    separation_hooks() = SeparationHooks{};
    delete doc;
    canvas::main_buffer = nullptr;
  }
  OfferingEngine engine;
  CTessaryCMM cmm;
  canvas* doc = nullptr;
};

// Type 3 looks only at the two separation flags, types 1 and 2 at the plain CMYK and six-ink
// flags, and type 4 at RGB. The "nothing offered" rows switch on flags belonging to other types,
// so a lookup of the wrong flag fails there. Type 5 gets no profile even with everything offered.
TEST_F(PrintColour, TheTypeAndTheOfferedConversionsChooseTheProfiles) {
  struct Case {
    const char* what;
    int type;
    bool seps_hexachrome, hexachrome, seps_cmyk, cmyk, rgb;
    bool pcp, pcp_rgb, six_inks;
  } const cases[] = {
      {"separations to CMYK", 3, false, false, true, false, false, true, false, false},
      {"separations to six inks", 3, true, false, false, false, false, true, false, true},
      {"separations, nothing offered", 3, false, true, false, true, true, false, false, false},
      {"raster to CMYK", 1, false, false, false, true, false, true, false, false},
      {"composite to six inks", 2, false, true, false, false, false, true, false, true},
      {"greyscale to RGB", 4, false, false, false, false, true, false, true, false},
      {"raster, nothing offered", 1, true, false, true, false, false, false, false, false},
      {"an unknown type", 5, true, true, true, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.seps_hexachrome = c.seps_hexachrome;
    engine.hexachrome = c.hexachrome;
    engine.seps_cmyk = c.seps_cmyk;
    engine.cmyk = c.cmyk;
    engine.rgb = c.rgb;
    // Every row but the greyscale one expects this pointer gone, so set_printing_pcp has to clear
    // it as well as set it. printing_pcp is left over from the row before in the same way: the
    // third row follows one that set it and expects it cleared.
    separation_hooks().printing_pcp_rgb = &cmm;  // left from an earlier job
    set_printing_pcp(c.type);
    EXPECT_EQ(separation_hooks().printing_pcp == &cmm, c.pcp);
    EXPECT_EQ(separation_hooks().printing_pcp_rgb == &cmm, c.pcp_rgb);
    EXPECT_EQ(is_hexachrome_printing(c.type), c.six_inks);
  }
}

// The engine offers nothing here, yet printing_pcp is set: without a main buffer the offered
// conversions are not what decides.
TEST_F(PrintColour, WithoutADocumentTheProfileStaysWhateverIsOffered) {
  canvas::main_buffer = nullptr;
  set_printing_pcp(1);
  EXPECT_EQ(separation_hooks().printing_pcp, &cmm);
  EXPECT_EQ(separation_hooks().printing_pcp_rgb, nullptr);
}

TEST_F(PrintColour, TheRgbProfileReplacesTheColoursAndKeepsTheTopByte) {
  // Two rows of two pixels, a stride of three.
  std::vector<uint32_t> band = {0x11223344, 0xAA0000FF, 0xDEADBEEF, 0x00FF0000, 0x7F010203, 0x12345678};
  // The stride is counted in pixels, so words 2 and 5 lie between the rows and must come through
  // both calls untouched.
  ApplyProfile(band.data(), 2, 2, 3);
  EXPECT_EQ(band[0], 0x11223344u) << "no profile set, nothing changes";
  separation_hooks().printing_pcp_rgb = &cmm;
  // In 0x11223344 the outer colour bytes change places and the top byte stays, which gives
  // 0x11443322.
  ApplyProfile(band.data(), 2, 2, 3);
  EXPECT_EQ(band,
            (std::vector<uint32_t>{0x11443322, 0xAAFF0000, 0xDEADBEEF, 0x000000FF, 0x7F030201, 0x12345678}));
}

TEST(PrintSettings, TheExchangedValuesFallBackToTheCurrentOnes) {
  StubPrintSystem printers;  // no print server asked
  platform::PrintSystemOverride use_printers(printers);
  printing_state() = PrintingState{};
  PrintSession session;
  ASSERT_TRUE(carbon_init_print(&session));
  // Only the state's own fields are set here, not the settings, so the getters have to fall back
  // to them.
  printing_state().print_type = 3;
  printing_state().size_to_fit = true;
  EXPECT_EQ(GetPrintType(), 3);
  EXPECT_TRUE(GetSizeToFit());
  SetPrintType(1);
  // The state's size_to_fit is still true, so the false read below can come only from the
  // settings, which take precedence once they hold a value.
  printing_state().print_settings->size_to_fit = false;
  EXPECT_EQ(GetPrintType(), 1);
  EXPECT_FALSE(GetSizeToFit());
  SetAppName();
  EXPECT_EQ(printing_state().print_settings->app_name, "Jotterine");
  // The state is global and outlives this test's session, so it goes back to its defaults before
  // the session is destroyed.
  printing_state() = PrintingState{};
}

}  // namespace
