#pragma once
// The colour-management framework: colour profiles found on disk and sorted by device class,
// single-profile transforms combined into chains, and chains evaluated over pixel rows. Every
// call returns a status, 0 on success. Profiles and transforms are handles that the caller frees.

#include <cstdint>
#include <string>
#include <vector>

using SpStatus_t = int32_t;
using SpCallerId_t = int32_t;

// The statuses, and their texts for SpGetErrorText (KodakCmsErrors.def).
enum : SpStatus_t {
#define SP_STATUS(name, value, text) name = value,
#include "outside/kodakcms/KodakCmsErrors.def"
#undef SP_STATUS
};

struct SpProfileRec;
struct SpXformRec;
using SpProfile_t = SpProfileRec*;
using SpXform_t = SpXformRec*;

// Four-character codes of profile headers.
constexpr uint32_t SpFourCC(char const (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint32_t(uint8_t(s[3]));
}
constexpr uint32_t SpClassInput = SpFourCC("scnr");
constexpr uint32_t SpClassOutput = SpFourCC("prtr");
constexpr uint32_t SpClassDisplay = SpFourCC("mntr");
constexpr uint32_t SpSpaceRGB = SpFourCC("RGB ");
constexpr uint32_t SpSpaceCMYK = SpFourCC("CMYK");
constexpr uint32_t SpSpaceSixInk = SpFourCC("MCH6");
// Tags of readable profile texts.
constexpr uint32_t SpTagDeviceMaker = SpFourCC("dmnd");
constexpr uint32_t SpTagDeviceModel = SpFourCC("dmdd");
constexpr uint32_t SpTagDescription = SpFourCC("desc");

struct SpHeader_t {
  uint32_t device_class;  // SpClassInput, SpClassOutput, SpClassDisplay, ...
  uint32_t color_space;   // 'RGB ', 'CMYK', 'GRAY', ...
};

// What a search takes: every criterion must hold. Kind 0 takes every profile, kind 1 those whose
// device class is `value`.
enum : int32_t { SpSearchAll = 0, SpSearchDeviceClass = 1 };
struct SpSearchCriterion_t {
  int32_t kind;
  uint32_t value;
};
struct SpSearch_t {
  int32_t count;
  SpSearchCriterion_t const* criteria;
};

// Where a search looks: folders searched with their sub-folders, in order, files in each sorted
// by path. Without a location a search looks in the system's colour profile folders.
struct SpSearchLocation_t {
  std::vector<std::string> folders;
};

SpStatus_t SpInitialize(SpCallerId_t* caller);
SpStatus_t SpTerminate(SpCallerId_t* caller);

// The system's colour profile folders (by default the shared ICC folders and the user's own);
// tests point them elsewhere.
std::vector<std::string> SpGetSystemProfileFolders();
void SpSetSystemProfileFolders(std::vector<std::string> folders);

// Finds up to `max` profiles that match `what` and puts them in `list`; `found` says how many.
SpStatus_t SpProfileSearch(SpCallerId_t caller, SpSearchLocation_t const* where, SpSearch_t const* what,
                           SpProfile_t* list, int32_t max, int32_t* found);
// Moves the profiles of `list` (count entries) that match `what` to its front, keeping their order
// and the order of the rest; `matched` says how many.
SpStatus_t SpProfileSearchRefine(SpSearch_t const* what, SpProfile_t* list, int32_t count, int32_t* matched);

SpStatus_t SpProfileLoadFromFile(SpCallerId_t caller, char const* path, SpProfile_t* profile);
// A profile from `size` bytes of ICC data; the data may be freed afterwards.
SpStatus_t SpProfileLoadFromBuffer(SpCallerId_t caller, void const* data, int32_t size, SpProfile_t* profile);
// Writes the profile as an ICC file at `path`.
SpStatus_t SpProfileSaveProfile(SpProfile_t profile, char const* path);
// The size in bytes of the profile's ICC data.
SpStatus_t SpProfileGetProfileSize(SpProfile_t profile, int32_t* size);
// Writes the profile's ICC data into `buffer` of `size` bytes; `size` becomes the bytes written.
// SpStatBufferTooSmall (nothing written) when the buffer cannot hold it.
SpStatus_t SpProfileSaveToBuffer(SpProfile_t profile, void* buffer, int32_t* size);
// The text of tag `tag` ('dmnd', 'dmdd' or 'desc') of the profile as it is held, cut to fit
// `size` with its terminator; SpStatTagNotFound when the profile has no such text.
SpStatus_t SpProfileGetTagText(SpProfile_t profile, uint32_t tag, int32_t size, char* text);
// The standard sRGB profile, made in memory.
SpStatus_t SpProfileCreateSRGB(SpProfile_t* profile);
// The profile's header fields.
SpStatus_t SpProfileGetHeader(SpProfile_t profile, SpHeader_t* header);
// The profile's description ('desc'), else its file name; cut to fit `size` with its terminator.
SpStatus_t SpProfileGetDescription(SpProfile_t profile, int32_t size, char* text);
// The file the profile came from; SpStatFileNotFound for a profile made or loaded in memory.
SpStatus_t SpProfileGetFileName(SpProfile_t profile, int32_t size, char* text);
SpStatus_t SpProfileFree(SpProfile_t* profile);

// Which end of a chain a single-profile transform stands at.
enum : int32_t { SpXformInput = 1, SpXformOutput = 2, SpXformMiddle = 4 };
// Rendering intents: 0 perceptual, 1 relative colorimetric, 2 saturation, 3 absolute
// colorimetric, 4 the one the profile's header prefers.
enum : int32_t { SpIntentPerceptual = 0, SpIntentRelative = 1, SpIntentProfileDefault = 4 };
// A single-profile transform of `profile` used with rendering `intent` at position `kind` of a
// chain.
SpStatus_t SpXformGet(SpProfile_t profile, int32_t intent, int32_t kind, SpXform_t* xform);
// One transform through `count` (2..5) single-profile transforms in order, first SpXformInput, last
// SpXformOutput. On failure `failing` names the transform that could not join.
SpStatus_t SpCombineXforms(int32_t count, SpXform_t const* xforms, SpXform_t* result, int32_t* failing);
SpStatus_t SpXformFree(SpXform_t* xform);

// A rectangle of 8-bit pixels: `columns` x `rows` from `base`, `pixel_bytes` between neighbours in
// a row and `row_bytes` between rows; channel i at byte `channel_offsets[i]` of each pixel. Bytes
// of a destination pixel that hold no channel are left as they are. RGB comes as 3 channels, CMYK
// as 4 and six inks as 6 packed bytes in ink order.
struct SpPixelLayout_t {
  int32_t columns;
  int32_t rows;
  int32_t pixel_bytes;
  int32_t row_bytes;
  int32_t channels;
  int32_t channel_offsets[6];
  void* base;
};
// Converts `src` through a combined transform into `dst` (the same size; may be the same pixels).
// SpStatBadXform when the chain cannot convert between the layouts' colour spaces.
SpStatus_t SpEvaluate(SpXform_t xform, SpPixelLayout_t const* src, SpPixelLayout_t const* dst);

// The text of a status, cut to fit `size` with its terminator; SpStatusUnknown when it has none.
SpStatus_t SpGetErrorText(SpStatus_t status, int32_t size, char* text);
