/*
 * Implements the colour engine on top of the Sp profile library. A search fills three groups of
 * profile handles, CompleteOptions hands the ones named by the current style to the profile fields
 * and releases the rest, and RebuildTransforms chains those fields into the separation, composite
 * and preview transforms. These steps depend on each other and must run in that order. Import and
 * acquire transforms are built separately, on request. The conversion methods only describe pixel
 * layouts and run a finished transform; they refuse when it is absent, and library errors are
 * shown through an alert.
 */
#include "colour/KodakCML.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>

#include "base/ParamText.h"
#include "colour/CMStyleList.h"
#include "colour/ColourHooks.h"
#include "colour/ColourStatus.h"
#include "colour/StyleIniFile.h"
#include "colour/TessaryCMM.h"
#include "framework/IndexString.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"

static_assert(std::endian::native == std::endian::little,
              "host-ordered pixels are taken as B, G, R, X bytes");

namespace {

constexpr int kMaxProfiles = 200;
constexpr short kAlertColourEngine = 6;
constexpr short kEngineStrings = 15501;
constexpr short kNoTextEntry = 1;
constexpr short kMissingFileEntry = 4;
enum GroupIndex { kInputGroup, kOutputGroup, kDisplayGroup };

void Release(SpProfile_t& p) {
  if (p) SpProfileFree(&p);
}
void Release(SpXform_t& x) {
  if (x) SpXformFree(&x);
}

// `columns` x `rows` 8-bit pixels of `pixel_bytes` with the channels at the given bytes.
SpPixelLayout_t Layout(void const* base, int32_t columns, int32_t rows, int32_t pixel_bytes,
                       int32_t row_bytes, std::initializer_list<int32_t> offsets) {
  // The layout struct has one non-const base for sources and destinations alike, hence the cast; a
  // source passed here is meant only to be read.
  SpPixelLayout_t l{
      columns, rows, pixel_bytes, row_bytes, int32_t(offsets.size()), {}, const_cast<void*>(base)};
  std::copy(offsets.begin(), offsets.end(), l.channel_offsets);
  return l;
}
SpPixelLayout_t MemoryRGB(void const* base, int32_t n) { return Layout(base, n, 1, 4, n * 4, {1, 2, 3}); }
// On a little-endian host the word 0x00RRGGBB lies in memory as blue, green, red, top byte. Red is
// therefore at byte 2, green at 1 and blue at 0, while byte 3 is not named as a channel.
SpPixelLayout_t HostRGB(void const* base, int32_t n) { return Layout(base, n, 1, 4, n * 4, {2, 1, 0}); }

std::string IndexText(short entry) {
  TKVStringUTF8 text;
  GetIndexString(text, kEngineStrings, entry);
  return text.ToUTF8();
}

}  // namespace

void dbs(char const* text) {
  // The text is stored as parameter 0 before the alert is raised, so that the alert can show it.
  // Without a stop_alrt hook the text is set and nothing appears.
  platform::setParamText(0, text ? text : "");
  if (auto const alert = colour_hooks().stop_alrt) alert(kAlertColourEngine);
}

// A missing file gets its own text from the string list. Other statuses use the library's wording,
// and a status the library has no text for falls back to a general entry, so the user is told
// something in each case.
void kodak_error(SpStatus_t status) {
  char text[256] = {};
  if (status == SpStatFileNotFound) return dbs(IndexText(kMissingFileEntry).c_str());
  if (SpGetErrorText(status, sizeof text, text) != SpStatSuccess) return dbs(IndexText(kNoTextEntry).c_str());
  dbs(text);
}

CKodakCML::CKodakCML(CTessaryCMM& facade) : facade_(facade) { facade.RegisterCML(this); }

CKodakCML::~CKodakCML() { DeIntialize(); }

// An empty result means the support folder could not be found; CreateProfileGroups then skips its
// second search.
std::string CKodakCML::ColourProfileFolder() {
  TKVStringUTF8 folder;
  if (TKVFile::GetApplicationSupportPath(folder) != kKVNoErr) return {};
  return folder.ToUTF8() + "Color Profiles" + TKVFile::GetSeparator();
}

StyleInfoRecStruct* CKodakCML::CurrentStyle() const {
  CCMStyleList const* list = facade_.GetStyleList();
  return list ? list->GetCurrentStyle() : nullptr;
}

