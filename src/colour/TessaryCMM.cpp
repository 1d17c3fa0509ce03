/*
 * Passes colour requests on to one current engine and gives a fixed answer when there is none.
 * Engines enter through RegisterCML and are held as plain pointers, so they must outlive their use
 * here. Initialize creates the style list and settles the styles path before it starts the
 * engines, either at once or, after InitializeOnFirstUse, when GetTessaryCMM next runs. The
 * settings dialog is the other place where the current engine can change.
 */
#include "colour/TessaryCMM.h"

#include "colour/ColourHooks.h"
#include "colour/KodakCML.h"
#include "kvcore/files/KVFile.h"

void CTessaryCMM::RegisterCML(ITessaryCML* engine) {
  if (!engine) return;
  state_.engines.push_back(engine);
  state_.current = engine;
}

ITessaryCML* CTessaryCMM::GetCMMById(int32_t id) const {
  for (ITessaryCML* e : state_.engines)
    if (e->GetID() == id) return e;
  return nullptr;
}

void CTessaryCMM::Initialize(std::string const& user_folder) {
  // Cleared before the engines start, so a direct Initialize cancels one left waiting, and a
  // GetTessaryCMM call made during start-up does not begin another.
  state_.initialize_waiting = false;
  state_.waiting_folder.clear();
  // The previous list is destroyed here, so pointers obtained earlier from GetStyleList are no
  // longer valid.
  state_.styles = std::make_unique<CCMStyleList>();
  std::string folder = user_folder;
  if (folder.empty()) {
    TKVStringUTF8 support;
    if (TKVFile::GetApplicationSupportPath(support) == kKVNoErr) folder = support.ToUTF8();
  }
  // Without a folder there is no styles file: the styles are used but not kept.
  if (!folder.empty() && folder.back() != TKVFile::GetSeparator()) folder += TKVFile::GetSeparator();
  state_.ini_path = folder.empty() ? std::string() : folder + kCMStylesFileName;
  for (ITessaryCML* e : state_.engines) e->Initialize();
}

void CTessaryCMM::InitializeOnFirstUse(std::string const& user_folder) {
  // Only the request is recorded; a second call before it runs replaces the folder.
  state_.initialize_waiting = true;
  state_.waiting_folder = user_folder;
}

void CTessaryCMM::FinishInitialize() {
  if (!state_.initialize_waiting) return;
  // This has to be a copy: Initialize clears waiting_folder before it reads its argument, so a
  // reference to it would arrive empty and select the default folder.
  const std::string folder = state_.waiting_folder;
  Initialize(folder);
}

// Engines, the current engine and the styles path stay; GetStyleList returns null until the next
// Initialize.
void CTessaryCMM::Reset() { state_.styles.reset(); }

namespace {

int32_t CurrentEngineId(CCMStyleList const* styles) {
  StyleInfoRecStruct const* s = styles ? styles->GetCurrentStyle() : nullptr;
  return s ? s->ColorEngine : 0;
}

}  // namespace

bool CTessaryCMM::ShowSettingsDialog() {
  // Read before the dialog runs, since the engine switch below depends on comparing the style's
  // value before and after it.
  int32_t const before = CurrentEngineId(state_.styles.get());
  auto const run = colour_hooks().show_settings_dialog;
  // Without a hook the dialog counts as cancelled.
  bool const confirmed = run && run();
  if (!state_.current) return confirmed;
  if (!confirmed) {
    state_.current->CompleteOptions();  // the dialog may have rebuilt the profile groups
    return false;
  }
  if (int32_t const after = CurrentEngineId(state_.styles.get()); after != before) {
    ITessaryCML* chosen = GetCMMById(after);
    // The list cannot be empty here, because current is non-null only after RegisterCML has added
    // an engine.
    state_.current = chosen ? chosen : state_.engines.back();
  }
  // These calls come after the switch so that they reach the newly chosen engine.
  state_.current->CompleteOptions();
  state_.current->RebuildTransforms();
  return true;
}

