#pragma once
// The theme's form controls, drawn in cairo: static text, a one-line edit field, check boxes and
// radio buttons, a horizontal slider with its ticks, a pop-up button over a menu and a separator
// line. Each takes the pointer and the keys it needs through its own handlers, installed when it
// is made; handlers installed later (the program's) see every event first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/surfaces/Font.h"
#include "platform/menus/Menu.h"
#include "platform/controls/OneLineText.h"
#include "platform/surfaces/Text.h"
#include "platform/controls/View.h"

namespace platform {

class Backend;

// The control events of the form views besides those of ViewDispatch.h.
enum : std::uint32_t {
  // A check box or radio button asks its handlers for its new value before toggling itself; a
  // handler that answers kEventHandled has set it.
  kControlGetAutoToggleValue = 15,
};
// A chosen menu item of a pop-up button: the event's `commandId` is the item's command.
constexpr std::uint32_t kClassCommand = fourCC("cmds");
enum : std::uint32_t { kCommandProcess = 1 };

// The sizes of a control and their fonts.
enum class ControlSize { Normal = 0, Small = 1, Mini = 3 };
FontSpec controlFont(ControlSize size);

class StaticText : public View {
 public:
  StaticText(Rect bounds, std::string text);

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  TextAlign justification() const { return align_; }
  void setJustification(TextAlign align) { align_ = align; }
  // Several lines, broken between words, instead of one cut with an ellipsis.
  bool multiline() const { return multiline_; }
  void setMultiline(bool on) { multiline_ = on; }
  bool truncates() const { return truncate_; }
  void setTruncates(bool on) { truncate_ = on; }
  std::uint32_t colour() const { return colour_; }
  void setColour(std::uint32_t straightArgb) { colour_ = straightArgb; }
  ControlSize size() const { return size_; }
  void setSize(ControlSize size) { size_ = size; }
  // 0 keeps the control size's font size.
  void setFontSize(double pixels) { fontSize_ = pixels; }
  FontSpec font() const;

 protected:
  void drawLook(cairo_t* cr) override;

 private:
  std::string text_;
  TextAlign align_ = TextAlign::Left;
  bool multiline_ = false;
  bool truncate_ = true;
  std::uint32_t colour_ = 0xFF000000;
  ControlSize size_ = ControlSize::Normal;
  double fontSize_ = 0;
};

// A one-line field. Its key filter sees each typed key first, as the key's character code in the
// classic form (3 Enter, 13 Return, 28-31 the arrows, 8 Backspace, 127 forward Delete, 9 Tab):
// true lets the field edit with it, false blocks it.
class EditText : public View {
 public:
  using KeyFilter = std::function<bool(EditText& field, std::uint32_t charCode, const Event& key)>;

  EditText(Rect bounds, std::string text);

  const std::string& text() const { return editing_.text(); }
  void setText(const std::string& utf8) { editing_.setText(utf8); }
  OneLineText& editing() { return editing_; }
  bool locked() const { return locked_; }
  void setLocked(bool on) { locked_ = on; }
  TextAlign justification() const { return align_; }
  void setJustification(TextAlign align) { align_ = align; }
  ControlSize size() const { return size_; }
  void setSize(ControlSize size) { size_ = size; }
  void setKeyFilter(KeyFilter filter) { filter_ = std::move(filter); }
  // Whether the field has its window's keyboard focus.
  bool focused() const;
  // The field's natural height for its font.
  int bestHeight() const;
  FontSpec font() const { return controlFont(size_); }

  // The classic character code of a key event.
  static std::uint32_t charCodeOf(const Event& key);
  // A typed key as the field takes it: through the filter, then the editing; true when used.
  bool typeKey(const Event& key);

 protected:
  void drawLook(cairo_t* cr) override;

 private:
  double textLeft() const;
  static int ownHandler(UiEvent& event, void* field);

  OneLineText editing_;
  KeyFilter filter_;
  bool locked_ = false;
  TextAlign align_ = TextAlign::Left;
  ControlSize size_ = ControlSize::Normal;
};

// A check box or a radio button with its caption to the right of the mark.
class CheckMark : public View {
 public:
  enum class Kind { CheckBox, Radio };
  CheckMark(Kind kind, Rect bounds, std::string caption);

  Kind kind() const { return kind_; }
  const std::string& caption() const { return caption_; }
  ControlSize size() const { return size_; }
  void setSize(ControlSize size) { size_ = size; }
  // A press: its handlers are asked (kControlGetAutoToggleValue); when none sets the value, a
  // check box flips and a radio button turns on.
  void toggle();

 protected:
  void drawLook(cairo_t* cr) override;

 private:
  static int ownHandler(UiEvent& event, void* mark);
  Kind kind_;
  std::string caption_;
  ControlSize size_ = ControlSize::Normal;
};

// A horizontal slider: a track, a thumb at the value and, when asked, tick marks under it. The
// value moves with the pointer while the button is held; `action` runs after every change.
class SliderView : public View {
 public:
  SliderView(Rect bounds, int minimum, int maximum, int value, int tickCount, bool thumbPoints);

  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  void setValueClamped(int value);
  int tickCount() const { return tickCount_; }
  bool thumbPoints() const { return thumbPoints_; }
  ControlSize size() const { return size_; }
  void setSize(ControlSize size) { size_ = size; }
  // Where the pointer is followed from during a press; without one only the press itself counts.
  void setBackend(Backend* backend) { backend_ = backend; }
  std::function<void(SliderView&)> action;

  // The value under a content x (the window's content coordinates).
  int valueAt(int contentX) const;
  // The thumb's centre from the view's left.
  double thumbCentre() const;
  int bestHeight() const { return tickCount_ > 0 ? 22 : 16; }

 protected:
  void drawLook(cairo_t* cr) override;

 private:
  static int ownHandler(UiEvent& event, void* slider);
  int minimum_, maximum_;
  int tickCount_;
  bool thumbPoints_;
  ControlSize size_ = ControlSize::Normal;
  Backend* backend_ = nullptr;
};

// A pop-up button: shows the current item of its menu (its value, from 1) and, pressed, pops the
// menu up over itself; a choice becomes the value and goes to the handlers as a command event.
class PopupButton : public View {
 public:
  explicit PopupButton(Rect bounds);

  // The button owns its menu; a new one replaces (and destroys) the old.
  void setMenu(std::unique_ptr<Menu> menu) { menu_ = std::move(menu); }
  Menu* menu() const { return menu_.get(); }
  int maximum() const { return maximum_; }
  void setMaximum(int maximum) { maximum_ = maximum; }
  ControlSize size() const { return size_; }
  void setSize(ControlSize size) { size_ = size; }
  void setBackend(Backend* backend) { backend_ = backend; }
  int bestHeight() const { return size_ == ControlSize::Normal ? 20 : size_ == ControlSize::Small ? 17 : 15; }
  // Takes item `item` as the user's choice: the value, then the command event.
  void choose(short item);
  // Pops the menu up with the press at `start` (screen); the item released over, 0 for none.
  short popUp(Point start);

 protected:
  void drawLook(cairo_t* cr) override;

 private:
  static int ownHandler(UiEvent& event, void* button);
  std::unique_ptr<Menu> menu_;
  int maximum_ = 0;
  ControlSize size_ = ControlSize::Normal;
  Backend* backend_ = nullptr;
};

// A horizontal line across the middle of its bounds.
class Separator : public View {
 public:
  using View::View;

 protected:
  void drawLook(cairo_t* cr) override;
};

}  // namespace platform
