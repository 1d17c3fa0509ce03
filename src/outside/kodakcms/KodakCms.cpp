/*
 * Offers profile and transform calls that return a status, carried out by LittleCMS, which is
 * loaded at run time. Profiles are found, loaded or made as SpProfileRec objects that the caller
 * frees. SpXformGet turns one profile into a single-link transform, SpCombineXforms joins two to
 * five of those into a chain, and SpEvaluate runs pixels through a chain. Each stage copies what
 * it needs from the one before, so earlier objects may be freed as soon as the next is made.
 */
#include "outside/kodakcms/KodakCms.h"

#include <lcms2.h>

#include "outside/kodakcms/LcmsLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace {

// Every call below follows a profile opened or made through it: the functions that open or make
// one check first that the library could be loaded (NoEngine() says when not).
const kodakcms::LcmsLibrary& Lcms() { return *kodakcms::loadLcms(); }
bool NoEngine() { return kodakcms::loadLcms() == nullptr; }

}  // namespace

// Owns its LittleCMS handle and closes it when deleted. It must not be copied, or the same handle
// would be closed twice.
struct SpProfileRec {
  cmsHPROFILE handle = nullptr;
  std::string path;  // empty for a profile made in memory
  ~SpProfileRec() {
    if (handle) Lcms().cmsCloseProfile(handle);
  }
};

// A single-profile transform keeps its own copy of the profile, so that the profile may be freed
// before the chain is used; a chain makes its LittleCMS transform for each pair of pixel formats
// the first time they are evaluated.
struct SpXformRec {
  // One profile of a chain: its serialized bytes, the rendering intent already settled to a
  // LittleCMS number, and its place as input, middle or output.
  struct Link {
    std::vector<uint8_t> profile;
    int32_t intent;
    int32_t kind;
  };
  std::vector<Link> links;
  // Set only by SpCombineXforms. A single transform cannot be evaluated, and a chain cannot be
  // combined again.
  bool combined = false;
  // Keyed by source and destination format. The transforms belong to this object and are deleted
  // with it.
  std::map<std::pair<cmsUInt32Number, cmsUInt32Number>, cmsHTRANSFORM> made;
  ~SpXformRec() {
    for (auto& entry : made) Lcms().cmsDeleteTransform(entry.second);
  }
};

