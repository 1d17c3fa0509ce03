/*
 * Runs filter, acquire and export modules. Each Do method builds an image with its strip strategy,
 * prepares the module, passes control to the matching Execute function, then releases the module
 * and destroys the strategy. The Execute function fills a host record in the shared run state and
 * drives the module through its selectors, while the AdvanceState callbacks move pixels between
 * calls. The run state has one record and one image pointer per kind, so two runs of the same kind
 * must not overlap, and the pointer is cleared on leaving. Filters also save undo data first and
 * roll the document back on failure.
 */
#include "plugins/compat/PSCommands.h"

#include <algorithm>
#include <cstring>

#include "colour/CurrentColors.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "plugins/CommitLayer.h"
#include "plugins/PluginFilterToken.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/compat/AdvanceState.h"
#include "plugins/compat/HostCallbacks.h"
#include "plugins/compat/ImageStrips.h"
#include "plugins/compat/PixelCopy.h"
#include "plugins/compat/ModuleRecords.h"
#include "plugins/compat/RunState.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "selection/SelectionEffect.h"
#include "selection/fills/MaskedFills.h"

namespace {

constexpr short kAlertNoUndo = 249;
constexpr int kBusyCursor = 4, kArrowCursor = -1;

void StopAlert(short id) {
  if (auto alert = plugin_shell_hooks().stop_alert) alert(id, nullptr, nullptr);
}

// A module's 16-bit result widened, the user's cancel (-128) turned into 128.
int32_t Finished(int16_t result) { return result == psapi::kUserCanceled ? 128 : result; }

int16_t Call(sPluginInfo* info, int16_t selector, void* block, intptr_t* data) {
  int16_t result = 0;
  DoPlugIn(info, selector, block, data, &result);
  return result;
}

psapi::RGBColor Wide(uint32_t rgb) {
  // Multiplying by 257 spreads 0 to 255 evenly over 0 to 65535: 0x80 becomes 0x8080 and 0xFF
  // becomes 0xFFFF.
  return {uint16_t((rgb >> 16 & 0xFF) * 257), uint16_t((rgb >> 8 & 0xFF) * 257),
          uint16_t((rgb & 0xFF) * 257)};
}

void Bytes(uint32_t rgb, uint8_t* out) {
  // Red comes first and the fourth byte is zero: 0x102030 gives 0x10, 0x20, 0x30, 0.
  out[0] = uint8_t(rgb >> 16), out[1] = uint8_t(rgb >> 8), out[2] = uint8_t(rgb), out[3] = 0;
}

psapi::PlugInMonitor Monitor() {
  return {0x1CCCC, 0xA000, 0x5709, 0x47AE, 0x9851, 0x27AE, 0x11EB, 0x500D, 0x5439, 0x8000};
}

// A name as a length-prefixed string.
std::string Pascal(const std::string& text) {
  // Both the length byte and the copied text stop at 255, the most one byte can count, so they
  // agree for longer names.
  std::string out(1, char(std::min<size_t>(text.size(), 255)));
  out.append(text, 0, std::min<size_t>(text.size(), 255));
  return out;
}

// Whether `s` (length-prefixed) matches `reference` over min(L, limit) bytes of the reference
// followed by a zero byte.
bool PrefixMatches(const unsigned char* s, const char* reference, size_t limit) {
  size_t const length = s ? s[0] : 0;
  // A null or empty string compares nothing and therefore matches any reference; a shorter one
  // matches as a prefix, as "Flam" does "Flaming Pear".
  size_t const n = std::min(length, limit);
  std::string ref(reference);
  // The zero byte lets a limit one past the name reject longer strings: with limit 13, "Flaming
  // Pears" fails at its last letter.
  ref.push_back('\0');
  for (size_t i = 0; i < n; ++i) {
    unsigned char const a = s[1 + i], b = i < ref.size() ? uint8_t(ref[i]) : 0;
    if (a != b) return false;
    if (a == 0) return true;
  }
  return true;
}

// The copy is a separate block that the caller owns, or null when the allocation fails. The source
// must be a real handle.
char** CopyHandle(char** h) {
  long const size = GetHandleSize(h);
  char** copy = FullNewHandle(size);
  if (copy && size > 0) std::memcpy(*copy, *h, size_t(size));
  return copy;
}

// A layer that must become an ordinary image layer before a filter changes it: a shape, plug-in,
// media or text layer, or an image layer drawn from a reference.
bool NeedsCommit(cruiser* item) {
  // False for a group does not mean that it can be filtered; DoFilter turns groups away before it
  // asks.
  if (kind_of(item).group) return false;
  if (!kind_of(item).real_picture) return true;
  auto* l = dynamic_cast<layer*>(item);
  return l && l->reference_kind > 0;
}

// The target's pixels and the saved ones for a filter run.
struct FilterTarget {
  picture* pic = nullptr;
  bool on_layer = false;
  Rect undo_rect{0, 0, 0, 0};
};

// The palettes hide while a filter module works on the document, and come back after it.
void FloatingWindows(bool hide) {
  // Remembering the state sends one request per change, so the exits of a run can ask for the
  // windows back even if they were never hidden.
  bool& hidden = ps_run_state().floating_hidden;
  if (hide == hidden) return;
  hidden = hide;
  if (auto show = plugin_shell_hooks().hide_floating_windows) show(hide);
}

}  // namespace