// Without a current style, or with an index outside the array, the arrow counts as off.
// RebuildTransforms can therefore test arrows without checking for a style first.
bool CKodakCML::Arrow(int i) const {
  StyleInfoRecStruct const* s = CurrentStyle();
  return s && i >= 0 && i < kStyleArrowCount && s->ArrowStates[i];
}

int32_t CKodakCML::RenderIntentOf(StyleInfoRecStruct const* style) {
  // The style's value is an index into this table: 0 selects the profile's own default and 1 to 4
  // select intents 0 to 3. A missing style or a value such as 5 or -1 gives the relative intent.
  constexpr int32_t kIntents[] = {SpIntentProfileDefault, 0, 1, 2, 3};
  if (!style || style->RGBRenderIntent < 0 || style->RGBRenderIntent >= int32_t(std::size(kIntents)))
    return SpIntentRelative;
  return kIntents[style->RGBRenderIntent];
}

bool CKodakCML::Initialize() {
  // A nonzero caller_ means the library is already running, so a repeated call reloads styles and
  // profiles without starting it again.
  if (caller_ == 0) SpInitialize(&caller_);
  if (CCMStyleList* list = facade_.GetStyleList()) {
    // A damaged file loses none of its styles: the list says why and keeps the file aside.
    list->Restore(facade_.GetIniPath());
  }
  // The order matters: the styles restored above supply the profile names, the groups supply the
  // handles to match them with, and the transforms need the profile fields that CompleteOptions
  // fills.
  CreateProfileGroups();
  CompleteOptions();
  RebuildTransforms();
  return true;
}

void CKodakCML::DeIntialize() {
  // Every handle is given back before SpTerminate ends the session it was obtained in. The
  // conversion flags are cleared as well, so they do not describe printers that are gone.
  FreeAllProfiles();
  EmptyGroups();
  ReleaseTransforms();
  Release(import_);
  Release(acquire_);
  comp_cmyk_ = comp_hexachrome_ = seps_cmyk_ = seps_hexachrome_ = comp_rgb_ = false;
  if (caller_ != 0) SpTerminate(&caller_);
}

void CKodakCML::SetImportProfile(void const* data, int32_t size) {
  // The previous document's profile goes first, so a failed load leaves no embedded profile and
  // the import uses the style's default instead. FreeAllProfiles drops this handle too, so a
  // document's profile must be set after CompleteOptions has run.
  Release(embedded_);
  if (SpStatus_t const status = SpProfileLoadFromBuffer(caller_, data, size, &embedded_);
      status != SpStatSuccess) {
    embedded_ = nullptr;
    kodak_error(status);
  }
}

// The groups own their handles only between CreateProfileGroups and CompleteOptions.
// CompleteOptions clears the lists after moving handles to the profile fields, so what is released
// here is not held by a field.
void CKodakCML::EmptyGroups() {
  for (Group& g : groups_) {
    for (SpProfile_t& p : g.profiles) Release(p);
    g.profiles.clear();
    g.names.clear();
  }
}

void CKodakCML::ReleaseTransforms() {
  // import_ and acquire_ are not in this list: they are built by their own Prepare methods, and
  // RebuildTransforms would not bring them back.
  for (SpXform_t* x : {&composite_, &composite_reverse_, &separations_, &preview_}) Release(*x);
}

// The text returned here is also the key by which styles name their profiles, so changing its form
// would stop saved styles from matching. Maker and model are used only when both can be read; then
// come the description, the file name without its folder, and finally an empty string.
std::string CKodakCML::GetProfileDesc(SpProfile_t profile) {
  char maker[256] = {}, model[256] = {};
  bool const has_maker = SpProfileGetTagText(profile, SpTagDeviceMaker, sizeof maker, maker) == SpStatSuccess;
  bool const has_model = SpProfileGetTagText(profile, SpTagDeviceModel, sizeof model, model) == SpStatSuccess;
  if (has_maker && has_model) return std::string(maker) + " " + model;
  char text[256] = {};
  if (SpProfileGetTagText(profile, SpTagDescription, sizeof text, text) == SpStatSuccess) return text;
  if (SpProfileGetFileName(profile, sizeof text, text) == SpStatSuccess)
    return std::filesystem::path(text).filename().string();
  return {};
}

