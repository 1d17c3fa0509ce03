#include "colour/KodakCML.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "colour/ColourStatus.h"
#include "kvcore/files/KVFile.h"

static_assert(std::endian::native == std::endian::little,
              "host-ordered pixels are taken as B, G, R, X bytes");

namespace {

constexpr int kMaxProfiles = 200;
constexpr int kRelativeColorimetric = 1;
enum GroupIndex { kInput, kOutput, kDisplay };

void Release(SpProfile_t& p) {
  if (p) SpProfileFree(&p);
}

// One row or rectangle of 4-byte pixels with red, green and blue at the given bytes.
SpPixelLayout_t Layout(void* base, int32_t columns, int32_t rows, int32_t row_bytes, bool host_order) {
  SpPixelLayout_t l{columns, rows, 4, row_bytes, 3, {1, 2, 3, 0}, base};
  if (host_order) {
    l.channel_offsets[0] = 2;
    l.channel_offsets[1] = 1;
    l.channel_offsets[2] = 0;
  }
  return l;
}

}  // namespace

CKodakCML::~CKodakCML() { DeIntialize(); }

std::string CKodakCML::ColourProfileFolder() {
  TKVStringUTF8 folder;
  if (TKVFile::GetApplicationSupportPath(folder) != kKVNoErr) return {};
  return folder.ToUTF8() + "Color Profiles" + TKVFile::GetSeparator();
}

bool CKodakCML::Initialize() {
  if (caller_ == 0) SpInitialize(&caller_);
  CreateProfileGroups();
  CompleteOptions();
  RebuildTransforms();
  return true;
}

void CKodakCML::DeIntialize() {
  FreeAllProfiles();
  EmptyGroups();
  ReleaseTransforms();
  if (caller_ != 0) SpTerminate(&caller_);
}

void CKodakCML::EmptyGroups() {
  for (Group& g : groups_) {
    for (SpProfile_t& p : g.profiles) Release(p);
    g.profiles.clear();
    g.names.clear();
  }
}

void CKodakCML::ReleaseTransforms() {
  if (preview_) SpXformFree(&preview_);
}

bool CKodakCML::CreateProfileGroups() {
  EmptyGroups();
  if (caller_ == 0) return true;
  std::vector<SpProfile_t> list(kMaxProfiles, nullptr);
  SpSearchCriterion_t const every{SpSearchAll, 0};
  SpSearch_t const all{1, &every};
  int32_t found1 = 0, found2 = 0;
  if (SpProfileSearch(caller_, nullptr, &all, list.data(), kMaxProfiles, &found1) != SpStatSuccess)
    found1 = 0;
  found1 = std::min(found1, kMaxProfiles);
  std::string const user = ColourProfileFolder();
  if (!user.empty()) {
    SpSearchLocation_t const where{{user}};
    if (SpProfileSearch(caller_, &where, &all, list.data() + found1, kMaxProfiles - found1, &found2) !=
        SpStatSuccess)
      found2 = 0;
  }
  int32_t count = std::min(found1 + found2, kMaxProfiles);
  if (count == 0) return true;
  SpProfile_t* rest = list.data();
  for (Group& g : groups_) {
    SpSearchCriterion_t const by_class{SpSearchDeviceClass, g.device_class};
    SpSearch_t const of_class{1, &by_class};
    int32_t matched = 0;
    if (SpProfileSearchRefine(&of_class, rest, count, &matched) != SpStatSuccess) matched = 0;
    for (int32_t i = 0; i < matched; ++i) {
      char name[256];
      SpProfileGetDescription(rest[i], sizeof name, name);
      g.profiles.push_back(rest[i]);
      g.names.emplace_back(name);
    }
    rest += matched;
    count -= matched;
  }
  for (int32_t i = 0; i < count; ++i) Release(rest[i]);
  return false;
}

std::vector<std::string> const& CKodakCML::GetProfileNames(int kind) const {
  return groups_[std::clamp(kind, 0, 2)].names;
}

void CKodakCML::CompleteOptions() {
  FreeAllProfiles();
  if (SpProfileCreateSRGB(&internal_) != SpStatSuccess) internal_ = nullptr;
  // The fields take the first of their groups; what no field took is released, and the next
  // search fills the groups again.
  if (!groups_[kOutput].profiles.empty()) std::swap(composite_printer_, groups_[kOutput].profiles.front());
  if (!groups_[kDisplay].profiles.empty()) std::swap(monitor_, groups_[kDisplay].profiles.front());
  else SpProfileCreateSRGB(&monitor_);
  EmptyGroups();
}

void CKodakCML::FreeAllProfiles() {
  for (SpProfile_t* field : {&internal_, &monitor_, &composite_printer_}) Release(*field);
}

SpStatus_t CKodakCML::CombineTransformsPreview(SpXform_t* result, SpProfile_t const* profiles, int count) {
  std::vector<SpXform_t> xforms(count, nullptr);
  SpStatus_t status = SpStatSuccess;
  for (int i = 0; i < count && status == SpStatSuccess; ++i) {
    bool const first = i == 0, last = i == count - 1;
    int32_t const intent = first  ? (count == 2 ? 0 : kRelativeColorimetric)
                           : last ? 0
                                  : kRelativeColorimetric;
    int32_t const kind = first ? SpXformInput : last ? SpXformOutput : SpXformMiddle;
    status = SpXformGet(profiles[i], intent, kind, &xforms[i]);
  }
  if (status == SpStatSuccess) {
    if (*result) SpXformFree(result);
    int32_t failing = -1;
    status = SpCombineXforms(count, xforms.data(), result, &failing);
  }
  for (SpXform_t& x : xforms)
    if (x) SpXformFree(&x);
  return status;
}

bool CKodakCML::RebuildTransforms() {
  ReleaseTransforms();
  if (!internal_) return false;
  if (!monitor_ || !composite_printer_) return true;  // nothing to preview through
  SpProfile_t const chain[] = {internal_, composite_printer_, monitor_};
  return CombineTransformsPreview(&preview_, chain, 3) == SpStatSuccess;
}

void CKodakCML::MatchPixelsPreview(void const* src, void* dst, int32_t n) {
  if (!preview_ || n <= 0) return;
  SpPixelLayout_t const from = Layout(const_cast<void*>(src), n, 1, n * 4, false);
  SpPixelLayout_t const to = Layout(dst, n, 1, n * 4, false);
  if (SpEvaluate(preview_, &from, &to) != SpStatSuccess) SpXformFree(&preview_);
}

int32_t CKodakCML::OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect) {
  if (!preview_) return kCMNotAvailable;
  if (!bitmap.base || !dst || rect.bottom <= rect.top || rect.right <= rect.left) return kCMParameter;
  std::ptrdiff_t const first = std::ptrdiff_t(bitmap.row_bytes / 4) * rect.top + rect.left;
  int32_t const columns = rect.right - rect.left, rows = rect.bottom - rect.top;
  SpPixelLayout_t const from = Layout(bitmap.base + first, columns, rows, bitmap.row_bytes, true);
  SpPixelLayout_t const to = Layout(dst + first, columns, rows, bitmap.row_bytes, true);
  if (SpEvaluate(preview_, &from, &to) == SpStatSuccess) return 0;
  SpXformFree(&preview_);  // later previews do nothing until the next rebuild
  return kCMParameter;
}
