/*
 * Delivers events to responders and lets code find a responder by name. Firing an event calls its
 * registered responders, and EventResponder picks the click, double-click, hold or drag handler
 * from the event's dynamic type. Named responders join one shared registry on construction and
 * leave it on destruction.
 */
#include "framework/Events.h"

#include <vector>

namespace Vonti::Tessary::Framework {

void Event::fireEvent(Object* source) {
  // A responder may leave the set while it answers: go through a copy, skipping those gone.
  const std::vector<IEventResponder*> round(responders.begin(), responders.end());
  for (IEventResponder* responder : round)
    if (responders.count(responder)) responder->onEvent(this, source);
}

void Event::registerForEvent(IEventResponder* responder, void* data) {
  // The event keeps one data value, not one per responder: each call overwrites it, even with a
  // null responder.
  userData = data;
  if (responder) responders.insert(responder);
}

EventResponder::EventResponder(const std::string& responderName) : name(responderName) {
  // Derived parts do not exist yet, so add may only read the name and store the pointer.
  if (!name.empty()) EventResponderRegistry::instance()->add(this);
}

EventResponder::~EventResponder() {
  if (!name.empty()) EventResponderRegistry::instance()->remove(this);
}

void EventResponder::onEvent(const IEvent* event, const Object* source) {
  if (!event) return;
  // The first matching type wins; an event of another kind is ignored.
  if (dynamic_cast<const EventClick*>(event)) onClick(source);
  else if (dynamic_cast<const EventDoubleClick*>(event)) onDoubleClick(source);
  else if (dynamic_cast<const EventClickAndHold*>(event)) onClickAndHold(source);
  else if (dynamic_cast<const EventDrag*>(event)) onDrag(source);
}

EventResponderRegistry* EventResponderRegistry::instance() {
  if (!mpInstance) mpInstance = new EventResponderRegistry;
  return mpInstance;
}

void EventResponderRegistry::add(IEventResponder* responder) {
  if (!responder || responder->getName().empty()) return;
  // A later responder of the same name replaces the earlier entry.
  responders[responder->getName()] = responder;
}

void EventResponderRegistry::remove(IEventResponder* responder) {
  if (!responder || responder->getName().empty()) return;
  responders.erase(responder->getName());
}

IEventResponder* EventResponderRegistry::find(const std::string& name) const {
  const auto it = responders.find(name);
  return it == responders.end() ? nullptr : it->second;
}

IEventResponder* findTaggedResponder(const std::string& value) {
  if (value.find(kEventResponderTag) == std::string::npos) return nullptr;
  return EventResponderRegistry::instance()->find(value.substr(kEventResponderTag.size()));
}

}  // namespace Vonti::Tessary::Framework