bool CKodakCML::CreateProfileGroups() {
  EmptyGroups();
  std::vector<SpProfile_t> list(kMaxProfiles, nullptr);
  SpSearchCriterion_t const every{SpSearchAll, 0};
  SpSearch_t const all{1, &every};
  int32_t found1 = 0, found2 = 0;
  if (SpStatus_t const s = SpProfileSearch(caller_, nullptr, &all, list.data(), kMaxProfiles, &found1);
      s != SpStatSuccess) {
    kodak_error(s);
    found1 = 0;
  }
  found1 = std::clamp(found1, 0, kMaxProfiles);
  // The second search appends to the first within the same array. With 150 profiles found, it
  // starts at entry 150 and may add at most 50, keeping the total within kMaxProfiles.
  if (std::string const user = ColourProfileFolder(); !user.empty() && found1 < kMaxProfiles) {
    SpSearchLocation_t const where{{user}};
    if (SpStatus_t const s =
            SpProfileSearch(caller_, &where, &all, list.data() + found1, kMaxProfiles - found1, &found2);
        s != SpStatSuccess) {
      kodak_error(s);
      found2 = 0;
    }
  }
  int32_t count = std::min(found1 + std::max(found2, 0), kMaxProfiles);
  if (count == 0) {
    dbs("get_all_profiles returned NULL");
    return true;
  }
  SpProfile_t* rest = list.data();
  // Each refinement is expected to gather its matches at the front of the remaining range. With 10
  // profiles and 4 matches, entries 0 to 3 join the group and the next class searches the 6 from
  // entry 4 on. A profile thus lands in at most one group, and a failed refinement leaves its
  // candidates for the next class.
  for (Group& g : groups_) {
    SpSearchCriterion_t const by_class{SpSearchDeviceClass, g.device_class};
    SpSearch_t const of_class{1, &by_class};
    int32_t matched = 0;
    if (SpStatus_t const s = SpProfileSearchRefine(&of_class, rest, count, &matched); s != SpStatSuccess) {
      kodak_error(s);
      matched = 0;
    }
    for (int32_t i = 0; i < matched; ++i) {
      g.profiles.push_back(rest[i]);
      g.names.push_back(GetProfileDesc(rest[i]));
    }
    rest += matched;
    count -= matched;
  }
  // Profiles of no wanted class belong to no group, so this is the last place that can release
  // them.
  for (int32_t i = 0; i < count; ++i) Release(rest[i]);
  return false;
}

// A kind outside 0 to 2 is clamped: -1 gives the input names and 7 the display names. The
// reference is to the live list, which CompleteOptions empties, so the names must be read or
// copied before that call.
std::vector<std::string> const& CKodakCML::GetProfileStrings2(int kind) const {
  return groups_[std::clamp(kind, 0, 2)].names;
}

