#include "docwindow/brushtool/SubstitutedBrushTools.h"

#include <cmath>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "brushengine/clone/CloneCorners.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/settings/SubstitutionListeners.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "framework/DataSourceNames.h"
#include "palettes/scorecards/PropertyBar.h"
#include "raster/math/FixedMath.h"
#include "strokes/CloneType.h"
#include "workspace/ContentsManager.h"

using Vonti::Tessary::Framework::DataSource;
using Vonti::Tessary::Framework::IDataSource;
namespace DataSourceNames = Vonti::Tessary::Framework::DataSourceNames;

namespace {

constexpr platform::ResType kStoredBrushType = platform::MakeResType("SBBC");
constexpr platform::ResType kFactoryBrushType = platform::MakeResType("SBBD");
// Used when a brush read has none: the version the tool brushes were first written in.
constexpr int16_t kToolBrushVersion = 8;

std::int16_t SettingsFile() { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); }

// A brush that cannot be stored is told once a run: every tool change would repeat it.
void ReportUnsaved() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  if (auto log = brush_tool_hooks().log_message)
    log("The tool's brush settings could not be saved; the ones saved before are kept.");
}

bool ReadBrushResource(platform::ResType type, short id, BrushDefinition& into) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(type, id);
  if (!res) return false;
  std::string const text(res->data.begin(), res->data.end());
  store.Release(res);
  std::istringstream in(text);
  BrushDefinition read;
  // Reading a variant sets the size control's logarithm, which belongs to the main brush.
  const long mainRadiusLog = pdw_max_radius_log;
  const bool ok = open_from_XML(read, in, "");
  pdw_max_radius_log = mainRadiusLog;
  if (!ok) return false;
  into = read;
  return true;
}

// The hard and soft buttons of the tool's state on the property bar (its first radio group, hard
// first) show the brush in use.
void ShowModeOnPropertyBar(short state, bool hard) {
  constexpr short kHardButton = 0, kSoftButton = 1;
  palettes::select_property_bar_button(state, hard ? kHardButton : kSoftButton);
}

}  // namespace

// ---- the substituted tool ---------------------------------------------------------------------

bool CSubstitutedBrushTool::ReadStored(short id, bool factoryOnly) {
  platform::CurrentResourceFileScope scope(SettingsFile());
  if (!factoryOnly && ReadBrushResource(kStoredBrushType, id, toolBrush)) return true;
  return ReadBrushResource(kFactoryBrushType, id, toolBrush);
}

CSubstitutedBrushTool::~CSubstitutedBrushTool() {
  if (BrushSubstitution::instance().holds(&toolBrush)) BrushSubstitution::instance().stopSubstitution();
}

void CSubstitutedBrushTool::SubstituteTo(short id) {
  toolBrushId = id;
  if (!ReadStored(id, false)) GetDefault(toolBrush);
  if (toolBrush.version_number == 0) toolBrush.version_number = kToolBrushVersion;
  BrushSubstitution& substitution = BrushSubstitution::instance();
  substitution.setSubstitution(&toolBrush);
  // The substitute's size and opacity controls start from the tool brush, so that a size change
  // made through them starts from its size rather than from the last tool's.
  subst_max_radius_log_source().setValue(FixLog(Fixed16(std::lround(toolBrush.radius * 65536.0))));
  subst_opacity_source().setValue(std::lround(toolBrush.opacity * 65536.0));
  // The property bar shows the tool brush; the main brush stays current.
  if (auto bar = docwindow_hooks().brush_property_bar) bar(true);
  substitution.switchToSubstitution();
  substitution.switchToMain();
}

bool CSubstitutedBrushTool::Save(short id) {
  // The new resource is made whole before the stored one is touched: a failure keeps the old.
  std::vector<std::uint8_t> data;
  try {
    std::ostringstream out;
    save_to_XML(toolBrush, out);
    std::string const text = out.str();
    data.assign(text.begin(), text.end());
  } catch (std::bad_alloc const&) {
    ReportUnsaved();
    return false;
  }
  std::int16_t const settings = SettingsFile();
  platform::CurrentResourceFileScope scope(settings);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (!scope.ok()) {
    ReportUnsaved();
    return false;
  }
  platform::ResourceHandle res = store.GetOne(kStoredBrushType, id);
  if (res) {
    std::vector<std::uint8_t> old = std::move(res->data);
    res->data = std::move(data);
    if (store.MarkChanged(res) != platform::kResOK) {
      res->data = std::move(old);
      store.Release(res);
      ReportUnsaved();
      return false;
    }
  } else {
    res = store.Add(std::move(data), kStoredBrushType, id, std::string());
    if (!res) {
      ReportUnsaved();
      return false;
    }
  }
  // The file is replaced whole only once the new one is written: the old stays on a failure.
  const bool written = store.UpdateFile(settings) == platform::kResOK;
  if (written) store.Release(res);
  else ReportUnsaved();
  return written;
}

void CSubstitutedBrushTool::StopSubstitute() {
  // The stroke's changes come back into the tool brush before it is stored.
  BrushSubstitution::instance().switchToMain();
  Save(toolBrushId);
  BrushSubstitution::instance().stopSubstitution();
  if (auto bar = docwindow_hooks().brush_property_bar) bar(false);
}

void CSubstitutedBrushTool::Reset(short id) {
  if (!ReadStored(id, true)) GetDefault(toolBrush);
  if (toolBrush.version_number == 0) toolBrush.version_number = kToolBrushVersion;
  Save(id);
}

