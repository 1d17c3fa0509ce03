#pragma once
// An image list ("imagelist") shows the entries of a picture-list data source (a vector of
// picture promises, "content-source") as a grid of thumbnail buttons in a group box, with an
// optional caption label above it. The key of the selected entry is the value of a second source
// ("data-source"); the list shows it but never changes it: a click goes to a named responder
// ("onClick" "event-responder:<name>"). A list may scroll through more entries than it shows
// ("scrolling", "numInView"), may let the user reorder entries by dragging a thumbnail
// ("drag-drop"), and may put on each thumbnail a badge bound to the visibility of the layer of
// the same name ("badge", "badge-click").
//
// A description without columns ("numCols" below 1) is refused: nothing is built and the list
// says so once.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/DataSource.h"
#include "framework/Events.h"
#include "framework/FrameworkObject.h"
#include "framework/controls/Button.h"
#include "framework/controls/DragDrop.h"
#include "framework/controls/NativePicturePromise.h"
#include "framework/mac/EventLoopTimer.h"

namespace Vonti::Tessary::Framework {

// The drag data of an image list: its drag type and the dragged entry's key, in a flat form of
// 2060 bytes (the identifier at 4, the key at 8 as 512 four-byte characters with its terminating
// NUL, the drop flag at 2056). A longer key is cut to 511 characters.
class ImageListDragDropData : public DragDrop::IData {
 public:
  static constexpr std::uint32_t kFlatSize = 2060;
  static constexpr std::size_t kKeyCharacters = 512;

  explicit ImageListDragDropData(std::uint32_t identifier);
  // The key is the button's user data (empty when it has none).
  ImageListDragDropData(const Button* button, std::uint32_t identifier);
  ImageListDragDropData(const ImageListDragDropData& other) = default;
  ImageListDragDropData& operator=(const ImageListDragDropData& other) = default;

  std::uint32_t getSize() const override { return kFlatSize; }
  void copyTo(void* buffer) const override;
  void copyFrom(void* buffer) override;
  std::uint32_t getIdentifier() const override { return identifier; }
  void setDragComplete() override { complete = true; }
  bool isDragComplete() const override { return complete; }
  const std::wstring& getKey() const { return key; }

 private:
  void setKey(const std::wstring& text);

  std::uint32_t identifier;
  std::wstring key;
  bool complete = false;
};

class ImageListControl : public Object, public DragDrop::ISource, public DragDrop::ITarget {
 public:
  static constexpr std::uint32_t kDefaultDragType = 0x696C6464;  // 'ildd'

  explicit ImageListControl(IFrameworkObject* parent);
  ~ImageListControl() override;

  void create() override;
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  using Object::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  // The selection changed: an entry that is not in view is scrolled into it.
  void onSourceChanged(const IDataSource* source) override;
  bool needsRectValidation() const override { return false; }
  using Object::notify;
  // A window that shows lays the list out again, making the pictures of the entries in view.
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override;

  void onDragCancel(DragDrop::IData* data) override;
  bool isValid(const DragDrop::IData* data) const override;
  bool onDragOver(const Point& point) override;
  virtual bool onDragOverScrollButtons(const Point& point);
  bool onDrag(DragDrop::IData* data, const NativePicture* picture) override;
  bool onDrop(const Point& point, DragDrop::IData* data) override;
  DragDrop::IData* getDesiredDataType() const override;

  void setDragInProgress(bool on) { dragInProgress = on; }
  bool isDragInProgress() const { return dragInProgress; }

  // The index of the entry under a point relative to the group box; -1 for none.
  long findIndexAtPoint(const Point& point) const;
  // Scrolls so that entry `index` is in view (the last visible one when it lies beyond).
  void scrollToIndex(long index);
  void scrollUp();
  void scrollDown();

  // What the list has made and worked out, for owners and tests.
  long getColumns() const { return columns; }
  long getRows() const { return rows; }
  long getRowCount() const { return rowCount; }
  long getEntryCount() const { return entryCount; }
  long getFirstVisible() const { return firstVisible; }
  long getVisibleCount() const { return visibleCount; }
  long getEntriesInView() const { return entriesInView; }
  long getDropIndex() const { return dropIndex; }
  long getDragSourceIndex() const { return dragSourceIndex; }
  std::uint32_t getDragType() const { return dragType; }
  bool isDragEnabled() const { return dragEnabled; }
  bool isScrolling() const { return scrolling; }
  bool scrollsFromTop() const { return scrollFromTop; }
  bool hasBadge() const { return badge; }
  Button::ImageAlignOptions getBadgeAlignment() const { return badgeAlign; }
  long getHoldTime() const { return holdTime; }
  long getIntervalTime() const { return intervalTime; }
  bool cropsToCentre() const { return cropToCenter; }
  bool cropsLargestSquare() const { return cropLargestSquare; }
  Object* getLabel() const { return label; }
  Object* getGroupBox() const { return groupBox; }
  Button* getScrollUpButton() const { return scrollUpButton; }
  Button* getScrollDownButton() const { return scrollDownButton; }
  const std::vector<Button*>& getThumbnails() const { return thumbnails; }
  DataSource<NativePicturePromiseList>* getEntriesSource() const { return entriesSource; }
  // The box's extents as the metrics give them (0 before a successful build).
  Size getBoxSize() const;
  double getSpacing() const;
  double getButtonSize() const;

