// The image slicer's option dialogs: a GIF slice's colours (with the pack suite's preview, shown
// with the shared colour table when the export uses one), a JPEG slice's quality and smoothing
// (with the suite's compressed preview) and the export settings. Each runs modally; OK keeps the
// choices, Cancel leaves the slice and the instance as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "builtins/slicer/SliceData.h"
#include "builtins/slicer/SlicerExport.h"
#include "palettes/dialogs/DialogHandler.h"
#include "raster/RasterTypes.h"

struct KDWTessaryPackSuite;
struct slider;
class IJPEGPreviewCtrl;

namespace ImageSlicer {

class InstanceData;

constexpr short kGifDialog = 15402, kJpegDialog = 15403, kExportDialog = 15404;
constexpr short kExportStrings = 15404, kStateNameStrings = 15406;
constexpr short kRolloversAlert = 15407, kHighAsciiPathAlert = 15408;
constexpr short kChooseFolderPrompt = 15404;  // of the messages list
constexpr short kBusyCursor = 15401, kArrowCursor = 15400;

// What the pack suite's GIF preview control takes from the dialog.
class IGIFPreviewCtrl {
 public:
  virtual ~IGIFPreviewCtrl() = default;
  virtual void SetParams(int16_t depth_code, bool own_table, int16_t palette, uint8_t dither,
                         uint8_t transparent, uint8_t matte, float gamma) = 0;
  virtual void UpdatePreview() = 0;
  virtual bool DoPreviewMouse(platform::Event const& event) = 0;
};

// The JPEG levels of radio items 3 to 6.
constexpr float kJpegLevels[4] = {1.0f, 0.8f, 0.65f, 0.25f};
// The radio item of the smallest level that is not below q; 2 above 1.0.
short QualityFromSlider(float q);

// What the dialogs need of the host around them.
struct SlicerDialogHost {
  KDWTessaryPackSuite const* pack = nullptr;
  // The host's processing of an event of another window while a dialog runs.
  std::function<void(platform::Event const&)> modal_event;
  // A caution alert with its parameters ^1 and ^2.
  std::function<void(short id, std::string const& p1, std::string const& p2)> caution_alert;
  // The stop alert with the file's name.
  std::function<void(short id, std::string const& name)> stop_alert;
  // The save dialog: prompt, starting folder and name; the chosen path or empty.
  std::function<std::string(std::string const& prompt, std::string const& folder, std::string const& name)>
      save_file;
  // The folder dialog: prompt and starting folder; the chosen folder or empty.
  std::function<std::string(std::string const& prompt, std::string const& start)> choose_folder;
  std::function<void(short id)> set_cursor;
};

class SlicerDialog : public palettes::CDialogHandler {
 public:
  SlicerDialog(short id, InstanceData& d, SlicerDialogHost const& host);
  short OnDeactivate(platform::Event const& event) override;
  void OnEventEditWindow(platform::Event const&, platform::Point) override {}
  void NullEventEditWindow(platform::Event const&, platform::Point) override {}

 protected:
  void Check(short item, bool on) { SetControlValue(item, on ? 1 : 0); }
  // The preview's place, framed: the control draws inside it, and without one it stays empty.
  void FramePreview(short item, cairo_t* cr);
  InstanceData& d_;
  SlicerDialogHost const& host_;
};

class DlgGif : public SlicerDialog {
 public:
  DlgGif(InstanceData& d, int16_t slice, SlicerDialogHost const& host);
  ~DlgGif() override;
  bool HandleItem(short item, cairo_t* cr) override;
  short OnEvent(short item, platform::Event const& event) override;
  bool OnOk() override;
  void OnCancel() override {}
  GifOptions const& options() const { return options_; }

 private:
  void UpdatePreview();
  void ShowTransparency();
  SliceData& slice_;
  GifOptions options_;
  IGIFPreviewCtrl* preview_ = nullptr;
};

class DlgJpeg : public SlicerDialog {
 public:
  DlgJpeg(InstanceData& d, int16_t slice, SlicerDialogHost const& host);
  ~DlgJpeg() override;
  bool HandleItem(short item, cairo_t* cr) override;
  short OnEvent(short item, platform::Event const& event) override;
  bool OnOk() override;
  void OnCancel() override {}
  long quality() const { return quality_; }
  long smoothing() const { return smoothing_; }

 private:
  void UpdatePreview();
  void CheckLevel(short item);
  SliceData& slice_;
  long quality_ = 0, smoothing_ = 0;
  bool progressive_ = false;
  short level_ = 0;
  slider* quality_slider_ = nullptr;
  slider* smoothing_slider_ = nullptr;
  IJPEGPreviewCtrl* preview_ = nullptr;
};

class DlgExport : public SlicerDialog {
 public:
  DlgExport(InstanceData& d, SlicerDialogHost const& host);
  short OnEvent(short item, platform::Event const& event) override;
  bool HandleItem(short item, cairo_t* cr) override;
  bool OnOk() override;
  void OnCancel() override;
  int16_t most_rollovers() const { return most_; }

 private:
  void ShowPaths();
  void EnableStates();
  void CheckNoHighAscii(std::string const& path);
  bool upper_, global_, javascript_;
  int16_t state_;
  std::string html_, images_;
  int16_t most_ = 0;
};

// Warned once per run about a page path outside ASCII; tests start afresh.
void ResetHighAsciiWarning();

}  // namespace ImageSlicer
