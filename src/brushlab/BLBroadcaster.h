// The observer pair of the Brush Creator. Neither side owns the other; each keeps a list of its
// partners so that whichever is destroyed first unhooks itself from the other. A listener may
// cause a nested broadcast from inside listenToMessage (the lists are not changed meanwhile).
#pragma once

#include <cstdint>
#include <vector>

class BLListener;

class BLBroadcaster {
 public:
  BLBroadcaster() = default;
  BLBroadcaster(BLBroadcaster const&) = delete;
  BLBroadcaster& operator=(BLBroadcaster const&) = delete;
  virtual ~BLBroadcaster();

  // Null is ignored; the same listener may be added twice (it then hears each message twice).
  void addListener(BLListener* listener);
  // The first occurrence only.
  void removeListener(BLListener* listener);
  void broadcastMessage(int32_t message, void* data);
  void setValueMessage(int32_t message) { valueMessage = message; }
  int32_t getValueMessage() const { return valueMessage; }
  // Nothing while the value message is 0.
  void broadcastValueMessage(void* data);
  std::vector<BLListener*> const& getListeners() const { return listeners; }

 private:
  std::vector<BLListener*> listeners;
  int32_t valueMessage = 0;
};

class BLListener {
 public:
  BLListener() = default;
  BLListener(BLListener const&) = delete;
  BLListener& operator=(BLListener const&) = delete;
  virtual ~BLListener();
  virtual void listenToMessage(int32_t message, void* data) = 0;

  std::vector<BLBroadcaster*> const& getBroadcasters() const { return broadcasters; }

 private:
  friend class BLBroadcaster;
  void addBroadcaster(BLBroadcaster* b) { broadcasters.push_back(b); }
  void removeBroadcaster(BLBroadcaster* b);

  std::vector<BLBroadcaster*> broadcasters;
};
