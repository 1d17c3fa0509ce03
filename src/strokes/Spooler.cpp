/*
 * Turns tablet packets into fixed-point stroke values, bending raw pressure through a lookup table
 * made from the tracking settings' pressure scale and power. init only marks the table as waiting;
 * the first mouse-down, packet or table read builds it. mouseDown opens the stroke if the tablet
 * knows the press, dragEvent reads packets until one comes with the button up, and mouseUp closes
 * it. The tablet, settings file and brush switch are reached through hooks that may be unset.
 */
#include "strokes/Spooler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "kvcore/KVTablet.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "base/ResourceStore.h"
#include "raster/math/FixedConversions.h"
#include "raster/math/FixedMath.h"
#include "base/hooks/HooksRegistry.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kDefaultVScale = 0x40000;  // 4.0
constexpr int32_t kDefaultVPower = 91012;    // about 1.389
constexpr int32_t kDefaultPScale = 18350;    // about 0.28
constexpr int32_t kDefaultPPower = 146145;   // about 2.23

const platform::ResType kTrackingType = platform::MakeResType("BTST");
constexpr int16_t kTrackingId = 0;

CSpooler* gSpooler = nullptr;

// Looked up afresh on each call, so every caller must be ready for null.
TKVTablet* Tablet() {
  SpoolerHooks const& h = spooler_hooks();
  return h.tablet ? h.tablet() : nullptr;
}

// A 0..1 fraction of the tablet layer in 16.16.
long FractionToFixed(double v) { return long(std::trunc(v * 65536.0 + 0.5)); }

void SetDefaults() {
  vscale = kDefaultVScale;
  vpower = kDefaultVPower;
  pscale = kDefaultPScale;
  ppower = kDefaultPPower;
}

}  // namespace

int32_t pscale = kDefaultPScale;
int32_t ppower = kDefaultPPower;

JOT_HOOKS_RECORD(SpoolerHooks, spooler_hooks)

void get_BTST_resource() {
  // The defaults go in first, so each early return below leaves a complete set of values.
  SetDefaults();
  SpoolerHooks const& h = spooler_hooks();
  if (!h.settings_file) return;
  platform::CurrentResourceFileScope settings(h.settings_file());
  if (!settings.ok()) return;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.GetOne(kTrackingType, kTrackingId);
  if (!res) return;
  // The record is in host order (its flipper converted it as it was read).
  int32_t v[4] = {};
  const bool whole = res->data.size() >= sizeof v;
  // The size is checked before the copy so that a short record is not read past its end, and the
  // values are taken before the handle is given back.
  if (whole) std::memcpy(v, res->data.data(), sizeof v);
  store.Release(res);
  // A short record, or a pressure scale of 0 (the table divides by it), is a damaged one.
  if (!whole || v[2] == 0) return;
  vscale = v[0];
  vpower = v[1];
  pscale = v[2];
  ppower = v[3];
}

CSpooler* CSpooler::getInstance() {
  if (!gSpooler) gSpooler = new CSpooler;
  return gSpooler;
}

void CSpooler::dispose() {
  delete gSpooler;
  gSpooler = nullptr;
}

void CSpooler::init() { table_waits = Tablet() != nullptr; }

void CSpooler::buildWaitingTable() {
  if (table_waits) tableCalc(true);
}

void CSpooler::activate() {}

void CSpooler::tableCalc(bool force) {
  // A waiting build counts as forced, since the level count alone may show no change. The mark is
  // cleared even if no tablet is found below.
  if (std::exchange(table_waits, false)) force = true;
  TKVTablet* tablet = Tablet();
  if (!tablet) return;
  const int32_t levels = tablet->GetPressureLevels();
  const int32_t m = levels - 1;
  if (short(m) != max_level) {
    // At least two entries, because the case of few levels below writes both.
    pressure_table.assign(size_t(std::max(m + 1, 2)), 0);
  } else if (!force) {
    return;
  }
  max_level = short(m);
  // With two levels or fewer there is no curve to shape, so both entries are full pressure.
  if (m <= 1) {
    pressure_table[0] = pressure_table[1] = kOne;
    return;
  }
  // pscale is a global that others can set, so the division is guarded here as well as at loading.
  const int32_t scale = pscale != 0 ? pscale : kDefaultPScale;
  for (int32_t i = 0; i < levels; ++i) {
    // The level's fraction is divided by the scale, held to 1.0, then raised to the power; 64 bits
    // keep the shift from overflowing. With 1024 levels and the defaults, level 143 gives about
    // 0.5 and so about 0.21, while level 287 has the ratio 18386, above 18350, and is held to 1.0.
    const int64_t s = std::min<int64_t>((int64_t(FixRatio(i, m)) << 16) / scale, kOne);
    pressure_table[size_t(i)] = FixedPower(int32_t(s), ppower);
  }
}

