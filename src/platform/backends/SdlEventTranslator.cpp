#include "platform/backends/SdlEventTranslator.h"

#include <algorithm>
#include <iterator>

#include "platform/backends/SdlLibrary.h"
#include "platform/events/ShortcutKeys.h"

namespace platform {
namespace {

struct KeyMapping {
  SDL_Keycode sdl;
  std::uint32_t key;
};

constexpr KeyMapping kKeyMappings[] = {
    {SDLK_LEFT, kKeyArrowLeft},
    {SDLK_RIGHT, kKeyArrowRight},
    {SDLK_UP, kKeyArrowUp},
    {SDLK_DOWN, kKeyArrowDown},
    {SDLK_HOME, kKeyHome},
    {SDLK_END, kKeyEnd},
    {SDLK_PAGEUP, kKeyPageUp},
    {SDLK_PAGEDOWN, kKeyPageDown},
    {SDLK_INSERT, kKeyInsert},
    {SDLK_KP_ENTER, kKeyEnter},
    {SDLK_KP_PLUS, '+'},
    {SDLK_KP_MINUS, '-'},
    {SDLK_F1, kKeyF1},
    {SDLK_F2, kKeyF2},
    {SDLK_F3, kKeyF3},
    {SDLK_F4, kKeyF4},
    {SDLK_F5, kKeyF5},
    {SDLK_F6, kKeyF6},
    {SDLK_F7, kKeyF7},
    {SDLK_F8, kKeyF8},
    {SDLK_F9, kKeyF9},
    {SDLK_F10, kKeyF10},
    {SDLK_F11, kKeyF11},
    {SDLK_F12, kKeyF12},
    {SDLK_LSHIFT, kKeyShift},
    {SDLK_RSHIFT, kKeyShift},
    {SDLK_LCTRL, kKeyControl},
    {SDLK_RCTRL, kKeyControl},
    {SDLK_LALT, kKeyAlt},
    {SDLK_RALT, kKeyAlt},
    {SDLK_LGUI, kKeyCommand},
    {SDLK_RGUI, kKeyCommand},
    {SDLK_CAPSLOCK, kKeyCapsLock},
};

struct ModifierMapping {
  Uint16 sdl;
  std::uint16_t modifier;
};

constexpr ModifierMapping kModifierMappings[] = {
    {KMOD_SHIFT, kShift}, {KMOD_CTRL, kControl},  {KMOD_ALT, kAlt},
    {KMOD_GUI, kCommand}, {KMOD_CAPS, kCapsLock},
};

// Decodes one UTF-8 sequence; advances `s`. Bad bytes decode as U+FFFD.
char32_t nextCodePoint(const char*& s) {
  const auto b0 = static_cast<unsigned char>(*s++);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const auto b = static_cast<unsigned char>(*s);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++s;
  }
  return cp;
}

}  // namespace

std::uint32_t keyCodeFromSdl(SDL_Keycode key) {
  if (key > 0 && key < 128) return static_cast<std::uint32_t>(key);
  auto it = std::find_if(std::begin(kKeyMappings), std::end(kKeyMappings),
                         [key](const KeyMapping& m) { return m.sdl == key; });
  return it == std::end(kKeyMappings) ? kKeyNone : it->key;
}

std::uint8_t virtualKeyFromSdl(SDL_Scancode scancode) {
  // The top row's 1, 2 and 3 keys, wherever the layout puts their digits.
  switch (scancode) {
    case SDL_SCANCODE_1:
      return kVirtualKeyTopRow1;
    case SDL_SCANCODE_2:
      return kVirtualKeyTopRow2;
    case SDL_SCANCODE_3:
      return kVirtualKeyTopRow3;
    default:
      return 0;
  }
}

std::uint16_t modifiersFromSdl(Uint16 mod) {
  std::uint16_t result = 0;
  for (const ModifierMapping& m : kModifierMappings)
    if (mod & m.sdl) result |= m.modifier;
  return result;
}

void SdlEventTranslator::flushPendingKey() {
  if (!pendingKey_) return;
  queue_.post(*pendingKey_);
  pendingKey_.reset();
}

void SdlEventTranslator::postKey(const SDL_KeyboardEvent& key) {
  Event e;
  e.type = key.state == SDL_RELEASED ? EventType::KeyUp
           : key.repeat              ? EventType::AutoKey
                                     : EventType::KeyDown;
  e.keyCode = keyCodeFromSdl(key.keysym.sym);
  // The top row's 1 to 3 keys without their digits under this layout are known by their place.
  if (const std::uint8_t place = virtualKeyFromSdl(key.keysym.scancode);
      place && !(e.keyCode >= '0' && e.keyCode <= '9'))
    e.keyCode = PlaceKey(place);
  e.modifiers = modifiersFromSdl(key.keysym.mod);
  e.where = queue_.lastPointer();
  // Until text arrives, a character key stands for itself (as with Ctrl+Q,
  // for which SDL sends no text), and so do Return, Tab, Escape and the like.
  if (e.keyCode < 128) e.character = e.keyCode;
  if (e.type == EventType::KeyUp) {
    queue_.post(e);
  } else {
    pendingKey_ = e;
  }
}

