#pragma once
// The strip of recent and favourite brushes at the edge of the brush drawer: a column of square
// brush buttons in two sections. The upper one shows the recently used brushes, newest first;
// the lower one, closed by an add/remove button at the bottom, the user's favourites. A click on
// any of them makes that brush current and switches to the brush tool. Both sections show brush
// tracker lists ("main" and "favorites"); the strip makes both when it is made, listens to their
// change counters and lays its buttons out again whenever one changes. The favourites live in
// "Favorites.xml" in the user's folder, written when the strip goes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ElementRefusal.h"
#include "framework/Events.h"
#include "framework/FrameworkObject.h"
#include "framework/controls/BrushListHooks.h"

namespace Vonti::Tessary::Framework {

class Button;
class Brush_MRU;

// What a brush button carries: its list and its 1-based item there.
struct BrushTrackerIndex {
  IBrushTrackerList* list = nullptr;
  int index = 0;
};

class Brush_MRU : public Object, public IElementRefusal {
 public:
  static constexpr unsigned long kBackgroundColour = 0xF6F6F6;
  static constexpr unsigned long kOpenFavoritesColour = 0xFEFEFE;
  static constexpr unsigned long kFrameColour = 0xD4D4D4;
  static constexpr char kFavoritesFile[] = "Favorites.xml";

  explicit Brush_MRU(IFrameworkObject* parent);
  // The recent list goes; the favourites are written to their file, then go.
  ~Brush_MRU() override;

  // "x-button-inset", "y-button-inset" and "y-button-offset"; a description that leaves no room
  // for a button, or gives no step between buttons, is refused (one report) and keeps the defaults.
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  bool isRefused(std::string& why) const override;
  void onParentSizeChanged() override;
  void initialize() override;
  using Object::notify;
  // "drawer-toggle" (the favourites' colour) and "drawer-drag" (a brush drag under way).
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override;

  virtual bool pointInFavorites(long, long, bool) { return false; }
  virtual int indexInFavorites(long, long, bool) { return -1; }
  virtual long offset_X() const { return x; }
  virtual long offset_Y() const { return y; }
  virtual long favoritesHeight() const;
  virtual long brushMRUHeight() const;
  virtual void onDrag(const Button*) {}

  void calculateMetrics();
  void createAllButtons();
  // Lays the buttons out from the lists (reading both files the first time).
  void reloadData();
  void selectBrush(const Button* button);
  // A placeholder in the favourites where a dragged brush would go; outside 0..shown none.
  void setDropPoint(int position);
  void removeDropPoint();
  void setAddRemoveIconState(bool add);

  IBrushTrackerList* recentList() const;
  IBrushTrackerList* favoritesList() const;

  // For the twin and the tests.
  int getSlots() const { return slots; }
  long getButtonSize() const { return buttonSize; }
  long getSeparator() const { return separator; }
  int getFavoritesShown() const { return favoritesShown; }
  int getRecentShown() const { return recentShown; }
  int getDropPoint() const { return dropPoint; }
  bool isDrawerOpen() const { return drawerOpen; }
  bool isBrushDragging() const { return brushDragging; }
  bool isAddIcon() const { return addIcon; }
  unsigned long getFavoritesColour() const { return favoritesColour; }
  const std::vector<Button*>& getButtons() const { return buttons; }
  Button* getAddRemoveButton() const { return addRemoveButton; }
  const Rect& getAddRemoveRect() const { return addRemoveRect; }

 protected:
  class ListBinding : public IDataListener {
   public:
    ListBinding(Brush_MRU& strip, const std::string& sourceName);
    void onSourceChanged(const IDataSource*) override { strip.reloadData(); }

   private:
    Brush_MRU& strip;
  };
  class ButtonEventHandler : public EventResponder {
   public:
    void onClick(const Object* object) override;
  };
  class ButtonDragEventHandler : public EventResponder {
   public:
    void onEvent(const IEvent* event, const Object* object) override;
  };

  // A damaged favourites file is kept aside before the empty list can replace it.
  void keepDamagedFavorites();

  Rect addRemoveRect;
  bool reloadPending = false;
  Button* addRemoveButton = nullptr;
  std::unique_ptr<ListBinding> trackerBinding;
  std::unique_ptr<ListBinding> favoritesBinding;
  std::vector<Button*> buttons;
  std::vector<std::unique_ptr<BrushTrackerIndex>> indexes;
  long xInset = 5;
  long yInset = 10;
  long spacing = 5;
  long buttonSize = 0;
  int slots = 0;
  int favoritesShown = 0;
  int recentShown = 0;
  long separator = 8;
  unsigned long backgroundColour = kBackgroundColour;
  unsigned long favoritesColour = kBackgroundColour;
  unsigned long frameColour = kFrameColour;
  int dropPoint = -1;
  bool drawerOpen = false;
  bool addIcon = true;
  bool brushDragging = false;
  std::string refusal;  // why the description is refused; empty when it is not
  ButtonEventHandler buttonResponder;
  ButtonDragEventHandler dragResponder;
};

}  // namespace Vonti::Tessary::Framework
