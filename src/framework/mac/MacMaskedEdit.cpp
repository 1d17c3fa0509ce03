/*
 * Keeps a platform edit field in step with the portable masked edit. Each key goes through
 * `customKeyFilter`, which spends it or lets the field edit with it. A value is committed through
 * `notifyChanged`, either by Return or Enter or by the focus leaving, and `committing` ties the
 * two ways together. The field's slot is empty until `create` fills it, so the methods that change
 * the field or read its text test the slot first.
 */
#include "framework/mac/MacMaskedEdit.h"

#include "framework/mac/TextMetrics.h"
#include "kvcore/strings/KVString.h"
#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

const EventTypeList kFieldEvents = {{platform::kClassControl, platform::kControlSetFocusPart}};

}  // namespace

// Out of the window (which forgets its focus) before the handlers go.
MaskedEdit::~MaskedEdit() { field.release(); }

// The base `create` runs last because `setText` does nothing while there is no field: a text set
// earlier would be lost. If no field could be made, its setup is skipped and the base still runs.
void MaskedEdit::create() {
  const Point at = getLocationRelativeToObject(getParentPtr());
  auto made =
      std::make_unique<platform::EditText>(toPlatformRect(Rect(at, Size(width, height))), w_to_utf8(caption));
  // Left, right, centre: the last one set wins.
  platform::TextAlign align = platform::TextAlign::Left;
  if (textAlignment.isLeft()) align = platform::TextAlign::Left;
  if (textAlignment.isRight()) align = platform::TextAlign::Right;
  if (textAlignment.isCenter()) align = platform::TextAlign::Center;
  made->setJustification(align);
  made->setSize(controlSizeOf(controlSize));
  made->setKeyFilter([this](platform::EditText&, std::uint32_t code, const platform::Event&) {
    return customKeyFilter(code);
  });
  if (platform::EditText* edit = field.make(getWindowRef(), std::move(made))) {
    installControlEventHandler(kFieldEvents);
    // The width stays as laid out, but the height becomes the one the field prefers.
    platform::Rect b = edit->bounds();
    b.height = edit->bestHeight();
    edit->setBounds(b);
    edit->setShown(true);
    edit->setRefCon(this);
    edit->setLocked(readOnly);
  }
  Framework::MaskedEdit::create();
}

bool MaskedEdit::customKeyFilter(std::uint32_t code) {
  switch (code & 0xFF) {
    case 3:
    case 13: {
      notifyChanged();
      if (platform::Window* window = field.window()) {
        // The flag must be up around the focus call: clearing the focus raises the event that
        // `controlEventHandler` answers with a commit, and one Return would then notify twice.
        committing = true;
        platform::setKeyboardFocus(*window, nullptr);
        committing = false;
      }
      return false;
    }
    case 30:
      return !stepUp();
    case 31:
      return !stepDown();
    default:
      break;
  }
  // Editing keys pass before the formatter is asked; a filter that admits only digits would
  // otherwise swallow Backspace (8) and Tab (9).
  if ((code & 0xFF) < 32 || (code & 0xFF) == 127) return true;
  auto* filter = GetFormatter<IMaskedEditDataFormatter>();
  return !filter || filter->inputFilter(wchar_t(code));
}

int MaskedEdit::controlEventHandler(platform::UiEvent& event) {
  if (event.type.eventClass == platform::kClassControl && event.type.kind == platform::kControlSetFocusPart) {
    // Only the field the focus leaves commits: the one gaining it would parse its shown text back,
    // and a rounded text (50 % of 32768) would store a different value (32771).
    if (!committing && event.focusPart == platform::kFocusNone) notifyChanged();
  }
  // Reported as unhandled even after a commit: the handler watches the focus change and does not
  // claim it.
  return platform::kEventNotHandled;
}

void MaskedEdit::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (!field) return;
  const Point at = getLocationRelativeToObject(getParentPtr());
  platform::Rect b = field->bounds();
  b.x = int(at.x);
  b.y = int(at.y);
  // Both extents must be given for the field to be resized; with `kNotSet` in either, it moves and
  // keeps its present size.
  if (newWidth != kNotSet && newHeight != kNotSet) {
    b.width = int(width);
    b.height = int(height);
    field->setBounds(b);
    if (IDataSource* source = getDataSource()) setText(represent(source, this));
  } else {
    field->setBounds(b);
  }
  platform::invalidateControl(*field.get());
}

void MaskedEdit::show() {
  Object::show();
  if (field) field->setShown(true);
}

void MaskedEdit::hide() {
  Object::hide();
  if (field) field->setShown(false);
}

void MaskedEdit::enable() {
  Object::enable();
  if (field) field->setEnabled(true);
}

void MaskedEdit::disable() {
  Object::disable();
  if (field) field->setEnabled(false);
}

// A single space is measured because just the line height is wanted; it is the same for an empty
// caption.
Size MaskedEdit::measureCaption() { return {width, TextMetrics::measureString(L" ").height}; }

void MaskedEdit::setText(const std::wstring& text) {
  if (!field) return;
  field->setText(w_to_utf8(text));
  platform::invalidateControl(*field.get());
}

std::wstring MaskedEdit::getText() { return field ? utf8_to_w(field->text()) : std::wstring(); }

// The measured width is already cut to whole units, so in a field 60 wide a text of 60.9 counts as
// 60 and fits.
bool MaskedEdit::validateStringLength(const std::wstring& text) const {
  return text.empty() || TextMetrics::measureString(text).width <= width;
}

}  // namespace Vonti::Tessary::Framework::Mac
