#pragma once
// The framework's one-line field for a formatted value: a number with limits, step and precision
// (a float, a percentage, degrees, a logarithmic scale), a path or plain text. The field shows its
// bound source through its formatter; a commit (Return, Enter, the focus leaving) parses the text
// back into the source, and the source's answer replaces the text with what was stored.

#include <map>
#include <string>

#include "framework/Events.h"
#include "framework/FormatterObject.h"
#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class MaskedEdit : public Object, public FormatterObject, public IPathDataFormatterHost {
 public:
  // Centred.
  explicit MaskedEdit(IFrameworkObject* parent);

  using FormatterObject::create;
  void create() override;
  // The common attributes, "read-only" and "clip-path" (each on only for exactly "true"), then
  // the formatter's.
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  // 1 (a fixed-point number) with a numeric formatter, none otherwise.
  PaletteProxyType getProxyType() override;
  // Shows the source's value as the formatter writes it.
  void onSourceChanged(const IDataSource* source) override;
  bool needsRectValidation() const override { return true; }

  bool shouldClipPath() const override { return clipPath; }
  // The rectangle, then `create()`; the name is not used.
  virtual void create(const std::string& name, const Rect& bounds);
  // Each does nothing without a numeric formatter.
  virtual void setLimits(float min, float max);
  virtual void setPrecision(short digits);
  virtual void setStep(float step);
  virtual void setText(const std::wstring& text) = 0;
  virtual void setFormat(const std::string& formatSourceName);
  virtual std::wstring getText() = 0;
  // Steps the bound source through the numeric formatter; false without one.
  virtual bool stepUp();
  virtual bool stepDown();

  // The commit: the change event, then the text parsed into the bound source.
  void notifyChanged();
  bool isReadOnly() const { return readOnly; }
  IEvent& changeEvent() { return eventChanged; }

 protected:
  Event eventChanged;
  bool readOnly = false;
  bool clipPath = false;
};

}  // namespace Vonti::Tessary::Framework
