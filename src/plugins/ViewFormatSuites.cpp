/*
 * Gives plug-ins the tables for the document view, file formats and output previews. Registrations
 * become add_AIplugin entries, with the category and title widened to 32-bit strings first. The
 * view centre comes from a shell hook, while the other view slots report themselves through
 * another hook and still answer success. Each table is allocated on first request and kept in a
 * static pointer; a failed allocation leaves that null, so a later call tries again.
 */
#include "plugins/ViewFormatSuites.h"

#include <new>
#include <string>

#include "framework/IndexString.h"
#include "plugins/PluginRecords.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"

namespace {

constexpr short kPluginTexts = 27;
constexpr short kFileFormatCategory = 5;
// The page height in 16.16 fixed point.
constexpr int32_t kPage = 792 << 16;

AIDocumentViewSuite*& gDocumentViewSuite() {
  static AIDocumentViewSuite* value = nullptr;
  return value;
}
AIFileFormatSuite*& gFileFormatSuite() {
  static AIFileFormatSuite* value = nullptr;
  return value;
}
AIMacFileFormatSuite*& gMacFileFormatSuite() {
  static AIMacFileFormatSuite* value = nullptr;
  return value;
}
KDWOutputPreviewSuite*& gOutputPreviewSuite() {
  static KDWOutputPreviewSuite* value = nullptr;
  return value;
}

// Indexed by slot number, so the order must match the slots filled in kdwDocumentViewInit.
const char* const kViewEntryNames[9] = {
    "kdwGetDocumentViewBounds", "kdwGetDocumentViewCenter",   "kdwSetDocumentViewCenter",
    "kdwGetDocumentViewZoom",   "kdwSetDocumentViewZoom",     "kdwGetDocumentViewPort",
    "kdwGetDocumentViewBitmap", "kdwArtworkPointToViewPoint", "kdwViewPointToArtworkPoint",
};
// The table holds plain function pointers that are not told their slot, so each slot gets its own
// instance, which carries the number for the name lookup.
template <int Slot>
int32_t ViewUnavailable(void*, void*) {
  if (auto note = plugin_shell_hooks().unimplemented_note) note(kViewEntryNames[Slot], kPluginNotImplemented);
  return kPluginOK;
}
int32_t ViewCenter(void* out, void*) { return kdwGetDocumentViewCenter(static_cast<AIFixedPoint*>(out)); }
int32_t Nothing(void*, void*) { return kPluginOK; }

// Building a string from a null pointer is undefined, so null becomes an empty string.
std::u32string Wide(const char32_t* text) { return text ? std::u32string(text) : std::u32string(); }

int32_t BaseFolderNumber(long* out) {
  if (out) *out = 0;
  return kPluginOK;
}

}  // namespace

int32_t kdwGetDocumentViewCenter(AIFixedPoint* out) {
  auto centre = plugin_shell_hooks().view_centre;
  int32_t x = 0, y = 0;
  if (!centre || !centre(&x, &y)) return kPluginNoDocument;
  // The hook's y runs down from the page top and the suite's v runs up, so y = 92 points becomes v
  // = 700.
  if (out) *out = AIFixedPoint{x, kPage - y};
  return kPluginOK;
}

// Reading and writing are separate bits: options 0x3 add two entries, an acquire one and an export
// one. The without-menu bit only changes the kind of the acquire entry and adds nothing alone.
int32_t kdwAddFileFormat(_t_AIPluginOpaque* plugin, const char32_t* name, PlatformAddFileFormatData* data,
                         long options, void**) {
  std::wstring text;
  GetIndexString(text, kPluginTexts, kFileFormatCategory);
  std::u32string const category(text.begin(), text.end());
  std::u32string const title = Wide(name);
  uint32_t const type = data ? data->type : 0;
  if (options & kFormatReads) {
    short const kind = (options & kFormatReadsWithoutMenu) ? kPluginAcquire : kPluginAcquireMenu;
    add_AIplugin(0, 0, kind, &category, &title, nullptr, 1, long(type), plugin, 0);
  }
  if (options & kFormatWrites)
    add_AIplugin(0, 0, kPluginExportMenu, &category, &title, nullptr, 2, long(type), plugin, 0);
  return kPluginOK;
}

// Without data or a name the preview is still registered, under an empty title.
int32_t kdwAddOutputPreview(_t_AIPluginOpaque* plugin, AddOutputPreviewData* data) {
  std::u32string const category;
  std::u32string const title = Wide(data ? data->name : nullptr);
  add_AIplugin(0, 0, kPluginOutputPreview, &category, &title, nullptr, 8, 0, plugin, 0);
  return kPluginOK;
}

void* kdwDocumentViewInit() {
  if (gDocumentViewSuite()) return gDocumentViewSuite();
  return gDocumentViewSuite() = new (std::nothrow) AIDocumentViewSuite{{
             ViewUnavailable<0>,
             ViewCenter,
             ViewUnavailable<2>,
             ViewUnavailable<3>,
             ViewUnavailable<4>,
             ViewUnavailable<5>,
             ViewUnavailable<6>,
             ViewUnavailable<7>,
             ViewUnavailable<8>,
         }};
}

void* kdwFileFormatInit() {
  if (gFileFormatSuite()) return gFileFormatSuite();
  return gFileFormatSuite() = new (std::nothrow)
             AIFileFormatSuite{kdwAddFileFormat, {Nothing, Nothing, Nothing, Nothing, Nothing, Nothing}};
}

void* kdwMacFileFormatInit() {
  if (gMacFileFormatSuite()) return gMacFileFormatSuite();
  return gMacFileFormatSuite() =
             new (std::nothrow) AIMacFileFormatSuite{{Nothing, Nothing, Nothing, Nothing}};
}

void* kdwOutputPreviewInit() {
  if (gOutputPreviewSuite()) return gOutputPreviewSuite();
  // Both folder queries share one function because their signature and answer are the same.
  return gOutputPreviewSuite() = new (std::nothrow)
             KDWOutputPreviewSuite{kdwAddOutputPreview, BaseFolderNumber, BaseFolderNumber};
}