namespace {

// Counts the callers and supplies their ids. The first gets 1, so 0 can stand for no caller; the
// count never goes down, so ending one caller does not free its number for another.
int gInitialized = 0;
// Kept apart from the list so that a list set to empty stays empty and does not bring the default
// folders back.
bool gFoldersSet = false;
std::vector<std::string> gSystemFolders;

// The shared ICC folders; the user's own are added from the environment.
constexpr char const* kSharedProfileFolders[] = {"/usr/share/color/icc", "/usr/local/share/color/icc",
                                                 "/var/lib/colord/icc"};

std::vector<std::string> DefaultSystemFolders() {
  std::vector<std::string> folders(std::begin(kSharedProfileFolders), std::end(kSharedProfileFolders));
  char const* home = std::getenv("HOME");
  // A variable that is set but empty counts as unset, and the folder under HOME is used in its
  // place. With neither variable set, only the shared folders remain.
  if (char const* data = std::getenv("XDG_DATA_HOME"); data && *data)
    folders.push_back(std::string(data) + "/icc");
  else if (home && *home) folders.push_back(std::string(home) + "/.local/share/icc");
  if (home && *home) folders.push_back(std::string(home) + "/.color/icc");
  return folders;
}

// Copies at most size - 1 bytes and ends them with a zero: "Display" into 5 bytes becomes "Disp".
// With no room at all, nothing is written, not even the zero.
void Copy(std::string const& from, int32_t size, char* text) {
  if (size <= 0 || !text) return;
  size_t const n = std::min(from.size(), size_t(size - 1));
  std::memcpy(text, from.data(), n);
  text[n] = 0;
}

bool Matches(SpProfileRec const* p, SpSearch_t const* what) {
  if (!what) return true;
  // All the criteria must hold. Only the device class is compared; a criterion of another kind
  // rejects nothing.
  for (int32_t i = 0; i < what->count; ++i) {
    SpSearchCriterion_t const& c = what->criteria[i];
    if (c.kind == SpSearchDeviceClass && uint32_t(Lcms().cmsGetDeviceClass(p->handle)) != c.value)
      return false;
  }
  return true;
}

bool IsProfileFile(std::filesystem::path const& path) {
  std::string ext = path.extension().string();
  // Goes through unsigned char because tolower is undefined for negative values, which a plain
  // char outside ASCII may have.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".icc" || ext == ".icm";
}

std::vector<std::filesystem::path> ProfileFiles(std::string const& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing or unreadable folder gives an empty list and not an error, since the default folders
  // need not exist on every machine.
  if (!fs::is_directory(folder, ec)) return files;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code kindError;  // an entry that cannot be looked at is passed over, not the walk ended
    if (it->is_regular_file(kindError) && IsProfileFile(it->path())) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes a search give the same order each time.
  std::sort(files.begin(), files.end());
  return files;
}

// Pixel layouts LittleCMS knows: channel byte offsets in a pixel of a given size.
struct KnownLayout {
  // offsets[i] is the byte where channel i lies: {2, 1, 0} in 4 bytes puts red at byte 2, which is
  // BGRA. The pixel size is part of the key because RGBA and RGB have the same three offsets.
  int32_t pixel_bytes, channels;
  int32_t offsets[6];
  cmsUInt32Number format;
};
constexpr KnownLayout kLayouts[] = {
    {4, 3, {1, 2, 3}, TYPE_ARGB_8},           {4, 3, {2, 1, 0}, TYPE_BGRA_8},
    {4, 3, {0, 1, 2}, TYPE_RGBA_8},           {3, 3, {0, 1, 2}, TYPE_RGB_8},
    {4, 4, {0, 1, 2, 3}, TYPE_CMYK_8},        {4, 4, {3, 2, 1, 0}, TYPE_KYMC_8},
    {6, 6, {0, 1, 2, 3, 4, 5}, TYPE_CMYK6_8},
};

cmsUInt32Number IntentOf(cmsHPROFILE profile, int32_t intent) {
  // The profile's default is replaced by the intent in its own header; other values go to
  // LittleCMS unchanged.
  return intent == SpIntentProfileDefault ? Lcms().cmsGetHeaderRenderingIntent(profile)
                                          : cmsUInt32Number(intent);
}

cmsInfoType InfoOf(uint32_t tag) {
  switch (tag) {
    case SpTagDeviceMaker:
      return cmsInfoManufacturer;
    case SpTagDeviceModel:
      return cmsInfoModel;
    // The caller has already refused other tags, so only the description tag arrives here.
    default:
      return cmsInfoDescription;
  }
}

// Only the first l.channels offsets are compared. The result 0 means no known layout, and
// SpEvaluate reports it as a bad one.
cmsUInt32Number FormatOf(SpPixelLayout_t const& l) {
  for (KnownLayout const& k : kLayouts) {
    if (k.pixel_bytes != l.pixel_bytes || k.channels != l.channels) continue;
    if (std::equal(k.offsets, k.offsets + k.channels, l.channel_offsets)) return k.format;
  }
  return 0;
}

// Takes over the handle. A null handle means LittleCMS could not open the profile, and *profile is
// then left untouched.
SpStatus_t Open(cmsHPROFILE handle, std::string path, SpProfile_t* profile) {
  if (!handle) return SpStatBadProfile;
  *profile = new SpProfileRec{handle, std::move(path)};
  return SpStatSuccess;
}

}  // namespace

SpStatus_t SpInitialize(SpCallerId_t* caller) {
  if (!caller) return SpStatBadArgument;
  ++gInitialized;
  *caller = gInitialized;
  return SpStatSuccess;
}

SpStatus_t SpTerminate(SpCallerId_t* caller) {
  // The id is set to 0, so later calls made with that variable are refused. Profiles and
  // transforms already made stay usable.
  if (!caller || *caller == 0) return SpStatBadCaller;
  *caller = 0;
  return SpStatSuccess;
}

std::vector<std::string> SpGetSystemProfileFolders() {
  return gFoldersSet ? gSystemFolders : DefaultSystemFolders();
}

void SpSetSystemProfileFolders(std::vector<std::string> folders) {
  gSystemFolders = std::move(folders);
  gFoldersSet = true;
}

