/*
 * Lays out two brush tracker lists as one column of square buttons, recent brushes filling from
 * the top and favourites from the bottom. Making the strip makes both lists and subscribes to
 * their data sources; a change calls reloadData, which hides the buttons and assigns them again.
 * The metrics must be known before the buttons are made, and the buttons before reloadData fills
 * them, the order onParentSizeChanged keeps. The flag reloadPending ties loading to saving: while
 * it is set, the favourites file is unread or could not be moved aside, and the destructor does
 * not write over it.
 */
#include "framework/controls/BrushMRU.h"

#include <filesystem>
#include <system_error>

#include "framework/AttributeText.h"
#include "framework/DataSourceNames.h"
#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/Messages.h"
#include "framework/NativePicture.h"
#include "framework/StringTable.h"
#include "framework/controls/Button.h"

namespace Vonti::Tessary::Framework {
namespace {

constexpr char kRecent[] = "main";
constexpr char kFavorites[] = "favorites";
constexpr unsigned long kOpaque = 0xFF000000ul;

// Null until the hook is installed, or when the list has not been made, so callers test the
// result.
IBrushTrackerList* ListNamed(const char* name) {
  auto list = brush_list_hooks().tracker_list;
  return list ? list(name) : nullptr;
}

std::wstring Widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

// The source is looked up by name once, here. When none has that name, the binding exists without
// a subscription.
Brush_MRU::ListBinding::ListBinding(Brush_MRU& owner, const std::string& sourceName) : strip(owner) {
  if (IDataSource* source = DataSourceRegistry::instance().find(sourceName))
    source->registerForChangeNotifications(this, true);
}

void Brush_MRU::ButtonEventHandler::onClick(const Object* object) {
  const auto* button = dynamic_cast<const Button*>(object);
  if (!button) return;
  if (auto* strip = button->getParent<Brush_MRU>()) strip->selectBrush(button);
}

void Brush_MRU::ButtonDragEventHandler::onEvent(const IEvent*, const Object* object) {
  const auto* button = dynamic_cast<const Button*>(object);
  if (!button) return;
  if (auto* strip = button->getParent<Brush_MRU>()) strip->onDrag(button);
}

Brush_MRU::Brush_MRU(IFrameworkObject* parent) : Object(parent) { initialize(); }

Brush_MRU::~Brush_MRU() {
  // The bindings refer to this strip and their callback lays out buttons from the lists, so they
  // are released before either list is destroyed.
  trackerBinding.reset();
  favoritesBinding.reset();
  const BrushListHooks& hooks = brush_list_hooks();
  if (hooks.destroy_tracker_list) hooks.destroy_tracker_list(kRecent);
  if (IBrushTrackerList* favourites = favoritesList()) {
    // Not over a file that could not be read and was not kept aside.
    if (!reloadPending) favourites->SaveList();
    if (hooks.destroy_tracker_list) hooks.destroy_tracker_list(kFavorites);
  }
}

void Brush_MRU::initialize() {
  xInset = 5;
  yInset = 10;
  spacing = 5;
  backgroundColour = kBackgroundColour;
  favoritesColour = kBackgroundColour;
  frameColour = kFrameColour;
  slots = favoritesShown = recentShown = 0;
  dropPoint = -1;
  drawerOpen = brushDragging = false;
  addIcon = true;
  buttons.clear();
  const BrushListHooks& hooks = brush_list_hooks();
  if (hooks.make_tracker_list)
    hooks.make_tracker_list(kRecent, DataSourceNames::kBrushTrackerDataSource, nullptr);
  // The binding finds its source by name, so it is made after the list that was given this name
  // for its change counter.
  trackerBinding = std::make_unique<ListBinding>(*this, DataSourceNames::kBrushTrackerDataSource);
  if (hooks.make_tracker_list)
    if (IBrushTrackerList* favourites =
            hooks.make_tracker_list(kFavorites, DataSourceNames::kBrushFavoritesDataSource, kFavoritesFile))
      favourites->AllowDuplicates();
  favoritesBinding = std::make_unique<ListBinding>(*this, DataSourceNames::kBrushFavoritesDataSource);
  // Nothing is read here: the favourites are loaded by the first reloadData that runs with a known
  // size.
  reloadPending = true;
}

IBrushTrackerList* Brush_MRU::recentList() const { return ListNamed(kRecent); }
IBrushTrackerList* Brush_MRU::favoritesList() const { return ListNamed(kFavorites); }

void Brush_MRU::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  ReadNumber(Attribute(attributes, "x-button-inset"), xInset);
  ReadNumber(Attribute(attributes, "y-button-inset"), yInset);
  ReadNumber(Attribute(attributes, "y-button-offset"), spacing);
  // Run here as well as on size changes, so that a refusal is already known when isRefused is
  // asked.
  calculateMetrics();
}

bool Brush_MRU::isRefused(std::string& why) const {
  if (refusal.empty()) return false;
  why = refusal;
  return true;
}

void Brush_MRU::calculateMetrics() {
  const long w = width == kNotSet ? 0 : width, h = height == kNotSet ? 0 : height;
  refusal.clear();
  if (width != kNotSet && w < 2 * xInset) {
    refusal = "a brush strip narrower than twice its button inset has no room for a button";
  } else if (width != kNotSet && (w - 2 * xInset) + spacing == 0) {
    // Width 10, inset 5 and spacing 0 give a step of 0: every button would lie on the same spot.
    refusal = "a brush strip whose button size and spacing add up to 0 has no step between buttons";
  }
  if (!refusal.empty()) {
    buttonSize = 0;
    slots = 0;
    separator = spacing + 3;
    return;
  }
  buttonSize = w - 2 * xInset;
  const long step = buttonSize + spacing;
  // With width 50, height 500 and the default insets and spacing, a button is 40 and the step 45,
  // so (500 - 20 - 5) / 45 - 1 gives 10 - 1 = 9 slots. A negative step or a short strip gives 0.
  slots = step > 0 ? int((h - 2 * yInset - spacing) / step - 1) : 0;
  if (slots < 0) slots = 0;
  separator = spacing + 3;
}

void Brush_MRU::onParentSizeChanged() {
  Object::onParentSizeChanged();
  moveAndSize(x, y, width, height);
  calculateMetrics();
  createAllButtons();
  reloadData();
}

void Brush_MRU::createAllButtons() {
  // The slot buttons are made once; after that reloadData only fills, moves and shows them.
  if (!buttons.empty() || !refusal.empty()) return;
  ItemFactory* factory = ItemFactory::instance();
  if (!factory) return;
  Rect square(offset_X() + xInset, offset_Y() + yInset, buttonSize, buttonSize);
  for (int i = 0; i < slots; ++i) {
    auto* button = dynamic_cast<Button*>(factory->createObject("button", this));
    if (!button) break;
    button->create(square, Button::Iconic, reinterpret_cast<void*>(std::intptr_t(i + 1)), true);
    button->clickEvent().registerForEvent(&buttonResponder, nullptr);
    button->dragEvent().registerForEvent(&dragResponder, nullptr);
    button->setBackgroundColor(kOpaque | kBackgroundColour);
    button->showBackgroundImages(false);
    // The record replaces the number passed to create as user data. Each one is allocated
    // separately, so the buttons' pointers stay valid when the vector grows.
    indexes.push_back(std::make_unique<BrushTrackerIndex>());
    button->setUserData(indexes.back().get());
    button->hide();
    buttons.push_back(button);
    square.y += buttonSize + spacing;
  }
  if (auto* button = dynamic_cast<Button*>(factory->createObject("button", this))) {
    button->setTooltip(String::Table::instance().getString(L"General", L"Favorites Tooltip"));
    // Must come before create, which reads the responder and function name to register the click.
    button->setClick("proxy", "Toggle Variant Lock");
    button->create(Rect(offset_X() + xInset, offset_Y() + height - buttonSize, buttonSize, buttonSize),
                   Button::Iconic, nullptr, true);
    button->setBackgroundColor(kOpaque | kBackgroundColour);
    button->showBackgroundImages(false);
    addRemoveButton = button;
    setAddRemoveIconState(addIcon);
  }
}

void Brush_MRU::keepDamagedFavorites() {
  IBrushTrackerList* favourites = favoritesList();
  if (!favourites) return;
  const std::string path = favourites->filePath();
  const std::string kept = path + ".damaged";
  std::error_code ec;
  // An earlier kept copy is dropped first. Whether that worked is not tested, because rename sets
  // ec afresh and its result alone decides.
  std::filesystem::remove(kept, ec);
  std::filesystem::rename(path, kept, ec);
  // Kept aside: the empty list may replace the file. Otherwise the file stays untouched.
  if (!ec) reloadPending = false;
  framework_warn(FrameworkMessage::FavoritesDamaged, path, ec ? ec.message() : kept);
}

void Brush_MRU::reloadData() {
  // Not laid out yet: the first size change lays the buttons out.
  if (width == kNotSet || height == kNotSet) return;
  if (reloadPending) {
    // Cleared before the load, so a nested reloadData would not start a second one.
    reloadPending = false;
    // The recent brushes were read at start-up; reading them again would drop what was added since.
    if (IBrushTrackerList* favourites = favoritesList()) {
      if (!favourites->LoadList(false)) {
        reloadPending = true;  // until the damaged file is kept aside
        keepDamagedFavorites();
      }
    }
  }
  IBrushTrackerList* recent = recentList();
  IBrushTrackerList* favourites = favoritesList();
  recentShown = recent ? int(recent->Count()) : 0;
  favoritesShown = favourites ? int(favourites->Count()) : 0;
  // Favourites go first but leave one slot for recent brushes. With 9 slots, 12 favourites are cut
  // to 8 and the recent brushes to 1; with 3 favourites, up to 6 recent ones show.
  if (favoritesShown > slots - 1) favoritesShown = slots < 1 ? 0 : slots - 1;
  if (recentShown >= 1 && recentShown + favoritesShown > slots) recentShown = slots - favoritesShown;
  for (Button* button : buttons) button->hide();
  const long bx = offset_X() + xInset;
  long by = offset_Y() + yInset;
  for (int i = 1; i <= recentShown && i <= int(buttons.size()); ++i) {
    Button* button = buttons[std::size_t(i - 1)];
    button->setPicture(recent->GetPreviewPicture(static_cast<unsigned short>(i)));
    auto* index = static_cast<BrushTrackerIndex*>(button->getUserData());
    index->list = recent;
    // Items count from 1 and buttons from 0, so item i sits on button i - 1.
    index->index = i;
    BrushTrackerEntry entry;
    if (recent->GetEntry(unsigned(i), entry)) button->setTooltip(Widened(entry.displayName));
    button->allowDragDrop(false);
    button->setBackgroundColor(kOpaque | backgroundColour);
    button->move(bx, by);
    button->show();
    by += buttonSize + spacing;
  }
  // With height 500 and button size 40 this lies 455 below the strip's top, and the lowest
  // favourite starts at 455 - 5 - 40 = 410. The button is moved here from where create put it.
  addRemoveRect = Rect(bx, offset_Y() + height - buttonSize - 5, buttonSize, buttonSize);
  if (addRemoveButton) addRemoveButton->move(addRemoveRect.x, addRemoveRect.y);
  by = addRemoveRect.y - spacing - buttonSize;
  // Favourites take buttons from the end of the vector, so they do not meet the recent ones at its
  // front. With 9 buttons and 3 favourites, buttons 8, 7 and 6 carry items 3, 2 and 1, which puts
  // item 1 on top.
  for (int j = 0; j < favoritesShown && j < int(buttons.size()); ++j) {
    Button* button = buttons[buttons.size() - 1 - std::size_t(j)];
    const int item = favoritesShown - j;
    button->setPicture(favourites->GetPreviewPicture(static_cast<unsigned short>(item)));
    auto* index = static_cast<BrushTrackerIndex*>(button->getUserData());
    index->list = favourites;
    index->index = item;
    button->allowDragDrop(true);
    BrushTrackerEntry entry;
    if (favourites->GetEntry(unsigned(item), entry)) button->setTooltip(Widened(entry.displayName));
    button->move(bx, by);
    button->show();
    button->setBackgroundColor(kOpaque | favoritesColour);
    by -= buttonSize + spacing;
  }
  invalidate();
}

void Brush_MRU::notify(const std::string& message, std::map<std::string, std::string>& parameters) {
  if (message == Messages::kDrawer_Toggle && !parameters[Messages::kDrawer_Toggle].empty()) {
    drawerOpen = parameters[Messages::kDrawer_Toggle] == "open";
    // Remembered as well as applied, because reloadData paints the favourites from this field on
    // each layout.
    favoritesColour = drawerOpen ? kOpenFavoritesColour : backgroundColour;
    for (int j = 0; j < favoritesShown && j < int(buttons.size()); ++j)
      buttons[buttons.size() - 1 - std::size_t(j)]->setBackgroundColor(kOpaque | favoritesColour);
    if (addRemoveButton) addRemoveButton->setBackgroundColor(kOpaque | favoritesColour);
    invalidate();
  } else if (message == Messages::kDrawer_Drag && !parameters[Messages::kDrawer_Drag].empty()) {
    brushDragging = parameters[Messages::kDrawer_Drag] == "start";
    invalidate();
  }
  Object::notify(message, parameters);
}

void Brush_MRU::selectBrush(const Button* button) {
  if (!button) return;
  const auto* index = static_cast<const BrushTrackerIndex*>(button->getUserData());
  if (!index || index->index < 1 || !index->list) return;
  // The strip's own buttons carry records it made; any other user data is not one.
  bool ours = false;
  for (const auto& made : indexes) ours = ours || made.get() == index;
  if (!ours) return;
  // The order matters: selecting the item makes its brush current, and addCurrentBrush then
  // records that brush as recent, also when it came from the favourites.
  index->list->SetSelected(static_cast<unsigned short>(index->index));
  if (IBrushTrackerList* recent = recentList()) recent->addCurrentBrush();
  if (auto tool = brush_list_hooks().select_brush_tool) tool();
}

void Brush_MRU::setDropPoint(int position) {
  // A drag that stays over the same gap returns here and does not delete and insert the
  // placeholder again.
  if (position == dropPoint) return;
  // The old placeholder goes first, so that at most one is in the list and the new position is not
  // shifted by it.
  removeDropPoint();
  IBrushTrackerList* favourites = favoritesList();
  if (favourites && position >= 0 && position <= favoritesShown) {
    BrushTrackerEntry placeholder;
    if (auto current = brush_list_hooks().current_brush) current(placeholder.brush);
    // Drop points count from 0 and list items from 1. With 3 favourites shown, 0 to 3 are
    // accepted, and 3 makes the placeholder item 4, after the last one.
    favourites->insertEntry(placeholder, position + 1);
    dropPoint = position;
  } else {
    dropPoint = -1;
  }
}

void Brush_MRU::removeDropPoint() {
  if (dropPoint < 0) return;
  // Deletes by the same offset setDropPoint inserted with: drop point 3 is item 4.
  if (IBrushTrackerList* favourites = favoritesList()) favourites->DeleteItem(unsigned(dropPoint + 1));
  dropPoint = -1;
}

void Brush_MRU::setAddRemoveIconState(bool add) {
  addIcon = add;
  if (addRemoveButton)
    addRemoveButton->setImage(getImagePath(add ? "drawer-icon-add.png" : "drawer-icon-remove.png"));
}

long Brush_MRU::favoritesHeight() const {
  // With button size 40, vertical inset 10, spacing 5 and 3 favourites: 40 + 10 - 1 = 49, plus 5 +
  // 3 * 45 = 140, gives 189. Without favourites it is 49, the part around the add/remove button.
  long h = buttonSize + yInset - 1;
  if (favoritesShown >= 1) h += spacing + favoritesShown * (buttonSize + spacing);
  return h;
}

// What the favourites and the separator leave: height 500 with the 189 above and a separator of 8
// gives 303.
long Brush_MRU::brushMRUHeight() const { return height - favoritesHeight() - separator; }

}  // namespace Vonti::Tessary::Framework
