/*
 * Turns platform events into calls on the program through a table of class, id and handler.
 * dispatch_apple_event maps open and quit events to their table ids and runs the matching row; the
 * handlers mostly pass the work to hooks in apple_event_targets() and skip a hook that is not set.
 * SendAppleEvent goes the other way and posts an event to the queue that InstallAppleEventQueue
 * stored. That queue must be stored before ConnectPowerNotices, which does nothing without it. The
 * queue pointer and the power notices live in app_state().
 */
#include "app/AppleEvents.h"

#include "app/AppState.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/core/Prefs.h"
#include "app/Quit.h"
#include "app/base/ShellGlobals.h"
#include "app/dialogs/Alerts.h"
#include "base/Event.h"
#include "base/EventQueue.h"
#include "docwindow/Documents.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/DragReports.h"
#include "platform/backends/PowerNotices.h"
#include "platform/windows/Screen.h"
#include "platform/backends/Backend.h"

namespace {

// Both names are references into the static record, so a change made here is seen by whoever reads
// app_state().
platform::EventQueue*& gOwnQueue = app_state().own_queue;
std::unique_ptr<platform::PowerNotices>& gPower = app_state().power;

// A file reference can be made of any name but an empty one or one holding a NUL.
bool IsFileReference(const std::string& name) {
  return !name.empty() && name.find('\0') == std::string::npos;
}

// Said once on the terminal and in the alert log; where someone sees alerts, an alert also tells a
// document that is not there from one that cannot be opened yet.
void ReportNotOpened(const std::string& name) {
  const std::string line = name + ": not opened";
  std::fprintf(stderr, "%s\n", line.c_str());
  log_alert_message(line.c_str());
  if (NoAlerts()) return;
  // With an error_code these calls report failure instead of throwing; a file whose existence
  // cannot be determined counts as not there.
  std::error_code ec;
  const bool there = std::filesystem::exists(name, ec);
  const std::filesystem::path path = std::filesystem::absolute(name, ec);
  ParamText(path.filename().c_str(), path.parent_path().c_str(), nullptr, nullptr);
  if (there) note_alrt(resources::kAlrtCannotOpenYet);
  else stop_alrt(resources::kAlrtDocumentNotFound);
}

// A Boolean direct parameter: absent, or exactly one byte; kAECoercionFailed for any other size.
OSErr BooleanParameter(const platform::Event& event, std::optional<bool>& value) {
  if (!event.parameter) return kAENoErr;
  if (event.parameter->size() != 1) return kAECoercionFailed;
  // Any nonzero byte is true, so 2 reads as true. An absent parameter leaves value unset, and the
  // caller picks the default.
  value = (*event.parameter)[0] != 0;
  return kAENoErr;
}

// A drag of files over the screen: the windows show where a drop would go.
OSErr aevt_dragReport(const platform::Event& event, AppleEventReply&) {
  if (auto report = apple_event_targets().drag_report)
    report(event.eventId, event.documents, event.where.x, event.where.y);
  return kAENoErr;
}

// The three drag rows share one handler, which passes the event id on so that the hook can tell
// them apart.
constexpr AppleEventRow kHandlers[] = {
    {kCoreEventClass, EventCode("odoc"), aevt_open},
    {kCoreEventClass, EventCode("quit"), aevt_quit},
    {kProgramEventClass, EventCode("welc"), aevt_showWelcome},
    {kProgramEventClass, EventCode("hwel"), aevt_hideWelcome},
    {kProgramEventClass, EventCode("cdoc"), aevt_closeAllDocuments},
    {kProgramEventClass, EventCode("qact"), aevt_queuedAction},
    {platform::kDragReportClass, platform::kDragEntered, aevt_dragReport},
    {platform::kDragReportClass, platform::kDragMoved, aevt_dragReport},
    {platform::kDragReportClass, platform::kDragLeft, aevt_dragReport},
};

}  // namespace

std::span<const AppleEventRow> apple_event_handlers() { return kHandlers; }

