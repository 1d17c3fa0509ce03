/*
 * Reads pens directly from X and posts their events to the program's queue beside SDL's own input.
 * open connects to the display, collects the slave pointers that have a pressure valuator and
 * selects their motion, button and proximity events on SDL's window. pump then drains that
 * connection: proximity changes mark a pen as near, and samples are posted only for a pen so
 * marked. echoesPen reads the same mark to tell which SDL mouse events repeat what a pen already
 * delivers.
 */
#include "platform/tablet/XInputPens.h"

#include "platform/tablet/PenValuators.h"
#include "platform/backends/SdlEventTranslator.h"
#include "platform/backends/SdlLibrary.h"

#include <SDL_syswm.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

// After our own headers: X11 defines macros with everyday names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>

#include "platform/tablet/XInputLibrary.h"

namespace platform {
namespace {

// Loaded before any pen is looked for (XInputPens::open): nothing here runs without it.
const XInputLibrary& xi() { return *loadXInput(); }

struct Pen {
  int id = 0;
  std::string name;
  PenDeviceAxes axes;
  PenAxisValues last;
  // Null when the device could not be opened. Such a pen gets no proximity events, so sample drops
  // its input and it acts as the mouse.
  XDevice* device = nullptr;  // opened for its proximity events
  bool inProximity = false;
  std::uint16_t buttons = 0;
};

std::string atomName(Display* dpy, Atom atom) {
  if (atom == None) return {};
  char* name = xi().XGetAtomName(dpy, atom);
  std::string s = name ? name : "";
  if (name) xi().XFree(name);
  return s;
}

// A 32-bit property of a device as numbers; empty when it is missing.
std::vector<long> intProperty(Display* dpy, int device, const char* name) {
  std::vector<long> out;
  // True means only an existing atom is looked up: a name nobody has interned gives None, and
  // nothing is added to the server.
  const Atom prop = xi().XInternAtom(dpy, name, True);
  if (prop == None) return out;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (xi().XIGetProperty(dpy, device, prop, 0, 64, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success) {
    return out;
  }
  if (data && format == 32) {
    // XInput 2 hands 32-bit items as 32 bits, not as longs.
    const auto* items = reinterpret_cast<const std::int32_t*>(data);
    out.assign(items, items + count);
  }
  if (data) xi().XFree(data);
  return out;
}

// The axes of a slave pointer; no pressure valuator means it is no pen.
PenDeviceAxes axesOf(Display* dpy, const XIDeviceInfo& info) {
  PenDeviceAxes axes;
  for (int i = 0; i < info.num_classes; ++i) {
    if (info.classes[i]->type != XIValuatorClass) continue;
    const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(info.classes[i]);
    // An unlabelled valuator yields an empty name, which matches no axis and is passed over.
    if (const std::optional<PenAxis> axis = penAxisForLabel(atomName(dpy, v->label))) {
      axes[*axis] = {v->number, v->min, v->max};
    }
  }
  return axes;
}

std::uint16_t buttonFromX(int detail) {
  return detail >= 1 && detail <= 3 ? buttonBit(detail) : 0;  // 4 and up scroll
}

}  // namespace

struct XInputPens::State {
  Display* dpy = nullptr;
  Window window = 0;
  int opcode = 0;
  int proximityInType = -1;
  int proximityOutType = -1;
  std::vector<Pen> pens;
  WindowToScreen map = nullptr;
  void* context = nullptr;

  // Devices are closed before the display because closing them needs the connection. This also
  // cleans up when open returns early.
  ~State() {
    for (Pen& pen : pens) {
      if (pen.device) xi().XCloseDevice(dpy, pen.device);
    }
    if (dpy) xi().XCloseDisplay(dpy);
  }

  Pen* find(int id) {
    for (Pen& pen : pens) {
      if (pen.id == id) return &pen;
    }
    return nullptr;
  }

