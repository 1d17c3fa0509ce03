#pragma once
// What a backend reports while files from elsewhere are dragged over the screen, before any is let
// go: one of the program's own requests (an AppleEvent event) of class kDragReportClass whose id is
// the phase, with the files dragged and the pointer. The drop itself comes as OpenDocuments.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/BigEndian.h"
#include "base/Event.h"

namespace platform {

constexpr std::uint32_t kDragReportClass = fourCharCode("jdrg");
constexpr std::uint32_t kDragEntered = fourCharCode("entr");  // the drag came onto the screen
constexpr std::uint32_t kDragMoved = fourCharCode("move");    // it is over `where` now
constexpr std::uint32_t kDragLeft = fourCharCode("leav");     // it went away without a drop

inline Event dragReport(std::uint32_t phase, std::vector<std::string> files, Point where) {
  Event e;
  e.type = EventType::AppleEvent;
  e.eventClass = kDragReportClass;
  e.eventId = phase;
  e.documents = std::move(files);
  e.where = where;
  return e;
}

}  // namespace platform