// Events of type OpenDocuments and Quit carry their meaning in the type, so their class and id are
// replaced before the lookup. An AppleEvent keeps its own pair; any other type is left unhandled.
OSErr dispatch_apple_event(const platform::Event& event, AppleEventReply& reply) {
  OSType eventClass = event.eventClass, eventId = event.eventId;
  if (event.type == platform::EventType::OpenDocuments) {
    eventClass = kCoreEventClass, eventId = EventCode("odoc");
  } else if (event.type == platform::EventType::Quit) {
    eventClass = kCoreEventClass, eventId = EventCode("quit");
  } else if (event.type != platform::EventType::AppleEvent) {
    return kAEEventNotHandled;
  }
  for (const AppleEventRow& row : kHandlers)
    if (row.eventClass == eventClass && row.eventId == eventId) return row.handler(event, reply);
  return kAEEventNotHandled;
}

OSErr aevt_open(const platform::Event& event, AppleEventReply&) {
  // Cleared before any name is looked at, so even an empty or refused list makes the next
  // aevt_showWelcome do nothing but set the flag again.
  can_show_welcome_screen = false;
  for (const std::string& name : event.documents) {
    // The rest of the list waits for the user to ask again, as after any error.
    if (!IsFileReference(name)) return kAECoercionFailed;
    // A file let go over a document window can go into it; anything else opens as usual.
    if (auto drop = apple_event_targets().drop_file; drop && event.dropped) {
      // Only taken and not_opened settle the file here; any other answer falls through to the
      // ordinary open below.
      AppleEventTargets::Dropped const done = drop(name, event.where.x, event.where.y);
      if (done == AppleEventTargets::Dropped::taken) continue;
      if (done == AppleEventTargets::Dropped::not_opened) {
        ReportNotOpened(name);
        continue;
      }
    }
    auto open = apple_event_targets().auto_open_file;
    // A file that fails to open is reported and the loop goes on, so the result is still kAENoErr.
    // Only an unusable name ends the list early, after the names before it have been handled.
    if (!open || !open(name, false)) ReportNotOpened(name);
  }
  return kAENoErr;
}

OSErr aevt_quit(const platform::Event& event, AppleEventReply& reply) {
  // The flag is raised just for the length of the check and lowered whether or not the quit is
  // accepted.
  can_quit = true;
  const bool quits = event.unattended ? quit_check_unattended() : quit_check();
  can_quit = false;
  if (quits) return kAENoErr;
  // A refused quit is told twice, in the reply and as the return value, so a reader of either one
  // sees it.
  reply.errorNumber = kAEUserCanceled;
  return kAEUserCanceled;
}

OSErr aevt_showWelcome(const platform::Event&, AppleEventReply&) {
  if (!can_show_welcome_screen) {
    can_show_welcome_screen = true;  // the first show after an open is swallowed
    return kAENoErr;
  }
  if (auto show = apple_event_targets().do_welcome_screen) show(0, true);
  return kAENoErr;
}

OSErr aevt_hideWelcome(const platform::Event& event, AppleEventReply&) {
  std::optional<bool> showsAtStart;
  // Checked before anything changes: a parameter of the wrong size leaves both the preference and
  // the welcome screen as they were.
  if (const OSErr err = BooleanParameter(event, showsAtStart)) return err;
  // The preference byte suppresses the welcome screen: the parameter's meaning inverted.
  if (showsAtStart) prefs.welcome_at_launch = *showsAtStart ? 0 : 1;
  // The screen is disposed of even without a parameter; in that case the preference keeps its
  // value.
  if (auto dispose = apple_event_targets().dispose_welcome_screen) dispose();
  return kAENoErr;
}

OSErr aevt_closeAllDocuments(const platform::Event& event, AppleEventReply&) {
  std::optional<bool> withoutAsking;
  if (const OSErr err = BooleanParameter(event, withoutAsking)) return err;
  // The hook's argument is the parameter inverted: a byte of 1 gives close(false), while 0 or no
  // parameter gives close(true).
  if (auto close = apple_event_targets().close_all_documents) close(!withoutAsking.value_or(false));
  return kAENoErr;
}

