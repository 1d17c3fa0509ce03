// The colour-management facade: every request of the program goes through it to the current
// engine, and it owns the colour-management styles. The built-in engine registers itself when
// the program's facade is first asked for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "colour/CMStyleList.h"
#include "colour/ColourStatus.h"
#include "colour/ITessaryCML.h"

// The name of the styles file in the user folder.
inline constexpr char kCMStylesFileName[] = "KodakOP.ini";

class CTessaryCMM {
 public:
  // A facade without engines (the program's own comes from GetTessaryCMM).
  CTessaryCMM() = default;
  CTessaryCMM(CTessaryCMM const&) = delete;
  CTessaryCMM& operator=(CTessaryCMM const&) = delete;

  // A null engine is ignored; otherwise it joins the list and becomes the current engine. The
  // engine stays the caller's.
  void RegisterCML(ITessaryCML* engine);
  ITessaryCML* CurrentEngine() const { return state_.current; }
  // The first registered engine with that identifier, else null.
  ITessaryCML* GetCMMById(int32_t id) const;

  // A new style list, the styles file in `user_folder` (the program's data folder when empty),
  // then every registered engine started in registration order. Called again it replaces the
  // list with one read afresh.
  void Initialize(std::string const& user_folder = {});
  // The same, left for the facade's next use through GetTessaryCMM (the profile search reads
  // every installed profile, which nothing at start-up needs).
  void InitializeOnFirstUse(std::string const& user_folder = {});
  // Runs the Initialize left waiting, if any.
  void FinishInitialize();
  bool InitializeWaiting() const { return state_.initialize_waiting; }
  // Drops the style list (a workspace switch; Initialize follows).
  void Reset();
  CCMStyleList* GetStyleList() const { return state_.styles.get(); }
  std::string const& GetIniPath() const { return state_.ini_path; }

  // Runs the settings dialog (colour_hooks().show_settings_dialog); confirmed, a changed
  // ColorEngine of the current style picks that engine (the last registered when none has that
  // identifier) and the transforms are rebuilt. True when confirmed.
  bool ShowSettingsDialog();

  // Without an engine: false.
  bool IsSepsHexachromeConversionAvailable() const;
  bool IsHexachromeConversionAvailable() const;
  bool IsSepsCMYKConversionAvailable() const;
  bool IsCMYKConversionAvailable() const;
  bool IsRGBConversionAvailable() const;
  bool ConvertCMYKtoRGB(void const* src, void* dst, int32_t n);
  bool ConvertRGBtoCMYK(void const* src, void* dst, int32_t n);
  bool ConvertRGBtoRGB(void const* src, void* dst, int32_t n);

  // Without an engine: kCMNoEngine.
  int32_t PrepareIETransform(int32_t import_kind, int32_t export_kind);
  int32_t ApplyImportTransform(uint32_t const* src, uint32_t* dst, int32_t n, int32_t channels, int32_t kind);
  int32_t ConvertInternalToSepPrinter(uint32_t const* src, void* dst, int32_t n);
  int32_t GetExportProfileSize(bool rgb, int32_t& size);
  int32_t SaveExportProfileToBuffer(void* buffer, int32_t& size, bool rgb);
  int32_t OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect);

  // Without an engine: nothing (CreateProfileGroups: true, no profile found).
  void MatchPixelsPreview(void const* src, void* dst, int32_t n);
  void SetImportProfile(void const* data, int32_t size);
  bool CreateProfileGroups();
  void FreeAllProfiles();
  // The current engine's names of a profile group (0 input, 1 output, 2 display); none without
  // an engine.
  std::vector<std::string> const& GetProfileStrings(int kind) const;

 private:
  struct State {
    std::string ini_path;  // empty until Initialize
    std::vector<ITessaryCML*> engines;
    ITessaryCML* current = nullptr;
    std::unique_ptr<CCMStyleList> styles;
    bool initialize_waiting = false;
    std::string waiting_folder;
  };
  State state_;
};

// The program's facade, made on first use with the built-in engine as its current engine; an
// Initialize left for first use runs here.
CTessaryCMM& GetTessaryCMM();
