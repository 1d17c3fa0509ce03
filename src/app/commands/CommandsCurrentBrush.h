#pragma once
// The current preset brush ("current-brush"): the index of one of the eleven preset brushes,
// which the set-brush commands write and the toolbox's brush buttons show. The source listens to
// itself, so that every change selects the preset's variant in the "Scrivelle" category; it is
// persistent, so the program starts with the preset that was current when it last quit. 999
// means that no preset is chosen (a tool took the brush's place); it selects nothing, as does any
// index outside 0 to 10.

#include <string>
#include <string_view>

#include "framework/DataSource.h"

enum eQuillardBrushes : short {
  kQuillardOil = 0,
  kQuillardAcrylic = 1,
  kQuillardWatercolor = 2,
  kQuillardPencil = 3,
  kQuillardChalk = 4,
  kQuillardPen = 5,
  kQuillardCalligraphy = 6,
  kQuillardMarker = 7,
  kQuillardAirbrush = 8,
  kQuillardEraser = 9,
  kQuillardBlender = 10,
  kQuillardNoBrush = 999,
};

// The category of the preset variants, and each preset's variant key by index.
inline constexpr std::string_view kPresetBrushCategory = "Scrivelle";
inline constexpr std::string_view kPresetBrushVariants[] = {
    "Oil",         "Acrylic", "Watercolor", "Pencil", "Chalk",   "Pen",
    "Calligraphy", "Marker",  "Airbrush",   "Eraser", "Blender",
};

class DataSourceCurrentBrush : public Vonti::Tessary::Framework::DataSource<short>,
                               public Vonti::Tessary::Framework::IDataListener {
 public:
  // Made on first call: it reads the stored index (when the registry has been initialised) and
  // selects that preset at once.
  static DataSourceCurrentBrush& getInstance();
  short getCurrentBrush() const { return getValue(); }
  // Stores the index; the listeners, the source itself among them, are told when it changes.
  static void setCurrentBrush(eQuillardBrushes brush);

  // Selects the preset's variant; an index outside 0 to 10 selects nothing.
  void onSourceChanged(const Vonti::Tessary::Framework::IDataSource* source) override;

  // The brush took the settings of `variant` of `category` (from the drawer, a script, a
  // preset): once start-up has selected the stored preset for the last time (`followTheBrush`),
  // the source holds that preset's index, or 999 for a variant that is no preset, so that the
  // controls bound to it show the brush in use and a preset chosen again after another variant
  // selects it. Nothing is selected by this. (Followed earlier, the brushes start-up opens would
  // overwrite the stored index.)
  static void followInstalledVariant(const std::string& category, const std::string& variant);
  void followTheBrush() { follows = true; }
  // Tells the listeners the stored preset again, once the interface that shows it is up. The
  // preset is selected only when another variant is installed: start-up has just installed it,
  // and installing it again would read its files and write its cache for nothing.
  void tellAgain();

 private:
  DataSourceCurrentBrush();
  bool follows = false;
  bool following = false;  // storing what was installed: nothing to select
};
