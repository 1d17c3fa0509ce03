// Requests to the program as events of a class and an id: the open-documents and quit requests the
// platform delivers (documents named on the command line or dropped on the window, the window's
// close, a termination signal), and the program's own requests, which only the program posts to
// itself (SendAppleEvent). No other process can post one. Also the power notices: before the
// system sleeps the open sketchbook is saved.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/AppState.h"

#include "app/base/AppleEventTargets.h"
namespace platform {
struct Event;
class EventQueue;
class PowerNotices;
}  // namespace platform

using OSType = std::uint32_t;
using OSErr = short;

constexpr OSType EventCode(const char (&code)[5]) {
  return OSType(std::uint8_t(code[0])) << 24 | OSType(std::uint8_t(code[1])) << 16 |
         OSType(std::uint8_t(code[2])) << 8 | OSType(std::uint8_t(code[3]));
}

constexpr OSType kCoreEventClass = EventCode("aevt");
constexpr OSType kProgramEventClass = EventCode("QLRD");  // the program's creator code

constexpr OSErr kAENoErr = 0;
constexpr OSErr kAEFileNotFound = -43;
constexpr OSErr kAEUserCanceled = -128;
constexpr OSErr kAECoercionFailed = -1700;  // a parameter of the wrong type or size
constexpr OSErr kAEEventNotHandled = -1717;

// What a handler answers besides its result: the error number a refused quit puts in the reply.
struct AppleEventReply {
  std::optional<std::int32_t> errorNumber;
};

using AppleEventHandler = OSErr (*)(const platform::Event& event, AppleEventReply& reply);

struct AppleEventRow {
  OSType eventClass;
  OSType eventId;
  AppleEventHandler handler;
};

// Every request the program answers, one row each.
std::span<const AppleEventRow> apple_event_handlers();

// The request an event stands for (open documents: 'aevt'/'odoc', quit: 'aevt'/'quit', the
// program's own: their class and id) handed to its row's handler; kAEEventNotHandled when no row
// has it.
OSErr dispatch_apple_event(const platform::Event& event, AppleEventReply& reply);

// False once an open request arrived: the next show-welcome request is swallowed.
inline bool& can_show_welcome_screen = app_state().can_show_welcome_screen;

// Sets the queue the program's own requests go to and listens to the power notices; without a
// system bus or logind there are none and start-up goes on. `root_port` is 1 while listening.
void InstallAppleEventHandlers(platform::EventQueue& queue);
// The two halves of the above: start-up sets the queue at once and listens once it is ready
// (loading the bus library and asking logind take milliseconds a first window need not wait for).
void InstallAppleEventQueue(platform::EventQueue& queue);
// Listens to the power notices on the queue set; nothing without one or when listening already.
void ConnectPowerNotices();
void RemoveAppleEventHandlers();
inline std::uint32_t& root_port = app_state().root_port;
// The power notices the program listens to (none when it does not).
platform::PowerNotices* power_notices();
// Listens to these notices instead (a run whose notices come from elsewhere); null: none.
void UsePowerNotices(std::unique_ptr<platform::PowerNotices> notices);

// Posts one of the program's own requests to itself, with a direct parameter of `size` bytes
// unless `parameterType` is 'null'. Nothing is posted before the handlers are installed.
void SendAppleEvent(OSType eventClass, OSType eventId, OSType parameterType, const void* data, long size);

// There is no help book to register: -43, as when the bundle has none.
OSErr RegisterHelpBook();
// File browsers watch their folders themselves: nothing is sent.
OSErr SendFinderSyncAppleEvent(const std::string& path);

// Moves every palette window that lies off the screen back onto it and brings it to the front.
void insure_palettes_visibility();

// The handlers of the table, for the tests.
OSErr aevt_open(const platform::Event& event, AppleEventReply& reply);
OSErr aevt_quit(const platform::Event& event, AppleEventReply& reply);
OSErr aevt_showWelcome(const platform::Event& event, AppleEventReply& reply);
OSErr aevt_hideWelcome(const platform::Event& event, AppleEventReply& reply);
OSErr aevt_closeAllDocuments(const platform::Event& event, AppleEventReply& reply);
OSErr aevt_queuedAction(const platform::Event& event, AppleEventReply& reply);
// The power notice callback: "will sleep" saves the book, then both let the system sleep.
void sleep_callback(std::uint32_t messageType);
