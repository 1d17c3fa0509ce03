// The creator's controls, drawn by the creator itself inside its window: a control base that
// reports through its value message, bevel buttons, separators, a small tab control whose pages
// are child views, and a slider over the legacy palette slider.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brushlab/BLBroadcaster.h"
#include "brushlab/creator/BLView.h"

struct slider;

class BLControl : public BLView, public BLBroadcaster {
 public:
  explicit BLControl(Rect const& r) : BLView(r) {}

 protected:
  // A click on the control: reports the value message with the control as data.
  bool mouseDownSelf(BLEvent const& event) override;
};

class BLBevelButton : public BLControl {
 public:
  BLBevelButton(Rect const& r, std::string const& title, int32_t resourceId = 0)
      : BLControl(r), title(title.substr(0, 255)), resourceId(resourceId) {}
  std::string const& getTitle() const { return title; }

 protected:
  void updateSelf() override;

 private:
  std::string title;
  int32_t resourceId;
};

class BLSeparator : public BLControl {
 public:
  explicit BLSeparator(Rect const& r) : BLControl(r) {}

 protected:
  void updateSelf() override;
};

// Tabs along the top; each page is a child view shown only while its tab is current.
class BLTabControl : public BLControl {
 public:
  static constexpr short kTabHeight = 22;
  explicit BLTabControl(Rect const& r) : BLControl(r) {}

  void addTab(std::string const& name, BLView* page);
  // Nothing for the current index or one past the pages; reports a pointer to the new index.
  void setCurrentTab(int32_t index);
  int32_t getCurrentTab() const { return current; }
  int32_t countTabs() const { return int32_t(names.size()); }
  // Where the pages go.
  Rect getInternalRect() const;
  // The tab under a point, -1 for none.
  int32_t tabAt(Point p) const;

 protected:
  void updateSelf() override;
  bool mouseDownSelf(BLEvent const& event) override;

 private:
  std::vector<std::string> names;
  std::vector<BLView*> pages;
  int32_t current = 0;
};

// A labelled slider editing a 16.16 value; its track is centred in the view.
class BLSlider : public BLView, public BLBroadcaster {
 public:
  using ReportProc = void (*)(long value, unsigned char* text, bool flag);
  using ChangeProc = void (*)();
  explicit BLSlider(Rect const& r) : BLSlider(r, 0, 0, 0) {}
  BLSlider(Rect const& r, short min, short max, short value);
  ~BLSlider() override;

  void setMin(int32_t v) { minimum = v; }
  void setMax(int32_t v) { maximum = v; }
  void setStep(int32_t v) { step = v; }
  void setPValue(long* p) { pValue = p ? p : &value; }
  void setChangeProc(ChangeProc p) { change = p; }
  void setReportProc(ReportProc p) { report = p; }
  void setTitle(std::string const& t) { title = t; }
  // The 'PIKT' shown left of the track; a missing one leaves the slider without a picture.
  void setPictureID(short id);
  short getPictureID() const { return pictureId; }
  void setTicks(short n);
  void setFloatValue(float f);
  short getShortValue() const { return short(value >> 16); }
  long* getValuePointer() const { return pValue; }
  Rect const& getSliderRect() const { return sliderRect; }
  // The track the legacy slider was made over, once made.
  Rect const& getTrackRect() const { return trackRect; }
  struct slider* getSlider() const {
    return legacy;
  }
  // Tick positions along the track (x), first and last included.
  std::vector<short> tickPositions() const;
  virtual void valueChanged();

 protected:
  void create() override;
  void updateSelf() override;
  bool mouseDownSelf(BLEvent const& event) override;
  void moveSelf(int dx, int dy) override;
  void resizeSelf(int dx, int dy) override;

 private:
  void remake();

  struct slider* legacy = nullptr;
  int32_t minimum = 0, maximum = 0;
  long value = 0;
  long* pValue = &value;
  int32_t step = 65536;
  ChangeProc change = nullptr;
  ReportProc report = nullptr;
  std::string title;
  Rect sliderRect{0, 0, 0, 0};
  Rect trackRect{0, 0, 0, 0};  // what the legacy slider was made over
  short ticks = 0;
  short pictureId = 0;  // 0: none
  short pictureWidth = 0, pictureHeight = 0;
};