// Needs freshly filled groups. It empties them at the end, so a second call without
// CreateProfileGroups in between would match nothing, blank every profile name in the style and
// write that to the styles file.
bool CKodakCML::CompleteOptions() {
  FreeAllProfiles();
  StyleInfoRecStruct* style = CurrentStyle();
  std::vector<bool> used[3];
  for (int g = 0; g < 3; ++g) used[g].assign(groups_[g].profiles.size(), false);
  if (style) {
    using NameField = char(StyleInfoRecStruct::*)[kStyleNameSize];
    constexpr int kRGBLookup = -1;
    struct Field {
      NameField name;
      int group;  // or kRGBLookup: the display names, then the input names
      SpProfile_t CKodakCML::*profile;
    };
    static constexpr Field kFields[] = {
        {&StyleInfoRecStruct::InputProf, kInputGroup, &CKodakCML::input_},
        {&StyleInfoRecStruct::CompPrinterProf, kOutputGroup, &CKodakCML::composite_printer_},
        {&StyleInfoRecStruct::MonitorProf, kDisplayGroup, &CKodakCML::monitor_},
        {&StyleInfoRecStruct::SepsPrinterProf, kOutputGroup, &CKodakCML::seps_printer_},
        {&StyleInfoRecStruct::InternalProf, kRGBLookup, &CKodakCML::internal_},
        {&StyleInfoRecStruct::RGBDfltImportProf, kRGBLookup, &CKodakCML::rgb_default_import_},
        {&StyleInfoRecStruct::RGBConstImportProf, kRGBLookup, &CKodakCML::rgb_const_import_},
        {&StyleInfoRecStruct::RGBConstExportProf, kRGBLookup, &CKodakCML::rgb_const_export_},
        {&StyleInfoRecStruct::CMYKDfltImportProf, kOutputGroup, &CKodakCML::cmyk_default_import_},
        {&StyleInfoRecStruct::CMYKConstImportProf, kOutputGroup, &CKodakCML::cmyk_const_import_},
        {&StyleInfoRecStruct::CMYKConstExportProf, kOutputGroup, &CKodakCML::cmyk_const_export_},
    };
    for (Field const& f : kFields) {
      char* name = style->*f.name;
      int group = -1, index = -1;
      auto find = [&](int g) {
        auto const& names = groups_[g].names;
        auto const it = std::find(names.begin(), names.end(), std::string(name));
        if (it == names.end()) return false;
        group = g;
        index = int(it - names.begin());
        return true;
      };
      if (*name) {
        // The || stops at the first hit, so a display profile wins over an input profile of the
        // same name. Within one group the earliest entry wins.
        if (f.group == kRGBLookup) find(kDisplayGroup) || find(kInputGroup);
        else find(f.group);
      }
      // The search above has already read the old name, so the field can be cleared now. Clearing
      // all of it and copying at most kStyleNameSize - 1 bytes keeps the name terminated.
      std::memset(name, 0, kStyleNameSize);
      if (index < 0) continue;  // a name in no list ends empty
      this->*f.profile = groups_[group].profiles[size_t(index)];
      std::string const& listed = groups_[group].names[size_t(index)];
      std::memcpy(name, listed.data(), std::min(listed.size(), kStyleNameSize - 1));
      // Two fields may take the same entry and then share one handle. The mark keeps that handle
      // from being released below, and FreeAllProfiles later frees it once.
      used[group][size_t(index)] = true;
    }
  }
  // What no field took is released; the next search fills the groups again.
  for (int g = 0; g < 3; ++g) {
    for (size_t i = 0; i < groups_[g].profiles.size(); ++i)
      if (!used[g][i]) Release(groups_[g].profiles[i]);
    groups_[g].profiles.clear();
    groups_[g].names.clear();
  }
  CCMStyleList* list = facade_.GetStyleList();
  return list && list->update_ini_file(facade_.GetIniPath());
}

void CKodakCML::FreeAllProfiles() {
  SpProfile_t* const fields[] = {&internal_,
                                 &input_,
                                 &monitor_,
                                 &composite_printer_,
                                 &seps_printer_,
                                 &embedded_,
                                 &rgb_default_import_,
                                 &rgb_const_import_,
                                 &rgb_const_export_,
                                 &cmyk_default_import_,
                                 &cmyk_const_import_,
                                 &cmyk_const_export_};
  // A handle several fields hold is released once.
  for (SpProfile_t* field : fields) {
    // If internal_ and monitor_ hold the same handle, both are nulled here and the copy is freed
    // once; the loop then finds monitor_ null and skips it.
    SpProfile_t const p = *field;
    if (!p) continue;
    for (SpProfile_t* other : fields)
      if (*other == p) *other = nullptr;
    SpProfile_t doomed = p;
    SpProfileFree(&doomed);
  }
}

