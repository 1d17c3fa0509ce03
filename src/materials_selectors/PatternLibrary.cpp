/*
 * Makes a library item the current pattern, scales it and, unless told otherwise, makes it the
 * clone source. One picture is then reached through two pointers, current_pattern_from_library and
 * clone_source, and the code that disposes of pictures takes care to free it once and leave
 * neither pointer dangling. Choices by name, record or cell set the scale in pattern_library_state
 * and then call instantiate_pattern, which reads it. Afterwards they update the palette and record
 * the change unless one is being recovered.
 */
#include "materials_selectors/PatternLibrary.h"

#include <cmath>

#include "effects/fill/Fill.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioLibraryRecords.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "workspace/StringSubstitution.h"

namespace {

constexpr long kQuarter = 16384, kFour = 4 * 65536;
long scale_value = 65536;  // what the scale slider points at

PatternLibraryState& state() { return pattern_library_state; }

// Falls back to the key when no display string can be had, so the palette still shows a name.
std::string display_name(const std::string& key) {
  std::string shown;
  if (CStringSubstitution::initInstance() && CStringSubstitution::getInstance().getDisplayString(key, shown))
    return shown;
  return key;
}

// A canvas as clone source is not this code's to dispose of; instantiate_pattern uses this test to
// spare it. Null counts as no document.
bool is_document(picture* p) { return p && dynamic_cast<canvas*>(p) != nullptr; }

// A script played over the frames of a movie that is the clone source keeps it.
bool movie_clone_playback() {
  const playback_state* playing = current_playback();
  auto* source = dynamic_cast<canvas*>(clone_source);
  // All the conditions must hold: a script is playing, in mode 3, and the clone source is a canvas
  // with a frame stack. A null clone source simply fails the cast.
  return playing && playing->mode == 3 && source && source->frame_stack;
}

void make_clone_source(picture* pattern) {
  // Until the pattern paint source lands, the pattern becomes the clone source here alone.
  clone_source = pattern;
}

// Without a current pattern the size is shown as 0 by 0.
void tell_size(bool withPreview) {
  picture* pattern = state().current_pattern_from_library;
  if (withPreview) palette_update_void(kUpdatePatternPreview, false);
  palette_update_short(kUpdatePatternRows, pattern ? pattern->height : 0, false);
  palette_update_short(kUpdatePatternColumns, pattern ? pattern->width : 0, false);
}

}  // namespace

portfolio_folder* open_pattern_library(const std::string& folderName, const std::string& directory,
                                       const std::string& defaultName, const std::string& fileName) {
  return open_family_library(pattern_family(), folderName, directory, defaultName, fileName);
}

bool open_all_pattern_libraries(const std::string& folderName) {
  return open_all_family_libraries(pattern_family(), folderName);
}

bool open_all_pattern_libraries(const std::string& folderName, const std::string& applicationDirectory,
                                const std::string& userDirectory) {
  return open_all_family_libraries(pattern_family(), folderName, applicationDirectory, userDirectory);
}

portfolio_port* GetApplicationPatternLibraryPort() { return family_application_port(pattern_family()); }
portfolio_port* GetUserPatternLibraryPort() { return family_user_port(pattern_family()); }
portfolio_port* GetCurrentPatternLibraryPort() { return family_current_port(pattern_family()); }
bool SetCurrentPatternLibraryPort(portfolio_port* port) {
  return family_set_current_port(pattern_family(), port);
}
const std::string& GetApplicationPatternLibraryFolder() { return state().app_pattern_library_folder; }
const std::string& GetUserPatternLibraryFolder() { return state().user_pattern_library_folder; }

void Mac2Common_pattern_library(std::string& name) { family_platform_to_common(pattern_family(), name); }
void Common2Mac_pattern_library(std::string& name) { family_common_to_platform(pattern_family(), name); }

// The new picture is finished before anything old is touched, so each early return leaves the
// current pattern and the clone source as they were.
void instantiate_pattern(const std::string& name, attr_pointer pointer, bool keepCloneSource) {
  if (pointer.null()) pointer = family_find_item(pattern_family(), name);
  portfolio_port* port = GetCurrentPatternLibraryPort();
  if (pointer.null() || !port) return;
  auto* made = dynamic_cast<layer*>(floating_item_instance(port, pointer, true, 1, true, nullptr));
  if (!made) return;
  const std::int32_t scale = state().pattern_scale;
  if (scale != kPatternUnitScale) {
    layer* scaled =
        scaled_item_copy(made, scaled_side(made->height, scale), scaled_side(made->width, scale), scale);
    // Disposed of before the null test, so the unscaled picture does not leak when the copy fails.
    dispose_cruiser(made);
    if (!scaled) return;
    made = scaled;
  }
  picture* previous = state().current_pattern_from_library;
  if (!keepCloneSource && clone_source && !is_document(clone_source)) {
    // When the clone source is also the previous pattern, forgetting it here keeps the step below
    // from disposing of the same picture twice.
    if (clone_source == previous) previous = nullptr;
    dispose_cruiser(clone_source);
    clone_source = nullptr;
  }
  // The previous pattern goes unless it stays the clone source.
  if (previous && previous != clone_source) dispose_cruiser(previous);
  state().current_pattern_from_library = made;
  state().cur_pattern_pointer = pointer;
  if (!keepCloneSource) make_clone_source(made);
}

