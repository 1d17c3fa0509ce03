/*
 * Turns pointer events into samples and hands them back as packets. tapPointer builds a sample
 * from a mouse or pen event, and Keep sends it to the ring or, for a move with no button held, to
 * the single hover slot; ReadPacket and ReadHoverPacket convert from there. tapProximity records
 * which tool is near. That record both gates pen samples in tapPointer and supplies their tool
 * type, serial number and capabilities, so a proximity change has to arrive before the samples
 * that depend on it. ProximityChangeHook passes the same changes on to the program one at a time.
 */
#include "platform/tablet/PlatformTablet.h"

#include "platform/backends/Backend.h"
#include "base/Clock.h"

namespace platform {
namespace {

// Not owned: the backend must outlive any tablet built on it, since the tablet keeps a reference
// and uses it again in its destructor.
Backend* factoryBackend = nullptr;

TKVTablet* makeTablet() {
  if (!factoryBackend) return nullptr;
  auto* made = new (std::nothrow) TPlatformTablet(*factoryBackend);
  if (made) TPlatformTablet::SetTabletInstalled(true);
  return made;
}

// The mouse part of a sample; false for events that are not pointer events.
bool fillMouse(const Event& event, TSpoolerPoint& p) {
  switch (event.type) {
    case EventType::MouseDown:
      p.fType = kSampleMouseDown;
      p.fFlags = kSampleButtonDown;
      break;
    // A mouse-up gets neither the button flag nor the hover flag, so Keep puts it in the ring and
    // the reader sees the stroke end in order.
    case EventType::MouseUp:
      p.fType = kSampleMouseUp;
      break;
    case EventType::MouseMoved:
      p.fFlags = event.buttons ? kSampleButtonDown : kSampleHover;
      break;
    default:
      return false;
  }
  p.fX = event.where.x;
  p.fY = event.where.y;
  p.fTime = static_cast<std::uint32_t>(event.when);
  p.fReceiveTicks = static_cast<std::uint32_t>(clock().ticks());
  return true;
}

std::uint16_t flagsFromCapabilities(std::uint32_t capabilities) {
  std::uint16_t flags = 0;
  if (capabilities & kTabletHasPressure) flags |= kSampleHasPressure;
  if (capabilities & kTabletHasTilt) flags |= kSampleHasTilt | kSampleHasRotation;
  if (capabilities & kTabletHasWheel) flags |= kSampleHasWheel;
  if (capabilities & kTabletHasZ) flags |= kSampleHasZ;
  return flags;
}

}  // namespace

bool TPlatformTablet::mTabletInstalled = false;

TPlatformTablet::TPlatformTablet(Backend& backend, int ringCapacity)
    : backend_(backend), previousTap_(backend.events().setTap(this)), ring(ringCapacity) {
  pressure_levels = kPressureLevels;
  has_tablet = true;
}

// Puts back the tap that was there before, so tablets sharing one event queue have to be destroyed
// in the reverse order of their creation.
TPlatformTablet::~TPlatformTablet() {
  backend_.events().setTap(previousTap_);
  mTabletInstalled = false;
}

void TPlatformTablet::InstallFactory(Backend* backend) {
  factoryBackend = backend;
  TKVTablet::SetFactory(backend ? &makeTablet : nullptr);
}

void TPlatformTablet::Keep(const TSpoolerPoint& p) {
  if (p.fFlags & kSampleHover) {
    hover = p;
  } else {
    Push(p);
  }
}

bool TPlatformTablet::tapPointer(Event& event) {
  TSpoolerPoint p;
  if (!fillMouse(event, p)) return true;
  if (!event.tablet) {
    Keep(p);
    return true;
  }
  const TabletPoint& record = *event.tablet;
  // Samples are never credited to a pointer other than the one in proximity,
  // nor taken from a second pointer.
  if (record.deviceId != mProximityRec.deviceId || mProximityRec.pointerId != 0) return true;

  // The tool's identity and capabilities come from the proximity record, the axis readings from
  // the event's own record.
  p.fFlags |= kSampleFromTablet | flagsFromCapabilities(mProximityRec.capabilities);
  p.fHasSubPixel = record.hasSubPixel;
  if (record.hasSubPixel) {
    p.fSubX = record.subX;
    p.fSubY = record.subY;
  }
  p.fZ = record.z;
  p.fPressure = record.pressure;
  p.fWheel = record.tangentialPressure;
  p.fTiltX = record.tiltX;
  p.fTiltY = record.tiltY;
  p.fRotation = record.rotation;
  p.fPointerType = mProximityRec.pointerType;
  p.fButtons = record.buttons;
  p.fVendorPointerType = mProximityRec.vendorPointerType;
  p.fSerialNumber = mProximityRec.pointerSerial;
  Keep(p);
  return true;
}

// The first change goes straight into mProximityRec; later ones wait in the queue until
// ProximityChangeHook has reported it.
void TPlatformTablet::tapProximity(const TabletProximity& proximity) {
  if (proximity.pointerId != 0) return;
  if (!mNewProximity) {
    mProximityRec = proximity;
    mNewProximity = true;
  } else {
    mProximityQueue.push_back(proximity);
  }
  mWacom = proximity.vendorId == kWacomVendorId;
}

bool TPlatformTablet::ProximityChangeHook(const Event& ev, TKVTabletEventData& data) {
  data = TKVTabletEventData{};
  if (!mNewProximity || ev.type == EventType::Activate) return false;
  if (mProximityRec.entering) {
    data.state = TKVTabletEventData::kEntered;
    data.cursor_type = GetWacomCursorType(mProximityRec.pointerType, mProximityRec.vendorPointerType);
    if (mWacom)
      data.tool_id = (std::uint64_t{mProximityRec.vendorPointerType} << 32) + mProximityRec.pointerSerial;
  } else {
    data.state = TKVTabletEventData::kLeft;
  }
  // The next waiting change becomes the current record. With none waiting the record stays as it
  // is, because tapPointer still matches samples against it. After enter, leave, enter, three
  // calls return true and the fourth returns false.
  if (!mProximityQueue.empty()) {
    mProximityRec = mProximityQueue.front();
    mProximityQueue.pop_front();
  } else {
    mNewProximity = false;
  }
  return true;
}

std::uint8_t TPlatformTablet::CursorType(bool wacom, std::uint8_t pointerType, std::uint16_t vendorType) {
  // Under the mask, vendor type 0x0812 becomes 0x0802, matches no case and gives 1 for a pen or 2
  // for any other pointer type; 0x0902 is unchanged and gives 5 or 6. A vendor type of 0 is
  // decided by the pointer type alone.
  if (wacom && vendorType != 0) {
    switch (vendorType & 0x0F06) {
      case 0x0006:
        return 3;
      case 0x0004:
        return 4;
      case 0x0902:
        return pointerType == kPointerPen ? 5 : 6;
      default:
        return pointerType == kPointerPen ? 1 : 2;
    }
  }
  switch (pointerType) {
    case kPointerPen:
      return 1;
    case kPointerEraser:
      return 2;
    case kPointerCursor:
      return 3;
    default:
      return 7;
  }
}

void TPlatformTablet::TabletPacketFromSpoolerPoint(TKVTabletPacket& packet, const TSpoolerPoint& p) const {
  packet.fKind = (p.fFlags & kSampleFromTablet) ? TKVTabletPacket::kTablet : TKVTabletPacket::kMouse;
  packet.fButtonDown = p.fFlags & kSampleButtonDown;
  packet.fEraser = p.fPointerType == kPointerEraser;
  packet.fHasPressure = p.fFlags & kSampleHasPressure;
  packet.fHasWheel = p.fFlags & kSampleHasWheel;
  packet.fHasTilt = p.fFlags & kSampleHasTilt;
  packet.fHasZ = p.fFlags & kSampleHasZ;
  packet.fHasRotation = p.fFlags & kSampleHasRotation;
  packet.fButtons = p.fButtons;
  packet.fReserved = 0;
  packet.fCursorType = GetWacomCursorType(p.fPointerType, p.fVendorPointerType);
  // Vendor type in the high half, serial number in the low: 0x0802 with serial 0x10 gives
  // 0x0000080200000010. Widening before the shift keeps the high bits.
  packet.fToolID = (std::uint64_t{p.fVendorPointerType} << 32) + p.fSerialNumber;
  packet.fX = p.fX;
  packet.fY = p.fY;
  packet.fZ = p.fZ;
  packet.fSubX = p.fSubX;
  packet.fSubY = p.fSubY;
  packet.fHasSubPixel = p.fHasSubPixel;
  packet.fReceiveTicks = p.fReceiveTicks;
  packet.fEventTicks = p.fTime;
  packet.fPressure = static_cast<std::int16_t>(p.fPressure);
  packet.fWheel = p.fWheel;
  packet.fRotation = static_cast<std::int16_t>(p.fRotation);
  packet.fTiltX = p.fTiltX;
  packet.fTiltY = p.fTiltY;
}

bool TPlatformTablet::ReadPacket(TKVTabletPacket& packet) {
  if (!ring.Capacity()) return false;
  // Newest input first; its samples reach the ring through the tap. A
  // waiting drag is taken out of the queue (its sample is in the ring); a
  // waiting mouse-up stays queued for the stroke loop to end on.
  backend_.pumpInput();
  backend_.events().takeFirst(maskOf(EventType::MouseMoved), [](const Event& e) { return e.buttons != 0; });
  if (TSpoolerPoint* p = ring.GetNextPoint()) {
    TabletPacketFromSpoolerPoint(packet, *p);
    last_packet = packet;
  } else {
    // With no new sample the last packet is repeated, but with the live button state, so a caller
    // polling in a loop still notices a release.
    packet = last_packet;
    packet.fButtonDown = backend_.buttonState() != 0;
  }
  return true;
}

bool TPlatformTablet::ReadHoverPacket(TKVTabletPacket& packet) {
  if (!(hover.fFlags & kSampleHover)) return false;
  TabletPacketFromSpoolerPoint(packet, hover);
  return true;
}

// Moves the reader to the matching unread mouse-down, passing over the samples before it; without
// a match it returns false and the read position stays.
bool TPlatformTablet::SyncOSMouseDown(long ticks, long h, long v) { return ring.SetReadPtr(ticks, h, v); }

}  // namespace platform
