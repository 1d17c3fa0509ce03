/*
 * Answers what a filter module asks of its host while it runs. The procedures keep nothing
 * themselves: the run state holds the progress title, the suites and the range of buffer
 * addresses, and the host state holds the progress owner and the flag for an unanswered request.
 * Redrawing the document, cancelling, progress and the colour picker go out through hooks, which
 * are tested for null before use. Progress needs an owner from NewProgressProc before a report has
 * any effect, and prepare_buffer_procs must run before the first buffer is allocated.
 */
#include "plugins/compat/HostCallbacks.h"

#include <algorithm>
#include <cstring>

#include "colour/ColourHooks.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Window.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/compat/ColourSpaces.h"
#include "plugins/compat/ModuleRecords.h"
#include "plugins/compat/RunState.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"

namespace {

constexpr short kProgressTitles = 1;
constexpr short kPromptList = 400, kPickerPrompt = 132;

// The requests the host procedure answers: none. Every request then sets the flag that makes
// release say the module needs another host.
struct HostAnswer {
  int32_t request;
  int32_t answer;
};
constexpr HostAnswer kHostAnswers[] = {{0, 0}};
// The table's one entry only fills the array, which cannot have length zero. The count of 0 keeps
// request 0 from matching it.
constexpr size_t kHostAnswerCount = 0;

std::string IndexText(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  return text.ToUTF8();
}

// Repeats the byte in both halves, so 0..255 spreads over the full 0..65535: 200 becomes 51400
// (200 * 257) and 255 becomes 65535. High undoes it exactly, since 51400 >> 8 is 200.
uint16_t Widen(int16_t c) { return uint16_t((uint16_t(c) * 256 | uint16_t(c)) & 0xFFFF); }
int16_t High(uint16_t v) { return int16_t(v >> 8); }

// Accepts a buffer by its address. After prepare_buffer_procs the lowest is UINTPTR_MAX and the
// highest 0, so nothing passes until the first allocation.
bool InRange(psapi::BufferID b) {
  PSRunState& s = ps_run_state();
  auto const at = reinterpret_cast<uintptr_t>(b);
  return b && at >= s.minBufferID && at <= s.maxBufferID;
}

}  // namespace

int16_t& progress_kind() { return ps_run_state().progress_kind; }

// Besides answering the module with 255, a cancel is recorded on the progress owner, so the host
// can tell it from another failure afterwards. Without an owner only the return value carries it.
psapi::Boolean my_TestAbortProc() {
  auto test = plugin_shell_hooks().test_abort;
  if (!test || !test()) return 0;
  if (sPluginInfo* owner = ps_host_state().gProgressMeterOwners_PluginInfo) owner->userAborted = true;
  return 255;
}

// An existing owner is kept, so reports made during a nested run still go to the outer run's
// window.
psapi::ProgressProc NewProgressProc(sPluginInfo* info) {
  PSHostState& h = ps_host_state();
  if (!h.gProgressMeterOwners_PluginInfo) h.gProgressMeterOwners_PluginInfo = info;
  return my_RealProgressProc;
}

// Scales done/total to 16 bits with 32-bit products: 25 of 100 gives 25 * 65536 / 100 = 16384.
// Larger totals use a smaller factor and divide the total to match. The first test comes before
// the one for zero, so 0 of 0 counts as finished.
uint16_t progress_fraction(int32_t done, int32_t total) {
  if (done >= total) return 65535;
  if (total <= 0) return 0;  // outside the published use: nothing sound to report
  int64_t q;
  // Here done is at most 32765, and 32765 * 65536 = 2147287040 still fits a signed 32-bit integer.
  if (total <= 32766) q = int64_t(int32_t(done * 65536)) / total;
  else if (total <= 8388606) q = int64_t(int32_t(done * 256)) / (total / 256);
  else q = int64_t(int32_t(done * 16)) / (total / 4096);
  return uint16_t(q & 0xFFFF);
}

// The window opens on the first report, not when the procedure is handed out, so a module that
// never reports shows none. The title is looked up at that moment, so progress_kind must be set
// before.
void my_RealProgressProc(int32_t done, int32_t total) {
  sPluginInfo* owner = ps_host_state().gProgressMeterOwners_PluginInfo;
  if (!owner) return;
  PluginShellHooks& shell = plugin_shell_hooks();
  if (!owner->progressStarted) {
    owner->progressStarted = true;
    if (shell.open_progress) shell.open_progress(IndexText(kProgressTitles, progress_kind()).c_str());
  }
  if (shell.progress_fraction) shell.progress_fraction(progress_fraction(done, total), true);
}

