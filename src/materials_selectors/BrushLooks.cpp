#include "materials_selectors/BrushLooks.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/ResourceStore.h"
#include "base/hooks/HooksRegistry.h"
#include "materials/LibraryBrowser.h"
#include "materials/MaterialHooks.h"
#include "materials_selectors/LookSelector.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/PictureAverages.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "selection/SelectionEffect.h"
#include "workspace/ContentTypes.h"
#include "workspace/ContentsManager.h"

namespace fs = std::filesystem;
using platform::CurrentResourceFileScope;
using platform::ResourceStore;

JOT_HOOKS_RECORD(BrushLookScriptHooks, brush_look_script_hooks)

namespace {

struct BrushLooksState {
  std::string file_name;    // "" for the default file
  std::string file_folder;  // "" for the default file
  std::string cur_look;
  bool playing = false;
};

ResourceStore& store() { return ResourceStore::Instance(); }

void (*&WaitingOpen())() {
  static void (*open)() = nullptr;
  return open;
}

// A start's file waiting to be opened is opened by the first to ask for the file or its state;
// the opening asks again and finds nothing waiting.
void OpenWaiting() {
  if (WaitingOpen()) std::exchange(WaitingOpen(), nullptr)();
}

// The look applied last and whether one plays do not depend on the file: a menu asks for them
// at every update, the file still waiting.
BrushLooksState& looks_state_as_it_is() {
  static BrushLooksState state;
  return state;
}

BrushLooksState& looks_state() {
  OpenWaiting();
  return looks_state_as_it_is();
}

// The looks file reference is the one the sessions of looks are read from.
short& looks_file() {
  OpenWaiting();
  return scripting_state().brush_looks_file;
}

ResourceFile* default_looks_content() {
  try {
    return &ContentsManager::GetInstance().GetTessaryLooks();
  } catch (...) {
    return nullptr;
  }
}

bool is_default_content(short file) {
  const ResourceFile* content = default_looks_content();
  return content && file != -1 && content->GetFRefNum() == file;
}

// Only a file the user chose is this code's to close: the default one belongs to the contents
// manager, which closes it itself (a switch of workspace), after which its number may be reused.
void close_chosen_file(short replacedBy) {
  const short old = looks_file();
  if (old != -1 && old != replacedBy && !looks_state().file_name.empty()) store().CloseFile(old);
}

void reload_looks() {
  update_looks_selector();
  reload_look_selectors(true);
}

// The settings that playing a look changes for its time: restored however the playback ends.
class LookPlaybackScope {
 public:
  explicit LookPlaybackScope(bool playing)
      : frames_(playback_globals().save_frames_on_playback),
        storage_(scripting_state().session_storage_type) {
    looks_state().playing = playing;
    playback_globals().save_frames_on_playback = false;
    scripting_state().session_storage_type = 0;
  }
  ~LookPlaybackScope() {
    playback_globals().save_frames_on_playback = frames_;
    scripting_state().session_storage_type = storage_;
    looks_state().playing = false;
  }
  LookPlaybackScope(const LookPlaybackScope&) = delete;
  LookPlaybackScope& operator=(const LookPlaybackScope&) = delete;

 private:
  bool frames_;
  short storage_;
};

}  // namespace

void open_brush_looks_at_first_use(void (*open)()) { WaitingOpen() = open; }
void open_waiting_brush_looks() { OpenWaiting(); }

short GetBrushLooksRsrcid() { return looks_file(); }
const std::string& GetBrushLooksFileName() { return looks_state().file_name; }
const std::string& GetBrushLooksFileFolder() { return looks_state().file_folder; }
const std::string& cur_brush_look_name() { return looks_state_as_it_is().cur_look; }
bool bl_playback() { return looks_state_as_it_is().playing; }

void reset_brush_looks_state() {
  WaitingOpen() = nullptr;
  looks_state() = BrushLooksState{};
  looks_file() = -1;
}

bool open_brush_looks_file(const std::string& path) {
  CurrentResourceFileScope keep;  // the file current before is current again after
  std::int16_t file = store().OpenFile(path, platform::kResPermReadWrite);
  if (file == -1) file = store().OpenFile(path, platform::kResPermRead);
  if (file == -1) {
    material_stop_alert(kAlertLooksFileUnopened, fs::path(path).filename().string());
    return false;
  }
  close_chosen_file(file);
  looks_file() = file;
  if (is_default_content(file)) {
    looks_state().file_name.clear();
    looks_state().file_folder.clear();
  } else {
    looks_state().file_name = fs::path(path).filename().string();
    looks_state().file_folder = fs::path(path).parent_path().string();
  }
  return true;
}

bool open_default_brush_looks_file() {
  ResourceFile* content = default_looks_content();
  if (!content) return false;
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentLooks);
  if (content->GetFRefNum() == -1) {
    CurrentResourceFileScope keep;
    try {
      if (content->Open(name, 3, kLooksFileType, false) != kContentNoErr || content->GetFRefNum() == -1)
        return false;
    } catch (...) {
      return false;  // no contents yet (a program without its contents folder)
    }
  }
  close_chosen_file(content->GetFRefNum());
  looks_file() = content->GetFRefNum();
  looks_state().file_name.clear();
  looks_state().file_folder.clear();
  return true;
}

void open_start_brush_looks_file(const std::string& savedPath) {
  // A saved file that went away since says so once, and the default file is used.
  if (!savedPath.empty() && open_brush_looks_file(savedPath)) return;
  open_default_brush_looks_file();
}

