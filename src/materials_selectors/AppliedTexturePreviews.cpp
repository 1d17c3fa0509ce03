/*
 * Offers a preview picture for each paper in the paper selector, as a list of promises that pair a
 * paper's key with the one shared keeper. createPicture finds the paper for a key, loads it as the
 * current paper, draws it on a temporary canvas and then puts the previous materials back. The
 * drawing is done by the installed surface texture function, or by plain grain shading while none
 * is set.
 */
#include "materials_selectors/AppliedTexturePreviews.h"

#include <vector>

#include "documents/files/FilePaths.h"
#include "framework/DataSourceNames.h"
#include "framework/NativePicture.h"
#include "framework/StringTable.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials_selectors/MaterialSelectors.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"

namespace Fw = Vonti::Tessary::Framework;

namespace {

constexpr short kCanvasSide = 256;
constexpr int kLargestPicture = 512;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// Null until set_applied_surface_texture is called, which createPicture takes as the sign to shade
// by grain.
SurfaceTextureApplier& applier() {
  static SurfaceTextureApplier apply = nullptr;
  return apply;
}

std::wstring wide(const std::string& key) { return std::wstring(TKVStringUTF8(key)); }

// Without the surface texture effect the canvas shows the paper's grain as grey.
bool shade_by_grain(canvas* doc) {
  std::vector<std::uint32_t> row(static_cast<std::size_t>(doc->width));
  for (short y = 0; y < doc->height; ++y) {
    grain_get_expanded(y, 0, doc->width, row.data());
    // Clears the top byte and keeps the three colour bytes: 0xFF808080 becomes 0x00808080.
    for (std::uint32_t& pixel : row) pixel &= kWhite;
    if (!doc->plane(kColourPlane)->pb_put(y, 0, doc->width, row.data())) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<AppliedTexturePreviews>& AppliedTexturePreviews::uniqueInstance() {
  static std::unique_ptr<AppliedTexturePreviews> instance;
  return instance;
}

AppliedTexturePreviews::AppliedTexturePreviews()
    : source_(Fw::DataSourceNames::kTextureImageSource, Fw::NativePicturePromiseList{}) {}

AppliedTexturePreviews& AppliedTexturePreviews::getInstance() {
  std::unique_ptr<AppliedTexturePreviews>& instance = uniqueInstance();
  // A program started again in the same process finds the source let go by the last quit.
  if (!instance || instance->source_.isFinalized()) {
    // The old keeper goes before the new one is built, so two sources under the same name never
    // exist together. The new one is stored before the list is filled, because
    // create_applied_texture_previews calls getInstance again and must find it.
    instance.reset();
    instance.reset(new AppliedTexturePreviews);
    create_applied_texture_previews();
  }
  return *instance;
}

void AppliedTexturePreviews::finalize() {
  // Asks uniqueInstance and not getInstance, so that quitting does not build a keeper just to
  // empty it.
  if (uniqueInstance()) uniqueInstance()->source_.setValue({});
}

std::wstring AppliedTexturePreviews::getReadableString(const std::wstring& key) {
  return Fw::String::Table::instance().getString(key, '_');
}

Fw::NativePicture* AppliedTexturePreviews::createPicture(const std::wstring& key) {
  const TKVStringUTF8 scratch = GetUserFolderFile(TKVStringUTF8(std::string("Dummy")));
  CPaperSelector& papers = CPaperSelector::getInstance();
  std::string paper;
  for (int i = 0; i < papers.GetCellCount() && paper.empty(); ++i)
    if (wide(papers.GetKey(i)) == key) paper = papers.GetKey(i);
  if (paper.empty()) return nullptr;

  // The current paper, grain and all, comes back whatever happens.
  const MaterialsState kept = materials_state;
  // Replaces the shared current paper, so it must come after the copy in `kept` and before the
  // canvas is shaded.
  load_fill_pattern(paper);
  canvas* doc = make_picture(kCanvasSide, kCanvasSide, scratch, kWhite, false);
  Fw::NativePicture* made = nullptr;
  if (doc) {
    const bool applied = applier() ? applier()(doc) : shade_by_grain(doc);
    // The picture is taken while the canvas still exists; if shading failed, `made` stays null and
    // the canvas is deleted all the same.
    if (applied) made = Fw::NativePicture::CreateFromCanvas(doc, kLargestPicture, kLargestPicture);
    delete doc;
  }
  materials_state = kept;
  return made;
}

int create_applied_texture_previews() {
  AppliedTexturePreviews& keeper = AppliedTexturePreviews::getInstance();
  CPaperSelector& papers = CPaperSelector::getInstance();
  Fw::NativePicturePromiseList promises = keeper.promises().getValue();
  for (int i = 0; i < papers.GetCellCount(); ++i) promises.emplace_back(wide(papers.GetKey(i)), &keeper);
  keeper.promises().setValue(promises);
  update_applied_texture_previews();
  return 1;
}

void update_applied_texture_previews() { AppliedTexturePreviews::getInstance().promises().notify(); }

// Affects pictures made from now on; it sends no notice itself, which is the job of
// update_applied_texture_previews.
void set_applied_surface_texture(SurfaceTextureApplier apply) { applier() = apply; }
