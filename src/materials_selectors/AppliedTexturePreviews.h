// Pictures of the papers of the paper library as they look applied to a canvas as its surface
// texture, for the lists bound to "texture-image-source": one promise per paper, the picture made
// only when a list first shows it and shared among all who hold it.
#pragma once

#include <memory>
#include <string>

#include "framework/DataSource.h"
#include "framework/controls/NativePicturePromise.h"

class canvas;

class AppliedTexturePreviews : public Vonti::Tessary::Framework::NativePicturePromiseKeeper {
 public:
  // Made on first use, with a promise for every cell of the paper selector in order; made anew
  // once the data-source registry has let its source go (a later start in the same process).
  static AppliedTexturePreviews& getInstance();
  // Empties the promises (at quit); nothing when the previews were never made.
  static void finalize();

  // The paper's display text: the key's string-table section and key split at its first
  // underscore; a key without one is its own text.
  std::wstring getReadableString(const std::wstring& key) override;

  Vonti::Tessary::Framework::DataSource<Vonti::Tessary::Framework::NativePicturePromiseList>& promises() {
    return source_;
  }

 protected:
  // The key's paper applied to a white 256 x 256 canvas; the current paper is the same afterwards.
  // Null for a key that is no paper of the selector, or when the canvas cannot be made.
  Vonti::Tessary::Framework::NativePicture* createPicture(const std::wstring& key) override;

 private:
  AppliedTexturePreviews();
  Vonti::Tessary::Framework::DataSource<Vonti::Tessary::Framework::NativePicturePromiseList> source_;
  // The singleton.
  static std::unique_ptr<AppliedTexturePreviews>& uniqueInstance();
};

// Appends a promise for every paper selector cell and tells the source's listeners; 1.
int create_applied_texture_previews();
void update_applied_texture_previews();

// The surface texture applied to the whole canvas with the current settings and no dialog, as the
// effect that owns it installs it; until then a preview shades the canvas by the paper's grain.
using SurfaceTextureApplier = bool (*)(canvas* doc);
void set_applied_surface_texture(SurfaceTextureApplier apply);
