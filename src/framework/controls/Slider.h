#pragma once
// A slider edits a number between a minimum and a maximum: optionally with a caption above it,
// captions under its two ends, tick marks, snapping to a step and a small value field beside it.
// The number lives in the bound source as 16.16 fixed point; the window-system control works in
// thousandths of it.

#include <map>
#include <string>

#include "framework/DataSource.h"
#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Label;
class MaskedEdit;

class Slider : public Object {
 public:
  // Copies what the value field commits into the slider's bound source.
  class EditChangedHandler : public IDataListener {
   public:
    explicit EditChangedHandler(Slider& owner) : slider(owner) {}
    void onSourceChanged(const IDataSource* source) override;

   private:
    Slider& slider;
  };

  explicit Slider(IFrameworkObject* parent) : Object(parent) {}
  ~Slider() override;

  // "edit", "mode", "ticks", "min", "max", "step" and the two end captions; with a value field
  // the whole map also configures the field's formatter.
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  PaletteProxyType getProxyType() override { return PaletteProxyType::kFixed; }
  bool needsRectValidation() const override { return false; }
  // A Boolean source enables or disables the slider with its labels and value field.
  void onEnabledChanged(const IDataSource* source) override;

  // The caption, end-caption and value-field children that are wanted.
  virtual void createChildren();
  // The value field's source takes the value (16.16, rounded); nothing without a field.
  virtual void updateEdit(float value);
  virtual Rect getDefaultSliderRect() const = 0;
  virtual Rect getDefaultChildEditRect() const = 0;
  virtual Rect getDefaultChildLabelRect() const = 0;
  virtual Rect getDefaultStartTickLabelRect() const = 0;
  virtual Rect getDefaultEndTickLabelRect() const = 0;

  // The value field, made as a "masked-edit" child when one is wanted and not made yet.
  MaskedEdit* getEditControl();

  // What the attributes set, and the children, for owners and tests.
  bool showsEdit() const { return showEdit; }
  bool isDiscrete() const { return discrete; }
  bool hasTicks() const { return ticks; }
  double getMinimum() const { return minimum; }
  double getMaximum() const { return maximum; }
  double getStep() const { return step; }
  const std::wstring& getStartTickCaption() const { return startTickCaption; }
  const std::wstring& getEndTickCaption() const { return endTickCaption; }
  Label* getCaptionLabel() const { return captionLabel; }
  Label* getStartTickLabel() const { return startTickLabel; }
  Label* getEndTickLabel() const { return endTickLabel; }
  DataSource<long>& getEditValue() { return editValue; }

  // The step in thousandths, the unit snapping and ticks count in; 0 when it is too small
  // (or not above 0) to snap by.
  long stepThousandths() const;
  // Tick marks from the minimum to the maximum every step: (max - min) / step + 1, 16-bit; 0
  // without ticks or a step to count by.
  short tickCount() const;
  // Says once, per slider, that its step cannot snap or draw ticks.
  void reportUnusableStep();

 protected:
  Label* makeLabel(const std::wstring& text, const Rect& bounds);

  bool showEdit = true;
  bool discrete = false;
  bool ticks = false;
  double minimum = 0.0;
  double maximum = 2.0;
  double step = 1.0;
  std::wstring startTickCaption;
  std::wstring endTickCaption;
  Label* captionLabel = nullptr;
  Label* startTickLabel = nullptr;
  Label* endTickLabel = nullptr;
  MaskedEdit* editControl = nullptr;
  DataSource<long> editValue{0};
  EditChangedHandler editChangedHandler{*this};
  bool stepReported = false;
};

}  // namespace Vonti::Tessary::Framework