PSRunState& ps_run_state() {
  static PSRunState state;
  return state;
}

PSAcquireOptions& ps_acquire_options() {
  static PSAcquireOptions options;
  return options;
}

void RepaintBackground() {}

// Preserving transparency matters only on a layer; for a flat image the argument is ignored.
int16_t Get_FilterCase(bool isLayer, bool preserveTransparency, bool hasSelection) {
  if (!isLayer)
    return hasSelection ? psapi::kFilterCaseFlatImageWithSelection : psapi::kFilterCaseFlatImageNoSelection;
  if (!preserveTransparency)
    return hasSelection ? psapi::kFilterCaseEditableTransparencyWithSelection
                        : psapi::kFilterCaseEditableTransparencyNoSelection;
  return hasSelection ? psapi::kFilterCaseProtectedTransparencyWithSelection
                      : psapi::kFilterCaseProtectedTransparencyNoSelection;
}

// False only when category and name both match, and an empty string counts as a match. DoFilter
// still records such a run, but without its parameter bytes.
bool Recordable(const unsigned char* category, const unsigned char* name) {
  return !(PrefixMatches(category, "Flaming Pear", 13) && PrefixMatches(name, "BladePro...", 12));
}

// Returns 0 on success and -1 when the target is unsuitable or cannot be saved for undo; otherwise
// the run's own result. The undo data must be saved before the strategy is built, because the
// module reads its source pixels from there.
int32_t TPSPlugin::DoFilter(canvas* doc, char** parameters) {
  if (!doc) return -1;
  sImageInfo image;
  sAppStruct app;
  Initialize_ImageInfo_For_AppImage(&image);
  progress_kind() = kProgressFilter;
  bool whole_rect = false, on_layer = false, on_mask = false, no_selection = false;
  is_selection_effect(doc, &whole_rect, &on_layer, &on_mask, &no_selection, false);
  if (on_mask) return -1;
  FilterTarget t;
  Rect const bounds{0, 0, doc->height, doc->width};
  if (on_layer) {
    cruiser* item = doc->current_layer;
    if (!item || kind_of(item).group) return -1;
    if (NeedsCommit(item)) {
      // A script commits without asking; the menu asks first.
      if (!(parameters ? commit_to_floater(item) : commit_to_floater_dialog(item))) return -1;
      // The commit may have put another object in place of the layer, so the pointer is fetched
      // again and must now pass as an ordinary layer.
      item = doc->current_layer;
      if (!item || NeedsCommit(item)) return -1;
    }
    t.pic = static_cast<picture*>(item);
    t.on_layer = true;
    // The whole canvas in the layer's own coordinates. A layer with origin_v 10 and origin_h 20 on
    // a canvas 100 high and 200 wide gives top -10, left -20, bottom 90, right 180.
    t.undo_rect = Rect{short(-item->origin_v), short(-item->origin_h), short(doc->height - item->origin_v),
                       short(doc->width - item->origin_h)};
    save_floating_for_undo(doc, &t.undo_rect, kUndoPluginFilter);
  } else {
    t.pic = doc;
    t.undo_rect = bounds;
    save_for_undo(doc, &t.undo_rect, kUndoPluginFilter);
  }
  undo_stack_entry* frame = top_undo_frame(doc);
  // Without the saved pixels there would be neither a source to read nor a way back, so the run
  // stops before the module is loaded.
  if (!frame || !frame->ud.valid()) {
    StopAlert(kAlertNoUndo);
    return -1;
  }
  IPictureDatabase* live = t.pic->plane(kColourPlane);
  app.picture = doc;
  // The source is the saved copy and the target the live plane, so output already written for one
  // strip does not turn up as input for the next.
  app.sourcePicture = PixelStore{frame->ud, live, t.pic->height, t.pic->width, t.on_layer};
  app.targetPicture = PixelStore{live, nullptr, t.pic->height, t.pic->width, t.on_layer};
  FilterStrips_FromImage__ConstructoR(&image, &app);
  for (int ch = 0; ch < 3; ++ch) {
    // Moves document positions into the layer, with the same sign as the undo rectangle: for
    // origin_h 20, document column 0 is layer column -20.
    app.channelOffsetX[ch] = t.on_layer ? -t.pic->origin_h : 0;
    app.channelOffsetY[ch] = t.on_layer ? -t.pic->origin_v : 0;
  }
  int32_t result = image.lastCallBeforePlugin(&image);
  if (result == 0) {
    result = PreparePluginForExecution(info_, psapi::kFilterKind, 0);
    if (result == 0) {
      image.appImage.width = doc->width;
      image.appImage.height = doc->height;
      // Rounded to 16.16 fixed point: 72 becomes 4718592, which is 0x480000.
      image.appImage.hRes = image.appImage.vRes = int32_t(doc->resolution * 65536.0f + 0.5f);
      image.section = sSectionInfo{doc->effect_rect.top, doc->effect_rect.left, doc->effect_rect.bottom,
                                   doc->effect_rect.right};
      // A selection that fills its rectangle (whole_rect) needs no mask and only limits the run to
      // the section. With no selection at all and whole_rect set, both flags are false.
      image.hasSelectionMask = !whole_rect;
      image.limitedToSection = whole_rect && !no_selection;
      image.isLayer = on_layer;
      image.preserveTransparency = pref_preserve_transparency();
      image.foreColor = fore_rgb_color & 0xFFFFFF;
      image.backColor = back_rgb_color & 0xFFFFFF;
      bool ok = true, applyMask = false;
      host_set_cursor(kBusyCursor);
      result = ExecutePSFilterPlugin(info_, true, &image, &ok, &applyMask, parameters);
      host_set_cursor(kArrowCursor);
      if (result == 0) {
        // Done only after success, once the module has finished writing; after a failure the undo
        // below brings the old pixels back instead.
        if (t.on_layer) recompute_mask_bounds(static_cast<layer*>(t.pic), false);
        if (applyMask) under_mask(t.pic, &t.undo_rect);
        canvas* none = nullptr;
        image.handOverImage(&image, none);
      }
    }
    // Also reached after a failed preparation, so that whatever was opened is closed. It can turn
    // a success into a cancel, which is why the result is judged only afterwards.
    result = ReleasePlugin(info_, 0, result);
  }
  image.destructor(&image);
  // Any nonzero result, a cancel included, takes back strips that were already written.
  if (result != 0) undo(true);
  else doc->changed = true;
  done_with_undo();
  Rect all = bounds;
  inval_picture_rect(doc, &all);
  if (result != 0) return result;
  // Named strings keep the bytes alive for the two pointers taken below; temporaries would leave
  // them dangling.
  std::string const category = Pascal(info_->category), name = Pascal(info_->name);
  auto const* cat = reinterpret_cast<const unsigned char*>(category.data());
  auto const* item = reinterpret_cast<const unsigned char*>(name.data());
  long size = info_->parameters ? GetHandleSize(info_->parameters) : 0;
  const char* bytes = size > 0 ? *info_->parameters : nullptr;
  if (!Recordable(cat, item)) size = 0, bytes = nullptr;
  rec_plugin(cat, item, bytes, size);
  return 0;
}