// Closes only a window that a report opened. Clearing the flag makes a second call harmless;
// ownership stays until ReleaseOwnershipOfProgressMeter.
void ProgressMeterCleanup(sPluginInfo* info) {
  if (!info || !info->progressStarted) return;
  if (auto close = plugin_shell_hooks().close_progress) close();
  info->progressStarted = false;
}

// A nested run that never became owner changes nothing here, so the outer run keeps its window.
void ReleaseOwnershipOfProgressMeter(sPluginInfo* info) {
  PSHostState& h = ps_host_state();
  if (h.gProgressMeterOwners_PluginInfo == info) h.gProgressMeterOwners_PluginInfo = nullptr;
}

void my_HostProc(int16_t, intptr_t* data) {
  if (!data) return;
  for (size_t i = 0; i < kHostAnswerCount; ++i)
    if (kHostAnswers[i].request == int32_t(*data)) {
      *data = kHostAnswers[i].answer;
      return;
    }
  ps_host_state().gFailedHostProc = true;
}

void my_ProcessEventProc(psapi::EventRecord* event) {
  if (!event || (event->what != 6 && event->what != 8)) return;
  // An update or activate event of the document's window: let the application draw it.
  PluginShellHooks& shell = plugin_shell_hooks();
  if (shell.redraw_document && shell.current_window && event->message == shell.current_window())
    shell.redraw_document(nullptr);
}

// Copies the source rectangle straight into the current port's surface, with dstRow and dstCol as
// its top left corner. With no port or an empty rectangle it draws nothing and still returns 0.
psapi::OSErr my_DisplayPixelsProc(const psapi::PSPixelMap* map, const psapi::VRect* source, int32_t dstRow,
                                  int32_t dstCol, void*) {
  if (!map || !source || map->imageMode != psapi::kModeRGB) return psapi::kBadModeErr;
  int16_t const h = int16_t(source->bottom - source->top), w = int16_t(source->right - source->left);
  if (h <= 0 || w <= 0) return 0;
  if (!RIP_memory_prep((unsigned long long)(h)*w * 4 + 32768)) return psapi::kMemFullErr;
  platform::Window* port = platform::currentPort();
  if (!port) return 0;
  platform::Surface& surface = port->surface();
  // The map's data begins at its bounds, not at 0,0: with bounds.top 4 and source->top 10, the
  // first row lies 6 rows into the data.
  const uint8_t* first = static_cast<const uint8_t*>(map->baseAddr) +
                         long(source->top - map->bounds.top) * map->rowBytes +
                         long(source->left - map->bounds.left) * map->colBytes;
  long const plane = map->planeBytes == 1 ? 1 : map->planeBytes;
  for (int y = 0; y < h; ++y) {
    int const sy = dstRow + y;
    if (sy < 0 || sy >= surface.height()) continue;
    uint32_t* out = surface.row(sy);
    const uint8_t* in = first + long(y) * map->rowBytes;
    // The input pointer advances in the loop header, so it also moves past pixels clipped at the
    // left edge and stays in step with x.
    for (int x = 0; x < w; ++x, in += map->colBytes) {
      int const sx = dstCol + x;
      if (sx < 0 || sx >= surface.width()) continue;
      // The three samples lie planeBytes apart, which serves both interleaved and planar data. The
      // top byte is forced to 255, so the pixel is opaque.
      out[sx] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[plane]) << 8 | in[2 * plane];
    }
  }
  surface.markDirty();
  port->invalidate(platform::Rect{dstCol, dstRow, w, h});
  return 0;
}

// Widens the first three components to 16 bits before converting; the fourth is not read. An
// unknown space gives black.
psapi::RGBColor Convert_colorComponents_To_RGBColor(const psapi::ColorServicesInfo* info) {
  const int16_t* c = info->colorComponents;
  Colour16 const wide{Widen(c[0]), Widen(c[1]), Widen(c[2])};
  switch (info->sourceSpace) {
    case psapi::kSpaceRGB:
      return {wide.a, wide.b, wide.c};
    case psapi::kSpaceHSB:
      return HSV2RGB(wide);
    case psapi::kSpaceCMYK:
      return CMY2RGB(wide);
    case psapi::kSpaceGray:
      return {wide.a, wide.a, wide.a};
    case psapi::kSpaceHSL:
      return HSL2RGB(wide);
    default:
      return {0, 0, 0};
  }
}

void Convert_RGBColor_To_colorComponents(const psapi::RGBColor& rgb, int16_t* c) {
  c[0] = High(rgb.red), c[1] = High(rgb.green), c[2] = High(rgb.blue), c[3] = 0;
}

