#pragma once
// Every palette, drawer, dialog, window and control that the item factory builds from a
// description file is a framework object. Objects form a tree in which a parent owns its
// children. `IFrameworkObject` is all that the factory and the tree know of an object; `Object`
// is the common base that implements it: the tree, the create cycle, the attributes every
// element may carry, visibility and enabling (fixed or bound to a data source), captions, tool
// tips, the data source an object listens to, the bridge to the legacy update categories, the
// arrangement of children (ObjectLayout.cpp) and the messages passed down the tree.
//
// The create cycle, as the factory drives it (code that builds objects by hand keeps the order):
// construct with the parent (which lists the new child), `initializeAttributes`, `preCreate`,
// `create`, the children's cycles, `postCreate`.

#include <climits>
#include <list>
#include <map>
#include <string>

#include "framework/Bindings.h"
#include "framework/DataSource.h"
#include "framework/FrameworkRect.h"
#include "framework/PaletteProxy.h"
#include "framework/TextAlignment.h"
#include "framework/controls/TooltipControl.h"

namespace Vonti::Tessary::Framework {

class IDrawingTraits;
class Object;

class IFrameworkObject {
 public:
  enum FlowDirection : unsigned char {
    kFlowNone = 0,
    kFlowLeftToRight = 1,
    kFlowTopToBottom = 2,
    kFlowCounterClockwise = 3,
    kFlowClockwise = 4,
    kFlowAutomatic = 5,
    kFlowEqualVertical = 6,
    kFlowEqualHorizontal = 7,
    kFlowFill = 8,
    kFlowRightToLeft = 9,
  };

  virtual ~IFrameworkObject() = default;

  virtual IFrameworkObject* getParentPtr() const = 0;
  virtual void setParent(IFrameworkObject* parent) = 0;
  virtual std::list<IFrameworkObject*>& getChildren() = 0;
  virtual void addChild(IFrameworkObject* child) = 0;
  virtual void removeChild(IFrameworkObject* child) = 0;
  virtual void preCreate() = 0;
  virtual void create() = 0;
  virtual void postCreate() = 0;
  virtual void initializeAttributes(std::map<std::string, std::string>& attributes) = 0;
  virtual long getDefaultWidth() const = 0;
  virtual long getDefaultHeight() const = 0;
  virtual long getDefaultX() const = 0;
  virtual long getDefaultY() const = 0;
  virtual void flow() = 0;
  virtual bool layout() = 0;
  virtual FlowDirection getFlowDirection() const = 0;
  virtual float getFlowWeight() const = 0;
  virtual bool isFlowable() const = 0;
  virtual void setFlowable(bool flowable) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void enable() = 0;
  virtual void disable() = 0;
  virtual bool isEnabled() = 0;
  virtual void move(long x, long y) = 0;
  virtual void moveAndSize(long x, long y, long width, long height) = 0;
  virtual void moveAndSize(const Rect& rect) { moveAndSize(rect.x, rect.y, rect.width, rect.height); }
  virtual bool getVisibility() const = 0;
  virtual bool getInitialVisibility() = 0;
  virtual bool validateRect(Rect& rect) = 0;
  virtual Rect getClientRect() const = 0;
  virtual Rect getObjectRect() const = 0;
  virtual Point getChildOffset() const = 0;
  virtual std::wstring getTooltip() const = 0;
  virtual void onParentSizeChanged() = 0;
  virtual void onActivate() = 0;
  virtual void onDeactivate() = 0;
  virtual void setMinAlpha(float alpha) = 0;

  // The parent as a `T`; null when there is none or it is not one.
  template <class T>
  T* getParent() const {
    return dynamic_cast<T*>(getParentPtr());
  }
};

class Object : public IFrameworkObject, public IDataListener {
 public:
  enum ControlSizes : unsigned char {
    kSizeMini = 0,
    kSizeSmall = 1,
    kSizeNormal = 2,
    kSizeToFit = 3,
    kSizeToolbox = 4,
  };

  // Anchor bits.
  enum : unsigned int {
    kAnchorTop = 1,
    kAnchorLeft = 2,
    kAnchorBottom = 4,
    kAnchorRight = 8,
    kAnchorHCenter = 16,
    kAnchorVCenter = 32,
  };
  // Dock bits; "fill" sets all four.
  enum : unsigned short {
    kDockTop = 1,
    kDockLeft = 2,
    kDockRight = 4,
    kDockBottom = 8,
    kDockFill = 15,
  };

