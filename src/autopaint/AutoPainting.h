// Auto-painting: the settings of the active document, the styles and the custom style, and what
// auto-playback asks of a run (whether it plays, how many random strokes, the smart strokes).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "autopaint/AutoPaintingRecords.h"
#include "brushengine/core/BrushTracking.h"

// The settings a run reads. A new one takes the style in use (the custom style, else the first
// shipped style, else the built-in settings) and the smart-strokes style it names.
struct AutoPaintingSettings : AutoPaintingSettingsRecord {
  AutoPaintingSettings();
};

// The underpainting's fields that a style sets.
struct UnderpaintingStyleFields {
  std::int32_t smartBlur = 0;
  double smartBlurValue = 0;
  std::int16_t edgeEffect = 0;
};

// The program's style state: the custom style and whether it is in use, the palette's style
// pop-up, and whether start-up has finished and a style has been applied.
struct AutoPaintingStyleState {
  bool isCustomStyle = false;
  AutoPaintingStyle custom_style{};
  bool stylePopupAttached = false;
  short stylePopupValue = 1;
  bool app_loaded = false;
  bool AP_style_is_set = false;
  UnderpaintingStyleFields underpaint;
  // The shipped style folders have been read this run.
  bool autoPaintingRead = false;
  bool smartStrokesRead = false;
  bool instanceBuilt = false;
};
AutoPaintingStyleState& autopainting_style_state();

class AutoPainting {
 public:
  static AutoPainting& instance();

  bool isPlaying() const { return playing; }
  // The strokes one run of auto-playback paints.
  long NumberOfRandomStrokes() const { return random_strokes; }
  void SetNumberOfRandomStrokes(long n) { random_strokes = n > 0 ? n : 1; }
  // The strokes a density lays on a clone source of `width` × `height` pixels: 500 to 50000 a
  // megapixel.
  static float RandomStrokeCount(std::int32_t numberOfStrokes, long width, long height);
  // The working stroke made from the template: pressed, stretched and turned by the settings'
  // ranges, each drawn at random while its switch is on.
  void generateNextStroke();
  // After a stroke while playing: waits (1 - speed) x half a second on the tick clock, polling
  // for a cancel; false when the user cancelled.
  bool YeldToSpeedSettings() const;
  // A recorded stroke as the template and the working stroke; a longer one than the buffers
  // hold keeps its first points. The number of points kept.
  int LoadTemplate(const BrushSavePnt* points, int count);
  const BrushSavePnt* WorkingPoints() const { return working.data(); }
  // The working stroke's buffer, which the stroke driver plays while a run is on.
  BrushSavePnt* WorkingBuffer() { return working.data(); }
  void SetPlaying(bool on) { playing = on; }
  const std::vector<std::string>& StrokeMenu() const { return strokeMenu; }
  int PointCount() const { return pointCount; }
  static constexpr int kStrokeRoom = 1200;
  bool SmartStrokesActive() const { return settings.smartStrokesActive; }
  bool SmartSettingsActive() const { return settings.smartSettingsActive; }

  // The settings, with the stroke name taken from the stroke menu's item; and the settings of a
  // document coming to the front.
  AutoPaintingSettings& GetSettings();
  void SetSettings(const AutoPaintingSettingsRecord& record);

  // Every document's own copy of the settings, by document: a document going to the back keeps
  // the engine's settings, one coming to the front gives them its copy (a new document's is made
  // as new settings are). A document's copy for its file: the engine's while it is in front.
  void DocumentActivated(const void* doc, bool active);
  AutoPaintingSettingsRecord DocumentSettings(const void* doc, bool inFront);
  void SetDocumentSettings(const void* doc, const AutoPaintingSettingsRecord& record, bool inFront);
  void ForgetDocument(const void* doc) { documentSettings.erase(doc); }

  // Styles: a style chosen in the pop-up (its item; `useCustom` takes the custom style), the
  // custom style made and removed, and the changes that turn the style into the custom one.
  void SetAutoPaintingStyle(short item, bool useCustom);
  void UpdateToCurrentAPStyle();
  bool IsCustomAPStyle() const { return autopainting_style_state().isCustomStyle; }
  bool RandomStrokesDlgIsUpdated() const;
  void CreateCustomAPStyle(bool copyCurrent);
  void RemoveCustomAPStyle(short item);
  void UpdateSmartBlurCustomAPStyle();
  void UpdateRandomStrokeCustomAPStyle();
  // The random-stroke values of the style in use (the default style without shipped styles, the
  // custom style while in use, else the pop-up's) into the settings, the stroke name cleared.
  void LoadStyleRandomStrokes();
  static void SetEnableRandomStrokes(bool on);
  static void GetCurrentAutoPaintingStyle(AutoPaintingStyle& style, int n);
  static void GetCurrentSmartStrokesStyle(SmartStrokesStyle& style, int n);

  // The style pop-up: attached by the palette; its value is the 1-based item shown.
  static void AttachStylePopup(short value);
  // The stroke menu's texts, by item from 1, as the palette's stroke pop-up lists them.
  void SetStrokeMenu(std::vector<std::string> items) { strokeMenu = std::move(items); }
  short StrokeItem() const { return strokeItem; }
  void SetStrokeItem(short item) { strokeItem = item; }

  // Back to the state of program start with the lists empty and read again on demand, for tests.
  void ResetForTests();

  // Start-up holds what the documents it opens ask of the engine: the engine's first settings
  // read the style files. While held and the instance is not made yet, Held queues `change`
  // (true) instead of it being run now (false); the first use of the instance, or
  // RunHeldChanges, makes it and runs what waits in the order it was asked.
  static void HoldChanges(bool hold);
  static bool Held(std::function<void()> change);
  static void RunHeldChanges();
  static bool ChangesWaiting();

 private:
  AutoPainting();
  // The shipped style the pop-up's item names (after the custom entry while there is one);
  // the default style when it names none.
  static const AutoPaintingStyle& PopupStyle();

  AutoPaintingSettings settings;
  std::array<BrushSavePnt, kStrokeRoom> templ{};
  std::array<BrushSavePnt, kStrokeRoom> working{};
  int pointCount = 0;
  bool playing = false;
  short strokeItem = 1;
  std::vector<std::string> strokeMenu;
  std::map<const void*, AutoPaintingSettingsRecord> documentSettings;
  long random_strokes = kPlainStrokeCount;
  static constexpr long kPlainStrokeCount = 50;
};

// A mouse button down, Escape or Ctrl+. in the event queue.
bool test_cancel();
