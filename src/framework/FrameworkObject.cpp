/*
 * Carries a control from the text attributes of an interface description to a placed, linked and
 * shown object. initializeAttributes turns text into fields and notes the names of bound sources,
 * preCreate fills in sizes and positions still unset, create links the object to its sources or
 * palette proxy, and postCreate lays out the children and shows the result. The steps depend on
 * that order, since each one works on fields the earlier ones left. Later changes arrive through
 * source callbacks and through notify, which passes messages down the tree. A parent deletes its
 * children.
 */
#include "framework/FrameworkObject.h"

#include "framework/AttributeText.h"

#include <algorithm>
#include <span>
#include <sstream>
#include <string_view>

#include "framework/FrameworkHost.h"
#include "framework/Messages.h"
#include "framework/StringTable.h"
#include "framework/Units.h"
#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::Framework {

namespace {

// A missing attribute and an empty one are the same.
bool Contains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

// A string-table key ("Group|Key") gives the table's text; other text stands as it is.
std::wstring CaptionText(const std::string& value) {
  if (value.find('|') == std::string::npos) return utf8_to_w(value);
  return String::Table::instance().getString(utf8_to_w(value), '|');
}

// In the anchor and dock tables `bits` holds flags to be combined; in the flow and style tables it
// is a single enum value that is cast back.
struct Word {
  std::string_view text;
  unsigned int bits;
};

// Each word found anywhere in the value adds its bits.
constexpr Word kAnchorWords[] = {
    {"left", Object::kAnchorLeft},        {"top", Object::kAnchorTop},
    {"right", Object::kAnchorRight},      {"bottom", Object::kAnchorBottom},
    {"h-center", Object::kAnchorHCenter}, {"v-center", Object::kAnchorVCenter},
};
constexpr Word kDockWords[] = {
    {"top", Object::kDockTop},
    {"left", Object::kDockLeft},
    {"right", Object::kDockRight},
    {"bottom", Object::kDockBottom},
};
// The whole value names the flow.
constexpr Word kFlowWords[] = {
    {"left-to-right", Object::kFlowLeftToRight},
    {"top-to-bottom", Object::kFlowTopToBottom},
    {"counter-clockwise", Object::kFlowCounterClockwise},
    {"clockwise", Object::kFlowClockwise},
    {"auto", Object::kFlowAutomatic},
    {"equal-vertical", Object::kFlowEqualVertical},
    {"equal-horizontal", Object::kFlowEqualHorizontal},
    {"fill", Object::kFlowFill},
    {"right-to-left", Object::kFlowRightToLeft},
};
// The first word found decides, in this order.
constexpr Word kStyleWords[] = {
    {"normal", Object::kSizeNormal},     {"mini", Object::kSizeMini},       {"small", Object::kSizeSmall},
    {"size-to-fit", Object::kSizeToFit}, {"toolbox", Object::kSizeToolbox},
};

// "top left" gives kAnchorTop | kAnchorLeft from the anchor table. Separators do not matter, and a
// word inside a longer one counts too.
unsigned int BitsOf(const std::string& value, std::span<const Word> words) {
  unsigned int bits = 0;
  for (const Word& word : words)
    if (Contains(value, word.text)) bits |= word.bits;
  return bits;
}

// A length, or the name of the source that binds the pad.
void ReadPad(const std::string& value, long& pad, AttributeBinding<long, Object>& binding) {
  // A bound pad keeps its number until create binds it. An empty value sets the pad to 0, unlike
  // the lengths, which keep theirs.
  if (AttributeBinding<long, Object>::isTaggedDataSource(value)) binding.setDataSource(value);
  else pad = value.empty() ? 0 : Units<long>::toPixels(value);
}

}  // namespace

template <class N>
void Object::readNumber(const std::string& text, N& field) {
  // Most elements leave most numbers out: no stream for those, whose field keeps its value anyway.
  if (text.empty()) return;
  std::istringstream in(text);
  // The classic locale makes "0.5" read the same whatever the user's number format. Text that does
  // not start with a number, or overflows the type, leaves the field alone; text after the number
  // is ignored, so "12px" gives 12.
  in.imbue(std::locale::classic());
  N value{};
  if (in >> value) field = value;
}