void save_current_tool_brush() {
  auto* tool = dynamic_cast<CSubstitutedBrushTool*>(CToolSelector::GetCurrentTool());
  if (!tool || tool->ToolBrushIdInUse() == 0) return;
  BrushSubstitution::instance().switchToMain();
  tool->Save(tool->ToolBrushIdInUse());
}

// ---- eraser -----------------------------------------------------------------------------------

DataSource<bool>& CEraserTool::HardMode() {
  static DataSource<bool> source(DataSourceNames::kEraserModeSource, false);
  return source;
}

CEraserTool::CEraserTool() { HardMode().registerForChangeNotifications(this, false); }

CEraserTool::~CEraserTool() {
  if (IDataSource* source = getDataSource()) source->unregisterForChangeNotifications(this);
}

void CEraserTool::SetMode(bool hard) { HardMode().setValue(hard); }

short CEraserTool::EffectiveBrushId() const {
  return HardMode().getValue() == !inverted ? kEraserHardBrush : kEraserSoftBrush;
}

void CEraserTool::SwitchIn() {
  if (!BrushSubstitution::substitutionAllowed(true)) return;
  inverted = false;
  SwitchInInternal();
  ShowModeOnPropertyBar(toolId, HardMode().getValue());
}

void CEraserTool::SwitchInInternal() { SubstituteTo(EffectiveBrushId()); }

void CEraserTool::SwitchOut() {
  if (BrushSubstitution::substitutionAllowed(false)) StopSubstitute();
}

// The brush tool's start leaves the cloner's category first.
void CEraserTool::BeginTool(short previousTool) {
  CBrushTool::BeginTool(previousTool);
  SwitchIn();
}

void CEraserTool::EndTool(short nextTool) {
  CBrushTool::EndTool(nextTool);
  SwitchOut();
}

void CEraserTool::ResetTool() {
  SwitchOut();
  Reset(EffectiveBrushId());
  SwitchInInternal();
}

void CEraserTool::InvertMode(bool inv) {
  if (inv == inverted) return;
  SwitchOut();
  inverted = inv;
  if (CTool* current = CToolSelector::GetCurrentTool())
    if (TsryEditArea* area = TsryEditArea::GetCurrent()) current->EraseGhost(area, false);
  SwitchInInternal();
  ShowModeOnPropertyBar(toolId, !inverted == HardMode().getValue());
}

void CEraserTool::OnTrackCursor(DocEvent const& event) {
  InvertMode(event.modifiers == kDocOptionKey);
  if (!inverted) return CBrushTool::OnTrackCursor(event);
  // Option only swaps the brushes here: the brush tool must not also take it as the dropper.
  DocEvent plain = event;
  plain.modifiers = 0;
  CBrushTool::OnTrackCursor(plain);
}

void CEraserTool::OnMouseDown(DocEvent const& event) {
  InvertMode(event.modifiers == kDocOptionKey);
  if (!inverted) return CBrushTool::OnMouseDown(event);
  DocEvent plain = event;
  plain.modifiers = 0;
  CBrushTool::OnMouseDown(plain);
}

void CEraserTool::GetDefault(BrushDefinition& brush) {
  fill_tool_brush_default(ToolBrushKind::kEraser, brush);
}

void CEraserTool::onSourceChanged(IDataSource const*) {
  SwitchOut();
  inverted = false;
  SwitchIn();
}

// ---- rubber stamp -----------------------------------------------------------------------------

DataSource<bool>& CRubberStampTool::HardMode() {
  static DataSource<bool> source(DataSourceNames::kRubberStampModeSource, false);
  return source;
}

CRubberStampTool::CRubberStampTool() { HardMode().registerForChangeNotifications(this, false); }

CRubberStampTool::~CRubberStampTool() {
  if (IDataSource* source = getDataSource()) source->unregisterForChangeNotifications(this);
}

void CRubberStampTool::SetMode(bool hard) {
  if (HardMode().getValue() != hard) HardMode().setValue(hard);
}

short CRubberStampTool::BrushId() {
  return HardMode().getValue() ? kRubberStampHardBrush : kRubberStampSoftBrush;
}

void CRubberStampTool::SwitchIn() {
  SubstituteTo(BrushId());
  // Building the stamp's brush must not move the clone points the user placed.
  BrushSubstitution& substitution = BrushSubstitution::instance();
  substitution.switchToSubstitution();
  reset_clone_points_on_brush_build = false;
  substitution.switchToMain();
  ShowModeOnPropertyBar(toolId, HardMode().getValue());
}

void CRubberStampTool::SwitchOut() {
  StopSubstitute();
  reset_clone_points_on_brush_build = true;
  set_clone_src_cp_to_corners();
}

void CRubberStampTool::BeginTool(short previousTool) {
  CBrushTool::BeginTool(previousTool);
  SwitchIn();
}

void CRubberStampTool::EndTool(short nextTool) {
  CBrushTool::EndTool(nextTool);
  SwitchOut();
}

void CRubberStampTool::ResetTool() {
  SwitchOut();
  Reset(BrushId());
  SwitchIn();
}

void CRubberStampTool::GetDefault(BrushDefinition& brush) {
  fill_tool_brush_default(ToolBrushKind::kRubberStamp, brush);
}

void CRubberStampTool::onSourceChanged(IDataSource const*) {
  SwitchOut();
  SwitchIn();
}
