/*
 * Keeps each target's handler list beside one shared map from handler reference to owning target,
 * and sends events through the lists. Installing writes both, and removal or the target's
 * destruction clears both, so a reference found in the map leads to a living target. Sending walks
 * a copy of the list but asks the map before each matching call, so a removal made by one handler
 * already holds for the next.
 */
#include "platform/events/EventTargets.h"

#include <algorithm>
#include <map>

namespace platform {
namespace {

// Where each installed handler lives, so that a reference alone removes it.
std::map<HandlerRef, EventTarget*>& owners() {
  static std::map<HandlerRef, EventTarget*> map;
  return map;
}
// Starts at 1 because install answers 0 for a refused handler.
HandlerRef gNextRef = 1;

}  // namespace

EventTarget::~EventTarget() {
  // Without this the map would keep pointers to a dead target, and a later removal by reference
  // would follow one.
  for (const Entry& e : handlers_) owners().erase(e.ref);
}

HandlerRef EventTarget::install(UiEventProc proc, const std::vector<UiEventType>& types, void* userData) {
  if (!proc) return 0;
  const HandlerRef ref = gNextRef++;
  handlers_.push_back(Entry{ref, proc, userData, types});
  owners()[ref] = this;
  return ref;
}

bool EventTarget::addTypes(HandlerRef handler, const std::vector<UiEventType>& types) {
  auto it =
      std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.ref == handler; });
  if (it == handlers_.end()) return false;
  for (const UiEventType& t : types)
    if (std::find(it->types.begin(), it->types.end(), t) == it->types.end()) it->types.push_back(t);
  return true;
}

std::vector<UiEventType> EventTarget::typesOf(HandlerRef handler) const {
  for (const Entry& e : handlers_)
    if (e.ref == handler) return e.types;
  return {};
}

int EventTarget::send(UiEvent& event) const {
  // A handler may install or remove handlers: walk a copy, latest first.
  const std::vector<Entry> snapshot = handlers_;
  // From here on the loop reads the copy and the map, no member. A handler installed during the
  // send, or types added during it, count from the next event.
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (std::find(it->types.begin(), it->types.end(), event.type) == it->types.end()) continue;
    if (!owners().count(it->ref)) continue;  // removed by an earlier handler
    const int status = it->proc(event, it->userData);
    if (status != kEventNotHandled) return status;
  }
  return kEventNotHandled;
}

// Clears the target's own list; removeEventHandler has dropped the map entry by then.
void EventTarget::erase(HandlerRef handler) {
  std::erase_if(handlers_, [&](const Entry& e) { return e.ref == handler; });
}

void removeEventHandler(HandlerRef handler) {
  auto it = owners().find(handler);
  if (it == owners().end()) return;
  EventTarget* target = it->second;
  owners().erase(it);
  target->erase(handler);
}

bool addEventTypesToHandler(HandlerRef handler, const std::vector<UiEventType>& types) {
  auto it = owners().find(handler);
  return it != owners().end() && it->second->addTypes(handler, types);
}

EventTarget& applicationTarget() {
  static EventTarget target;
  return target;
}

EventTarget& monitorTarget() {
  static EventTarget target;
  return target;
}

void sendApplicationActivation(bool active) {
  UiEvent event;
  event.type = {kClassApplication, active ? kApplicationActivated : kApplicationDeactivated};
  applicationTarget().send(event);
}

}  // namespace platform