  void proximity(Pen& pen, bool entering, EventQueue& queue) {
    pen.inProximity = entering;
    // Clears held buttons on leaving, since a release that comes later is dropped by sample and
    // would leave the bit set.
    if (!entering) pen.buttons = 0;
    TabletProximity prox;
    // The tool in proximity decides pen or eraser and its serial number.
    const std::vector<long> toolType = intProperty(dpy, pen.id, "Wacom Tool Type");
    const PenIdentity who = penIdentity(
        pen.name, toolType.empty() ? "" : atomName(dpy, static_cast<Atom>(toolType[0])),
        intProperty(dpy, pen.id, "Wacom Serial IDs"), intProperty(dpy, pen.id, "Device Product ID"));
    prox.vendorId = who.vendorId;
    // Narrowed the same way as in sample: TPlatformTablet compares the two ids and takes no sample
    // when they differ.
    prox.deviceId = static_cast<std::uint16_t>(pen.id);
    prox.vendorPointerType = who.vendorPointerType;
    prox.pointerSerial = who.serial;
    prox.pointerType = who.pointerType;
    prox.capabilities = pen.axes.capabilities();
    prox.entering = entering;
    queue.postProximity(prox);
  }

  void sample(Pen& pen, const XIDeviceEvent& de, EventQueue& queue) {
    if (!pen.inProximity) return;  // SDL's mouse carries it
    Event e;
    if (de.evtype == XI_Motion) {
      e.type = EventType::MouseMoved;
    } else {
      const std::uint16_t bit = buttonFromX(de.detail);
      if (!bit) return;
      const bool press = de.evtype == XI_ButtonPress;
      e.type = press ? EventType::MouseDown : EventType::MouseUp;
      e.button = de.detail;
      // Updated before the event is filled in, so a press reports its own button as held and a
      // release does not.
      pen.buttons = press ? pen.buttons | bit : pen.buttons & ~bit;
    }
    // The mask has one bit per valuator, but the values are packed for the set bits only. With
    // bits 0, 1 and 3 set and values 10, 20, 500, number 3 gets 500 and number 2 stays empty, so
    // applyValuators keeps that axis's last value.
    std::vector<std::optional<double>> byNumber(static_cast<std::size_t>(de.valuators.mask_len) * 8);
    const double* value = de.valuators.values;
    for (std::size_t i = 0; i < byNumber.size(); ++i) {
      if (XIMaskIsSet(de.valuators.mask, i)) byNumber[i] = *value++;
    }
    TabletPoint point;
    applyValuators(pen.axes, byNumber, pen.last, point);
    float sx = 0, sy = 0;
    map(context, de.event_x, de.event_y, &sx, &sy);
    point.subX = sx;
    point.subY = sy;
    point.hasSubPixel = true;
    point.deviceId = static_cast<std::uint16_t>(pen.id);
    point.buttons = pen.buttons;
    // Floor rather than a plain cast, which would round toward zero: -0.25 belongs to pixel -1,
    // not 0. The fraction survives in subX and subY.
    e.where = {static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))};
    e.buttons = pen.buttons;
    e.modifiers = modifiersFromSdl(static_cast<Uint16>(sdl().GetModState()));
    e.pen.source = PointerSource::Pen;
    // Back to fractions from the record's ranges: a raw 32768 of 0 to 65535 scales to 2048 and
    // becomes about 0.5. Tilt runs from -64 to 63, so it spans -1 to just under 1.
    e.pen.pressure = point.pressure / 4095.0f;
    e.pen.tiltX = point.tiltX / 64.0f;
    e.pen.tiltY = point.tiltY / 64.0f;
    e.tablet = point;
    queue.post(e);
  }
};

XInputPens::XInputPens(std::unique_ptr<State> state) : state_(std::move(state)) {}
XInputPens::~XInputPens() = default;