// Joining the parent's list also hands over ownership: the parent's destructor deletes this
// object, so it must be allocated with new when it has a parent.
Object::Object(IFrameworkObject* parentObject) : parent(parentObject) {
  if (parent) parent->addChild(this);
}

Object::~Object() {
  if (paletteProxy) {
    if (auto dispose = palette_proxy_hooks().dispose) dispose(paletteProxy);
    paletteProxy = nullptr;
  }
  // The loop needs the list to stay unchanged while it runs, so a child's destructor must not call
  // removeChild on this parent. A child deleted by other code has to be removed from the list
  // first, or it would be deleted twice.
  for (IFrameworkObject* child : children) delete child;
  children.clear();
}

// Only unlinks the child; deleting it is then up to the caller. Null or an object not in the list
// changes nothing.
void Object::removeChild(IFrameworkObject* child) {
  if (!child) return;
  std::list<IFrameworkObject*>& list = getChildren();
  const auto it = std::find(list.begin(), list.end(), child);
  if (it != list.end()) list.erase(it);
}

// Mini shares the small default. Size-to-fit has none and gives kNotSet, which preCreate then
// leaves in the field.
long Object::getDefaultWidth() const {
  switch (controlSize) {
    case kSizeNormal:
      return getDefaultNormalWidth();
    case kSizeMini:
    case kSizeSmall:
      return getDefaultSmallWidth();
    case kSizeToolbox:
      return getDefaultToolboxWidth();
    case kSizeToFit:
      break;
  }
  return kNotSet;
}

long Object::getDefaultHeight() const {
  switch (controlSize) {
    case kSizeNormal:
      return getDefaultNormalHeight();
    case kSizeMini:
    case kSizeSmall:
      return getDefaultSmallHeight();
    case kSizeToolbox:
      return getDefaultToolboxHeight();
    case kSizeToFit:
      break;
  }
  return kNotSet;
}

void Object::initializeAttributes(std::map<std::string, std::string>& attributes) {
  auto get = [&attributes](const char* name) { return Attribute(attributes, name); };

  caption = CaptionText(get("caption"));
  tooltip = CaptionText(get("tool-tip"));
  // The rows refer to the fields themselves. A missing attribute leaves its field alone, so that
  // preCreate can still recognise kNotSet and put in the default.
  const struct {
    const char* name;
    long& field;
  } lengths[] = {
      {"x", x}, {"y", y}, {"width", width}, {"height", height}, {"offset-x", offsetX}, {"offset-y", offsetY}};
  for (const auto& length : lengths)
    if (const std::string value = get(length.name); !value.empty())
      length.field = Units<long>::toPixels(value);

  // Adds to the anchors already set rather than replacing them.
  anchorStyle |= BitsOf(get("anchor"), kAnchorWords);

  ReadPad(get("pad-left"), padLeft, padBindings[0]);
  ReadPad(get("pad-right"), padRight, padBindings[1]);
  ReadPad(get("pad-top"), padTop, padBindings[2]);
  ReadPad(get("pad-bottom"), padBottom, padBindings[3]);

  // "fill" counts only as the whole value; the words anywhere.
  const std::string dock = get("dock");
  dockStyle |= static_cast<unsigned short>(dock == "fill" ? unsigned{kDockFill} : BitsOf(dock, kDockWords));

  readNumber(get("weight"), flowWeight);

  const std::string flowName = get("flow");
  // An unknown or missing name leaves the flow direction as it was.
  for (const Word& word : kFlowWords)
    if (flowName == word.text) flowDirection = static_cast<FlowDirection>(word.bits);

  // Has to follow the reading of "flow", because the test looks at the direction just set. Other
  // flows ignore these three attributes.
  if (isCircularFlow()) {
    readNumber(get("start-angle"), circularFlow.startAngle);
    readNumber(get("divisions"), circularFlow.divisions);
    readNumber(get("radius-factor"), circularFlow.radiusFactor);
  }
  // The remainder with the dividend's sign: -450 gives -90, 725 gives 5.
  circularFlow.startAngle = static_cast<short>(circularFlow.startAngle % 360);

  // A circular flow sizes its children whatever the attribute says.
  sizeChildrenToContainer = get("auto-size-children") == "true" || isCircularFlow();

  readNumber(get("flow-retry"), flowRetryCount);

  if (const std::string style = get("style"); !style.empty()) {
    // The table's order decides, not the text's: "small mini" gives kSizeMini, because "mini"
    // stands earlier in the table.
    for (const Word& word : kStyleWords) {
      if (Contains(style, word.text)) {
        controlSize = static_cast<ControlSizes>(word.bits);
        break;
      }
    }
  }

  // The defaults differ: a missing "visible" makes initiallyVisible false, while a missing
  // "enabled" leaves the control enabled. A tagged value names a source instead, which is bound in
  // create.
  const std::string shown = get("visible");
  if (AttributeBinding<bool, Object>::isTaggedDataSource(shown)) visibleBinding.setDataSource(shown);
  else initiallyVisible = shown == "true";

  const std::string enabling = get("enabled");
  if (AttributeBinding<bool, Object>::isTaggedDataSource(enabling)) enabledBinding.setDataSource(enabling);
  else enabled = enabling != "false";

  updateCategory = get("update-category");
  function = get("function");
  dataSourceName = get("data-source");
  contentSourceName = get("content-source");

  if (const std::string style = get("text-style"); !style.empty())
    textAlignment = VntPref::FromString<TextAlignment>(utf8_to_w(style));
}

