/*
 * Moves the mixer's swatches and pad between memory and disk. Loading goes through one helper that
 * turns a name and folder, or the user's pick when the name is empty, into a path and the file's
 * bytes; these are then decoded and applied through mixer_pad. Saving by dialog splits the picked
 * path and hands it to the named-file saver, which builds the whole file in memory before writing
 * it. mixer_flags().loaded_prefs decides whether a load counts as a change and redraws, so the
 * first load at startup does neither.
 */
#include "app/colour/MixerFileCommands.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "app/core/FileDialogs.h"
#include "app/colour/MixerPadAccess.h"
#include "app/dialogs/Alerts.h"
#include "base/ResourceStore.h"
#include "colour/MixerFiles.h"
#include "documents/files/SavedSFState.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

constexpr short kNamesList = 3, kColorsName = 69, kPadName = 71;
constexpr short kPromptsList = 400, kSaveColorsPrompt = 198, kOpenColorsPrompt = 199, kSavePadPrompt = 200,
                kOpenPadPrompt = 201;
constexpr short kAlertShortPad = 710;
constexpr short kCancelled = -128, kNoPixels = -108, kWriteFailed = -36;
constexpr std::uint32_t kTextType = 0x54455854, kColorsType = 0x4D535754,
                        kPadType = 0x53435254;  // TEXT MSWT SCRT

std::string indexed(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  return text.ToUTF8();
}

// Binary mode keeps line endings and pixel words byte for byte. An empty file is a success with
// empty `bytes`; a file that cannot be opened leaves `bytes` as it was.
bool slurp(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The writer's 0 for success becomes true here.
bool write_bytes(const std::string& path, const std::string& bytes) {
  return platform::WriteFileAtomically(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())) == 0;
}

// The named file of the folder, else the default name there; with no name, the file the user
// picks. False when none could be read; `path` is the one read.
bool open_named_or_asked(const std::string& name, const std::string& folder, const std::string& default_name,
                         short prompt, int type_count, const std::uint32_t* types, SFDirectory* remembered,
                         std::string& path, std::string& bytes) {
  if (name.empty()) {
    std::uint32_t type = 0;
    if (!POpenFileDialog(&path, type, indexed(kPromptsList, prompt), type_count, types, remembered))
      return false;
    return slurp(path, bytes);
  }
  // The parts are joined as they stand, so `folder` must bring its own final slash. `path` is set
  // again before the second try, so that a caller's alert names the file that was really read.
  path = folder + name;
  if (slurp(path, bytes)) return true;
  path = folder + default_name;
  return slurp(path, bytes);
}

// Together with folder_of this splits a path without loss: "/a/b" gives "b" here and "/a/" there.
// A path with no slash is all leaf and has an empty folder.
std::string leaf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string mixer_colors_default_name() { return indexed(kNamesList, kColorsName); }
std::string mixer_pad_default_name() { return indexed(kNamesList, kPadName); }

bool save_mixer_colors_file(const std::string& name, const std::string& folder) {
  MixerSwatches swatches{};
  for (int i = 0; i < kMixerSwatchCount; ++i) swatches[i] = mixer_pad::swatch(i);
  return write_bytes(folder + name, mixer_colors_text(swatches));
}

void load_mixer_colors(const std::string& name, const std::string& folder) {
  static constexpr std::uint32_t kTypes[] = {kTextType, kColorsType};
  std::string path, text;
  if (!open_named_or_asked(name, folder, mixer_colors_default_name(), kOpenColorsPrompt, 2, kTypes,
                           SavedSFState::ColorMixerColors(), path, text))
    return;
  MixerSwatches swatches{};
  for (int i = 0; i < kMixerSwatchCount; ++i) swatches[i] = mixer_pad::swatch(i);
  const int set = read_mixer_colors_text(text, swatches);
  // Only the first `set` swatches are stored; those after them keep the colours they have.
  for (int i = 0; i < set; ++i) mixer_pad::set_swatch_colour(i, swatches[i]);
  // While load_mixer_files_once runs, the flag is still false: colours that just came from disk
  // must not be marked for saving again at quit.
  if (mixer_flags().loaded_prefs) {
    mixer_flags().something_changed = true;
    mixer_pad::refresh_swatches();
  }
}

bool save_mixer_colors() {
  std::string path;
  if (!PSaveFileDialog(&path, indexed(kPromptsList, kSaveColorsPrompt), mixer_colors_default_name(),
                       kColorsType, SavedSFState::ColorMixerColors()))
    return false;
  return save_mixer_colors_file(leaf(path), folder_of(path));
}

bool save_mixer_scratch_file(const std::string& name, const std::string& folder) {
  long width = 0, height = 0, row_words = 0;
  const std::uint32_t* pixels = mixer_pad::pixels(&width, &height, &row_words);
  // The sizes are filled in only when there are pixels, so a bare pad leaves before they are used.
  if (!pixels) return false;
  return write_bytes(folder + name,
                     mixer_pad_file_bytes(mixer_pad::settings(), {pixels, width, height, row_words}));
}

bool load_mixer_scratch(const std::string& name, const std::string& folder) {
  static constexpr std::uint32_t kTypes[] = {kPadType};
  std::string path, bytes;
  if (!open_named_or_asked(name, folder, mixer_pad_default_name(), kOpenPadPrompt, 1, kTypes,
                           SavedSFState::ColorMixerPad(), path, bytes))
    return false;
  const MixerPadHeader header = read_mixer_pad_header(bytes);
  const bool loaded = mixer_flags().loaded_prefs;
  if (header.marker) {
    // The pixels must exist before the block can be copied into them. They may still be missing
    // afterwards, which is why the pointer is tested again below.
    if (!mixer_pad::has_pixels()) mixer_pad::clear(loaded);
    long width = 0, height = 0, row_words = 0;
    std::uint32_t* pixels = mixer_pad::pixels(&width, &height, &row_words);
    // A size that is not the pad's leaves the block unread; a block that ends early is refused
    // whole, so that the pad never shows half of one picture over another.
    if (pixels && width == header.width && height == header.height &&
        !copy_mixer_pad_block(bytes, header, pixels, width, height, row_words)) {
      // The alert's text gets the file's name without its folder.
      ParamText("", "", "", leaf(path).c_str());
      stop_alert(kAlertShortPad);
      return false;
    }
  }
  // The settings go in after the pixels, and also when the sizes differed and the block was left
  // unread. A file with neither mark changes nothing here but still returns true, so
  // load_mixer_files_once does not go on to the resources folder.
  if (header.recognised || header.marker) {
    if (loaded) mixer_flags().something_changed = true;
    mixer_pad::set_params(header.scale, header.pan_x, header.pan_y, header.background, loaded);
  }
  return true;
}

short save_mixer_scratch() {
  // An unused pad is saved as a bare one: clearing makes the pixels, and the second test catches
  // the case where that failed. Both come before the dialog, so the user is not asked for a name
  // in vain.
  if (!mixer_pad::has_pixels()) mixer_pad::clear(true);
  if (!mixer_pad::has_pixels()) return kNoPixels;
  std::string path;
  if (!PSaveFileDialog(&path, indexed(kPromptsList, kSavePadPrompt), mixer_pad_default_name(), kPadType,
                       SavedSFState::ColorMixerPad()))
    return kCancelled;
  return save_mixer_scratch_file(leaf(path), folder_of(path)) ? 0 : kWriteFailed;
}