void new_pattern(const std::string& name, bool keepCloneSource) {
  PatternLibraryState& s = state();
  // The scale goes back to unit size first, because instantiate_pattern reads it.
  s.pattern_scale = kPatternUnitScale;
  instantiate_pattern(name, kNullAttrPointer, keepCloneSource);
  // Stored even when no item was made; the sizes sent below are then those of the pattern that is
  // still current. Unlike set_pattern, this leaves the fill setting alone.
  s.cur_pattern_name = name;
  if (!s.recovering_pattern) rec_pattern_change(s.pattern_library_file_name, name);
  picture* pattern = s.current_pattern_from_library;
  palette_update_text(kUpdatePatternName, display_name(name), false);
  palette_update_short(kUpdatePatternRows, pattern ? pattern->height : 0, false);
  palette_update_short(kUpdatePatternColumns, pattern ? pattern->width : 0, false);
  palette_update_short(kUpdatePatternOffset, pattern ? pattern->wrap_shift : 0, false);
  palette_update_void(kUpdatePatternPreview, false);
  palette_update_void(kUpdateCloneSource, false);
}

void set_pattern(attr_pointer pointer) {
  PatternLibraryState& s = state();
  std::uint32_t type = 0;
  port_handle body = read_attr(GetCurrentPatternLibraryPort(), pointer, type);
  // Anything but a readable item record leaves the pattern, name and scale unchanged.
  if (!body || type != kAttrItem) return;
  s.cur_pattern_pointer = pointer;
  s.cur_pattern_name = item_name(item_record_of(*body));
  s.pattern_scale = kPatternUnitScale;
  // The record is passed along, so the name is not searched for and an item of the same name
  // cannot be taken instead. During movie clone playback the movie stays the clone source.
  instantiate_pattern(s.cur_pattern_name, pointer, movie_clone_playback());
  fill_with = kFillWithPattern;
  picture* pattern = s.current_pattern_from_library;
  palette_update_text(kUpdatePatternName, display_name(s.cur_pattern_name), false);
  tell_size(true);
  palette_update_short(kUpdatePatternOffset, pattern ? pattern->wrap_shift : 0, false);
  palette_update_short(kUpdateFillSetting, fill_with, false);
  palette_update_void(kUpdateCloneSource, false);
  // The palette counts types from 0 and wrap_mode from 1, so mode 1 is sent as 0; having no
  // pattern also gives 0.
  palette_update_short(kUpdatePatternType, short((pattern ? pattern->wrap_mode : 1) - 1), false);
  if (!s.recovering_pattern) rec_pattern_change(s.pattern_library_file_name, s.cur_pattern_name);
}

void set_pattern_by_index(int index) {
  attr_pointer pointer;
  if (!CPatternSelector::getInstance().GetAttrPtr(index, pointer)) return;
  set_pattern(pointer);
}

void update_pattern_selector() { CPatternSelector::getInstance().ReloadKeepingChoice(); }

void change_pattern_lib() {
  update_pattern_selector();
  PatternLibraryState& s = state();
  // Runs after the selector has been reloaded, so the name recorded is the one current after that.
  if (!s.recovering_pattern) rec_pattern_change(s.pattern_library_file_name, s.cur_pattern_name);
}

void goto_pattern_by_key(const std::string& name) { CPatternSelector::getInstance().ChooseByKey(name); }

// Keeps the stored scale and the slider's value equal but does not resize the picture;
// remake_at_scale does that.
void set_pattern_scale(std::int32_t scale) {
  state().pattern_scale = scale;
  scale_value = scale;
  // The clone source's control points go to its corners when the pattern is the clone source;
  // the pattern's are its corners already.
  palette_update_fixed(kUpdatePatternScale, scale, false);
}

namespace {

// The pattern at the slider's scale, its type and offset fraction kept.
void remake_at_scale(bool remake) {
  PatternLibraryState& s = state();
  picture* before = s.current_pattern_from_library;
  // Type and shift have to be read now, since remaking may dispose of `before`.
  const short type = before ? before->wrap_mode : 0;
  double fraction = 0;
  if (before && before->wrap_shift && type == 2 && before->width)
    fraction = double(before->wrap_shift) / before->width;
  if (before && before->wrap_shift && type == 3 && before->height)
    fraction = double(before->wrap_shift) / before->height;
  if (remake) instantiate_pattern(s.cur_pattern_name, s.cur_pattern_pointer, movie_clone_playback());
  picture* after = s.current_pattern_from_library;
  // `before` may be gone by now, so it is only compared, not read. The new picture is made while
  // the old one still exists, so equal pointers mean nothing was remade and the type and shift
  // need no restoring.
  if (after && after != before) {
    after->wrap_mode = type;
    // For other types the side is 0, which makes the shift 0.
    const int side = type == 2 ? after->width : type == 3 ? after->height : 0;
    after->wrap_shift = short(std::floor(fraction * side + 0.5));
  }
  tell_size(true);
}

}  // namespace

void pat_scale_respond() {
  // The scale is stored before the remake, which reads it from the state.
  set_pattern_scale(std::int32_t(scale_value));
  remake_at_scale(true);
  rec_long_parameter_change(kParameterPatternScale, state().pattern_scale);
}

// Stores the scale as the slider moves but leaves the picture alone, since remaking it means
// reading the library item again; pat_scale_respond does that.
void pat_scale_changeproc() {
  set_pattern_scale(std::int32_t(scale_value));
  palette_update_fixed(kUpdatePatternScale, state().pattern_scale, true);
}

void pat_scale_stuffer(slider* s) {
  if (!s) return;
  // Loads the stored scale first, so the slider does not open at a stale value.
  scale_value = state().pattern_scale;
  s->value = &scale_value;
  s->min = kQuarter;
  s->max = kFour;
}

void release_current_pattern() {
  PatternLibraryState& s = state();
  // Cleared before the picture goes, or clone_source would point at freed memory. A clone source
  // that is some other picture is left in place.
  if (s.current_pattern_from_library == clone_source) clone_source = nullptr;
  if (s.current_pattern_from_library) dispose_cruiser(s.current_pattern_from_library);
  s.current_pattern_from_library = nullptr;
}
