#pragma once
// The program's tablet on this platform. Every pointer event passes through it
// (a tap on the backend's event queue) before it is queued: each becomes a
// sample in a ring buffer, or the hover sample when it moves with no button
// held, and the stroke code reads them back one per step as packets.
// Proximity changes are held in a record and a queue until the event loop
// takes them through ProximityChangeHook.
//
// The other platform's driver resend request, mouse-event coalescing and
// application-activation handler have no counterpart here.

#include "kvcore/KVTablet.h"
#include "base/EventQueue.h"
#include "platform/tablet/TabletRingBuffer.h"

#include <deque>

namespace platform {

class Backend;

class TPlatformTablet final : public TKVTablet, private EventTap {
 public:
  static constexpr int kRingCapacity = 10000;
  static constexpr std::uint16_t kPressureLevels = 4096;

  // Taps `backend`'s event queue for the object's lifetime.
  explicit TPlatformTablet(Backend& backend, int ringCapacity = kRingCapacity);
  ~TPlatformTablet() override;

  // Makes TKVTablet::Create build a tablet on `backend`; null stops that.
  static void InstallFactory(Backend* backend);
  static bool IsTabletInstalled() { return mTabletInstalled; }
  static void SetTabletInstalled(bool installed) { mTabletInstalled = installed; }

  bool SyncOSMouseDown(long ticks, long h, long v) override;
  bool ReadPacket(TKVTabletPacket& packet) override;
  bool ReadHoverPacket(TKVTabletPacket& packet) override;

  bool HasNewProximityEvent() const { return mNewProximity; }
  // Hands one pending proximity change to the program; false when none is
  // pending or `ev` is an activation change (the loop's own switch).
  bool ProximityChangeHook(const Event& ev, TKVTabletEventData& data);
  bool IsWacom() const { return mWacom; }
  const TabletProximity& ProximityRecord() const { return mProximityRec; }

  // The tool code of a pointer (1 to 7), as packets and proximity changes carry it.
  static std::uint8_t CursorType(bool wacom, std::uint8_t pointerType, std::uint16_t vendorType);
  std::uint8_t GetWacomCursorType(std::uint8_t pointerType, std::uint16_t vendorType) const {
    return CursorType(mWacom, pointerType, vendorType);
  }

  void TabletPacketFromSpoolerPoint(TKVTabletPacket& packet, const TSpoolerPoint& p) const;

  const CRingBuffer& Ring() const { return ring; }

 private:
  bool tapPointer(Event& event) override;
  void tapProximity(const TabletProximity& proximity) override;
  bool Push(const TSpoolerPoint& p) { return ring.Push(&p); }
  void Keep(const TSpoolerPoint& p);

  static bool mTabletInstalled;

  Backend& backend_;
  EventTap* previousTap_;
  CRingBuffer ring;
  TKVTabletPacket last_packet;
  TSpoolerPoint hover;
  bool mWacom = false;
  bool mNewProximity = false;
  TabletProximity mProximityRec;
  std::deque<TabletProximity> mProximityQueue;
};

}  // namespace platform