void SdlEventTranslator::postText(const char* utf8) {
  while (*utf8) {
    const char32_t cp = nextCodePoint(utf8);
    if (pendingKey_) {
      pendingKey_->character = cp;
      flushPendingKey();
      continue;
    }
    // Text with no key of its own (an input method, a compose sequence).
    Event e;
    e.type = EventType::KeyDown;
    e.character = cp;
    e.modifiers = modifiersFromSdl(static_cast<Uint16>(sdl().GetModState()));
    e.where = queue_.lastPointer();
    queue_.post(e);
  }
}

void SdlEventTranslator::postPointer(EventType type, Point where, int button, PenState pen) {
  if (type == EventType::MouseDown) buttonsHeld_ |= buttonBit(button);
  if (type == EventType::MouseUp) buttonsHeld_ &= static_cast<std::uint16_t>(~buttonBit(button));
  Event e;
  e.type = type;
  e.where = where;
  e.button = button;
  e.buttons = buttonsHeld_;
  e.pen = pen;
  e.modifiers = modifiersFromSdl(static_cast<Uint16>(sdl().GetModState()));
  queue_.post(e);
}

void SdlEventTranslator::postWheel(const SDL_MouseWheelEvent& wheel) {
  float turned = wheel.preciseY;
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turned = -turned;
  wheelTurned_ += turned;
  const int notches = static_cast<int>(wheelTurned_);  // whole notches, toward zero
  if (notches == 0) return;
  wheelTurned_ -= static_cast<float>(notches);
  Event e;
  e.type = EventType::MouseWheel;
  e.where = {wheel.mouseX, wheel.mouseY};  // the SDL window shows the whole screen
  e.buttons = buttonsHeld_;
  e.wheelNotches = notches;
  e.modifiers = modifiersFromSdl(static_cast<Uint16>(sdl().GetModState()));
  queue_.post(e);
}

// A drop of several files comes as begin, one event per file, complete; a
// file dropped without a begin stands alone.
// The pointer is where the files were let go (the SDL window shows the whole screen).
void SdlEventTranslator::handleDrop(const SDL_DropEvent& drop) {
  auto dropped = [this] {
    Event open = queue_.nullEvent();
    open.type = EventType::OpenDocuments;
    open.dropped = true;
    int x = 0, y = 0;
    sdl().GetMouseState(&x, &y);
    open.where = {x, y};
    return open;
  };
  switch (drop.type) {
    case SDL_DROPBEGIN:
      pendingDrop_ = dropped();
      break;
    case SDL_DROPFILE:
      if (!drop.file) break;
      if (pendingDrop_) {
        pendingDrop_->documents.emplace_back(drop.file);
      } else {
        Event open = dropped();
        open.documents.emplace_back(drop.file);
        queue_.post(open);
      }
      break;
    case SDL_DROPCOMPLETE:
      if (pendingDrop_ && !pendingDrop_->documents.empty()) queue_.post(*pendingDrop_);
      pendingDrop_.reset();
      break;
    default:  // dropped text is not a document
      break;
  }
}

SdlEventTranslator::Effect SdlEventTranslator::translate(const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) {
    postText(event.text.text);
    return Effect::None;
  }
  flushPendingKey();
  switch (event.type) {
    case SDL_QUIT: {
      Event quit;
      quit.type = EventType::Quit;
      queue_.post(quit);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      postKey(event.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches come as finger events too; the mouse copies SDL makes of them would double them.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      postPointer(event.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp,
                  {event.button.x, event.button.y}, event.button.button, PenState{});
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      postWheel(event.wheel);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      postPointer(EventType::MouseMoved, {event.motion.x, event.motion.y}, 0, PenState{});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      // One finger (or pen) drives the pointer; others are ignored while it is down.
      if (event.type == SDL_FINGERDOWN ? activeFinger_.has_value() : activeFinger_ != f.fingerId) break;
      const std::optional<Point> where = touchMapper_ ? touchMapper_(f.touchId, f.x, f.y) : std::nullopt;
      if (!where) break;
      PenState pen;
      pen.pressure = std::clamp(f.pressure, 0.0f, 1.0f);
      pen.source = PointerSource::Touch;
      EventType type = EventType::MouseMoved;
      if (event.type == SDL_FINGERDOWN) {
        type = EventType::MouseDown;
        activeFinger_ = f.fingerId;
      } else if (event.type == SDL_FINGERUP) {
        type = EventType::MouseUp;
        activeFinger_.reset();
      }
      postPointer(type, *where, type == EventType::MouseMoved ? 0 : SDL_BUTTON_LEFT, pen);
      break;
    }
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      handleDrop(event.drop);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          Event activate = queue_.nullEvent();
          activate.type = EventType::Activate;
          activate.active = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          queue_.post(activate);
          break;
        }
        case SDL_WINDOWEVENT_LEAVE:
          // The pointer left the screen: a move off every window, so that what follows the
          // pointer (the brush ghost, the cursor) lets go. Not while a button is held: the drag
          // keeps the pointer.
          if (buttonsHeld_ == 0) postPointer(EventType::MouseMoved, kPointerOffScreen, 0, PenState{});
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return Effect::Resize;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          return Effect::Redraw;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return Effect::None;
}

}  // namespace platform
