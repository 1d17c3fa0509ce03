// A colour-management engine: finds profiles, builds transforms and runs them over pixels. The
// facade (CTessaryCMM) forwards every request to the current one.
//
// Two pixel layouts occur: memory-ordered pixels of 4 bytes (byte 0 ignored, then red, green,
// blue; CMYK results cyan, magenta, yellow, black in bytes 0..3) and host-ordered 32-bit words
// 0x00RRGGBB (top byte left alone) and 0xCCMMYYKK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A rectangle of host-ordered pixels as the display hands it over: `row_bytes` between rows
// from `base`.
struct CMBitMap {
  uint32_t* base;
  int32_t row_bytes;
};

// A rectangle of a bit map: top and left inclusive, bottom and right exclusive.
struct CMRect {
  int32_t top, left, bottom, right;
};

// Import kinds of PrepareIETransform.
constexpr int32_t kCMImportRGB = 3;
constexpr int32_t kCMImportCMYK = 4;

class ITessaryCML {
 public:
  virtual ~ITessaryCML() = default;
  // Starts the engine, reads the styles, finds the profiles and builds the transforms; true when
  // started.
  virtual bool Initialize() = 0;
  // Releases every profile and transform and stops the engine.
  virtual void DeIntialize() = 0;
  // `size` bytes of ICC data (a document's embedded profile) become the import profile.
  virtual void SetImportProfile(void const* data, int32_t size) = 0;
  // True when no profile could be found.
  virtual bool CreateProfileGroups() = 0;
  // Status; writes the RGB (or CMYK) export profile as file `name` in `folder`.
  virtual int32_t SaveExportProfile(char const* name, bool rgb, std::string const& folder) = 0;
  // Status; the export profile's size in bytes.
  virtual int32_t GetExportProfileSize(bool rgb, int32_t& size) = 0;
  // Status; the export profile into `buffer` of `size` bytes (`size` becomes the bytes written).
  virtual int32_t SaveExportProfileToBuffer(void* buffer, int32_t& size, bool rgb) = 0;
  // Status; builds the import transform of kind kCMImportRGB or kCMImportCMYK (0: none).
  virtual int32_t PrepareIETransform(int32_t import_kind, int32_t export_kind) = 0;
  // Resolves the current style's profile names to profiles and writes the styles file; false
  // when the file could not be written.
  virtual bool CompleteOptions() = 0;
  // True when the transforms were built.
  virtual bool RebuildTransforms() = 0;
  virtual void FreeAllProfiles() = 0;
  // The readable names of a profile group (0 input, 1 output, 2 display) that the last
  // CreateProfileGroups found, for the settings dialog's menus; none by default.
  virtual std::vector<std::string> const& GetProfileStrings2(int kind) const {
    static std::vector<std::string> const none;
    (void)kind;
    return none;
  }
  virtual bool IsSepsHexachromeConversionAvailable() const = 0;
  virtual bool IsHexachromeConversionAvailable() const = 0;
  virtual bool IsSepsCMYKConversionAvailable() const = 0;
  virtual bool IsCMYKConversionAvailable() const = 0;
  virtual bool IsRGBConversionAvailable() const = 0;
  virtual bool IsInternalToSepConvertionAvailable() const = 0;
  // True when the transform from the input device to internal RGB was built.
  virtual bool PrepareTransformForAcquiredImage() = 0;
  // Writes the colours that `n` memory-ordered pixels will show when output; nothing without a
  // preview transform.
  virtual void MatchPixelsPreview(void const* src, void* dst, int32_t n) = 0;
  // Host-ordered acquired pixels to internal RGB; false when the conversion failed.
  virtual bool MatchPixelsAcquire(uint32_t const* src, uint32_t* dst, int32_t n) = 0;
  // Status; `n` host-ordered pixels of `channels` channels (3 RGB, 4 CMYK) of a document being
  // read into host-ordered internal RGB (the top byte of `dst` is left alone).
  virtual int32_t ApplyImportTransform(uint32_t const* src, uint32_t* dst, int32_t n, int32_t channels,
                                       int32_t kind) = 0;
  // Status; host-ordered RGB to the separations printer's inks: 0xCCMMYYKK words, or 6 bytes a
  // pixel for six inks.
  virtual int32_t ConvertInternalToSepPrinter(uint32_t const* src, void* dst, int32_t n) = 0;
  // CMYK in bytes 0..3 to memory-ordered RGB; true when converted.
  virtual bool ConvertCMYKtoRGB(void const* src, void* dst, int32_t n) = 0;
  // Memory-ordered RGB to CMYK in bytes 0..3; true when converted.
  virtual bool ConvertRGBtoCMYK(void const* src, void* dst, int32_t n) = 0;
  // Memory-ordered RGB to packed 3-byte RGB of the printer; true when converted.
  virtual bool ConvertRGBtoRGB(void const* src, void* dst, int32_t n) = 0;
  // Memory-ordered RGB to 6 ink bytes a pixel; true when converted.
  virtual bool ConvertRGBtoHexachrome(void const* src, uint8_t* dst, int32_t n) = 0;
  // Status; converts `rect` of `bitmap` for the output preview into `dst`, which has the bit
  // map's layout.
  virtual int32_t OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect) = 0;
  // Matched against a style's ColorEngine value.
  virtual int32_t GetID() const = 0;
};