// The parameters argument picks the mode. Null asks the module for its parameters, starting from
// the handle kept in the record; -1 runs without a handle; anything else is a recorded handle to
// play back. After that come Prepare, Start, Continue for each request, and Finish. A cancel is
// returned as 128.
int32_t ExecutePSFilterPlugin(sPluginInfo* info, bool, sImageInfo* image, bool* ok, bool* applyMask,
                              char** parameters) {
  PSRunState& s = ps_run_state();
  s.gaPluginInfo = info;
  s.filterImage = image;
  s.PendingData = false;
  *ok = true;
  s.filter = psapi::FilterRecord{};
  psapi::FilterRecord& f = s.filter;
  f.serialNumber = kHostSerialNumber;
  f.abortProc = my_TestAbortProc;
  f.progressProc = NewProgressProc(info);
  f.maxSpace = GetAmountOfMemoryAvailableForPluginToUse();
  f.imageMode = psapi::kModeRGB;
  f.imageHRes = image->appImage.hRes;
  f.imageVRes = image->appImage.vRes;
  f.imageSize = f.wholeSize = {int16_t(image->appImage.height), int16_t(image->appImage.width)};
  f.planes = 4;
  f.isFloating = 0;
  f.filterCase = Get_FilterCase(image->isLayer, image->preserveTransparency, image->hasSelectionMask);
  f.supportsDummyChannels = f.supportsAbsolute = 1;
  f.haveMask = image->hasSelectionMask;
  // An offer to mask the result, made for a mask or a plain rectangle. The field is read again
  // after Finish, so a module can decline by clearing it, and a nonzero noHostMask entry for the
  // filter case also declines.
  f.autoMask = image->hasSelectionMask || image->limitedToSection;
  f.background = Wide(image->backColor);
  f.foreground = Wide(image->foreColor);
  Bytes(image->backColor, f.backColor);
  Bytes(image->foreColor, f.foreColor);
  f.monitor = Monitor();
  f.hostSig = GetHostSig();
  f.hostProc = my_HostProc;
  s.platformData = psapi::PlatformData{};
  f.platformData = &s.platformData;
  f.bufferProcs = prepare_buffer_procs();
  f.handleProcs = prepare_handle_procs();
  f.processEvent = my_ProcessEventProc;
  f.displayPixels = my_DisplayPixelsProc;
  f.advanceState = my_Filter_AdvanceState;
  f.colorServices = my_ColorServicesProc;
  f.samplingSupport = 0;
  f.wantLayout = 0;
  f.dummyPlaneValue = -1;
  f.cannotUndo = 1;
  set_layer_info(image, info->inHandling);
  intptr_t data = 0;
  int16_t result = 0;
  // The handle the module leaves becomes the saved parameters; a played-back handle belongs to
  // the script, so the record keeps a copy of it.
  auto keep_parameters = [&] {
    // Null and -1 are not handles of the script. A module that replaced the played-back handle
    // with one of its own has the new one kept as it is, without a copy.
    bool const borrowed =
        parameters && parameters != reinterpret_cast<char**>(-1) && f.parameters == parameters;
    info->parameters = borrowed ? CopyHandle(parameters) : f.parameters;
  };
  // The way out when Parameters, Prepare or Start fails: Finish is not sent, but the handle is
  // kept, the image pointer cleared and the windows brought back.
  auto end = [&](int16_t r) {
    keep_parameters();
    s.filterImage = nullptr;
    FloatingWindows(false);
    return Finished(r);
  };
  if (!parameters) {
    f.parameters = info->parameters;
    result = Call(info, psapi::kFilterSelectorParameters, &f, &data);
    if (result != 0) return end(result);
  } else {
    if (info->parameters && info->parameters != f.parameters) FullDisposeHandle(info->parameters);
    // Cleared because the old handle may just have been disposed of; the field is filled again on
    // the way out.
    info->parameters = nullptr;
    f.parameters = parameters == reinterpret_cast<char**>(-1) ? nullptr : parameters;
  }
  set_layer_info(image, info->inHandling);
  FloatingWindows(true);
  result = Call(info, psapi::kFilterSelectorPrepare, &f, &data);
  set_layer_info(image, info->inHandling);
  if (result != 0) return end(result);
  image->lastCallBeforeStripLoop(image);
  // The module states in bufferSpace during Prepare how much it wants for itself; a negative
  // figure counts as 0. The available space is measured again afterwards, so that Start sees the
  // current value.
  FreeMemoryForPluginToUse((unsigned long)(std::max(0, f.bufferSpace)));
  f.maxSpace = GetAmountOfMemoryAvailableForPluginToUse();
  s.PendingData = false;
  result = Call(info, psapi::kFilterSelectorStart, &f, &data);
  set_layer_info(image, info->inHandling);
  if (result != 0) return end(result);
  ProgressMeterCleanup(info);
  s.FirstTime_Into_PendingData = true;
  // The module steers the loop through the rectangles it leaves in the record. Each pass first
  // serves that request and then calls Continue, which sets the next one; three empty rectangles
  // end it.
  while (result == 0) {
    if (EmptyRect_piPB(&f.inRect) && EmptyRect_piPB(&f.outRect) && EmptyRect_piPB(&f.maskRect)) {
      result = my_Filter_AdvanceState();  // writes the last output back
      break;
    }
    result = my_Filter_AdvanceState();
    if (result != 0) break;
    result = Call(info, psapi::kFilterSelectorContinue, &f, &data);
    set_layer_info(image, info->inHandling);
    if (s.Request_RepaintBackground) {
      RepaintBackground();
      s.Request_RepaintBackground = false;
    }
  }
  // Sent even when the loop failed, so the module can tidy up after a successful Start. Its own
  // result counts only if nothing failed earlier.
  int16_t const finish = Call(info, psapi::kFilterSelectorFinish, &f, &data);
  if (result == 0) result = finish;
  *applyMask = f.autoMask && !(f.filterCase >= 0 && f.filterCase < 8 && info->noHostMask[f.filterCase]);
  // Receives the loop's result and has the last word on it, since its return value becomes the
  // outcome.
  int32_t const after = image->firstCallAfterStripLoop(image, result);
  keep_parameters();
  s.filterImage = nullptr;
  FloatingWindows(false);
  return after == psapi::kUserCanceled ? 128 : after;
}