bool brush_looks_library_btn_proc(std::string& savedPath) {
  std::string path = looks_state().file_folder.empty() ? std::string() : looks_state().file_folder + "/";
  if (!library_browser(kLibraryKindLooks, path)) return false;
  const bool wasDefault = looks_state().file_name.empty();
  if (open_brush_looks_file(path)) {
    savedPath = path;
  } else {
    // The alert has been shown; the file in use stays, and no path names a file that cannot open.
    if (wasDefault || looks_file() == -1) open_default_brush_looks_file();
    savedPath.clear();
  }
  reload_looks();
  return true;
}

bool brush_looks_library_default_proc() {
  ResourceFile* content = default_looks_content();
  if (!content) return false;
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentLooks);
  const fs::path copy = fs::path(ContentsManager::GetInstance().GetUserContentsFolder()) / name;
  std::error_code ec;
  if (!fs::is_regular_file(copy, ec)) return false;
  const bool inUse = is_default_content(looks_file());
  content->Close();
  if (inUse) looks_file() = -1;
  bool opened = fs::remove(copy, ec) && !ec;
  // Whatever happened to the copy, the default file is opened again (a fresh copy when it went).
  opened = open_default_brush_looks_file() && opened;
  reload_looks();
  return opened;
}

bool set_brush_looks(short id) {
  bool played = false;
  {
    CurrentResourceFileScope scope(looks_file());
    platform::ResourceHandle preview;
    if (scope.ok()) {
      preview = store().GetOne(kLookPiktType, id);
      if (!preview) preview = store().GetOne(kLookPictType, id);
    }
    if (preview) {
      looks_state().cur_look = preview->name();
      store().Release(preview);
      const platform::ResourceHandle session =
          store().GetOneNamed(kBrushLookFirstChunk, looks_state().cur_look);
      if (session) {
        const short sessionId = session->id();
        store().Release(session);
        LookPlaybackScope playing(true);
        played = playback_session(sessionId, kPlayBrushLook);
      }
    }
  }
  // Every recording hears the state the look left, so that a recording replays it without the look.
  record_state_stuff();
  return played;
}

bool set_brush_look_by_index(int index) {
  const short id = CLookSelector::getInstance().GetRsrcid(index);
  return id != 0 && set_brush_looks(id);
}

void goto_brush_look_by_key(const std::string& name) {
  if (name.empty()) return;
  CLookSelector& selector = CLookSelector::getInstance();
  if (selector.SelectByKey(name)) selector.OnSelectionChanged();
}

bool make_brush_look_preview(std::vector<std::uint8_t>& picture, PicBytes& pic) {
  picture.clear();
  pic.clear();
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  is_selection_effect(doc, nullptr, nullptr, nullptr, nullptr, true);
  const Rect area = doc->effect_rect;
  if (area.bottom <= area.top || area.right <= area.left) return false;
  std::vector<std::uint32_t> pixels(std::size_t(kLookPreviewWidth) * kLookPreviewHeight);
  // 16.16 steps over the area; each pixel an average over a third of a row step.
  const long rowStep = (long(area.bottom - area.top) << 16) / kLookPreviewHeight;
  const long columnStep = (long(area.right - area.left) << 16) / kLookPreviewWidth;
  const long radius = rowStep / 3;
  long y = long(area.top) << 16;
  for (short v = 0; v < kLookPreviewHeight; ++v, y += rowStep) {
    long x = long(area.left) << 16;
    for (short h = 0; h < kLookPreviewWidth; ++h, x += columnStep)
      pixels[std::size_t(v) * kLookPreviewWidth + std::size_t(h)] =
          load_averaged_pixel(doc, short((x + 0x8000) >> 16), short((y + 0x8000) >> 16), radius) &
          0x00FFFFFFu;
  }
  pic = make_pic_bytes(kLookPreviewHeight, kLookPreviewWidth, pixels.data());
  picture = pict_from_pixels(pixels.data(), kLookPreviewHeight, kLookPreviewWidth);
  return true;
}

std::int16_t add_brush_look_previews(const std::string& name, const std::vector<std::uint8_t>& picture,
                                     const PicBytes& pic) {
  const std::int16_t id = store().UniqueOneID(kLookPictType);
  if (!store().Add(picture, kLookPictType, id, name)) return 0;
  if (!store().Add(pikt_to_stored(pic), kLookPiktType, id, name)) return 0;
  return id;
}

bool save_brush_look(const std::string& name) {
  std::vector<std::uint8_t> picture;
  PicBytes pic;
  if (!make_brush_look_preview(picture, pic)) return false;
  {
    CurrentResourceFileScope scope(looks_file());
    if (!scope.ok() || add_brush_look_previews(name, picture, pic) == 0) return false;
  }
  reload_looks();
  return true;
}

void write_brush_looks_file() {
  if (looks_file() != -1) store().UpdateFile(looks_file());
}

bool export_look_to_file(const std::string& path) {
  auto toText = brush_look_script_hooks().session_to_text_file;
  if (!toText || looks_state().cur_look.empty()) return false;
  short sessionId = 0;
  {
    CurrentResourceFileScope scope(looks_file());
    const platform::ResourceHandle session =
        scope.ok() ? store().GetOneNamed(kBrushLookFirstChunk, looks_state().cur_look) : nullptr;
    if (!session) return false;
    sessionId = session->id();
    store().Release(session);
  }
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  bool written = false;
  {
    LookPlaybackScope reading(false);
    written = toText(sessionId, kPlayBrushLook, file, false);
  }
  return std::fclose(file) == 0 && written;
}
