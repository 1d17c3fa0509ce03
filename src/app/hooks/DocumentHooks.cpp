#include "app/files/NewMovie.h"
#include "app/files/FileDrops.h"
#include "app/effects/PatternShiftDrag.h"
#include "app/hooks/DocumentHooks.h"

#include "app/autopaint/AutoPaintingPalette.h"
#include "autopaint/AutoPainting.h"
#include "app/hooks/GridHooks.h"

#include "app/hooks/HooksState.h"

#include "app/base/DeferredWork.h"
#include "app/core/Prefs.h"

#include <filesystem>

#include "app/brushes/BrushPropBar.h"
#include "app/colour/ColourControlHooks.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/layertools/FloaterHandlesTool.h"
#include "docwindow/selectiontools/PathAdjuster.h"
#include "docwindow/selectiontools/PathTransformBox.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "selection_library/SelectionLibrary.h"
#include "selection_library/SelectionPortfolio.h"
#include "app/selection/LayerToPortfolio.h"
#include "materials_selectors/ImagePortfolioCard.h"
#include "app/AppleEvents.h"

#include "app/dialogs/Alerts.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/NumberText.h"
#include "app/MainDispatcher.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "app/selection/BucketOptionsDialog.h"
#include "app/Quit.h"
#include "brushlab/creator/BLEventHandler.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "app/mosaic/TessellationDialog.h"
#include "docwindow/Documents.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/input/EditPointer.h"
#include "palettes/layers/InfoReadout.h"
#include "docwindow/tools/TextTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "kvcore/KVRect.h"
#include "picture/model/Canvas.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/DisplayChanges.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ViewAbort.h"
#include "platform/backends/Backend.h"
#include "raster/math/RectFunctions.h"
#include "base/QuitSignal.h"
#include "resources/ResourceIds.h"
#include "app/dialogs/Progress.h"
#include "documents/Clipboard.h"
#include "documents/opening/ReadFile.h"
#include "documents/saving/SaveCommands.h"
#include "app/files/FileTokens.h"
#include "picture/commands/LayerSelect.h"
#include "picture/model/Picture.h"
#include "workspace/PreferencesData.h"
#include "workspace/RecentDocuments.h"
#include "sketchbook/Sketchbook.h"
#include "textui/TextSettings.h"