namespace {

// Converts in place. An equal, out-of-range or unhandled pair, such as HSB to HSL, leaves the
// components as they were.
void Convert(psapi::ColorServicesInfo* info) {
  int16_t const from = info->sourceSpace, to = info->resultSpace;
  if (from == to || from < 0 || from > 5) return;
  int16_t* c = info->colorComponents;
  // Takes its values by copy, so every old component is read before the first one is overwritten.
  auto set = [c](int16_t a, int16_t b, int16_t d, int16_t e) { c[0] = a, c[1] = b, c[2] = d, c[3] = e; };
  auto highs = [&](const Colour16& v) { set(High(v.a), High(v.b), High(v.c), 0); };
  if (from == psapi::kSpaceRGB) {
    psapi::RGBColor const rgb{Widen(c[0]), Widen(c[1]), Widen(c[2])};
    if (to == psapi::kSpaceHSB) highs(RGB2HSV(rgb));
    else if (to == psapi::kSpaceCMYK) highs(RGB2CMY(rgb));
    else if (to == psapi::kSpaceHSL) highs(RGB2HSL(rgb));
    else if (to == psapi::kSpaceGray) set(int16_t((30 * c[0] + 59 * c[1] + 11 * c[2]) / 100), 0, 0, 0);
    return;
  }
  if ((from == psapi::kSpaceHSB || from == psapi::kSpaceHSL || from == psapi::kSpaceCMYK) &&
      to == psapi::kSpaceRGB) {
    psapi::RGBColor const rgb = Convert_colorComponents_To_RGBColor(info);
    set(High(rgb.red), High(rgb.green), High(rgb.blue), 0);
    return;
  }
  if (from == psapi::kSpaceCMYK && to == psapi::kSpaceGray) {
    // Black counts only when the three inks are all 0: black 55 alone gives 200. Otherwise the
    // inks are weighted, so full cyan alone gives (0 + 255 * 59 + 255 * 11) / 100 = 178.
    int16_t const g = c[0] == 0 && c[1] == 0 && c[2] == 0
                          ? int16_t(255 - c[3])
                          : int16_t(((255 - c[0]) * 30 + (255 - c[1]) * 59 + (255 - c[2]) * 11) / 100);
    set(g, 0, 0, 0);
    return;
  }
  if (from == psapi::kSpaceGray) {
    if (to == psapi::kSpaceRGB) set(c[0], c[0], c[0], 0);
    else if (to == psapi::kSpaceCMYK) set(0, 0, 0, int16_t(255 - c[0]));
    else if (to == psapi::kSpaceHSB || to == psapi::kSpaceHSL) set(0, 0, 0, 0);
  }
}

}  // namespace

psapi::OSErr my_ColorServicesProc(psapi::ColorServicesInfo* info) {
  if (!info) return 0;
  int16_t* c = info->colorComponents;
  switch (info->selector) {
    case psapi::kChooseColor: {
      psapi::RGBColor const rgb = Convert_colorComponents_To_RGBColor(info);
      // Dividing by 257 reverses the widening: 51400 / 257 is 200 again.
      uint32_t const packed =
          uint32_t(rgb.red / 257) << 16 | uint32_t(rgb.green / 257) << 8 | uint32_t(rgb.blue / 257);
      auto choose = colour_hooks().choose_local_color;
      uint32_t chosen = 0;
      // If the user cancels or no picker is installed, the components and the result space stay
      // unchanged. A chosen colour is RGB whatever space was asked for, so resultSpace is set with
      // it.
      if (choose && choose(packed, &chosen, IndexText(kPromptList, kPickerPrompt).c_str())) {
        info->resultSpace = psapi::kSpaceRGB;
        c[0] = int16_t(chosen >> 16 & 0xFF), c[1] = int16_t(chosen >> 8 & 0xFF),
        c[2] = int16_t(chosen & 0xFF);
      }
      break;
    }
    case psapi::kConvertColor:
      Convert(info);
      break;
    case psapi::kSamplePoint:
      std::fill_n(c, 4, int16_t(255));
      break;
    case psapi::kGetSpecialColor:
      if (info->selectorParameter.specialColorID == 0) std::fill_n(c, 4, int16_t(255));
      else if (info->selectorParameter.specialColorID == 1) std::fill_n(c, 4, int16_t(0));
      break;
    default:
      break;
  }
  return 0;
}

// Estimates the space for the acquired image with at least four planes and a margin of 4 on each
// dimension: 3 planes of 100 by 50 give 4 * 104 * 54 = 22464.
int32_t my_SpaceProc() {
  const psapi::AcquireRecord& r = ps_run_state().acquire;
  int64_t const planes = r.planes < 5 ? 4 : r.planes;
  int64_t const product = planes * (r.imageSize.h + 4) * (r.imageSize.v + 4);
  return product < 1 ? -1 : int32_t(product);
}