void CSpooler::mouseDown(Point local_point, long time) {
  tableCalc(false);
  long h = local_point.h, v = local_point.v;
  if (platform::Window* port = platform::currentPort()) {
    // The content corner turns the window point into the coordinates the tablet is asked in;
    // without a port the point goes as it is.
    const platform::Rect content = platform::contentRect(*port);
    h += content.x;
    v += content.y;
  }
  TKVTablet* tablet = Tablet();
  active = true;
  // A tablet that does not know the mouse-down has no packets for this stroke.
  done = !(tablet && tablet->SyncOSMouseDown(time, h, v));
}

bool CSpooler::dragEvent(long* x, long* y, long* pressure, long* time, long* tilt, long* bearing, long* wheel,
                         long* rotation) {
  if (done) return false;
  TKVTablet* tablet = Tablet();
  TKVScaledTabletPacket packet;
  if (!tablet || !tablet->ReadScaledPacket(packet)) return false;
  convertPacket(packet, x, y, pressure, time, tilt, bearing, wheel, rotation);
  // After the button is up, later calls return at the top and take no more packets until a new
  // mouseDown.
  done = !packet.fButtonDown;
  return packet.fButtonDown;
}

bool CSpooler::moveEvent(long* x, long* y, long* pressure, long* time, long* tilt, long* bearing, long* wheel,
                         long* rotation) {
  // Neither done nor active is consulted or changed, so hovering works between strokes.
  TKVTablet* tablet = Tablet();
  TKVScaledTabletPacket packet;
  if (!tablet || !tablet->ReadScaledHoverPacket(packet)) return false;
  convertPacket(packet, x, y, pressure, time, tilt, bearing, wheel, rotation);
  return true;
}

void CSpooler::mouseUp() {
  active = false;
  done = true;
  if (SpoolerHooks const& h = spooler_hooks(); h.switch_to_main_brush) h.switch_to_main_brush();
}

void CSpooler::convertPacket(TKVScaledTabletPacket const& packet, long* x, long* y, long* pressure,
                             long* time, long* tilt, long* bearing, long* wheel, long* rotation) {
  buildWaitingTable();
  *x = DoubleToFixed(packet.x);
  *y = DoubleToFixed(packet.y);
  // A level the table does not reach takes its nearest entry. Without a table (no tablet when
  // the spooler started) the mouse pressure stands in.
  if (packet.fHasPressure && !pressure_table.empty()) {
    const long last = long(pressure_table.size()) - 1;
    *pressure = pressure_table[size_t(std::clamp<long>(packet.fPressure, 0, last))];
  } else {
    *pressure = global_mouse_pressure;
  }
  *time = long(packet.fEventTicks);
  // Tilt and bearing share one flag, so both come from the pen or both from the brush's mouse
  // settings.
  if (packet.fHasTilt) {
    *tilt = FractionToFixed(packet.tilt);
    *bearing = FractionToFixed(packet.bearing);
  } else {
    *tilt = FractionToFixed(bdef.mouse_tilt);
    *bearing = FractionToFixed(bdef.mouse_bearing);
  }
  *wheel = packet.fHasWheel ? FractionToFixed(packet.wheel) : global_mouse_wheel;
  // Rotation has no mouse default; a pen that does not report it gives 0.
  if (rotation) *rotation = packet.fHasRotation ? FractionToFixed(packet.rotation) : 0;
}