// Builds one transform from 2 to 5 profiles. With forward false the chain runs backwards: for A,
// B, C the pieces are C as input, B as middle and A as output. The old result is released only
// once every piece has been fetched, so a failed fetch leaves it in place.
bool CKodakCML::CombineTransforms(SpXform_t* result, SpProfile_t const* profiles, int count, bool forward) {
  if (count < 2 || count > 5) return false;
  int32_t const intent = RenderIntentOf(CurrentStyle());
  std::vector<SpXform_t> xforms(size_t(count), nullptr);
  bool got = true;
  for (int i = 0; i < count && got; ++i) {
    SpProfile_t const p = forward ? profiles[i] : profiles[count - 1 - i];
    bool const first = i == 0, last = i == count - 1;
    // The first profile of the given order enters with the input rendering, whichever way the
    // chain runs.
    bool const source_end = forward ? first : last;
    int32_t const kind = first ? SpXformInput : last ? SpXformOutput : SpXformMiddle;
    int32_t const use = source_end ? input_render_ : intent;
    if (SpStatus_t const s = SpXformGet(p, use, kind, &xforms[size_t(i)]); s != SpStatSuccess) {
      kodak_error(s);
      got = false;
    }
  }
  bool ok = false;
  if (got) {
    Release(*result);
    int32_t failing = -1;
    if (SpStatus_t const s = SpCombineXforms(count, xforms.data(), result, &failing); s != SpStatSuccess) {
      kodak_error(s);
      *result = nullptr;
      Release(separations_);
    } else {
      ok = true;
    }
  }
  // The pieces are released on success and failure alike; only the combined transform is kept.
  // Entries never fetched are still null and are skipped.
  for (SpXform_t& x : xforms) Release(x);
  return ok;
}

bool CKodakCML::CombineTransformsPreview(SpXform_t* result, SpProfile_t const* profiles, int count) {
  if (count < 2 || count > 5) return false;
  int32_t const intent = RenderIntentOf(CurrentStyle());
  std::vector<SpXform_t> xforms(size_t(count), nullptr);
  bool got = true;
  for (int i = 0; i < count && got; ++i) {
    bool const first = i == 0, last = i == count - 1;
    // The last step, to the monitor, uses rendering 0. In a chain of two the first does as well,
    // so the style's intent has no effect; with a printer in between, it governs every step but
    // the last.
    int32_t const use = first ? (count == 2 ? 0 : intent) : last ? 0 : intent;
    int32_t const kind = first ? SpXformInput : last ? SpXformOutput : SpXformMiddle;
    if (SpStatus_t const s = SpXformGet(profiles[i], use, kind, &xforms[size_t(i)]); s != SpStatSuccess) {
      kodak_error(s);
      got = false;
    }
  }
  bool ok = false;
  if (got) {
    Release(*result);
    int32_t failing = -1;
    if (SpStatus_t const s = SpCombineXforms(count, xforms.data(), result, &failing); s != SpStatSuccess) {
      kodak_error(s);
      *result = nullptr;
    } else {
      ok = true;
    }
  }
  for (SpXform_t& x : xforms) Release(x);
  return ok;
}

namespace {

// A null profile or an unreadable header gives 0. None of the colour space flags is then set, and
// the conversions that test them refuse.
uint32_t SpaceOf(SpProfile_t p) {
  SpHeader_t header{};
  return p && SpProfileGetHeader(p, &header) == SpStatSuccess ? header.color_space : 0;
}

}  // namespace

bool CKodakCML::RebuildTransforms() {
  ReleaseTransforms();
  if (!internal_) return false;

  seps_cmyk_ = seps_hexachrome_ = false;
  if (Arrow(4) && seps_printer_) {
    uint32_t const space = SpaceOf(seps_printer_);
    seps_hexachrome_ = space == SpSpaceSixInk;
    seps_cmyk_ = space == SpSpaceCMYK;
    SpProfile_t const chain[] = {internal_, seps_printer_};
    // input_render_ is a member that CombineTransforms reads for the source end of the chain. It
    // is raised for the separations only and put back before the result is tested, so the early
    // return cannot leave it raised for the composite chains.
    input_render_ = 2;
    bool const built = CombineTransforms(&separations_, chain, 2, true);
    input_render_ = 0;
    if (!built) return false;
  }

  comp_cmyk_ = comp_hexachrome_ = comp_rgb_ = false;
  if (composite_printer_) {
    uint32_t const space = SpaceOf(composite_printer_);
    comp_hexachrome_ = space == SpSpaceSixInk;
    comp_cmyk_ = space == SpSpaceCMYK;
    comp_rgb_ = space == SpSpaceRGB;
    // Arrow 3 goes straight to the composite printer. Otherwise arrows 4 and 8 together route
    // through the separations printer, so the composite imitates it. With neither, both composite
    // transforms stay null and that is not an error.
    std::vector<SpProfile_t> chain;
    if (Arrow(3)) chain = {internal_, composite_printer_};
    else if (Arrow(4) && Arrow(8) && seps_printer_) chain = {internal_, seps_printer_, composite_printer_};
    if (!chain.empty()) {
      if (!CombineTransforms(&composite_, chain.data(), int(chain.size()), true)) return false;
      if (!CombineTransforms(&composite_reverse_, chain.data(), int(chain.size()), false)) return false;
    }
  }

  if (!monitor_) return true;
  // The first match wins: arrow 5 shows internal colours directly, arrows 4 and 7 show the
  // separations printer, and arrow 6 shows the composite printer by whichever route arrows 3, 4
  // and 8 select. When no route is complete there is no preview, and the rebuild still counts as
  // successful.
  std::vector<SpProfile_t> chain;
  if (Arrow(5)) chain = {internal_, monitor_};
  else if (Arrow(4) && Arrow(7) && seps_printer_) chain = {internal_, seps_printer_, monitor_};
  else if (!Arrow(6)) return true;
  else if (Arrow(3) && composite_printer_) chain = {internal_, composite_printer_, monitor_};
  else if (Arrow(4) && Arrow(8) && seps_printer_ && composite_printer_)
    chain = {internal_, seps_printer_, composite_printer_, monitor_};
  else return true;
  return CombineTransformsPreview(&preview_, chain.data(), int(chain.size()));
}