std::unique_ptr<XInputPens> XInputPens::open(SDL_Window* window, WindowToScreen map, void* context) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in the rest, so it must be set ahead of the call.
  SDL_VERSION(&info.version);
  if (!window || !sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if (!loadXInput()) return nullptr;

  auto state = std::make_unique<State>();
  state->map = map;
  state->context = context;
  state->window = info.info.x11.window;
  // A second connection to the same display, so that pump never takes events meant for SDL. Window
  // ids belong to the server, so SDL's window can be used here too.
  state->dpy = xi().XOpenDisplay(DisplayString(info.info.x11.display));
  if (!state->dpy) return nullptr;
  Display* dpy = state->dpy;
  int event = 0, error = 0;
  if (!xi().XQueryExtension(dpy, "XInputExtension", &state->opcode, &event, &error)) return nullptr;
  // States the version this client speaks, which XInput 2 expects before its other requests.
  int major = 2, minor = 2;
  if (xi().XIQueryVersion(dpy, &major, &minor) != Success) return nullptr;

  int count = 0;
  XIDeviceInfo* devices = xi().XIQueryDevice(dpy, XIAllDevices, &count);
  for (int i = 0; i < count; ++i) {
    // Master pointers merge the input of their slaves; taking them as well would count a pen
    // twice.
    if (devices[i].use != XISlavePointer) continue;
    PenDeviceAxes axes = axesOf(dpy, devices[i]);
    if (!axes.isPen()) continue;
    Pen pen;
    pen.id = devices[i].deviceid;
    pen.name = devices[i].name ? devices[i].name : "";
    pen.axes = axes;
    state->pens.push_back(std::move(pen));
  }
  if (devices) xi().XIFreeDeviceInfo(devices);
  if (state->pens.empty()) return nullptr;

  // Motion and buttons through XInput 2, on SDL's window.
  const int maskLen = XIMaskLen(XI_LASTEVENT);
  std::vector<std::vector<unsigned char>> bits;
  std::vector<XIEventMask> masks;
  for (const Pen& pen : state->pens) {
    bits.emplace_back(static_cast<std::size_t>(maskLen), 0);
    XISetMask(bits.back().data(), XI_Motion);
    XISetMask(bits.back().data(), XI_ButtonPress);
    XISetMask(bits.back().data(), XI_ButtonRelease);
    // The mask points into the inner vector's own storage. Growing the outer vector moves the
    // inner ones without relocating their bytes, so earlier pointers stay good until
    // XISelectEvents has read them.
    masks.push_back({pen.id, maskLen, bits.back().data()});
  }
  xi().XISelectEvents(dpy, state->window, masks.data(), static_cast<int>(masks.size()));

  // Proximity exists only as XInput 1 events.
  std::vector<XEventClass> classes;
  for (Pen& pen : state->pens) {
    pen.device = xi().XOpenDevice(dpy, static_cast<XID>(pen.id));
    if (!pen.device) continue;
    XEventClass cls = 0;
    int type = -1;
    ProximityIn(pen.device, type, cls);
    if (type >= 0) {
      state->proximityInType = type;
      classes.push_back(cls);
    }
    type = -1;
    ProximityOut(pen.device, type, cls);
    if (type >= 0) {
      state->proximityOutType = type;
      classes.push_back(cls);
    }
  }
  if (!classes.empty()) {
    xi().XSelectExtensionEvent(dpy, state->window, classes.data(), static_cast<int>(classes.size()));
  }
  // Xlib buffers requests; this sends the selections now.
  xi().XFlush(dpy);
  return std::unique_ptr<XInputPens>(new XInputPens(std::move(state)));
}

void XInputPens::pump(EventQueue& queue) {
  State& s = *state_;
  // Checking for pending events first keeps XNextEvent from blocking when there are none.
  while (xi().XPending(s.dpy) > 0) {
    XEvent ev;
    xi().XNextEvent(s.dpy, &ev);
    if (ev.type == s.proximityInType || ev.type == s.proximityOutType) {
      const auto& prox = reinterpret_cast<const XProximityNotifyEvent&>(ev);
      if (Pen* pen = s.find(static_cast<int>(prox.deviceid)))
        s.proximity(*pen, ev.type == s.proximityInType, queue);
      continue;
    }
    XGenericEventCookie& cookie = ev.xcookie;
    // XInput 2 events arrive as generic ones whose data has to be fetched separately. When the
    // fetch fails there is nothing to free, so skipping is enough.
    if (cookie.type != GenericEvent || cookie.extension != s.opcode || !xi().XGetEventData(s.dpy, &cookie))
      continue;
    if (cookie.evtype == XI_Motion || cookie.evtype == XI_ButtonPress || cookie.evtype == XI_ButtonRelease) {
      const auto& de = *static_cast<const XIDeviceEvent*>(cookie.data);
      if (Pen* pen = s.find(de.deviceid)) s.sample(*pen, de, queue);
    }
    // Runs for each fetched event, handled or not, and only after sample, which reads from this
    // memory.
    xi().XFreeEventData(s.dpy, &cookie);
  }
}

bool XInputPens::echoesPen(const SDL_Event& event) const {
  // Touch input is let through, and so are wheel events, which sample does not post because it
  // ignores buttons 4 and up.
  const bool mouse = (event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID) ||
                     ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                      event.button.which != SDL_TOUCH_MOUSEID);
  if (!mouse) return false;
  // One pen in proximity is enough, so movement of an ordinary mouse counts as an echo during that
  // time too.
  for (const Pen& pen : state_->pens) {
    if (pen.inProximity) return true;
  }
  return false;
}

}  // namespace platform