  // The circular arrangements. In a container `count` is the number of children on the circle;
  // in a child, its one-based place on it.
  struct CircularFlow {
    short startAngle = 0;  // degrees
    short divisions = 1;
    double radiusFactor = 0.3;
    long count = 0;
  };

  // Enters the new object in the parent's children.
  explicit Object(IFrameworkObject* parent);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  // Deletes the proxy and every child. It stays in its parent's list: whoever deletes a child
  // calls the parent's `removeChild` first.
  ~Object() override;

  IFrameworkObject* getParentPtr() const override { return parent; }
  void setParent(IFrameworkObject* newParent) override { parent = newParent; }
  std::list<IFrameworkObject*>& getChildren() override { return children; }
  // No test for duplicates.
  void addChild(IFrameworkObject* child) override { children.push_back(child); }
  // The first occurrence leaves the list; the child is not deleted.
  void removeChild(IFrameworkObject* child) override;
  void preCreate() override;
  void create() override;
  void postCreate() override;
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  long getDefaultWidth() const override;
  long getDefaultHeight() const override;
  long getDefaultX() const override { return 0; }
  long getDefaultY() const override { return 0; }
  void flow() override;
  bool layout() override;
  FlowDirection getFlowDirection() const override { return flowDirection; }
  float getFlowWeight() const override { return flowWeight; }
  bool isFlowable() const override { return flowable && getVisibility(); }
  void setFlowable(bool value) override { flowable = value; }
  void show() override { visible = true; }
  void hide() override { visible = false; }
  void enable() override { enabled = true; }
  void disable() override { enabled = false; }
  bool isEnabled() override { return enabled; }
  void move(long newX, long newY) override { moveAndSize(newX, newY, kNotSet, kNotSet); }
  using IFrameworkObject::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  bool getVisibility() const override { return visible; }
  bool getInitialVisibility() override { return initiallyVisible; }
  bool validateRect(Rect& rect) override;
  Rect getClientRect() const override { return Rect(0, 0, width, height); }
  Rect getObjectRect() const override { return Rect(x, y, width, height); }
  Point getChildOffset() const override;
  std::wstring getTooltip() const override { return tooltip; }
  void onParentSizeChanged() override;
  void onActivate() override { active = true; }
  void onDeactivate() override { active = false; }
  void setMinAlpha(float) override {}

  virtual void adjustAnchored();
  virtual void adjustDocked();
  virtual void preFlow();
  virtual void initialize() {}
  virtual PaletteProxyType getProxyType() { return PaletteProxyType::kNone; }
  virtual void createPaletteProxyObject(const std::string& function, short category,
                                        const PaletteProxyType& type);
  void onSourceChanged(const IDataSource*) override {}
  // Sets the visibility source (when bound) to false, which hides the object through it.
  virtual void makeInvisible();
  virtual void invalidate() {}
  virtual void notify(const std::string& message);
  // Re-anchors on the resize messages and "application-loaded", shows an initially visible
  // object on "application-loaded", then passes the message to every child.
  virtual void notify(const std::string& message, std::map<std::string, std::string>& parameters);
  virtual void setControlSize(ControlSizes size) { controlSize = size; }
  virtual void setFlowDirection(FlowDirection direction) { flowDirection = direction; }
  // Applies the current rectangle again, with anchoring and docking.
  virtual void updateBounds() { moveAndSize(x, y, width, height); }
  virtual bool doChildrenSizeToContainer() const { return sizeChildrenToContainer; }
  virtual bool isCircularFlow() const;
  virtual double suggestedChildWidth() const { return suggestedChildSize; }
  // The spacing of arrangements, from the main screen's height.
  virtual long getInitialOffsetX() const;
  virtual long getInitialOffsetY() const;
  virtual long getControlSpacingX() const;
  virtual long getControlSpacingY() const;
  virtual long getDefaultNormalWidth() const { return kNotSet; }
  virtual long getDefaultSmallWidth() const { return getDefaultNormalWidth(); }
  virtual long getDefaultToolboxWidth() const { return getDefaultNormalWidth(); }
  virtual long getDefaultNormalHeight() const { return kNotSet; }
  virtual long getDefaultSmallHeight() const { return getDefaultNormalHeight(); }
  virtual long getDefaultToolboxHeight() const { return getDefaultNormalHeight(); }
  virtual bool needsRectValidation() const { return !caption.empty(); }
  virtual Size measureCaption() { return {}; }
  virtual TextAlignment getTextAlignment() const { return textAlignment; }
  // Merged group by group into the current alignment.
  virtual void setTextAlignment(short value) {
    textAlignment = TextAlignment(static_cast<unsigned short>(value));
  }
  virtual Point getLocationRelativeToObject(IFrameworkObject* other) const;
  virtual void setCaption(const std::wstring& text) { caption = text; }
  virtual std::wstring getCaption() const { return caption; }
  // A non-empty text attaches the tool tip control.
  virtual void setTooltip(const std::wstring& text);
  virtual TooltipControl& getTooltipCtrl() { return tooltipCtrl; }
  virtual unsigned int getAnchorStyle() const { return anchorStyle; }
  virtual void setAnchorStyle(unsigned int style) { anchorStyle = style; }
  virtual unsigned int getDockStyle() const { return dockStyle & 0xFF; }
  virtual bool isDockedHorizontal() const;
  virtual void onPositionChanged(const IDataSource*) {}
  virtual void onVisibilityChanged(const IDataSource* source);
  virtual void onEnabledChanged(const IDataSource* source);