// Joins a source profile to the internal space. With skip_same_name and equal descriptions it
// returns true without writing the result, so the caller must have released and cleared that
// beforehand. Both pieces are fetched before the names are compared, so an unusable profile is
// reported even then.
bool CKodakCML::ChainToInternal(SpProfile_t source, SpXform_t* result, bool skip_same_name) {
  SpXform_t parts[2] = {};
  bool ok = true;
  if (SpStatus_t const s = SpXformGet(source, 0, SpXformInput, &parts[0]); s != SpStatSuccess) {
    kodak_error(s);
    ok = false;
  } else if (SpStatus_t const s2 =
                 SpXformGet(internal_, RenderIntentOf(CurrentStyle()), SpXformOutput, &parts[1]);
             s2 != SpStatSuccess) {
    kodak_error(s2);
    ok = false;
  }
  if (ok && !(skip_same_name &&
              LocalStricmp(GetProfileDesc(source).c_str(), GetProfileDesc(internal_).c_str()) == 0)) {
    int32_t failing = -1;
    if (SpStatus_t const s = SpCombineXforms(2, parts, result, &failing); s != SpStatSuccess) {
      kodak_error(s);
      *result = nullptr;
      ok = false;
    }
  }
  for (SpXform_t& x : parts) Release(x);
  return ok;
}

int32_t CKodakCML::PrepareImportTransform(int32_t kind) {
  StyleInfoRecStruct const* style = CurrentStyle();
  if ((kind != kCMImportRGB && kind != kCMImportCMYK) || !internal_ || !style) return kCMParameter;
  Release(import_);
  bool const rgb = kind == kCMImportRGB;
  int32_t const action = rgb ? style->RGBImportAction : style->CMYKImportAction;
  SpProfile_t source = nullptr;
  // Action 0 prefers the document's embedded profile and falls back to the style's default for its
  // kind. Action 1 uses the style's constant profile and ignores an embedded one.
  if (action == 0) source = embedded_ ? embedded_ : rgb ? rgb_default_import_ : cmyk_default_import_;
  else if (action == 1) source = rgb ? rgb_const_import_ : cmyk_const_import_;
  if (!source) return kCMParameter;  // action 2: not converted
  // A document in the internal space itself (by name, ignoring case) needs no conversion.
  return ChainToInternal(source, &import_, true) ? kCMSuccess : kCMParameter;
}

// A kind of 0 skips its half, so two zeros succeed and leave import_ as it was.
int32_t CKodakCML::PrepareIETransform(int32_t import_kind, int32_t export_kind) {
  if (import_kind != 0 && PrepareImportTransform(import_kind) != kCMSuccess) return kCMParameter;
  if (export_kind == 0) return kCMSuccess;
  return PrepareImportTransform(export_kind) == kCMSuccess ? kCMSuccess : kCMParameter;
}

bool CKodakCML::PrepareTransformForAcquiredImage() {
  if (!input_ || !internal_ || !Arrow(0)) return false;
  // Released only after the checks, so a refused call leaves an earlier acquire transform in
  // place.
  Release(acquire_);
  return ChainToInternal(input_, &acquire_, false);
}