// Attributes win, as only a field still at kNotSet gets a default. Anchoring and docking come last
// so that they start from the completed numbers.
void Object::preCreate() {
  if (width == kNotSet) width = getDefaultWidth();
  if (height == kNotSet) height = getDefaultHeight();
  if (x == kNotSet) x = getDefaultX();
  if (y == kNotSet) y = getDefaultY();
  adjustAnchored();
  adjustDocked();
}

void Object::create() {
  findDrawingTraits();
  // The palette proxy takes precedence: with both a category and a function given, "data-source"
  // is not registered here. The category is -1 while no hook can number it.
  if (!updateCategory.empty() && !function.empty()) {
    auto number = palette_proxy_hooks().category_number;
    createPaletteProxyObject(function, number ? number(updateCategory) : -1, getProxyType());
  } else if (!dataSourceName.empty()) {
    if (IDataSource* source = DataSourceRegistry::instance().find(dataSourceName))
      source->registerForChangeNotifications(this, true);
  }
  if (!tooltip.empty()) setTooltip(tooltip);
  // The order left, right, top, bottom must match the indexes of padBindings in
  // initializeAttributes and the sides of getPad.
  long* const pads[] = {&padLeft, &padRight, &padTop, &padBottom};
  for (int side = 0; side < 4; ++side)
    if (padBindings[side].hasDataSource())
      padBindings[side].bind(pads[side], this, &Object::onPositionChanged);
  if (visibleBinding.hasDataSource()) visibleBinding.bind(&visible, this, &Object::onVisibilityChanged);
  if (enabledBinding.hasDataSource()) enabledBinding.bind(&enabled, this, &Object::onEnabledChanged);
}

void Object::postCreate() {
  // Laying out comes before showing, so the children are placed by the time the object appears.
  flow();
  if (getInitialVisibility()) show();
}

void Object::createPaletteProxyObject(const std::string& name, short category, const PaletteProxyType& type) {
  // The hook gets the present proxy and returns the one to keep; without a hook the present one
  // stays.
  if (auto link = palette_proxy_hooks().link) paletteProxy = link(*this, paletteProxy, name, category, type);
}

// kNotSet keeps the present width or height, but x and y are taken as given. Anchoring and docking
// run afterwards on the new numbers.
void Object::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  x = newX;
  y = newY;
  if (newWidth != kNotSet) width = newWidth;
  if (newHeight != kNotSet) height = newHeight;
  adjustAnchored();
  adjustDocked();
}