// Fills list in folder order, then by path, with profiles the caller must free. Files that will
// not open are passed over. A full list also ends the search with success, so found equal to max
// may mean there were more.
SpStatus_t SpProfileSearch(SpCallerId_t caller, SpSearchLocation_t const* where, SpSearch_t const* what,
                           SpProfile_t* list, int32_t max, int32_t* found) {
  if (caller == 0) return SpStatBadCaller;
  if (!found || (max > 0 && !list)) return SpStatBadArgument;
  *found = 0;
  if (NoEngine()) return SpStatNoEngine;
  std::vector<std::string> const folders = where ? where->folders : SpGetSystemProfileFolders();
  for (std::string const& folder : folders) {
    for (auto const& file : ProfileFiles(folder)) {
      // Tested before the next file is opened, so no profile is opened that the list has no room
      // for.
      if (*found >= max) return SpStatSuccess;
      SpProfile_t p = nullptr;
      if (Open(Lcms().cmsOpenProfileFromFile(file.c_str(), "r"), file.string(), &p) != SpStatSuccess)
        continue;
      if (Matches(p, what)) list[(*found)++] = p;
      else delete p;
    }
  }
  return SpStatSuccess;
}

SpStatus_t SpProfileSearchRefine(SpSearch_t const* what, SpProfile_t* list, int32_t count, int32_t* matched) {
  if (!matched || (count > 0 && !list)) return SpStatBadArgument;
  // Matching profiles move to the front in their old order. The others stay behind them in the
  // list and still have to be freed by the caller; null entries count as not matching.
  auto const middle =
      std::stable_partition(list, list + count, [&](SpProfile_t p) { return p && Matches(p, what); });
  *matched = int32_t(middle - list);
  return SpStatSuccess;
}

SpStatus_t SpProfileLoadFromFile(SpCallerId_t caller, char const* path, SpProfile_t* profile) {
  if (caller == 0) return SpStatBadCaller;
  if (!path || !profile) return SpStatBadArgument;
  std::error_code ec;
  // Comes before the engine check, so a missing file is reported as such even when LittleCMS could
  // not be loaded.
  if (!std::filesystem::exists(path, ec)) return SpStatFileNotFound;
  if (NoEngine()) return SpStatNoEngine;
  return Open(Lcms().cmsOpenProfileFromFile(path, "r"), path, profile);
}

SpStatus_t SpProfileLoadFromBuffer(SpCallerId_t caller, void const* data, int32_t size,
                                   SpProfile_t* profile) {
  if (caller == 0) return SpStatBadCaller;
  if (!data || size <= 0 || !profile) return SpStatBadArgument;
  if (NoEngine()) return SpStatNoEngine;
  // LittleCMS copies memory it opens for reading, so data may be released after the call. The
  // empty path marks a profile that has no file.
  return Open(Lcms().cmsOpenProfileFromMem(data, cmsUInt32Number(size)), {}, profile);
}

SpStatus_t SpProfileSaveProfile(SpProfile_t profile, char const* path) {
  if (!profile || !path || !*path) return SpStatBadArgument;
  return Lcms().cmsSaveProfileToFile(profile->handle, path) ? SpStatSuccess : SpStatWriteFailed;
}

SpStatus_t SpProfileGetProfileSize(SpProfile_t profile, int32_t* size) {
  if (!profile || !size) return SpStatBadArgument;
  cmsUInt32Number bytes = 0;
  // With a null buffer LittleCMS only works out the size the profile would take.
  if (!Lcms().cmsSaveProfileToMem(profile->handle, nullptr, &bytes) || bytes == 0) return SpStatBadProfile;
  *size = int32_t(bytes);
  return SpStatSuccess;
}

// On entry *size is the room in buffer, on success the bytes written. When the room is too small
// *size is not changed, so the needed size has to come from SpProfileGetProfileSize.
SpStatus_t SpProfileSaveToBuffer(SpProfile_t profile, void* buffer, int32_t* size) {
  if (!profile || !buffer || !size || *size < 0) return SpStatBadArgument;
  int32_t needed = 0;
  if (SpStatus_t const status = SpProfileGetProfileSize(profile, &needed); status != SpStatSuccess)
    return status;
  if (*size < needed) return SpStatBufferTooSmall;
  cmsUInt32Number bytes = cmsUInt32Number(needed);
  if (!Lcms().cmsSaveProfileToMem(profile->handle, buffer, &bytes)) return SpStatBadProfile;
  *size = int32_t(bytes);
  return SpStatSuccess;
}

