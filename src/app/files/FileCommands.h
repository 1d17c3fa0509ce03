#pragma once
// The File menu's commands: the sketchbook's Open and Save, and Save As, Iterative Save and
// Revert and Close of the current document.

#include "app/commands/CommandsTypes.h"
#include "kvcore/strings/KVStringUTF8.h"

class canvas;
namespace platform {
class Menu;
}

// "MenuFile|Save": saves the open book and its current page.
void CMDSave(const CMDParams& params);
// "MenuFile|Open": a sketchbook chosen in the open dialog.
void CMDOpenFile(const CMDParams& params);
// "MenuFile|Save_As": the current document under a name and type chosen in the save dialog.
void CMDSaveAs(const CMDParams& params);
// "MenuFile|Iterative_Save": the current document under its name with the next number.
void CMDIterativeSave(const CMDParams& params);
// "MenuFile|Revert": the current document read again from its file, after asking (not when a
// script plays it back); true when it was read.
void CMDRevert(const CMDParams& params);
bool revert_document(bool playback);
// "MenuFile|Close": the current document's window closed, a changed document asking first; the
// close is recorded. Closing the last window asks the program to quit, as its close box does.
void CMDClose(const CMDParams& params);
// Closes the current document's window (asking first for a changed one when `ask`) and records
// the close; false when there is no such window or the user kept it.
bool close_file(bool ask);

// "MenuWindow|ShowHide_Brush_Creator": the Brush Creator's document, brought forward when open.
void CMDBrushLab(const CMDParams& params);
// The Brush Creator's scratch pad backgrounds (BrushCreatorCommands.cpp), on the current document.
void CMDCanvasNone(const CMDParams& params);
void CMDCanvasColor(const CMDParams& params);
void CMDCanvasCheckeredBox(const CMDParams& params);
void CMDCanvasPattern(const CMDParams& params);
void CMDCanvasSelectColor(const CMDParams& params);
// The check marks of the background items: 1 when that background is the current one.
int bl_fill_none_checked();
int bl_fill_color_checked();
int bl_fill_checker_checked();
int bl_fill_pattern_checked();
// "BrushLab|SetBackgroundImage", the items of the background image list: the chosen item's
// document stretched over the pad; its item is checked while it is the background.
void CMDSetBrushLabBackgroundImage(const CMDParams& params);
void bl_background_image_mark(platform::Menu& menu, short item);
// The same for the legacy command 684, which carries only the item's number.
void set_brush_lab_background_image(short item);

// "MenuFile|OpenRecent", chosen from the recent submenu: its entry opened, a book by the
// sketchbook, any other file in a window of its own; true when it opened.
void CMDOpenRecent(const CMDParams& params);
bool open_recent_document(std::int16_t index);
inline constexpr char const* kRecentMenuKey = "MenuFile|Recent";

// "MenuFile|Place": an image file chosen in the open dialog placed into the current document as a
// reference layer; true when it was placed. Cancelling or any failure ends it silently.
void CMDPlaceFile(const CMDParams& params);
bool do_file_place();
// The picture in the image file at `path`, for placing: its type readable, then read without a
// word to the user; null otherwise.
canvas* read_placed_picture(TKVStringUTF8 const& path);

// "MenuFile|Import_Page": an image file chosen in the open dialog becomes a new page of the book.
void CMDImportPage(const CMDParams& params);
// "MenuFile|Export_Page": a copy of the current page in a format chosen in the save dialog; the
// page keeps its own name and type.
void CMDExportPage(const CMDParams& params);
// "MenuFile|New": a new sketchbook made in the New Book dialog.
void CMDNewFile(const CMDParams& params);
// "MenuPage|New_Page": a new page after the current one; with Shift alone (no Command, Option or
// Control) at once with the book's parameters, else through the New Page dialog.
void CMDNewPage(const CMDParams& params);
// "MenuFile|Save_Book_As": the open book under a new name.
void CMDSaveBookAs(const CMDParams& params);
void CMDBookOpenUpdate(const CMDUpdateParams& params);

// The name the next iterative save gives "Study.rif" ("Study_001.rif"; "Study_001.rif" gives
// "Study_002.rif"); empty when the base is longer than 100 characters or the number would pass 999.
TKVStringUTF8 iterative_save_name(TKVStringUTF8 const& name);

// File > Open: true when the user chose a book.
bool read_sketchbook();
// The open book under a new name; true when the user confirmed.
bool save_sketchbook_as();

// "MenuFile|Email": sends the current document by email as a JPEG, PNG or TIFF image.
void CMDSendViaEMail(const CMDParams& params);