// The handle returned still belongs to its field and must not be freed by the caller. Null, from a
// missing style, an action other than 0 and 1 or an unfilled field, makes the three export methods
// answer kCMParameter.
SpProfile_t CKodakCML::DetermineExportProfile(bool rgb) const {
  StyleInfoRecStruct const* style = CurrentStyle();
  if (!style) return nullptr;
  int32_t const action = rgb ? style->RGBExportAction : style->CMYKExportAction;
  if (action == 0) return rgb ? internal_ : seps_printer_;
  if (action == 1) return rgb ? rgb_const_export_ : cmyk_const_export_;
  return nullptr;
}

int32_t CKodakCML::SaveExportProfile(char const* name, bool rgb, std::string const& folder) {
  SpProfile_t const profile = DetermineExportProfile(rgb);
  if (!profile || !name) return kCMParameter;
  std::string path = folder;
  // A separator is added only when the folder lacks one. An empty folder gets none, which leaves
  // the name relative instead of turning it into a path from the root.
  if (!path.empty() && path.back() != TKVFile::GetSeparator()) path += TKVFile::GetSeparator();
  path += name;
  if (SpStatus_t const s = SpProfileSaveProfile(profile, path.c_str()); s != SpStatSuccess) {
    kodak_error(s);
    return kCMParameter;
  }
  return kCMSuccess;
}

int32_t CKodakCML::GetExportProfileSize(bool rgb, int32_t& size) {
  SpProfile_t const profile = DetermineExportProfile(rgb);
  return profile ? SpProfileGetProfileSize(profile, &size) : kCMParameter;
}

int32_t CKodakCML::SaveExportProfileToBuffer(void* buffer, int32_t& size, bool rgb) {
  SpProfile_t const profile = DetermineExportProfile(rgb);
  return profile ? SpProfileSaveToBuffer(profile, buffer, &size) : kCMParameter;
}

bool CKodakCML::Evaluate(SpXform_t xform, SpPixelLayout_t const& from, SpPixelLayout_t const& to) {
  // An empty run succeeds without calling the library, provided the transform exists; a missing
  // transform fails whatever the count.
  if (!xform || from.columns <= 0) return xform != nullptr;
  SpStatus_t const s = SpEvaluate(xform, &from, &to);
  if (s != SpStatSuccess) kodak_error(s);
  return s == SpStatSuccess;
}

void CKodakCML::kodak_simulate(void const* src, void* dst, int32_t row_bytes, CMRect const& rect) {
  if (!preview_) return;
  int32_t const columns = rect.right - rect.left, rows = rect.bottom - rect.top;
  if (columns <= 0 || rows <= 0) return;
  SpPixelLayout_t const from = Layout(src, columns, rows, 4, row_bytes, {1, 2, 3});
  SpPixelLayout_t const to = Layout(dst, columns, rows, 4, row_bytes, {1, 2, 3});
  if (SpStatus_t const s = SpEvaluate(preview_, &from, &to); s != SpStatSuccess) {
    kodak_error(s);
    // Dropping the transform also keeps a lasting fault from raising an alert for every strip of
    // pixels drawn.
    Release(preview_);  // later previews do nothing until the next rebuild
  }
}

void CKodakCML::MatchPixelsPreview(void const* src, void* dst, int32_t n) {
  if (!src || !dst || n <= 0) return;
  kodak_simulate(src, dst, 0, CMRect{0, 0, 1, n});
}

bool CKodakCML::MatchPixelsAcquire(uint32_t const* src, uint32_t* dst, int32_t n) {
  if (!acquire_) return false;
  if (!src || !dst || n < 0) return false;
  return Evaluate(acquire_, HostRGB(src, n), HostRGB(dst, n));
}

int32_t CKodakCML::ApplyImportTransform(uint32_t const* src, uint32_t* dst, int32_t n, int32_t channels,
                                        int32_t) {
  if (!import_) return kCMParameter;
  if (!src || !dst || n < 0 || (channels != 3 && channels != 4)) return kCMParameter;
  // A CMYK word 0xCCMMYYKK lies in memory as black, yellow, magenta, cyan, so the channels are
  // listed from byte 3 down to byte 0. The result is always RGB, whichever source is read.
  SpPixelLayout_t const from = channels == 3 ? HostRGB(src, n) : Layout(src, n, 1, 4, n * 4, {3, 2, 1, 0});
  return Evaluate(import_, from, HostRGB(dst, n)) ? kCMSuccess : kCMParameter;
}