int32_t GetAmountOfMemoryAvailableForPluginToUse() {
  IRIP* rip = RIP_instance();
  return rip ? int32_t(uint32_t(rip->GetTotalMemForApp() & 0xFFFFFFFFu)) : 0;
}

// Asks for the larger of the two sizes, so a small request still frees four times the usual
// reserve. A negative reserve counts as 0.
void FreeMemoryForPluginToUse(unsigned long size) {
  unsigned long long const desired = 4ull * (unsigned long long)(std::max(0L, RIP_GetDesiredFreeMem()));
  RIP_memory_prep(std::max<unsigned long long>(desired, size));
}

// Resetting the range drops the buffers of earlier runs. The returned pointer leads into the run
// state, so the next call rewrites the same record.
psapi::BufferProcs* prepare_buffer_procs() {
  PSRunState& s = ps_run_state();
  s.minBufferID = UINTPTR_MAX;  // -1: no buffer yet
  s.maxBufferID = 0;
  s.bufferProcs = psapi::BufferProcs{psapi::kCurrentBufferProcsVersion,
                                     psapi::kCurrentBufferProcsCount,
                                     my_AllocateBufferProc,
                                     my_LockBufferProc,
                                     my_UnlockBufferProc,
                                     my_FreeBufferProc,
                                     my_BufferSpaceProc};
  return &s.bufferProcs;
}

psapi::HandleProcs* prepare_handle_procs() {
  PSRunState& s = ps_run_state();
  s.handleProcs = psapi::HandleProcs{psapi::kCurrentHandleProcsVersion,
                                     psapi::kCurrentHandleProcsCount,
                                     my_NewPIHandleProc,
                                     my_DisposePIHandleProc,
                                     my_GetPIHandleSizeProc,
                                     my_SetPIHandleSizeProc,
                                     my_LockPIHandleProc,
                                     my_UnlockPIHandleProc,
                                     my_RecoverSpaceProc};
  return &s.handleProcs;
}

// Puts a 4-byte lock count in front of the module's bytes, so a request for 100 takes 104. Zeroing
// the block starts the count at 0 and gives the module cleared memory.
psapi::OSErr my_AllocateBufferProc(int32_t size, psapi::BufferID* buffer) {
  if (!buffer || size < 0) return -1;
  char** h = FullNewHandle(long(size) + 4);
  if (!h) return -1;
  std::memset(*h, 0, size_t(size) + 4);
  *buffer = h;
  PSRunState& s = ps_run_state();
  auto const at = reinterpret_cast<uintptr_t>(h);
  s.minBufferID = std::min(s.minBufferID, at);
  s.maxBufferID = std::max(s.maxBufferID, at);
  return 0;
}

char* my_LockBufferProc(psapi::BufferID buffer, psapi::Boolean) {
  if (!InRange(buffer)) return nullptr;
  int32_t count;
  std::memcpy(&count, *buffer, 4);
  ++count;
  std::memcpy(*buffer, &count, 4);
  // Skips the count, so the module sees only its own bytes.
  return *buffer + 4;
}

void my_UnlockBufferProc(psapi::BufferID buffer) {
  if (!InRange(buffer)) return;
  int32_t count;
  std::memcpy(&count, *buffer, 4);
  --count;
  std::memcpy(*buffer, &count, 4);
}

// The lock count plays no part here; the buffer is disposed of whatever it holds.
void my_FreeBufferProc(psapi::BufferID buffer) {
  if (InRange(buffer)) FullDisposeHandle(buffer);
}

int32_t my_BufferSpaceProc() { return GetAmountOfMemoryAvailableForPluginToUse(); }

psapi::Handle my_NewPIHandleProc(int32_t size) { return size < 0 ? nullptr : FullNewHandle(size); }
void my_DisposePIHandleProc(psapi::Handle h) {
  if (h) FullDisposeHandle(h);
}
int32_t my_GetPIHandleSizeProc(psapi::Handle h) { return h ? int32_t(GetHandleSize(h)) : 0; }

// The block may move, so a pointer taken from an earlier lock must be fetched again. On failure
// the handle keeps its old pointer.
psapi::OSErr my_SetPIHandleSizeProc(psapi::Handle h, int32_t size) {
  if (!h || size < 0) return -1;
  char* fresh = SMrealloc(*h, size);  // a handle's block carries its size in front, as SMmalloc's
  if (!fresh) return psapi::kMemFullErr;
  *h = fresh;
  return 0;
}

// Handles carry no lock count in front, unlike buffers, so the data starts at *h and unlocking has
// nothing to undo.
char* my_LockPIHandleProc(psapi::Handle h, psapi::Boolean) { return h ? *h : nullptr; }
void my_UnlockPIHandleProc(psapi::Handle) {}
void my_RecoverSpaceProc(int32_t) {}
