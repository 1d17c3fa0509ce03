#pragma once
// The framework's static text: a caption from the description, or the value of a bound data
// source shown through a formatter (as the masked edit shows it). Other controls make labels for
// their captions with `create(caption, bounds)`.

#include <map>
#include <string>

#include "framework/FormatterObject.h"
#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Label : public Object, public FormatterObject {
 public:
  // Left-aligned, fitted.
  explicit Label(IFrameworkObject* parent);

  using FormatterObject::create;
  void create() override;
  // The common attributes, then the formatter's ("format-source", "format", "min", ...).
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  // Shows the formatted value of the source that changed.
  void onSourceChanged(const IDataSource* source) override;
  long getDefaultNormalWidth() const override { return 150; }
  long getDefaultSmallWidth() const override { return 60; }
  long getDefaultNormalHeight() const override { return 14; }

  // The caption and rectangle, then `create()`.
  virtual void create(const std::wstring& caption, const Rect& bounds);
  // A size below 0 keeps the size.
  virtual void setFontStyle(long size, long justification) = 0;
  // How much of the text's black stays when the label is disabled (1 all of it); used at the next
  // `disable`.
  virtual void setDisabledAlpha(float alpha) = 0;

 protected:
  float disabledAlpha = 1.0f;
};

}  // namespace Vonti::Tessary::Framework