int32_t TPSPlugin::DoAcquire(canvas*&) {
  sImageInfo image;
  sAppStruct app;
  Initialize_ImageInfo_For_AppImage(&image);
  Build_Image_FromStrips__Constructor(&image, &app);
  progress_kind() = kProgressAcquire;
  int32_t result = image.lastCallBeforePlugin(&image);
  if (result == 0) {
    result = PreparePluginForExecution(info_, psapi::kAcquireKind, 0);
    if (result == 0) {
      bool ok = true;
      result = ExecutePSAcquirePlugin(info_, true, &image, &ok);
      if (result == 0) {
        canvas* made = nullptr;
        // Reached only when the whole acquire succeeded; an error here becomes the run's result
        // and goes through ReleasePlugin like any other.
        result = image.handOverImage(&image, made);
      }
    }
    result = ReleasePlugin(info_, 0, result);
  }
  image.destructor(&image);
  return result;
}

int32_t ExecutePSAcquirePlugin(sPluginInfo* info, bool getPixels, sImageInfo* image, bool* ok) {
  PSRunState& s = ps_run_state();
  // Raised after each finished image, so the first one has number 0.
  image->imageCount = -1;
  s.acquireImage = image;
  *ok = true;
  s.acquire = psapi::AcquireRecord{};
  psapi::AcquireRecord& r = s.acquire;
  r.serialNumber = kHostSerialNumber;
  r.abortProc = my_TestAbortProc;
  r.progressProc = NewProgressProc(info);
  r.maxData = GetAmountOfMemoryAvailableForPluginToUse();
  // The value 72 in the 16.16 form that DoFilter uses for resolutions; it stands unless the module
  // sets its own.
  r.imageHRes = r.imageVRes = 0x480000;
  static constexpr char kUntitled[] = "Untitled";
  // sizeof counts the terminating zero, so 9 - 1 = 8 is the length of the default name.
  r.filename[0] = uint8_t(sizeof kUntitled - 1);
  std::memcpy(r.filename + 1, kUntitled, sizeof kUntitled - 1);
  r.vRefNum = 0;
  r.dirty = 1;
  for (int i = 0; i < 16; ++i) r.planeMap[i] = int16_t(i);
  r.canTranspose = 1;
  r.needTranspose = 0;
  r.diskSpace = -1;
  r.hostSig = GetHostSig();
  r.hostProc = my_HostProc;
  r.hostModes = 31;
  r.spaceProc = my_SpaceProc;
  r.bufferProcs = prepare_buffer_procs();
  r.handleProcs = prepare_handle_procs();
  r.processEvent = my_ProcessEventProc;
  r.displayPixels = my_DisplayPixelsProc;
  r.canReadBack = r.wantReadBack = r.acquireAgain = 0;
  r.canFinalize = 1;
  r.wantFinalize = 0;
  r.advanceState = my_Acquire_AdvanceState;
  intptr_t data = 0;
  PSAcquireOptions const& options = ps_acquire_options();
  int32_t result = Call(info, psapi::kAcquireSelectorPrepare, &r, &data);
  // One pass for each image. Prepare has run once for the whole series, while Start, Continue and
  // Finish repeat.
  while (result == 0) {
    result = Call(info, psapi::kAcquireSelectorStart, &r, &data);
    ProgressMeterCleanup(info);
    if (result != 0) break;
    // Lengths are compared first and then letters without regard to case: "UNTITLED" still counts
    // as the default name, "Untitled 2" does not.
    bool const untitled =
        r.filename[0] == sizeof kUntitled - 1 &&
        strncasecmp(reinterpret_cast<const char*>(r.filename + 1), kUntitled, r.filename[0]) == 0;
    // A module that leaves these at zero gets one plane of 8 bits, which keeps the pixel size
    // below from becoming 0.
    if (r.depth == 0) r.depth = 8;
    if (r.planes == 0) r.planes = 1;
    image->appImage.width = r.imageSize.h;
    image->appImage.height = r.imageSize.v;
    image->appImage.hRes = r.imageHRes;
    image->appImage.vRes = r.imageVRes;
    sEntireImageInfo& strip = image->strip;
    strip.hRes = r.imageHRes;
    strip.vRes = r.imageVRes;
    strip.bitsPerSample = r.depth;
    strip.mode = r.imageMode;
    // Only modes 1 to 4 use the module's plane count. Mode 3 with 3 planes of 8 bits gives 24 bits
    // per pixel; mode 0 with depth 1 gives 1.
    strip.samplesPerPixel = r.imageMode >= 1 && r.imageMode <= 4 ? r.planes : 1;
    strip.bitsPerPixel = strip.samplesPerPixel * r.depth;
    strip.redLUT = r.redLUT;
    strip.greenLUT = r.greenLUT;
    strip.blueLUT = r.blueLUT;
    if (getPixels) {
      // The layout is checked before any strip moves. A refusal skips the loop but still reaches
      // Finish, because Start has succeeded.
      int32_t const can = CopyPixelsFromRectToRect_CanHandleThisSrcImage(&strip);
      if (can != 0) {
        *ok = false;
        result = can;
      } else {
        image->lastCallBeforeStripLoop(image);
        ProgressMeterCleanup(info);
        // The data left by Start is taken over before the first Continue, so even a module that
        // delivers everything at once is served. A null data pointer after Continue ends the
        // image.
        do {
          result = my_Acquire_AdvanceState();
          if (result != 0) break;
          result = Call(info, psapi::kAcquireSelectorContinue, &r, &data);
        } while (result == 0 && r.data);
      }
    }
    int16_t const finish = Call(info, psapi::kAcquireSelectorFinish, &r, &data);
    if (result == 0) result = finish;
    result = image->firstCallAfterStripLoop(image, result);
    // A negative result other than a cancel leaves before the image is counted or saved.
    if (result < 0 && result != psapi::kUserCanceled) break;
    ++image->imageCount;
    // Another image follows only if the module left no data, asked to acquire again and
    // canFinalize is still set.
    image->lastImage = !(r.data == nullptr && r.acquireAgain && r.canFinalize);
    image->sourceName = info->name.substr(0, 1023);
    // Leaving before the save step keeps this image as the current one, which DoAcquire then hands
    // over.
    if (options.AcceptFirstImageAndIgnoreTheRest && !options.AlwaysSavePSImportedImagesToTempFile) break;
    // The same shortcut for a single image that the module has named. An untitled one, or one of
    // several, goes through the save step instead.
    if (image->lastImage && image->imageCount <= 0 && !untitled &&
        !options.AlwaysSavePSImportedImagesToTempFile)
      break;
    if (image->saveCurrentImageAndStartNewImage) result = image->saveCurrentImageAndStartNewImage(image);
    if (image->lastImage || options.AcceptFirstImageAndIgnoreTheRest) break;
    ProgressMeterCleanup(info);
  }
  // Sent once after the whole series, also when the loop ended in an error, which then takes
  // precedence over the result of this call.
  if (r.canFinalize && (r.wantFinalize || r.acquireAgain)) {
    int16_t const finalize = Call(info, psapi::kAcquireSelectorFinalize, &r, &data);
    if (result == 0) result = finalize;
  }
  s.acquireImage = nullptr;
  return result == psapi::kUserCanceled ? 128 : result;
}

