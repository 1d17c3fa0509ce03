/*
 * Makes documents in two stages: a canvas with its settings, then an edit window around it. The
 * New command fills the shared new-document settings from a dialog, while the Brush Creator fills
 * them with fixed values; both then go through new_file, except that a movie is handed to a hook
 * instead. Recording comes last, because the recorder reads the finished current document rather
 * than the arguments used here.
 */
#include "docwindow/DocWindowHooks.h"
#include "docwindow/newfile/NewFile.h"

#include <string>

#include "docwindow/Documents.h"
#include "docwindow/newfile/NewFileToken.h"
#include "docwindow/newfile/UntitledName.h"
#include "documents/saving/NewDocumentSettings.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/windows/ScreenMetrics.h"
#include "workspace/ContentsManager.h"
#include "workspace/NewDocumentDialogData.h"

// The unit codes are stored as given, without a range check; only a size of zero or less is
// refused.
canvas* new_canvas(std::int16_t width, std::int16_t height, double resolution, std::int16_t widthUnit,
                   std::int16_t heightUnit, std::int16_t resolutionUnit, std::uint32_t paperColour,
                   TKVStringUTF8 const& path, bool flag) {
  if (width <= 0 || height <= 0) return nullptr;
  // Height goes before width here, the reverse of this function's own parameters. The picture's
  // paper gets a full top byte, while paper_color below keeps the caller's value unchanged.
  canvas* doc = make_picture(height, width, path, paperColour | 0xFF000000u, flag);
  if (!doc) return nullptr;
  doc->resolution = static_cast<float>(resolution);
  doc->resolution_unit = static_cast<std::uint16_t>(resolutionUnit);
  doc->width_unit = static_cast<std::uint16_t>(widthUnit);
  doc->height_unit = static_cast<std::uint16_t>(heightUnit);
  doc->paper_color = paperColour;
  return doc;
}

bool new_file(std::int16_t width, std::int16_t height, double resolution, std::int16_t widthUnit,
              std::int16_t heightUnit, std::int16_t resolutionUnit, std::uint32_t paperColour,
              int scratchPadMode, TKVStringUTF8 const* name) {
  // An empty name counts as none, so a blank name from the dialog also gives the next untitled
  // one.
  const std::string title = name && !name->ToUTF8().empty() ? name->ToUTF8() : w_to_utf8(get_untitled_name());
  const std::string folder = ContentsManager::GetInstance().GetUserContentsFolder();
  // Without a user folder the path is the bare title, with no leading slash.
  const TKVStringUTF8 path(folder.empty() ? title : folder + "/" + title);
  canvas* doc =
      new_canvas(width, height, resolution, widthUnit, heightUnit, resolutionUnit, paperColour, path, true);
  if (!doc) return false;
  return make_edit_window(doc, scratchPadMode != 0);
}

namespace {

// The Brush Creator's window is 369 by 448; its document fills it less the scroll bars.
constexpr std::int16_t kBrushCreatorWindowWidth = 369, kBrushCreatorWindowHeight = 448;
// Must stay the category that do_brush_lab disables before the creator's document is made.
constexpr short kBrushCreatorCategory = 406;

// The creator's document could not be made.
constexpr short kBrushCreatorNotMadeAlert = 73;

// Its own settings, without a dialog, at 72 pixels per inch on white; nothing is recorded.
void NewBrushCreatorDocument() {
  // These are the shared settings, not a copy: what the last New command left in them is
  // overwritten.
  NewDocumentSettings& s = new_document_settings;
  s.new_is_movie = false;
  s.new_movie_frames = 1;
  s.new_picture_width = std::int16_t(kBrushCreatorWindowWidth - platform::kScrollBarWidth);
  s.new_picture_height = std::int16_t(kBrushCreatorWindowHeight - platform::kScrollBarWidth);
  s.new_picture_dpu = 72.0;
  s.new_picture_width_unit = s.new_picture_height_unit = s.new_picture_resol_unit = 1;
  s.new_picture_paper_color = 0xFFFFFFFFu;
  // Named by string 1 of the creator's list.
  TKVStringUTF8 name;
  GetIndexString(name, 800, 1);
  // The 1 asks for a scratch-pad window, where the New command passes 0.
  if (!new_file(s.new_picture_width, s.new_picture_height, s.new_picture_dpu, s.new_picture_width_unit,
                s.new_picture_height_unit, s.new_picture_resol_unit, s.new_picture_paper_color, 1, &name))
    if (auto alert = picture_hooks().stop_alert) alert(kBrushCreatorNotMadeAlert);
}

}  // namespace

void do_brush_lab() {
  // An open scratch pad is reused, so asking again brings the same document forward instead of
  // making a second one.
  for (canvas* doc : open_documents())
    if (doc && doc->is_scratch_pad) {
      make_buffer_active(doc);
      return;
    }
  // Reached only when no scratch pad was found; an already open one returns above without touching
  // the category.
  if (auto const enable = palette_hooks().enable_disable_category) enable(false, kBrushCreatorCategory, true);
  do_file_new(1);
}

void do_file_new(int kind) {
  if (kind != 0) {
    NewBrushCreatorDocument();
    return;
  }
  NewDocumentSettings& s = new_document_settings;
  std::string name;
  // The dialog writes straight into the shared settings through these pointers; a false answer
  // ends the command before anything is made or recorded.
  if (!new_picture_size(&s.new_picture_width, &s.new_picture_height, &s.new_picture_dpu,
                        &s.new_picture_width_unit, &s.new_picture_height_unit, &s.new_picture_resol_unit,
                        &s.new_picture_paper_color, &s.new_is_movie, &s.new_movie_frames, name, false))
    return;
  // A movie never reaches new_file: the hook makes it, and without a hook the command ends with
  // nothing made.
  if (s.new_is_movie) {
    if (auto const movie = docwindow_hooks().new_frame_output;
        movie && movie(s.new_movie_frames, s.new_picture_width, s.new_picture_height, s.new_picture_dpu,
                       s.new_picture_width_unit, s.new_picture_height_unit, s.new_picture_resol_unit,
                       s.new_picture_paper_color, std::string()))
      rec_new_file_tessary3();
    return;
  }
  const TKVStringUTF8 title(name);
  // Recorded only on success, since a failed attempt would leave the recorder describing whichever
  // document was current before.
  if (new_file(s.new_picture_width, s.new_picture_height, s.new_picture_dpu, s.new_picture_width_unit,
               s.new_picture_height_unit, s.new_picture_resol_unit, s.new_picture_paper_color, 0, &title))
    rec_new_file_tessary3();
}
