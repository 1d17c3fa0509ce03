// Brush looks: named recorded painting states kept in a looks file, each a session ('BLKS') with
// a preview pair ('PICT' and 'PIKT' of one id) tied to it by name. This is the looks file in use
// (the user's copy of the shipped default, or a file the user chose), applying a look by playing
// its session, the two library commands, and the preview of a new look.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ResourceMap.h"
#include "brushlibrary/variants/LookPreviews.h"
#include "materials/LibraryBrowser.h"

inline constexpr platform::ResType kLooksFileType = platform::MakeResType("QZBL");
inline constexpr short kAlertLooksFileUnopened = 117;
inline constexpr short kUpdateLookSelection = 135;
inline constexpr short kPlayBrushLook = 2;  // the playback mode of a look

// The hand-off to scripting: recording a look (its name asked for, written into the looks file),
// reading a look's script text into the looks file (`replace`: over the look of that name) and
// writing a session as script text.
struct BrushLookScriptHooks {
  bool (*record_brush_look)(std::string& name, short& id) = nullptr;
  bool (*import_brush_look)(std::string& name, const std::string& path, bool replace) = nullptr;
  bool (*session_to_text_file)(short session, short mode, std::FILE* file, bool flag) = nullptr;
};
BrushLookScriptHooks& brush_look_script_hooks();

// The looks file in use: its resource file (-1 before one is open), and for a file the user chose
// its name and folder (both empty for the default file).
short GetBrushLooksRsrcid();
const std::string& GetBrushLooksFileName();
const std::string& GetBrushLooksFileFolder();
// The name of the look applied last ("" none), and whether a look is playing now.
const std::string& cur_brush_look_name();
bool bl_playback();
// Forgets the looks file in use and the applied look (the file is not closed), and a file waiting
// to be opened.
void reset_brush_looks_state();
// A start's looks file is opened by `open` when the file is first asked for (any of the above, or
// what plays or lists the looks), or by open_waiting_brush_looks, whichever comes first; null
// forgets a waiting one.
void open_brush_looks_at_first_use(void (*open)());
void open_waiting_brush_looks();

// Makes the file at `path` the looks file: read and write, else read only. When neither opens,
// stop alert 117 and false; the file in use stays.
bool open_brush_looks_file(const std::string& path);
// The user's copy of the shipped looks file (made from it when missing) becomes the looks file.
bool open_default_brush_looks_file();
// The looks file of a start: the saved path when it opens, else the default file.
void open_start_brush_looks_file(const std::string& savedPath);

// Open Brush Looks Library: the user chooses a looks file. False when cancelled. Otherwise
// `savedPath` is what the preferences keep from now on: the chosen path, or "" when it could not
// be opened (the file in use before stays, the default file when that was the one).
bool brush_looks_library_btn_proc(std::string& savedPath);
// The default looks file starts again from the shipped one: the user's copy is deleted first;
// false (nothing changed) when there is none or it cannot be deleted or opened again.
bool brush_looks_library_default_proc();

// Plays the look whose preview has resource id `id`; the painting state is then told to every
// recording. False when nothing was played (no such preview, no session of its name).
bool set_brush_looks(short id);
// The same for the look selector's cell `index`; false for an empty or missing cell.
bool set_brush_look_by_index(int index);
// Selects the look named `name` in the selector and applies it.
void goto_brush_look_by_key(const std::string& name);

// The preview pair of a new look from the selected part of the current document: 64 rows of 65
// averaged pixels. False without a document or a selected area.
bool make_brush_look_preview(std::vector<std::uint8_t>& picture, PicBytes& pic);
// Adds a preview pair under `name` with a new unique id to the looks file and reloads the
// selectors; false when there is no preview or no looks file.
bool save_brush_look(const std::string& name);
// Adds the given preview pair under `name` to the current resource file; its id.
std::int16_t add_brush_look_previews(const std::string& name, const std::vector<std::uint8_t>& picture,
                                     const PicBytes& pic);
// Writes the looks file to disk.
void write_brush_looks_file();

// Writes the session of the applied look as script text to `path`; false when there is none or
// it cannot be written.
bool export_look_to_file(const std::string& path);
