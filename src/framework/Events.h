#pragma once
// What the user does to a framework control (a click, a double click, a click held down, a drag)
// reaches code as an event, answered by event responders. A responder usually registers under a
// name; a description file names it in a control's attribute as "event-responder:" + name, and
// the control, when created, registers the responder with its event of the matching kind. This
// keeps the description files free of code: any subsystem can answer clicks in a palette.

#include <map>
#include <set>
#include <string>

namespace Vonti::Tessary::Framework {

class Object;
class IEventResponder;

class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual void fireEvent(Object* source) = 0;
  virtual void registerForEvent(IEventResponder* responder, void* userData) = 0;
  virtual void unregisterForEvent(IEventResponder* responder) = 0;
};

class Event : public IEvent {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  // Lets the responders go; they are not deleted.
  ~Event() override { responders.clear(); }

  // Each responder once, in the order of their addresses.
  void fireEvent(Object* source) override;
  // A responder is in the set at most once; `data` is kept, the event does not use it.
  void registerForEvent(IEventResponder* responder, void* data) override;
  void unregisterForEvent(IEventResponder* responder) override { responders.erase(responder); }

  void* getUserData() const { return userData; }
  bool isRegistered(IEventResponder* responder) const { return responders.count(responder) != 0; }

 private:
  std::set<IEventResponder*> responders;
  void* userData = nullptr;
};

// The four kinds a control reports; each only its type.
class EventClick : public Event {};
class EventDoubleClick : public Event {};
class EventClickAndHold : public Event {};
class EventDrag : public Event {};

class IEventResponder {
 public:
  virtual ~IEventResponder() = default;
  virtual const std::string& getName() const = 0;
  virtual void onEvent(const IEvent* event, const Object* source) = 0;
  virtual void onClick(const Object*) {}
  virtual void onDoubleClick(const Object*) {}
  virtual void onClickAndHold(const Object*) {}
  virtual void onDrag(const Object*) {}
};

class EventResponder : public IEventResponder {
 public:
  // Anonymous: never in the registry.
  EventResponder() = default;
  // A non-empty name enters the registry, replacing any responder of that name.
  explicit EventResponder(const std::string& responderName);
  EventResponder(const EventResponder&) = delete;
  EventResponder& operator=(const EventResponder&) = delete;
  // Erases the registry's entry of its name, whichever responder that entry holds.
  ~EventResponder() override;

  const std::string& getName() const override { return name; }
  // Calls the operation of the event's kind; an event of another kind is ignored.
  void onEvent(const IEvent* event, const Object* source) override;

 private:
  std::string name;
};

// The named responders; they are not owned. Made on first use and never deleted.
class EventResponderRegistry {
 public:
  static EventResponderRegistry* instance();

  // Under the responder's name (a later one of the same name replaces it); unnamed ones not.
  void add(IEventResponder* responder);
  // Erases the entry of the responder's name, whichever responder it holds.
  void remove(IEventResponder* responder);
  IEventResponder* find(const std::string& name) const;

 private:
  EventResponderRegistry() = default;

  std::map<std::string, IEventResponder*> responders;
  static inline EventResponderRegistry* mpInstance = nullptr;
};

// The prefix of an attribute value that names a responder.
inline const std::string kEventResponderTag = "event-responder:";

// The names responders register under.
namespace EventResponderNames {
inline const std::string kCurrentColorClickEvent = "current-color-click";
inline const std::string kPaperTextureClickEvent = "paper-texture-click";
inline const std::string kFillColorClickEvent = "fill-color-click";
inline const std::string kFillGradientClickEvent = "fill-gradient-click";
inline const std::string kBrushNozzleClickEvent = "brush-nozzle-click";
inline const std::string kBrushPatternClickEvent = "brush-pattern-click";
inline const std::string kBrushSelectorClickEvent = "brush-selector-click";
inline const std::string kMediaSettingsClickEvent = "media-settings-click";
inline const std::string kVisibilityBadgeClickEvent = "visibility-badge-click";
inline const std::string kNewSketchbookChangeLocationClickEvent = "onSketchbookSaveLocation";
inline const std::string kSketchbookNavigatePageEvent = "onSketchbookNavigatePage";
inline const std::string kSelectLayerEvent = "onSelectLayer";
}  // namespace EventResponderNames

// The responder an attribute value names ("event-responder:" + name, the tag anywhere; the name
// is what follows the tag's length), or null when the value names none or it is not registered.
// Controls register what it finds with their event of the matching kind.
IEventResponder* findTaggedResponder(const std::string& value);

}  // namespace Vonti::Tessary::Framework