int32_t TPSPlugin::DoExport(canvas* doc) {
  if (!doc) return -1;
  sImageInfo image;
  sAppStruct app;
  Initialize_ImageInfo_For_AppImage(&image);
  app.picture = doc;
  IPictureDatabase* colour = doc->plane(kColourPlane);
  // Reads the live colour plane directly; no undo data is saved on this path.
  app.sourcePicture = PixelStore{colour, nullptr, doc->height, doc->width, false};
  progress_kind() = kProgressExport;
  ExtractStrips_FromImage__ConstructoR(&image, &app);
  int32_t result = image.lastCallBeforePlugin(&image);
  if (result == 0) {
    int32_t const prepared = PreparePluginForExecution(info_, psapi::kExportKind, 0);
    result = prepared;
    // The mode flag is tested only after preparation, so a module turned away here is still
    // released below.
    if (prepared == 0)
      result = (info_->modeFlags[3] & 0x10) ? ExecutePSExportPlugin(info_, &image) : kPSHostBadMode;
    result = ReleasePlugin(info_, 0, result);
  }
  image.destructor(&image);
  return result == psapi::kUserCanceled ? kPSHostCancelled : result;
}

// Calls Prepare, Start, Continue for each requested rectangle, and Finish. A cancel is returned as
// 128, and the image pointer is cleared on each way out through end.
int32_t ExecutePSExportPlugin(sPluginInfo* info, sImageInfo* image) {
  PSRunState& s = ps_run_state();
  s.exportImage = image;
  s.exportRecord = psapi::ExportRecord{};
  psapi::ExportRecord& r = s.exportRecord;
  r.serialNumber = kHostSerialNumber;
  r.abortProc = my_TestAbortProc;
  r.progressProc = NewProgressProc(info);
  r.maxData = GetAmountOfMemoryAvailableForPluginToUse();
  intptr_t data = 0;
  // Comes before the fields below are filled, because they are read from appImage and must reflect
  // what the strategy sets there.
  int32_t result = image->lastCallBeforeStripLoop(image);
  auto end = [&](int32_t value) {
    s.exportImage = nullptr;
    return value == psapi::kUserCanceled ? 128 : value;
  };
  if (result != 0) return end(result);
  r.imageMode = int16_t(image->appImage.mode);
  r.imageSize = {int16_t(image->appImage.height), int16_t(image->appImage.width)};
  r.depth = int16_t(image->appImage.bitsPerSample);
  // Whole bytes per pixel, capped by the module's limit: 32 bits give 4 planes, a limit of 3 makes
  // that 3, and a limit of 0 also gives 3.
  int32_t planes = image->appImage.bitsPerPixel / 8;
  if (planes > info->maxExportPlanes) planes = info->maxExportPlanes ? info->maxExportPlanes : 3;
  r.planes = int16_t(planes);
  r.imageHRes = image->appImage.hRes;
  r.imageVRes = image->appImage.vRes;
  r.vRefNum = 0;
  r.dirty = 0;
  r.selectBBox = {};
  r.hostSig = GetHostSig();
  r.hostProc = my_HostProc;
  r.thePlane = -2;
  r.bufferProcs = prepare_buffer_procs();
  r.handleProcs = prepare_handle_procs();
  r.processEvent = my_ProcessEventProc;
  r.displayPixels = my_DisplayPixelsProc;
  r.advanceState = my_Export_AdvanceState;
  result = Call(info, psapi::kExportSelectorPrepare, &r, &data);
  if (result == 0) result = Call(info, psapi::kExportSelectorStart, &r, &data);
  if (result != 0) return end(result);
  for (;;) {
    result = my_Export_AdvanceState();
    // The rectangle is tested after the transfer, so an empty one ends the loop without another
    // Continue.
    if (result != 0 || EmptyRect_piPB(&r.theRect)) break;
    result = Call(info, psapi::kExportSelectorContinue, &r, &data);
    if (result != 0) break;
  }
  // Sent however the loop ended, but not when Prepare or Start failed, since those return earlier.
  int16_t const finish = Call(info, psapi::kExportSelectorFinish, &r, &data);
  if (result == 0) result = finish;
  // Unlike the filter and acquire runs, the strategy's closing step is called only after success.
  if (result == 0) result = image->firstCallAfterStripLoop(image, 0);
  return end(result);
}
