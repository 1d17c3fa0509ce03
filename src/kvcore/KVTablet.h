#pragma once
// The portable view of a pen tablet: raw packets as the platform captures
// them, and scaled packets whose values lie in fixed ranges. Tilt magnitude
// and bearing come from tables built once, with bilinear interpolation, so a
// sample costs no trigonometry.

#include <cstdint>

// One pointer sample as the platform tablet hands it out.
struct TKVTabletPacket {
  enum Kind : std::uint8_t { kMouse = 1, kTablet = 2 };

  std::uint8_t fKind = 0;
  bool fButtonDown = false;
  bool fEraser = false;
  bool fHasPressure = false;
  bool fHasWheel = false;
  bool fHasTilt = false;
  bool fHasZ = false;
  bool fHasRotation = false;
  bool fHasSubPixel = false;
  std::uint16_t fButtons = 0;
  std::uint16_t fReserved = 0;
  std::uint8_t fCursorType = 0;  // tool code, 1 to 7
  std::uint64_t fToolID = 0;     // low 32 bits serial number, high 32 bits the vendor's pointer type
  std::int32_t fX = 0;           // global screen pixels
  std::int32_t fY = 0;
  std::int32_t fZ = 0;  // height above the tablet, driver units
  float fSubX = 0;
  float fSubY = 0;
  std::uint32_t fReceiveTicks = 0;
  std::uint32_t fEventTicks = 0;
  std::int16_t fPressure = 0;  // 0 .. 4095
  std::int16_t fWheel = 0;     // -4096 .. 4095
  std::int16_t fRotation = 0;  // 1/64 degree, 0 .. 23040
  std::int32_t fTiltX = 0;     // raw tilt units: 7 units are 5 degrees
  std::int32_t fTiltY = 0;
};

struct TKVScaledTabletPacket : TKVTabletPacket {
  double x = 0;
  double y = 0;
  double z = 0;
  double pressure = 0;  // 0 .. 1
  double wheel = 0;     // up to 1
  double tilt = 0;      // 0 .. 1, 1 at 75 degrees and more
  double bearing = 0;   // fraction of a turn, 0 along +x, 1/4 along +y
  double rotation = 0;  // fraction of a turn
};

// What a proximity change hands to the program.
struct TKVTabletEventData {
  enum State : std::uint8_t { kNoChange = 0, kEntered = 1, kLeft = 2 };

  std::uint16_t reserved = 0;
  std::uint8_t state = kNoChange;
  std::uint8_t cursor_type = 7;  // unknown tool
  std::uint64_t tool_id = 0;
};

class TKVTablet {
 public:
  static constexpr int kTiltSteps = 31;      // whole 5-degree steps, -15 .. 15
  static constexpr int kRawTiltLimit = 100;  // the step tables cover -100 .. 100
  static constexpr int kStepEntries = 2 * kRawTiltLimit + 1;

  // Makes the platform's tablet through the installed factory; null when
  // there is none or it cannot make one. The arguments are not used.
  static TKVTablet* Create(long, long);
  using Factory = TKVTablet* (*)();
  // Installs the platform's factory; returns the one it replaces.
  static Factory SetFactory(Factory factory);

  TKVTablet();
  virtual ~TKVTablet() = default;
  TKVTablet(const TKVTablet&) = delete;
  TKVTablet& operator=(const TKVTablet&) = delete;

  virtual void ConvertTiltBearing(TKVScaledTabletPacket& p);
  // Makes the buffered sample of the mouse-down at that time and place the next one read.
  virtual bool SyncOSMouseDown(long ticks, long h, long v) = 0;
  virtual bool ReadPacket(TKVTabletPacket& packet) = 0;
  virtual bool ReadHoverPacket(TKVTabletPacket& packet) = 0;

  bool HasTablet() const { return has_tablet; }
  std::uint16_t GetPressureLevels() const { return pressure_levels; }

  bool ReadScaledPacket(TKVScaledTabletPacket& p);
  bool ReadScaledHoverPacket(TKVScaledTabletPacket& p);
  void ScalePacket(TKVScaledTabletPacket& p);

  // Magnitude (high byte) and bearing (low byte) at whole steps; row tilt y, column tilt x.
  std::uint16_t TiltEntry(int stepY, int stepX) const {
    return tilt_table[(stepY + 15) * kTiltSteps + stepX + 15];
  }

 protected:
  bool has_tablet = false;
  std::uint16_t pressure_levels = 0;

 private:
  void BuildTables();

  std::uint16_t tilt_table[kTiltSteps * kTiltSteps];
  std::uint16_t step_column[kStepEntries];
  std::uint16_t step_row[kStepEntries];
  std::uint16_t step_fraction[kStepEntries];
};