Point Object::getChildOffset() const {
  const Rect client = getClientRect();
  return {client.x, client.y};
}

// Adds the other object's client origin: a position of 10, 20 with a client area at 5, 30 gives
// 15, 50. With null it is the plain position.
Point Object::getLocationRelativeToObject(IFrameworkObject* other) const {
  const Point offset = other ? other->getChildOffset() : Point{};
  return {x + offset.x, y + offset.y};
}

void Object::onParentSizeChanged() {
  adjustAnchored();
  adjustDocked();
}

bool Object::isDockedHorizontal() const {
  const unsigned int dock = getDockStyle();
  // Compares the whole style, so top combined with left is not horizontal.
  return dock == kDockTop || dock == kDockBottom;
}

bool Object::isCircularFlow() const {
  return flowDirection == kFlowCounterClockwise || flowDirection == kFlowClockwise;
}

void Object::makeInvisible() {
  // Goes through the bound source, so that whatever else listens to it learns of the change.
  // Without a bound Boolean source nothing happens.
  if (DataSource<bool>* source = visibleBinding.getTypedSource()) source->setValue(false);
}

void Object::notify(const std::string& message) {
  // The map lives only for this call, so no receiver may keep a reference to it.
  std::map<std::string, std::string> none;
  notify(message, none);
}

void Object::notify(const std::string& message, std::map<std::string, std::string>& parameters) {
  const bool loaded = message == Messages::kApplication_FinishedLoading;
  // This object adjusts itself before the message goes on, so the children adjust to a parent that
  // is already up to date.
  if (loaded || message == Messages::kMainFrame_ResizeComplete || message == Messages::kMainFrame_Resize ||
      message == Messages::kDrawer_Resize)
    onParentSizeChanged();
  if (loaded && getInitialVisibility()) show();
  for (IFrameworkObject* child : children)
    if (auto* object = dynamic_cast<Object*>(child)) object->notify(message, parameters);
}

void Object::setTooltip(const std::wstring& text) {
  tooltip = text;
  tooltipCtrl.setText(text);
  // An empty text clears the control's text but creates no tooltip.
  if (!text.empty()) tooltipCtrl.create(this);
}

void Object::onVisibilityChanged(const IDataSource* source) {
  // A source that is not Boolean leaves `visible` as it is, and the object is shown or hidden by
  // that value.
  if (const auto* shown = dynamic_cast<const DataSource<bool>*>(source)) visible = shown->getValue();
  if (visible) show();
  else hide();
  // The parent lays out its children again after either change.
  if (parent) parent->flow();
}

void Object::onEnabledChanged(const IDataSource* source) {
  // Only Boolean sources are bound here; any other leaves the enabling as it is.
  const auto* on = dynamic_cast<const DataSource<bool>*>(source);
  if (!on) return;
  if (on->getValue()) enable();
  else disable();
}

std::wstring Object::getImagePath(const std::wstring& name) {
  auto folder = framework_host_hooks().interface_folder;
  const std::string interface = folder ? folder() : std::string();
  // An empty result means there is no interface folder; otherwise the name is appended unchecked,
  // so the file need not exist.
  if (interface.empty()) return {};
  return utf8_to_w(interface + "/Images/") + name;
}

std::wstring Object::getImagePath(const std::string& name) { return getImagePath(utf8_to_w(name)); }

void Object::findDrawingTraits() {
  // Takes over the parent's traits at the time of create, so the parent should have its own by
  // then; a parent without any leaves this object's as they are.
  if (const auto* above = getParent<Object>(); above && above->drawingTraits)
    drawingTraits = above->drawingTraits;
}

// Sides are 0 left, 1 right, 2 top and 3 bottom; any other number gives 0.
long Object::getPad(int side) const {
  const long pads[] = {padLeft, padRight, padTop, padBottom};
  return side >= 0 && side < 4 ? pads[side] : 0;
}

}  // namespace Vonti::Tessary::Framework