int32_t CKodakCML::ConvertInternalToSepPrinter(uint32_t const* src, void* dst, int32_t n) {
  if (!separations_) return kCMNotAvailable;
  if (!src || !dst || n < 0) return kCMParameter;
  SpPixelLayout_t to{};
  // The flags come from the printer profile's header and decide how wide dst must be: 10 pixels
  // need 40 bytes for CMYK and 60 for six inks.
  if (seps_cmyk_) to = Layout(dst, n, 1, 4, n * 4, {3, 2, 1, 0});
  else if (seps_hexachrome_) to = Layout(dst, n, 1, 6, n * 6, {0, 1, 2, 3, 4, 5});
  else return kCMParameter;
  return Evaluate(separations_, HostRGB(src, n), to) ? kCMSuccess : kCMParameter;
}

// The composite conversions say whether the evaluation succeeded.
bool CKodakCML::ConvertCMYKtoRGB(void const* src, void* dst, int32_t n) {
  // composite_reverse_ runs from the printer back to internal RGB, so this works only when the
  // composite printer is a CMYK one. The flag matters because the transform exists for other
  // printers too, whose pixels do not have this layout.
  if (!composite_reverse_ || !comp_cmyk_ || !src || !dst || n < 0) return false;
  return Evaluate(composite_reverse_, Layout(src, n, 1, 4, n * 4, {0, 1, 2, 3}), MemoryRGB(dst, n));
}

bool CKodakCML::ConvertRGBtoCMYK(void const* src, void* dst, int32_t n) {
  if (!composite_ || !comp_cmyk_ || !src || !dst || n < 0) return false;
  return Evaluate(composite_, MemoryRGB(src, n), Layout(dst, n, 1, 4, n * 4, {0, 1, 2, 3}));
}

bool CKodakCML::ConvertRGBtoRGB(void const* src, void* dst, int32_t n) {
  if (!composite_ || !comp_rgb_ || !src || !dst || n < 0) return false;
  // The destination is packed: 10 pixels take 40 bytes in and 30 bytes out, so src and dst advance
  // at different rates.
  return Evaluate(composite_, MemoryRGB(src, n), Layout(dst, n, 1, 3, n * 3, {0, 1, 2}));
}

bool CKodakCML::ConvertRGBtoHexachrome(void const* src, uint8_t* dst, int32_t n) {
  if (!composite_ || !comp_hexachrome_ || !src || !dst || n < 0) return false;
  return Evaluate(composite_, MemoryRGB(src, n), Layout(dst, n, 1, 6, n * 6, {0, 1, 2, 3, 4, 5}));
}

int32_t CKodakCML::OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect) {
  if (!preview_) return kCMNotAvailable;
  if (!bitmap.base || !dst || rect.bottom <= rect.top || rect.right <= rect.left) return kCMParameter;
  // Row bytes carry no flag bits here, so rows wider than 4095 pixels keep their offset.
  int32_t const row_bytes = bitmap.row_bytes;
  // Counted in pixels, not bytes. With row_bytes 16640, top 2 and left 3 it is 4160 * 2 + 3 =
  // 8323. The same offset is applied to dst, so dst must point at the start of a full-sized map,
  // not at the rectangle's own corner.
  std::ptrdiff_t const first = std::ptrdiff_t(row_bytes / 4) * rect.top + rect.left;
  int32_t const columns = rect.right - rect.left, rows = rect.bottom - rect.top;
  SpPixelLayout_t const from = Layout(bitmap.base + first, columns, rows, 4, row_bytes, {2, 1, 0});
  SpPixelLayout_t const to = Layout(dst + first, columns, rows, 4, row_bytes, {2, 1, 0});
  SpStatus_t const s = SpEvaluate(preview_, &from, &to);
  if (s == SpStatSuccess) return kCMSuccess;
  kodak_error(s);
  Release(preview_);  // later previews do nothing until the next rebuild
  return kCMParameter;
}