  // The full path of an interface picture: "<interface folder>/Images/<name>"; empty when there
  // is no interface folder.
  static std::wstring getImagePath(const std::wstring& name);
  static std::wstring getImagePath(const std::string& name);
  // Takes the parent's colour scheme when it has one.
  void findDrawingTraits();

  // What the attributes and the arrangements set, for the controls and their tests.
  long getPad(int side) const;  // 0 left, 1 right, 2 top, 3 bottom
  Point getOffsets() const { return {offsetX, offsetY}; }
  ControlSizes getControlSize() const { return controlSize; }
  const CircularFlow& getCircularFlow() const { return circularFlow; }
  long getFlowRetryCount() const { return flowRetryCount; }
  bool isActive() const { return active; }
  const std::string& getUpdateCategory() const { return updateCategory; }
  const std::string& getFunction() const { return function; }
  const std::string& getDataSourceName() const { return dataSourceName; }
  const std::string& getContentSourceName() const { return contentSourceName; }
  PaletteObjectProxy* getPaletteProxy() const { return paletteProxy; }
  IDrawingTraits* getDrawingTraits() const { return drawingTraits; }

 protected:
  // Reads the numbers of the attributes: the field changes only when the text starts with one.
  template <class N>
  static void readNumber(const std::string& text, N& field);
  // The circle of a circular arrangement (ObjectLayout.cpp).
  void flowCircular();

  std::list<IFrameworkObject*> children;
  IFrameworkObject* parent = nullptr;
  PaletteObjectProxy* paletteProxy = nullptr;
  IDrawingTraits* drawingTraits = nullptr;
  TextAlignment textAlignment = TextAlignment(TextAlignment::kLeft | TextAlignment::kEllipsis);
  long x = kNotSet;
  long y = kNotSet;
  long width = kNotSet;
  long height = kNotSet;
  long padLeft = 0;
  long padRight = 0;
  long padTop = 0;
  long padBottom = 0;
  long offsetX = kNotSet;
  long offsetY = kNotSet;
  unsigned int anchorStyle = 0;
  unsigned short dockStyle = 0;
  FlowDirection flowDirection = kFlowNone;
  float flowWeight = 1.0f;
  CircularFlow circularFlow;
  ControlSizes controlSize = kSizeNormal;
  bool sizeChildrenToContainer = false;
  double suggestedChildSize = 0.0;
  long flowRetryCount = 20;
  std::wstring caption;
  std::wstring tooltip;
  TooltipControl tooltipCtrl;
  bool visible = true;
  bool initiallyVisible = false;
  bool enabled = true;
  bool flowable = true;
  bool active = false;
  std::string updateCategory;
  std::string function;
  std::string dataSourceName;
  std::string contentSourceName;
  AttributeBinding<long, Object> padBindings[4];  // left, right, top, bottom
  AttributeBinding<bool, Object> visibleBinding;
  AttributeBinding<bool, Object> enabledBinding;
};

}  // namespace Vonti::Tessary::Framework