 private:
  class DynamicEntriesListener : public IDataListener {
   public:
    explicit DynamicEntriesListener(ImageListControl* owner) : list(owner) {}
    void onSourceChanged(const IDataSource* source) override;

   private:
    ImageListControl* list;
  };
  struct ScrollUpButtonEventHandler : EventResponder {
    explicit ScrollUpButtonEventHandler(ImageListControl* owner) : list(owner) {}
    void onClick(const Object*) override { list->scrollUp(); }
    ImageListControl* list;
  };
  struct ScrollUpHoldButtonEventHandler : EventResponder {
    explicit ScrollUpHoldButtonEventHandler(ImageListControl* owner) : list(owner) {}
    void onClickAndHold(const Object*) override { list->scrollUp(); }
    ImageListControl* list;
  };
  struct ScrollDownButtonEventHandler : EventResponder {
    explicit ScrollDownButtonEventHandler(ImageListControl* owner) : list(owner) {}
    void onClick(const Object*) override { list->scrollDown(); }
    ImageListControl* list;
  };
  struct ScrollDownHoldButtonEventHandler : EventResponder {
    explicit ScrollDownHoldButtonEventHandler(ImageListControl* owner) : list(owner) {}
    void onClickAndHold(const Object*) override { list->scrollDown(); }
    ImageListControl* list;
  };
  struct ButtonDragEventHandler : EventResponder {
    explicit ButtonDragEventHandler(ImageListControl* owner) : list(owner) {}
    void onDrag(const Object* source) override;
    ImageListControl* list;
  };

  struct Metrics {
    double spacing = 0;
    double buttonSize = 0;
    double boxWidth = 0;
    double boxHeight = 0;
  };

  bool calculateMetrics();
  Metrics metrics() const;
  void drawControl();
  void positionControls();
  void layoutGrid(const Metrics& m);
  void layoutDrag(const Metrics& m);
  void drawAllThumbnailButtons();
  void rebuild(DataSource<NativePicturePromiseList>* source);
  void makeScrollButtons();
  void makeThumbnails();
  Button* makeScrollButton(EventResponder& click, EventResponder& hold);
  // The list and every object it lies in are visible.
  bool shownOnScreen() const;
  // Gives the button the entry's picture, made now when it is not yet; nothing while not shown.
  void showPicture(Button* button, long index);
  long indexOfKey(const std::wstring& key) const;
  bool validIndex(long index) const { return index >= 0 && index < entryCount; }
  // False when no entry has the key (a list sharing the drag type): nothing moves then.
  bool moveEntry(const std::wstring& key, long index);
  // Thumbnails whose drag may still be on the stack are destroyed at the next turn of the loop.
  void destroyBuried();
  static void destroyBuriedLater(void* list);

  std::string clickHandler = "0";
  long columns = 0;
  long rows = 0;
  long buttonSize = kNotSet;
  bool cropToCenter = false;
  bool cropLargestSquare = false;
  bool dragEnabled = false;
  long spacing = kNotSet;
  bool scrolling = false;
  bool scrollFromTop = false;
  long entriesInView = 0;
  bool badge = false;
  Button::ImageAlignOptions badgeAlign = Button::AlignTopRight;
  std::string badgeClick;
  long holdTime = 500;
  long intervalTime = 250;
  std::uint32_t dragType = kDefaultDragType;
  long dragSourceIndex = -1;
  long dropIndex = -1;
  bool dragInProgress = false;
  long rowCount = 0;
  long entryCount = 0;
  long labelHeight = 0;
  long scrollButtonHeight = 0;
  long firstVisible = 0;
  IEventResponder* clickResponder = nullptr;
  long visibleCount = 0;
  Object* label = nullptr;
  Object* groupBox = nullptr;
  std::vector<Button*> thumbnails;
  // The keys the thumbnails carry as user data, in the same order.
  std::vector<std::unique_ptr<std::wstring>> thumbnailKeys;
  Button* scrollUpButton = nullptr;
  Button* scrollDownButton = nullptr;
  DataSource<NativePicturePromiseList>* entriesSource = nullptr;
  DataSource<TKVStringUTF8>* selectionSource = nullptr;
  DynamicEntriesListener entriesListener{this};
  ScrollUpButtonEventHandler scrollUpHandler{this};
  ScrollUpHoldButtonEventHandler scrollUpHoldHandler{this};
  ScrollDownButtonEventHandler scrollDownHandler{this};
  ScrollDownHoldButtonEventHandler scrollDownHoldHandler{this};
  ButtonDragEventHandler dragHandler{this};
  bool refused = false;
  std::vector<std::pair<Button*, std::unique_ptr<std::wstring>>> buried;
  Mac::EventLoopTimerRef burialTimer;
};

}  // namespace Vonti::Tessary::Framework