SpStatus_t SpProfileGetTagText(SpProfile_t profile, uint32_t tag, int32_t size, char* text) {
  if (!profile || !text || size <= 0) return SpStatBadArgument;
  if (tag != SpTagDeviceMaker && tag != SpTagDeviceModel && tag != SpTagDescription) return SpStatBadArgument;
  char buffer[256] = {};
  // The returned length includes the closing zero, so 1 or less means the text is missing or
  // empty. Text beyond 255 characters is cut by the local buffer.
  if (Lcms().cmsGetProfileInfoASCII(profile->handle, InfoOf(tag), "en", "US", buffer, sizeof buffer) <= 1)
    return SpStatTagNotFound;
  Copy(buffer, size, text);
  return SpStatSuccess;
}

SpStatus_t SpProfileCreateSRGB(SpProfile_t* profile) {
  if (!profile) return SpStatBadArgument;
  if (NoEngine()) return SpStatNoEngine;
  return Open(Lcms().cmsCreate_sRGBProfile(), {}, profile);
}

SpStatus_t SpProfileGetHeader(SpProfile_t profile, SpHeader_t* header) {
  if (!profile || !header) return SpStatBadArgument;
  header->device_class = uint32_t(Lcms().cmsGetDeviceClass(profile->handle));
  header->color_space = uint32_t(Lcms().cmsGetColorSpace(profile->handle));
  return SpStatSuccess;
}

SpStatus_t SpProfileGetDescription(SpProfile_t profile, int32_t size, char* text) {
  if (!profile || !text) return SpStatBadArgument;
  char buffer[256] = {};
  // A profile without a description answers with its file name. One made in memory has no path
  // either and gives an empty string, still with success, where SpProfileGetTagText would report a
  // missing tag.
  if (Lcms().cmsGetProfileInfoASCII(profile->handle, cmsInfoDescription, "en", "US", buffer, sizeof buffer) >
      1)
    Copy(buffer, size, text);
  else Copy(std::filesystem::path(profile->path).filename().string(), size, text);
  return SpStatSuccess;
}

SpStatus_t SpProfileGetFileName(SpProfile_t profile, int32_t size, char* text) {
  if (!profile || !text) return SpStatBadArgument;
  if (profile->path.empty()) return SpStatFileNotFound;
  Copy(profile->path, size, text);
  return SpStatSuccess;
}

SpStatus_t SpProfileFree(SpProfile_t* profile) {
  if (!profile) return SpStatBadArgument;
  // Deleting null does nothing, and the variable is cleared afterwards, so a repeated call on it
  // has no effect. Transforms made from the profile go on working from their own bytes.
  delete *profile;
  *profile = nullptr;
  return SpStatSuccess;
}

SpStatus_t SpXformGet(SpProfile_t profile, int32_t intent, int32_t kind, SpXform_t* xform) {
  // The test relies on SpIntentProfileDefault being the highest of the intent numbers.
  if (!profile || !xform || intent < 0 || intent > SpIntentProfileDefault) return SpStatBadArgument;
  if (kind != SpXformInput && kind != SpXformOutput && kind != SpXformMiddle) return SpStatBadArgument;
  cmsUInt32Number bytes = 0;
  // Saving takes two passes: this one gives the size, the next fills a buffer of exactly that
  // length.
  if (!Lcms().cmsSaveProfileToMem(profile->handle, nullptr, &bytes) || bytes == 0) return SpStatBadProfile;
  std::vector<uint8_t> copy(bytes);
  if (!Lcms().cmsSaveProfileToMem(profile->handle, copy.data(), &bytes)) return SpStatBadProfile;
  auto* x = new SpXformRec;
  // A default intent is settled here, while the profile is still at hand, so the link holds a
  // definite number.
  x->links.push_back({std::move(copy), int32_t(IntentOf(profile->handle, intent)), kind});
  *xform = x;
  return SpStatSuccess;
}

SpStatus_t SpCombineXforms(int32_t count, SpXform_t const* xforms, SpXform_t* result, int32_t* failing) {
  // Stays -1 when the count or a pointer is wrong, which tells such a failure apart from a bad
  // transform at a given index.
  if (failing) *failing = -1;
  if (count < 2 || count > 5 || !xforms || !result) return SpStatBadArgument;
  // Held by a unique_ptr so that the early return for a bad link frees the chain built so far.
  auto combined = std::make_unique<SpXformRec>();
  combined->combined = true;
  for (int32_t i = 0; i < count; ++i) {
    SpXform_t x = xforms[i];
    // Position decides the kind required: three transforms must be input, middle, output in that
    // order, and two must be input then output.
    int32_t const want = i == 0 ? SpXformInput : i == count - 1 ? SpXformOutput : SpXformMiddle;
    if (!x || x->combined || x->links.size() != 1 || x->links[0].kind != want) {
      if (failing) *failing = i;
      return SpStatBadXform;
    }
    // The link is copied with its profile bytes, so the single transforms may be freed once the
    // chain exists.
    combined->links.push_back(x->links[0]);
  }
  *result = combined.release();
  return SpStatSuccess;
}

