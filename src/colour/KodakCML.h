// The colour-management engine over the outside framework, and the only code that calls it. It
// finds the installed profiles (the system's colour profile folders first, then the user's
// "Color Profiles" folder), sorts them into input, output and display groups with readable
// names, resolves the current style's profile names to profiles, builds the transforms that the
// style's arrows ask for and runs them over rows and rectangles of pixels.
#pragma once

#include <string>
#include <vector>

#include "colour/ITessaryCML.h"
#include "outside/kodakcms/KodakCms.h"

class CTessaryCMM;
struct StyleInfoRecStruct;

class CKodakCML : public ITessaryCML {
 public:
  // Registers itself with `facade`, whose style list and styles file it uses.
  explicit CKodakCML(CTessaryCMM& facade);
  ~CKodakCML() override;
  CKodakCML(CKodakCML const&) = delete;
  CKodakCML& operator=(CKodakCML const&) = delete;

  bool Initialize() override;
  void DeIntialize() override;
  void SetImportProfile(void const* data, int32_t size) override;
  bool CreateProfileGroups() override;
  int32_t SaveExportProfile(char const* name, bool rgb, std::string const& folder) override;
  int32_t GetExportProfileSize(bool rgb, int32_t& size) override;
  int32_t SaveExportProfileToBuffer(void* buffer, int32_t& size, bool rgb) override;
  int32_t PrepareIETransform(int32_t import_kind, int32_t export_kind) override;
  bool CompleteOptions() override;
  bool RebuildTransforms() override;
  void FreeAllProfiles() override;
  bool IsSepsHexachromeConversionAvailable() const override { return separations_ && seps_hexachrome_; }
  bool IsHexachromeConversionAvailable() const override { return CompositeBoth() && comp_hexachrome_; }
  bool IsSepsCMYKConversionAvailable() const override { return separations_ && seps_cmyk_; }
  bool IsCMYKConversionAvailable() const override { return CompositeBoth() && comp_cmyk_; }
  bool IsRGBConversionAvailable() const override { return CompositeBoth() && comp_rgb_; }
  bool IsInternalToSepConvertionAvailable() const override { return separations_ != nullptr; }
  bool PrepareTransformForAcquiredImage() override;
  void MatchPixelsPreview(void const* src, void* dst, int32_t n) override;
  bool MatchPixelsAcquire(uint32_t const* src, uint32_t* dst, int32_t n) override;
  int32_t ApplyImportTransform(uint32_t const* src, uint32_t* dst, int32_t n, int32_t channels,
                               int32_t kind) override;
  int32_t ConvertInternalToSepPrinter(uint32_t const* src, void* dst, int32_t n) override;
  bool ConvertCMYKtoRGB(void const* src, void* dst, int32_t n) override;
  bool ConvertRGBtoCMYK(void const* src, void* dst, int32_t n) override;
  bool ConvertRGBtoRGB(void const* src, void* dst, int32_t n) override;
  bool ConvertRGBtoHexachrome(void const* src, uint8_t* dst, int32_t n) override;
  int32_t OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect) override;
  int32_t GetID() const override { return 0; }

  // The readable names of a group's profiles (0 input, 1 output, 2 display), as the dialogs
  // list them; filled by CreateProfileGroups and emptied once a style has been resolved.
  std::vector<std::string> const& GetProfileStrings2(int kind) const override;
  bool HasPreviewTransform() const { return preview_ != nullptr; }
  bool HasImportTransform() const { return import_ != nullptr; }
  bool HasAcquireTransform() const { return acquire_ != nullptr; }
  // A style that names one printer for both kinds of printing holds one handle.
  bool PrintersShareAProfile() const { return composite_printer_ && composite_printer_ == seps_printer_; }

  // The user's "Color Profiles" folder, with a trailing separator; empty when there is no user
  // folder.
  static std::string ColourProfileFolder();
  // The framework intent for the current style's RGBRenderIntent.
  static int32_t RenderIntentOf(StyleInfoRecStruct const* style);
  // The readable name of a profile: its device maker and model, else its description, else its
  // file name; read from the profile as it is held, so one without a file needs none.
  static std::string GetProfileDesc(SpProfile_t profile);

 private:
  struct Group {
    uint32_t device_class;
    std::vector<SpProfile_t> profiles;
    std::vector<std::string> names;
  };
  StyleInfoRecStruct* CurrentStyle() const;
  bool Arrow(int i) const;
  bool CompositeBoth() const { return composite_ && composite_reverse_; }
  void EmptyGroups();
  void ReleaseTransforms();
  bool CombineTransforms(SpXform_t* result, SpProfile_t const* profiles, int count, bool forward);
  bool CombineTransformsPreview(SpXform_t* result, SpProfile_t const* profiles, int count);
  // A two-profile chain from `source` (intent 0) to the internal profile; false when reported.
  bool ChainToInternal(SpProfile_t source, SpXform_t* result, bool skip_same_name);
  int32_t PrepareImportTransform(int32_t kind);
  SpProfile_t DetermineExportProfile(bool rgb) const;
  bool Evaluate(SpXform_t xform, SpPixelLayout_t const& from, SpPixelLayout_t const& to);
  void kodak_simulate(void const* src, void* dst, int32_t row_bytes, CMRect const& rect);

  CTessaryCMM& facade_;
  SpCallerId_t caller_ = 0;
  SpProfile_t internal_ = nullptr;
  SpProfile_t input_ = nullptr;
  SpProfile_t monitor_ = nullptr;
  SpProfile_t composite_printer_ = nullptr;
  SpProfile_t seps_printer_ = nullptr;
  SpProfile_t embedded_ = nullptr;
  SpProfile_t rgb_default_import_ = nullptr;
  SpProfile_t rgb_const_import_ = nullptr;
  SpProfile_t rgb_const_export_ = nullptr;
  SpProfile_t cmyk_default_import_ = nullptr;
  SpProfile_t cmyk_const_import_ = nullptr;
  SpProfile_t cmyk_const_export_ = nullptr;
  SpXform_t composite_ = nullptr;
  SpXform_t composite_reverse_ = nullptr;
  SpXform_t separations_ = nullptr;
  SpXform_t preview_ = nullptr;
  SpXform_t import_ = nullptr;
  SpXform_t acquire_ = nullptr;
  bool comp_cmyk_ = false, comp_hexachrome_ = false, seps_cmyk_ = false, seps_hexachrome_ = false,
       comp_rgb_ = false;
  int32_t input_render_ = 0;
  Group groups_[3] = {{SpClassInput, {}, {}}, {SpClassOutput, {}, {}}, {SpClassDisplay, {}, {}}};
};

// Shows a framework status to the user: stop alert 6 with the framework's text (entry 4 of
// string list 15501 for a missing file, entry 1 when the framework has none).
void kodak_error(SpStatus_t status);
// Shows `text` the same way.
void dbs(char const* text);