OSErr aevt_queuedAction(const platform::Event&, AppleEventReply&) {
  if (auto run = apple_event_targets().do_queued_action) run();
  return kAENoErr;
}

// Answers the two sleep messages and ignores the others. The book is saved only when sleep is
// certain, and before allowSleep, so that the save comes ahead of the consent. A mere question
// whether the machine can sleep is allowed at once.
void sleep_callback(std::uint32_t messageType) {
  if (messageType != platform::kPowerCanSleep && messageType != platform::kPowerWillSleep) return;
  if (messageType == platform::kPowerWillSleep)
    if (auto save = apple_event_targets().save_book) save(true);
  if (gPower) gPower->allowSleep();
}

void InstallAppleEventHandlers(platform::EventQueue& queue) {
  // This must come first: ConnectPowerNotices returns at once while the queue pointer is null.
  InstallAppleEventQueue(queue);
  ConnectPowerNotices();
}

void InstallAppleEventQueue(platform::EventQueue& queue) {
  gOwnQueue = &queue;
  RegisterHelpBook();
}

void ConnectPowerNotices() {
  // A second call while notices are held changes nothing, so an object given through
  // UsePowerNotices is not replaced.
  if (!gOwnQueue || gPower) return;
  gPower = std::make_unique<platform::PowerNotices>();
  std::string reason;
  if (gPower->connect(*gOwnQueue, reason)) {
    // root_port serves as a flag here: 1 while notices are held, 0 otherwise. A failed connection
    // drops the object, so a later call can try again.
    root_port = 1;
  } else {
    gPower.reset();
    root_port = 0;
  }
}

// Undoes the installation. Afterwards SendAppleEvent drops what it is given and sleep_callback has
// nothing to answer through, until a queue is installed again.
void RemoveAppleEventHandlers() {
  gOwnQueue = nullptr;
  gPower.reset();
  root_port = 0;
}

// The caller borrows the pointer; it is null when nothing is connected and dangles once the
// notices are removed or replaced.
platform::PowerNotices* power_notices() { return gPower.get(); }

// Takes ownership and destroys the notices held before. Passing null disconnects and sets
// root_port to 0.
void UsePowerNotices(std::unique_ptr<platform::PowerNotices> notices) {
  gPower = std::move(notices);
  root_port = gPower ? 1 : 0;
}

void SendAppleEvent(OSType eventClass, OSType eventId, OSType parameterType, const void* data, long size) {
  // Without an installed queue the event is dropped silently, as the function has no result to
  // report it with.
  if (!gOwnQueue) return;
  platform::Event event;
  event.type = platform::EventType::AppleEvent;
  event.eventClass = eventClass;
  event.eventId = eventId;
  // The type only decides whether there is a parameter; it is not stored in the event. Type "null"
  // leaves the parameter absent, while any other type with no data or a size below 1 gives an
  // empty one, which BooleanParameter refuses. The bytes are copied, so the caller may free its
  // buffer after the call.
  if (parameterType != EventCode("null")) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    event.parameter =
        bytes && size > 0 ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{};
  }
  gOwnQueue->post(std::move(event));
}

OSErr RegisterHelpBook() { return kAEFileNotFound; }

OSErr SendFinderSyncAppleEvent(const std::string&) { return kAENoErr; }

// Brings palettes that ensureVisible reports on back to a visible place and to the front; the rest
// keep their position and order.
void insure_palettes_visibility() {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return;
  for (short i = 0; i < CPaletteMgr::GetCount(); ++i) {
    palette* p = CPaletteMgr::GetAt(i);
    if (!p || !p->window) continue;
    const platform::Rect b = p->window->bounds();
    // The Rect is ordered top, left, bottom, right: a window at x 10, y 20, 200 wide and 100 high
    // becomes {20, 10, 120, 210}.
    Rect r{short(b.y), short(b.x), short(b.y + b.height), short(b.x + b.width)};
    if (!Monitors::instance().ensureVisible(r, false)) continue;
    // Only the top left corner of r is used, so the window is moved and not resized.
    p->window->moveTo(platform::Point{r.left, r.top});
    backend->screen().bringToFront(p->window->id());
  }
}