namespace app {
namespace {

AppContext*& gContext = hooks_state().document_context;

std::wstring Wide(std::string const& utf8) {
  TKVStringUTF8 s;
  s.FromCPtr(utf8.c_str());
  return std::wstring(s);
}

// Files handed to the program before a book is open; they become pages once one is.
std::vector<TKVStringUTF8>& gWaitingPages = hooks_state().waiting_pages;

void ImportPage(TKVStringUTF8 const& path) {
  Sketchbook* book = Sketchbook::getInstance();
  if (!book || !book->isBookOpen()) {
    gWaitingPages.push_back(path);
    return;
  }
  if (canvas* page = import_page(&path)) book->insertPage(page);
}

platform::Backend* Backend() { return gContext ? gContext->backend.get() : nullptr; }

// The alert's buttons are numbered as the answers (UnsavedChangesAnswer).
short AskAboutUnsavedChanges(std::string const& name) {
  ParamText(name.c_str(), nullptr, nullptr, nullptr);
  return caution_alrt(resources::kAlrtUnsavedChanges);
}

void InvalidateEditArea(TsryEditArea* area, TKVRect const* r) {
  if (!area) return;
  if (r) area->Invalidate(*r);
  else area->Invalidate();
}

// A picture rectangle of a document to redisplay: its window rectangle, or the whole view.
void InvalBack(canvas* doc, Rect* r, cruiser* from, bool, bool) {
  note_display_change(doc, r);
  TsryEditArea* area = doc ? doc->edit_area : nullptr;
  if (!area) return;
  // Without a rectangle a layer's own bounds are meant; without either, the whole document.
  Rect bounds{};
  if (!r && from && from != doc) bounds = from->bounds, r = &bounds;
  if (!r) return area->Invalidate();
  Rect inWindow{};
  area->picture_rect_to_window_rect(r, &inWindow);
  // Antialiased edges reach one pixel further.
  inWindow.top = short(inWindow.top - 1), inWindow.left = short(inWindow.left - 1);
  inWindow.bottom = short(inWindow.bottom + 1), inWindow.right = short(inWindow.right + 1);
  area->InvalidateWindow(inWindow);
}

// An item's area on screen with its selection indicators: the handles' squares reach three
// pixels beyond its rectangle. The document itself stands for the whole view.
void InvalFloatingSelection(canvas* doc, cruiser* item) {
  TsryEditArea* area = doc ? doc->edit_area : nullptr;
  if (!area) return;
  if (!item || item == doc || item->is_document) return area->Invalidate();
  Rect bounds = item->bounds, inWindow{};
  area->picture_rect_to_window_rect(&bounds, &inWindow);
  constexpr short kIndicatorReach = 4;
  inset_rect(inWindow, -kIndicatorReach, -kIndicatorReach);
  area->InvalidateWindow(inWindow);
}

// What waits in the queue, for a redraw to decide whether to stop: a quit request (a signal is
// turned into its event here, as the event wait would), a press, a key.
PendingInput PeekInput() {
  platform::Backend* b = Backend();
  if (!b) return PendingInput::kNone;
  b->pumpInput();
  platform::QuitSignal::postPending(b->events());
  if (b->events().peek(platform::maskOf(platform::EventType::Quit))) return PendingInput::kOther;
  const platform::Event* e = b->events().peek(platform::maskOf(platform::EventType::MouseDown) |
                                              platform::maskOf(platform::EventType::KeyDown));
  if (!e) return PendingInput::kNone;
  return e->type == platform::EventType::KeyDown && e->keyCode == ' ' ? PendingInput::kSpaceKey
                                                                      : PendingInput::kOther;
}

void DropSpaceKey() {
  if (platform::Backend* b = Backend())
    b->events().takeFirst(platform::maskOf(platform::EventType::KeyDown),
                          [](platform::Event const& e) { return e.keyCode == ' '; });
}

// Quitting asks about each changed document in turn, with the question its close box asks;
// Cancel at any of them keeps the program running with every document as it was. The book saves
// its page at quit, unless the user chose to discard the page's changes.
bool AskAboutChangedDocuments() {
  const std::vector<canvas*> documents = open_documents();  // the answers close nothing
  canvas* page = Sketchbook::getInstance()->getCurrentPage();
  const bool pageChanged = page && page->changed;
  for (canvas* doc : documents)
    if (!test_changes(doc)) return false;
  if (pageChanged && page->changed) page->changed = false;
  return true;
}

// The program lives in its document windows: closing the last one asks it to quit.
void RequestQuit() {
  platform::Backend* b = Backend();
  if (!b) return;
  platform::Event quit = b->events().nullEvent();
  quit.type = platform::EventType::Quit;
  b->events().post(quit);
}

// The active monitor's size.
void MonitorSize(int* width, int* height) {
  const Rect screen = Monitors::instance().getActive();
  *width = screen.right - screen.left;
  *height = screen.bottom - screen.top;
}

// A page the book leaves: its window closes without asking (the book has saved it), which
// disposes of it; a page that never had a window is disposed of here.
void ClosePageWindow(canvas* page) {
  TsryDocWindow* window = page->edit_area ? page->edit_area->GetDocWindow() : nullptr;
  if (window) window->CloseFile(false);
  else dispose_picture(page);
}

// The book a start opens joins the recent documents after ready: nothing reads the list before the
// first event, which the work left for then comes before.
struct HeldBookUse {
  bool holding = false;
  std::wstring path;
};
HeldBookUse& held_book_use() {
  static HeldBookUse held;
  return held;
}

void AddBookToRecentDocuments(std::wstring const& path) {
  add_file_to_recent_documents_list(path, std::filesystem::path(path).stem().wstring(), true);
}

void BookUsed(std::wstring const& path) {
  if (held_book_use().holding) held_book_use().path = path;
  else AddBookToRecentDocuments(path);
}

void AddHeldBookToRecentDocuments() {
  if (std::wstring const path = std::exchange(held_book_use().path, {}); !path.empty())
    AddBookToRecentDocuments(path);
}

void PageActivated(canvas* page) {
  if (page && page->edit_area) page->edit_area->Invalidate();
  flo_reset(true);
  inval_picture_rect(canvas::main_buffer, nullptr);
}

// The double clicks on toolbox buttons that the tool switch leaves to the shell: the paint
// bucket's opens its options (the shape and text tools' have nothing to open yet).
void AnswerToolDoubleClick(short id) {
  constexpr short kFillTool = 28;
  if (id == kFillTool) paint_bucket_options();
}

}  // namespace

bool connectDocumentWindows(AppContext& context, std::string&) {
  gContext = &context;
  DocWindowHooks& host = docwindow_hooks();
  host.unsaved_changes_alert = AskAboutUnsavedChanges;
  host.menu_update = menu_update;
  host.new_frame_output = new_frame_output;
  host.tesselation_draw = tesselation_draw;  // draws only while the tessellation dialog is open
  host.set_cursor = [](int id) { CCursor::set_cursor(short(id)); };
  host.set_colour_cursor = [](int id) { CCursor::set_cursor(short(id), true); };
  host.tool_double_click = AnswerToolDoubleClick;
  host.set_painting_cursor = set_painting_cursor;
  host.brush_ghost_shown = [] { return prefs.brush_ghost != 0; };
  host.enhanced_ghost_shown = [] { return prefs.enhanced_brush_cursor != 0; };
  host.handle_update_events = [] {
    if (gContext) MainDispatcher::HandleOldUpdateEvents(*gContext);
  };
  // Every document keeps its own auto-painting settings; the engine holds the front one's.
  host.document_activated = [](canvas* doc, bool active) {
    const bool document = active || (canvas::main_buffer && canvas::main_buffer != doc);
    const auto change = [doc, active, document] {
      AutoPainting::instance().DocumentActivated(doc, active);
      app::autopainting_update_ui(false, document);
    };
    if (!AutoPainting::Held(change)) change();
  };
  host.last_window_closed = RequestQuit;
  // A creator window's edit area gets the Brush Creator's handler, which also clears its pad.
  host.make_brush_lab = [](TsryEditArea* area) -> BrushLabEvents* { return new BLEventHandler(area, true); };
  host.brush_lab_menu_bar = BrushLabToggleMenuBar;
  host.clear_scratch_pad = [](canvas* pad) {
    BrushLabEvents* creator = pad && pad->edit_area ? pad->edit_area->GetBrushLabEvents() : nullptr;
    if (creator) creator->clearScratchPad();
    return creator != nullptr;
  };
  host.window_closed = rec_close;
  host.percent_text = [](double percent, char* out) {
    float_percent_to_cstring_trimmed(percent, out, false);
  };
  add_quit_question(AskAboutChangedDocuments);
  // Shift and the hand on a pattern document scroll the pattern within itself.
  edit_pointer_hooks().pattern_shift = pattern_shift_down;
  edit_pointer_hooks().space_bar_down = [] { return Backend() && Backend()->isKeyDown(' '); };
  // The Info card follows the pointer over the picture (16.16 picture coordinates, h then v).
  edit_pointer_hooks().show_position = [](int32_t const* at) {
    palettes::InfoPal_SetMousePt(Point{short(at[1] >> 16), short(at[0] >> 16)});
    palettes::UpdateInfoPalette();
  };
  install_floater_handle_hooks();
  // The selection adjuster's hot spots; a scale from one of them follows the pointer from the
  // press to the release.
  tool_hooks().rt_frisket_hotspots = rt_frisket_hotspots;
  tool_hooks().set_frisket_hotspot_display = set_frisket_hotspot_display;
  // A move of the selection let go over the selection portfolio stores it in the library.
  tool_hooks().selection_drop_info = get_selection_window_info;
  tool_hooks().store_dropped_selection = save_frisket;
  // Layers dragged over the image portfolio's list are stored there.
  tool_hooks().image_portfolio_drop_info = get_portfolio_window_info;
  tool_hooks().save_cruiser_to_portfolio = save_cruiser_to_portfolio;
  edit_pointer_hooks().adjust_selection_move = [](DocEvent const& e) {
    if (frisket_adjusting()) frisket_adjust_move(e);
  };
  edit_pointer_hooks().adjust_selection_end = [](DocEvent const& e) {
    if (frisket_adjusting()) std_terminate(e.area);
  };
  install_shape_display_hooks();
  install_ruler_view_hooks();
  installDropperHooks();
  // A tool switch rebuilds the property bar's brush row before the bar shows the tool's state.
  tool_hooks().update_brush_prop_bar = UpdateBrushPropBar;
  // A substituted tool's own brush came in (its mode, Option held, a reset): its row follows that
  // brush. The main brush coming back is always followed by a tool switch or the next brush.
  host.brush_property_bar = [](bool tool_brush) {
    if (tool_brush) UpdateBrushPropBar();
  };
  view_abort_hooks().peek_input = PeekInput;
  view_abort_hooks().drop_space_key = DropSpaceKey;
  // While the text tool edits the current text layer a space is typed, not the hand tool's key.
  view_abort_hooks().typing_text = [] {
    canvas* doc;
    text_cruiser* text;
    return CToolSelector::CurrentTool() == kTextToolNumber && text_layer_active(doc, text);
  };
  SketchbookHooks& book = sketchbook_hooks();
  book.make_edit_window = [](canvas* doc) { return make_edit_window(doc, false); };
  book.close_document_window = ClosePageWindow;
  book.monitor_size = MonitorSize;
  book.screen_resolution = [] { return double(Monitors::instance().getDPI(0)); };
  book.page_activated = PageActivated;
  book.current_document = [] { return canvas::main_buffer; };
  book.update_window_title = [](canvas* doc) {
    if (doc->edit_area) doc->edit_area->UpdateWindowTitle();
  };
  book.last_operation_aborted = [] { return g_lastOperationWasAborted; };
  book.update_cut_copy_paste_state = menu_update;
  book.book_used = BookUsed;
  return true;
}

void install_canvas_window_hooks() {
  CanvasHooks& h = canvas_hooks();
  h.invalidate_edit_area = InvalidateEditArea;
  h.update_window_title = [](TsryEditArea* area) { area->UpdateWindowTitle(); };
  // Saving, exporting and painting all leave the mark saying whether changes are unsaved.
  h.unsaved_changes = [](canvas* doc, bool unsaved) {
    if (doc && doc->edit_area) UpdateWindowModification(doc->edit_area->GetWindow(), unsaved);
  };
  h.inval_back = InvalBack;
  // A document whose size changed is shown again at its zoom.
  h.zoom_window = [](canvas* doc, int32_t zoom) { zoom_window(zoom, doc->edit_area, nullptr); };
  // A document's embedded clone source lives in a hidden window of its own.
  h.make_clone_source_window = [](canvas*, canvas* source) { return make_hidden_edit_window(source); };
  h.close_clone_source_window = [](canvas* source) {
    TsryDocWindow* window = source->edit_area ? source->edit_area->GetDocWindow() : nullptr;
    if (!window) {
      dispose_picture(source);
      return 0;
    }
    return window->CloseFile(false) ? 1 : 0;
  };
  picture_hooks().inval_floating_selection = InvalFloatingSelection;
  picture_hooks().do_floater_inval = do_floater_inval;
}

void closeDocumentWindows() {
  remove_quit_question(AskAboutChangedDocuments);
  while (!open_documents().empty()) {
    canvas* doc = open_documents().back();
    TsryDocWindow* window = doc->edit_area ? doc->edit_area->GetDocWindow() : nullptr;
    if (window) window->CloseFile(false);
    else forget_document(doc);
  }
}

namespace {

// Documents opened from files get their windows and join the recent-documents list.
void InstallOpenFileHooks() {
  OpenFileHooks& opening = open_file_hooks();
  opening.documents_with_windows = [] { return open_documents(); };
  opening.make_active = make_buffer_active;
  opening.make_edit_window = [](canvas* doc) { return make_edit_window(doc, false); };
  opening.document_opened = [](canvas*, bool) { menu_update(); };
  opening.document_reverted = [](canvas* doc) {
    if (doc->edit_area) doc->edit_area->UpdateWindowTitle();
    inval_picture_rect(doc, nullptr);
    menu_update();
  };
  opening.add_to_recent = [](TKVStringUTF8 const& path, TKVStringUTF8 const& title) {
    add_file_to_recent_documents_list(std::wstring(path), std::wstring(title), false);
  };
  opening.remove_current_from_recent = remove_current_file_from_recent_documents_list;
}

}  // namespace

namespace {
constexpr std::size_t kNewPageWaitsUpTo = 2048 * 2048;  // pixels
void SaveWaitingPage() { Sketchbook::saveWaitingPage(); }
void CheckBookWrites() { Sketchbook::checkWaitingWrites(); }
void RunHeldAutoPainting() { AutoPainting::RunHeldChanges(); }
}  // namespace

bool openSketchbook(AppContext&, std::string& error) {
  InstallOpenFileHooks();
  SaveCommandHooks& saving = save_command_hooks();
  saving.record_save = rec_save;
  saving.record_save_as = rec_save_as;
  saving.import_page = ImportPage;
  // Files handed over by the system or the command line: a book opens, an image becomes a page.
  apple_event_targets().auto_open_file = [](std::string const& given, bool print) {
    if (print) return true;
    std::error_code ec;
    std::string const path = std::filesystem::absolute(given, ec).string();
    if (!std::filesystem::is_regular_file(path, ec)) return false;  // said as not opened
    if (Sketchbook::validateBookPath(Wide(path))) {
      Sketchbook::openBook(Wide(path));
      return true;
    }
    TKVStringUTF8 p;
    p.FromCPtr(path.c_str());
    return auto_open_file(p);
  };
  apple_event_targets().save_book = Sketchbook::saveBook;  // before the system sleeps
  install_file_drops();  // an image let go over a document window becomes a layer of it
  // The preferences' at-launch choice, read at start-up by their initialiser. A new page is blank:
  // it is written to the book after ready, unless it is so large that its save would keep a quit
  // straight after ready waiting.
  // The check that the book takes writes waits for idle too: the file is only read before ready.
  Sketchbook::holdNewPageSaves(kNewPageWaitsUpTo);
  Sketchbook::holdWriteChecks(true);
  // The page's auto-painting settings too: a new page's read the style files.
  AutoPainting::HoldChanges(true);
  held_book_use().holding = true;
  const bool opened = Sketchbook::initInstance(PreferencesData::mgAtLaunch);
  held_book_use().holding = false;
  AutoPainting::HoldChanges(false);
  if (AutoPainting::ChangesWaiting()) deferUntilIdle("page's auto-painting settings", RunHeldAutoPainting);
  Sketchbook::holdWriteChecks(false);
  Sketchbook::holdNewPageSaves(0);
  if (opened && Sketchbook::writeCheckWaiting()) deferUntilIdle("sketchbook's write check", CheckBookWrites);
  if (opened && Sketchbook::pageWaiting()) deferUntilIdle("sketchbook's new page", SaveWaitingPage);
  if (!held_book_use().path.empty())
    deferUntilIdle("sketchbook in the recent documents", AddHeldBookToRecentDocuments);
  if (opened) {
    std::vector<TKVStringUTF8> waiting;
    waiting.swap(gWaitingPages);
    // Pages imported now go after the new page, which must be in the book first.
    if (!waiting.empty()) runDeferredTask(SaveWaitingPage);
    for (TKVStringUTF8 const& path : waiting) ImportPage(path);
    return true;
  }
  error = "The sketchbook could not be opened.";
  return false;
}

bool saveSketchbookAtQuit() {
  runDeferredTask(AddHeldBookToRecentDocuments);
  runDeferredTask(CheckBookWrites);
  runDeferredTask(SaveWaitingPage);
  Sketchbook::saveBook(false);
  Sketchbook::getInstance()->finalize();
  return true;
}

void closeSketchbook() {
  apple_event_targets().save_book = nullptr;
  apple_event_targets().auto_open_file = nullptr;
  apple_event_targets().drop_file = nullptr;
  apple_event_targets().drag_report = nullptr;
  Sketchbook::destroyInstance();
}

bool startClipboard(AppContext&, std::string&) { return true; }

void releaseClipboard() { dispose_scrap(); }

}  // namespace app
