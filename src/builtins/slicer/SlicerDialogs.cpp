/*
 * Runs three modal option dialogs over an InstanceData that they hold by reference. The GIF and
 * JPEG dialogs edit working values, feed them to a preview control from the pack suite, and write
 * them to the slice only in OnOk. The export dialog works the other way round: it changes the
 * instance at once, keeps the old settings in its members and puts them back in OnCancel.
 * Constructors fill the controls before events arrive; after that OnEvent maps an item number to a
 * change and HandleItem redraws the custom items.
 */
#include "builtins/slicer/SlicerDialogs.h"

#include <algorithm>

#include "builtins/slicer/InstanceData.h"
#include "builtins/slicer/SlicerExport.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/controls/JPEGPreviewCtrl.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "platform/dialogs/Dialog.h"
#include "plugins/TessaryPackSuite.h"

namespace ImageSlicer {

using namespace palettes;

namespace {

constexpr short kOk = 1;
constexpr short kSliderLabels = 2, kQualityLabel = 150, kSmoothingLabel = 151, kWidestLabel = 59;
constexpr long kOne = 65536;

std::string Entry(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  return text.ToUTF8();
}

// 16.16 fixed point, rounded by the added half: 0.25 gives 16384 and 0.65 gives 42598. The half
// rounds correctly only for values that are not negative.
long ToFixed(double v) { return long(v * kOne + 0.5); }

struct HighAsciiWarning {
  bool told = false;
};
// A function-local static, so one flag is shared by every export dialog of the run until
// ResetHighAsciiWarning clears it.
HighAsciiWarning& high_ascii_warning() {
  static HighAsciiWarning w;
  return w;
}

// The name after the last "/": the part the save dialog offers.
std::string NameOf(std::string const& path) {
  size_t const slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
// Keeps the final slash, so "/site/page.html" gives "/site/"; a path without a slash gives an
// empty folder.
std::string FolderOf(std::string const& path) {
  size_t const slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void ResetHighAsciiWarning() { high_ascii_warning().told = false; }

short QualityFromSlider(float q) {
  for (int i = 3; i >= 0; --i)
    if (kJpegLevels[i] >= q) return short(3 + i);
  return 2;
}

// Both d and host are kept as references, so they must outlive the dialog.
SlicerDialog::SlicerDialog(short id, InstanceData& d, SlicerDialogHost const& host)
    : CDialogHandler(id, nullptr, nullptr), d_(d), host_(host) {}

short SlicerDialog::OnDeactivate(platform::Event const& event) {
  if (host_.modal_event) host_.modal_event(event);
  return 0;
}

void SlicerDialog::FramePreview(short item, cairo_t* cr) {
  if (!dialog() || !cr) return;
  platform::Rect const r = dialog()->itemRect(item);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_set_line_width(cr, 1);
  // The half-pixel inset centres a one-unit line on whole pixels: at x 10 and width 100 the
  // outline runs from 10.5 to 109.5 and covers pixels 10 to 109, inside the item.
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// GIF options.

DlgGif::DlgGif(InstanceData& d, int16_t slice, SlicerDialogHost const& host)
    : SlicerDialog(kGifDialog, d, host), slice_(*d.GetSlice(slice)) {
  // A working copy, so edits stay out of the slice until OnOk; a slice without GIF options starts
  // from the defaults.
  if (slice_.gifOptions) options_ = *slice_.gifOptions;
  if (!dialog()) return;
  // Radio items 4 to 11 stand for depth codes 2 to 9, hence the offset of 2 here and in OnEvent.
  Check(short(options_.depth_code + 2), true);
  Check(options_.option[0] ? 13 : 12, true);
  ShowTransparency();
  Check(options_.option[2] ? 15 : 16, true);
  Check(18, options_.option[3] != 0);
  AddHandler(3);
  Rect r = SlicePictureRect(d, slice);
  void* control = nullptr;
  // The preview is optional: without the suite, without this entry or on a nonzero result preview_
  // stays null, and the dialog works on without it.
  if (host.pack && host.pack->kdwGetGIFPreviewCtrl &&
      host.pack->kdwGetGIFPreviewCtrl(static_cast<cruiser*>(d.floater), &r, dialog(), 3, &control) == 0)
    preview_ = static_cast<IGIFPreviewCtrl*>(control);
  UpdatePreview();
}

DlgGif::~DlgGif() { delete preview_; }

bool DlgGif::HandleItem(short item, cairo_t* cr) {
  if (item != 3) return false;
  FramePreview(item, cr);
  return true;
}

// Items 15 and 16 choose option[2], which can be changed only while option[1] is on, so they are
// enabled and disabled with it.
void DlgGif::ShowTransparency() {
  Check(14, options_.option[1] != 0);
  for (short item : {short(15), short(16)}) options_.option[1] ? Enable(item) : Disable(item);
}

// Called after each change that the preview shows. The shared table choice is read afresh from the
// instance, as this dialog has no control for it.
void DlgGif::UpdatePreview() {
  options_.use_global_table = d_.globalColorTable;
  if (!preview_) return;
  // The shared table must be built before the control redraws and is cleared straight after, so it
  // exists in the suite only during this redraw.
  if (options_.use_global_table && host_.pack) PrepareColorTable(d_, *host_.pack);
  preview_->SetParams(options_.depth_code, options_.depth_code == 9, 5, options_.option[0],
                      options_.option[1], options_.option[2], 2.0f);
  preview_->UpdatePreview();
  if (options_.use_global_table && host_.pack && host_.pack->kdwClearGlobalColorTable)
    host_.pack->kdwClearGlobalColorTable();
}

short DlgGif::OnEvent(short item, platform::Event const& event) {
  if (item >= 4 && item <= 11) {
    // The old radio item has to be unchecked while depth_code still names it.
    Check(short(options_.depth_code + 2), false);
    options_.depth_code = int16_t(item - 2);
    Check(item, true);
  } else if (item == 12 || item == 13) {
    options_.option[0] = !options_.option[0];
    Check(13, options_.option[0]);
    Check(12, !options_.option[0]);
  } else if (item == 14) {
    options_.option[1] = !options_.option[1];
    ShowTransparency();
  } else if (item == 15 || item == 16) {
    options_.option[2] = !options_.option[2];
    Check(15, options_.option[2]);
    Check(16, !options_.option[2]);
  } else if (item == 18) {
    options_.option[3] = !options_.option[3];
    Check(18, options_.option[3]);
    // option[3] is not among the values SetParams takes, so the preview need not be redrawn.
    return 0;
  } else if (item == 3) {
    if (preview_) preview_->DoPreviewMouse(event);
    return 0;
  } else {
    return 0;
  }
  UpdatePreview();
  return 0;
}

// Copies the working values field by field into the slice's own options object. A slice that has
// none stays without, and the dialog still closes with success.
bool DlgGif::OnOk() {
  if (!slice_.gifOptions) return true;
  GifOptions& o = *slice_.gifOptions;
  o.depth_code = options_.depth_code;
  std::copy(std::begin(options_.option), std::end(options_.option), o.option);
  o.use_global_table = options_.use_global_table;
  o.value = options_.value;
  return true;
}

// JPEG options.

DlgJpeg::DlgJpeg(InstanceData& d, int16_t slice, SlicerDialogHost const& host)
    : SlicerDialog(kJpegDialog, d, host), slice_(*d.GetSlice(slice)) {
  // The values are set before the test for a missing dialog, so quality() and smoothing() hold the
  // slice's settings even when no window could be made.
  JpegOptions const o = slice_.jpegOptions ? *slice_.jpegOptions : JpegOptions{};
  quality_ = ToFixed(o.quality);
  smoothing_ = ToFixed(o.smoothing);
  progressive_ = o.progressive != 0;
  if (!dialog()) return;
  slider_space_ind(kSliderLabels, kWidestLabel, 0, 0);
  quality_slider_ =
      MakeSlider(7, 0, 1, quality_, Entry(kSliderLabels, kQualityLabel).c_str(), percent_report_proc, 0.01);
  smoothing_slider_ = MakeSlider(8, 0, 1, smoothing_, Entry(kSliderLabels, kSmoothingLabel).c_str(),
                                 percent_report_proc, 0.01);
  AddHandler(7);
  AddHandler(8);
  AddHandler(11);
  CheckLevel(QualityFromSlider(o.quality));
  Check(9, progressive_);
  Rect r = SlicePictureRect(d, slice);
  void* control = nullptr;
  if (host.pack && host.pack->kdwGetJPEGPreviewCtrl &&
      host.pack->kdwGetJPEGPreviewCtrl(static_cast<cruiser*>(d.floater), &r, dialog(), 11, &control) == 0)
    preview_ = static_cast<IJPEGPreviewCtrl*>(control);
  UpdatePreview();
}

// The dialog owns both sliders and the preview control; each may be null if construction stopped
// early.
DlgJpeg::~DlgJpeg() {
  if (quality_slider_) dispose_slider(quality_slider_);
  if (smoothing_slider_) dispose_slider(smoothing_slider_);
  delete preview_;
}

bool DlgJpeg::HandleItem(short item, cairo_t* cr) {
  if (item == 7 && quality_slider_) draw_slider(quality_slider_);
  else if (item == 8 && smoothing_slider_) draw_slider(smoothing_slider_);
  else if (item == 11) FramePreview(item, cr);
  else return false;
  return true;
}

// Keeps at most one level radio checked by remembering the last item in level_. An item below 3
// means that no level fits, so nothing is checked.
void DlgJpeg::CheckLevel(short item) {
  if (level_) Check(level_, false);
  level_ = item;
  if (item >= 3) Check(item, true);
}

// Turns the fixed-point values back into fractions: 32768 becomes 0.5. The progressive choice is
// not passed, which is why item 9 returns from OnEvent before reaching this.
void DlgJpeg::UpdatePreview() {
  if (preview_) preview_->SetParams(float(quality_) / kOne, float(smoothing_) / kOne);
}

short DlgJpeg::OnEvent(short item, platform::Event const& event) {
  // Only a mouse press starts tracking. The position is made relative to the dialog's content, and
  // Point takes the vertical coordinate first.
  auto track = [&](slider* s) {
    if (!s || event.type != platform::EventType::MouseDown || !dialog()) return;
    platform::Rect const c = dialog()->contentBounds();
    Point where{short(event.where.y - c.y), short(event.where.x - c.x)};
    track_slider(s, &where);
  };
  if (item == 7) {
    track(quality_slider_);
    // Worked out after tracking, so that the radio items follow the slider's new value.
    CheckLevel(QualityFromSlider(float(quality_) / kOne));
  } else if (item == 8) {
    track(smoothing_slider_);
  } else if (item == 9) {
    progressive_ = !progressive_;
    Check(9, progressive_);
    return 0;
  } else if (item >= 3 && item <= 6) {
    // The opposite direction: a level sets the value and then moves the slider to it. Item 5, for
    // example, is kJpegLevels[2], or 0.65.
    CheckLevel(item);
    quality_ = ToFixed(kJpegLevels[item - 3]);
    if (quality_slider_) set_slider(quality_slider_, quality_);
  } else {
    return 0;
  }
  UpdatePreview();
  return 0;
}

bool DlgJpeg::OnOk() {
  if (!slice_.jpegOptions) return true;
  slice_.jpegOptions->quality = float(quality_) / kOne;
  slice_.jpegOptions->smoothing = float(smoothing_) / kOne;
  slice_.jpegOptions->progressive = progressive_ ? 1 : 0;
  return true;
}

// Export settings.

DlgExport::DlgExport(InstanceData& d, SlicerDialogHost const& host)
    : SlicerDialog(kExportDialog, d, host),
      upper_(d.upperCaseTags),
      global_(d.globalColorTable),
      javascript_(d.useJavaScript),
      state_(d.exportState),
      html_(d.htmlFile),
      images_(d.imagesFolder) {
  // The highest rollover count of all slices decides which states can be exported. With none,
  // JavaScript is switched off in the instance; the initializer list has already saved the earlier
  // setting for OnCancel.
  for (int16_t n = 1; n <= d.NbSlices(); ++n) most_ = std::max(most_, d.GetSlice(n)->rollovers);
  if (d.useJavaScript && most_ == 0) d.useJavaScript = false;
  if (!dialog()) return;
  AddHandler(13);
  AddHandler(14);
  AddHandler(15);
  ShowPaths();
  Check(5, d.upperCaseTags);
  Check(12, d.globalColorTable);
  Check(8, d.useJavaScript);
  most_ >= 1 ? Enable(8) : Disable(8);
  if (d.exportState >= 0 && d.exportState <= 2) Check(short(9 + d.exportState), true);
  EnableStates();
  // Items 9 to 11 are states 0 to 2, and states beyond most_ are hidden: a count of 1 hides item
  // 11, a count of 0 hides 10 and 11.
  for (short item = short(10 + most_); item <= 11; ++item) Hide(item);
}

void DlgExport::ShowPaths() {
  SetText(3, d_.htmlFile);
  SetText(6, d_.imagesFolder);
}

void DlgExport::EnableStates() {
  bool const on = d_.useJavaScript && most_ > 0;
  for (short item = 9; item <= 11; ++item) on ? Enable(item) : Disable(item);
}

// The flag is set only when a path really has a byte of 128 or more, so plain ASCII paths do not
// use up the single warning.
void DlgExport::CheckNoHighAscii(std::string const& path) {
  if (high_ascii_warning().told) return;
  if (std::none_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; }))
    return;
  high_ascii_warning().told = true;
  if (host_.caution_alert) host_.caution_alert(kHighAsciiPathAlert, path, {});
}

bool DlgExport::HandleItem(short item, cairo_t* cr) {
  if (item < 13 || item > 15) return false;
  FrameTitledBox(item, false, cr);
  return true;
}

short DlgExport::OnEvent(short item, platform::Event const&) {
  switch (item) {
    case 4: {
      if (!host_.save_file) break;
      std::string const chosen =
          host_.save_file(Entry(kExportStrings, 2), FolderOf(d_.htmlFile), NameOf(d_.htmlFile));
      if (chosen.empty()) break;
      d_.htmlFile = chosen;
      // A new page path also moves the images folder to the page's folder, replacing any earlier
      // choice.
      d_.imagesFolder = FolderOf(chosen);
      CheckNoHighAscii(d_.htmlFile);
      ShowPaths();
      break;
    }
    case 5:
      d_.upperCaseTags = !d_.upperCaseTags;
      Check(5, d_.upperCaseTags);
      break;
    case 7: {
      // The typed folder is taken over first: it is where the folder dialog starts, and it stays
      // in force if that dialog is cancelled.
      d_.imagesFolder = GetText(6);
      if (!host_.choose_folder) break;
      std::string chosen = host_.choose_folder(Entry(1, kChooseFolderPrompt), d_.imagesFolder);
      if (chosen.empty()) break;
      if (chosen.back() != '/') chosen += '/';
      d_.imagesFolder = chosen;
      ShowPaths();
      break;
    }
    case 8:
      d_.useJavaScript = !d_.useJavaScript;
      Check(8, d_.useJavaScript);
      EnableStates();
      break;
    case 9:
    case 10:
    case 11:
      // An exportState outside 0 to 2 has no radio item, so there is nothing to uncheck.
      if (d_.exportState >= 0 && d_.exportState <= 2) Check(short(9 + d_.exportState), false);
      d_.exportState = int16_t(item - 9);
      Check(item, true);
      break;
    case 12:
      d_.globalColorTable = !d_.globalColorTable;
      Check(12, d_.globalColorTable);
      break;
    default:
      break;
  }
  return 0;
}

// Runs the whole export before the dialog may close. A failure returns false after the cursor is
// restored; ExportAll has already shown the alert, so none is added here.
bool DlgExport::OnOk() {
  if (host_.set_cursor) host_.set_cursor(kBusyCursor);
  ExportHost export_host;
  export_host.pack = host_.pack;
  export_host.stop_alert = host_.stop_alert;
  int32_t const result = ExportAll(d_, export_host);
  if (host_.set_cursor) host_.set_cursor(kArrowCursor);
  if (result != 0) return false;
  if (most_ > 0 && d_.useJavaScript && host_.caution_alert) {
    std::string const name =
        d_.exportState >= 0 && d_.exportState <= 2 ? Entry(kStateNameStrings, short(d_.exportState + 1)) : "";
    // The second parameter counts the normal state too: two rollovers are reported as 3.
    host_.caution_alert(kRolloversAlert, name, std::to_string(most_ + 1));
  }
  return true;
}

// Needed because OnEvent and the constructor write straight into the instance.
void DlgExport::OnCancel() {
  d_.upperCaseTags = upper_;
  d_.globalColorTable = global_;
  d_.useJavaScript = javascript_;
  d_.exportState = state_;
  d_.htmlFile = html_;
  d_.imagesFolder = images_;
}

}  // namespace ImageSlicer
