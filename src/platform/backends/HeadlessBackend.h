#pragma once
// A backend with no display: the screen lives in memory, events are injected.

#include "platform/backends/Backend.h"
#include "platform/backends/DragReports.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(int screenWidth, int screenHeight) : Backend(screenWidth, screenHeight) {}

  const char* name() const override { return "headless"; }
  bool deliversLiveInput() const override { return false; }
  // Nothing shows: the screen is composed when something reads it.
  bool showsPixels() const override { return false; }

  void inject(const Event& event) { events().post(event); }
  // Files dragged from elsewhere and let go at a screen point, as a desktop's drop comes.
  void injectDrop(std::vector<std::string> files, Point where) {
    Event drop;
    drop.type = EventType::OpenDocuments;
    drop.dropped = true;
    drop.where = where;
    drop.documents = std::move(files);
    inject(drop);
  }
  // Files dragged from elsewhere over the screen, not let go yet: kDragEntered, kDragMoved or
  // kDragLeft (DragReports.h).
  void injectDrag(std::uint32_t phase, std::vector<std::string> files, Point where) {
    inject(dragReport(phase, std::move(files), where));
  }
  // A pen entering or leaving the tablet's range.
  void injectProximity(const TabletProximity& proximity) { events().postProximity(proximity); }
  int presentCount() const { return presentCount_; }
  // The ids of the cursors shown, in order: the latest kCursorsRecorded of them
  // (a long unattended run shows busy frames without end).
  static constexpr std::size_t kCursorsRecorded = 1024;
  const std::vector<int>& cursorsShown() const { return cursorsShown_; }

 protected:
  void pumpNativeEvents() override {}
  void idle(std::uint64_t ms) override;
  void showScreen(const Surface&) override { ++presentCount_; }
  void showCursor(const CursorPicture& picture) override {
    if (cursorsShown_.size() == kCursorsRecorded) cursorsShown_.erase(cursorsShown_.begin());
    cursorsShown_.push_back(picture.id);
  }

 private:
  int presentCount_ = 0;
  std::vector<int> cursorsShown_;
};

}  // namespace platform