SpStatus_t SpXformFree(SpXform_t* xform) {
  if (!xform) return SpStatBadArgument;
  delete *xform;
  *xform = nullptr;
  return SpStatSuccess;
}

SpStatus_t SpEvaluate(SpXform_t xform, SpPixelLayout_t const* src, SpPixelLayout_t const* dst) {
  if (!xform || !xform->combined || !src || !dst || !src->base || !dst->base) return SpStatBadArgument;
  if (src->columns != dst->columns || src->rows != dst->rows) return SpStatBadArgument;
  cmsUInt32Number const in = FormatOf(*src), out = FormatOf(*dst);
  if (!in || !out) return SpStatBadLayout;
  // Looking up a new pair of formats inserts a null entry, which is filled below; later calls with
  // the same pair skip the building.
  cmsHTRANSFORM& made = xform->made[{in, out}];
  if (!made) {
    std::vector<cmsHPROFILE> profiles;
    std::vector<cmsBool> bpc;
    std::vector<cmsUInt32Number> intents;
    std::vector<cmsFloat64Number> adaptation;
    // A profile in the middle of a chain is left as an output device and entered again as an
    // input device, so it stands twice in LittleCMS's list.
    for (auto const& link : xform->links) {
      // An input, middle and output chain thus gives four entries: input, middle, middle, output.
      // The four vectors must grow together, as LittleCMS reads them in parallel.
      for (int use = 0; use < (link.kind == SpXformMiddle ? 2 : 1); ++use) {
        profiles.push_back(
            Lcms().cmsOpenProfileFromMem(link.profile.data(), cmsUInt32Number(link.profile.size())));
        bpc.push_back(false);
        intents.push_back(cmsUInt32Number(link.intent));
        adaptation.push_back(1.0);
      }
    }
    // One profile that fails to open spoils the chain, but those that did open still have to be
    // closed below.
    bool const opened = std::none_of(profiles.begin(), profiles.end(), [](cmsHPROFILE p) { return !p; });
    if (opened)
      made = Lcms().cmsCreateExtendedTransform(nullptr, cmsUInt32Number(profiles.size()), profiles.data(),
                                               bpc.data(), intents.data(), adaptation.data(), nullptr, 0, in,
                                               out, 0);
    // A finished LittleCMS transform no longer needs its profiles, so they are closed whether or
    // not it could be made.
    for (cmsHPROFILE p : profiles)
      if (p) Lcms().cmsCloseProfile(p);
    if (!made) {
      // Removes the null entry, so the destructor has no null transform to delete and a later call
      // tries again.
      xform->made.erase({in, out});
      return SpStatBadXform;
    }
  }
  // Tested only after the transform is made, so an empty image still reports an unknown layout or
  // an unusable chain.
  if (src->columns <= 0 || src->rows <= 0) return SpStatSuccess;
  // The row lengths are passed as strides, so rows may be padded or belong to a wider image. The
  // last two zeros are plane strides, which these interleaved formats do not use. The transform
  // was made with no flags, so a fourth byte beside RGB is not carried over to the destination.
  Lcms().cmsDoTransformLineStride(made, src->base, dst->base, cmsUInt32Number(src->columns),
                                  cmsUInt32Number(src->rows), cmsUInt32Number(src->row_bytes),
                                  cmsUInt32Number(dst->row_bytes), 0, 0);
  return SpStatSuccess;
}

SpStatus_t SpGetErrorText(SpStatus_t status, int32_t size, char* text) {
  struct Entry {
    SpStatus_t status;
    char const* text;
  };
  // The table is built from the shared list of errors, so a status added there gets its text here
  // with no further change.
  static constexpr Entry kTexts[] = {
#define SP_STATUS(name, value, text) {value, text},
#include "outside/kodakcms/KodakCmsErrors.def"
#undef SP_STATUS
  };
  for (Entry const& e : kTexts)
    if (e.status == status) {
      Copy(e.text, size, text);
      return SpStatSuccess;
    }
  // An unlisted status leaves the caller's text untouched.
  return SpStatusUnknown;
}