// Each use defines a const member that forwards to the engine's method of the same name.
#define JOT_CMM_TEST(name) \
  bool CTessaryCMM::name() const { return state_.current && state_.current->name(); }
JOT_CMM_TEST(IsSepsHexachromeConversionAvailable)
JOT_CMM_TEST(IsHexachromeConversionAvailable)
JOT_CMM_TEST(IsSepsCMYKConversionAvailable)
JOT_CMM_TEST(IsCMYKConversionAvailable)
JOT_CMM_TEST(IsRGBConversionAvailable)
#undef JOT_CMM_TEST

// A false conversion, not the '!IMP' status read as true, when there is no engine.
bool CTessaryCMM::ConvertCMYKtoRGB(void const* src, void* dst, int32_t n) {
  // Without an engine the call stops before dst is touched.
  return state_.current && state_.current->ConvertCMYKtoRGB(src, dst, n);
}
bool CTessaryCMM::ConvertRGBtoCMYK(void const* src, void* dst, int32_t n) {
  return state_.current && state_.current->ConvertRGBtoCMYK(src, dst, n);
}
bool CTessaryCMM::ConvertRGBtoRGB(void const* src, void* dst, int32_t n) {
  return state_.current && state_.current->ConvertRGBtoRGB(src, dst, n);
}

int32_t CTessaryCMM::PrepareIETransform(int32_t import_kind, int32_t export_kind) {
  return state_.current ? state_.current->PrepareIETransform(import_kind, export_kind) : kCMNoEngine;
}

int32_t CTessaryCMM::ApplyImportTransform(uint32_t const* src, uint32_t* dst, int32_t n, int32_t channels,
                                          int32_t kind) {
  return state_.current ? state_.current->ApplyImportTransform(src, dst, n, channels, kind) : kCMNoEngine;
}

int32_t CTessaryCMM::ConvertInternalToSepPrinter(uint32_t const* src, void* dst, int32_t n) {
  return state_.current ? state_.current->ConvertInternalToSepPrinter(src, dst, n) : kCMNoEngine;
}

int32_t CTessaryCMM::GetExportProfileSize(bool rgb, int32_t& size) {
  // Without an engine size keeps the caller's value, so the status has to be checked before size
  // is used.
  return state_.current ? state_.current->GetExportProfileSize(rgb, size) : kCMNoEngine;
}

int32_t CTessaryCMM::SaveExportProfileToBuffer(void* buffer, int32_t& size, bool rgb) {
  return state_.current ? state_.current->SaveExportProfileToBuffer(buffer, size, rgb) : kCMNoEngine;
}

int32_t CTessaryCMM::OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect) {
  return state_.current ? state_.current->OutputPreview(bitmap, dst, rect) : kCMNoEngine;
}

void CTessaryCMM::MatchPixelsPreview(void const* src, void* dst, int32_t n) {
  if (state_.current) state_.current->MatchPixelsPreview(src, dst, n);
}

void CTessaryCMM::SetImportProfile(void const* data, int32_t size) {
  if (state_.current) state_.current->SetImportProfile(data, size);
}

bool CTessaryCMM::CreateProfileGroups() {
  return state_.current ? state_.current->CreateProfileGroups() : true;
}

void CTessaryCMM::FreeAllProfiles() {
  if (state_.current) state_.current->FreeAllProfiles();
}

std::vector<std::string> const& CTessaryCMM::GetProfileStrings(int kind) const {
  // The result is a reference, so the empty list needs static storage to outlive the call.
  static std::vector<std::string> const none;
  return state_.current ? state_.current->GetProfileStrings2(kind) : none;
}

CTessaryCMM& GetTessaryCMM() {
  static CTessaryCMM cmm;
  // The engine is built after the facade it refers to and is therefore destroyed before it. It
  // also has to be registered before FinishInitialize, whose start-up loop reaches only engines
  // already in the list.
  static CKodakCML engine(cmm);  // registers itself
  // This runs on every call, not just the first, so an Initialize deferred later is still picked
  // up by the next request.
  cmm.FinishInitialize();
  return cmm;
}
