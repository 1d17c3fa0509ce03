#include "brushlab/BLBroadcaster.h"

#include <algorithm>

namespace {

template <typename T>
void erase_first(std::vector<T*>& list, T* item) {
  if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}

}  // namespace

BLBroadcaster::~BLBroadcaster() {
  for (BLListener* l : listeners) l->removeBroadcaster(this);
}

void BLBroadcaster::addListener(BLListener* listener) {
  if (!listener) return;
  listeners.push_back(listener);
  listener->addBroadcaster(this);
}

void BLBroadcaster::removeListener(BLListener* listener) {
  if (!listener) return;
  erase_first(listeners, listener);
  listener->removeBroadcaster(this);
}

void BLBroadcaster::broadcastMessage(int32_t message, void* data) {
  // By index: a nested broadcast from a listener walks the same list again.
  for (size_t i = 0; i < listeners.size(); ++i) listeners[i]->listenToMessage(message, data);
}

void BLBroadcaster::broadcastValueMessage(void* data) {
  if (valueMessage != 0) broadcastMessage(valueMessage, data);
}

BLListener::~BLListener() {
  // A copy: each removeListener takes this broadcaster out of our own list.
  const std::vector<BLBroadcaster*> copy = broadcasters;
  for (BLBroadcaster* b : copy) b->removeListener(this);
}

void BLListener::removeBroadcaster(BLBroadcaster* b) { erase_first(broadcasters, b); }
