// The colour-management engine over the outside framework. It finds the installed profiles (the
// system's colour profile folders first, then the user's "Color Profiles" folder) and sorts them
// into input, output and display groups; until colour-management styles choose among them, the
// first of each group is used. The internal RGB space is sRGB. The output preview goes internal
// RGB -> printer -> monitor (sRGB when no display profile is installed); without a printer profile
// there is no preview transform.
#pragma once

#include <string>
#include <vector>

#include "colour/ITessaryCML.h"
#include "outside/kodakcms/KodakCms.h"

class CKodakCML : public ITessaryCML {
 public:
  CKodakCML() = default;
  ~CKodakCML() override;
  CKodakCML(CKodakCML const&) = delete;
  CKodakCML& operator=(CKodakCML const&) = delete;

  bool Initialize() override;
  void DeIntialize() override;
  bool CreateProfileGroups() override;
  void CompleteOptions() override;
  bool RebuildTransforms() override;
  void FreeAllProfiles() override;
  void MatchPixelsPreview(void const* src, void* dst, int32_t n) override;
  int32_t OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect) override;
  int32_t GetID() const override { return 0; }

  bool HasPreviewTransform() const { return preview_ != nullptr; }
  // The readable names of a group's profiles: 0 input, 1 output, 2 display.
  std::vector<std::string> const& GetProfileNames(int kind) const;

  // The user's "Color Profiles" folder, with a trailing '/'; empty when there is no user folder.
  static std::string ColourProfileFolder();

 private:
  struct Group {
    uint32_t device_class;
    std::vector<SpProfile_t> profiles;
    std::vector<std::string> names;
  };
  void EmptyGroups();
  void ReleaseTransforms();
  // A chain through `count` profiles for previewing, in the given order.
  SpStatus_t CombineTransformsPreview(SpXform_t* result, SpProfile_t const* profiles, int count);

  SpCallerId_t caller_ = 0;
  SpProfile_t internal_ = nullptr;
  SpProfile_t monitor_ = nullptr;
  SpProfile_t composite_printer_ = nullptr;
  SpXform_t preview_ = nullptr;
  Group groups_[3] = {{SpClassInput, {}, {}}, {SpClassOutput, {}, {}}, {SpClassDisplay, {}, {}}};
};
