// The three commands of the filter-module host: a filter on the current layer or canvas (undo
// kind 77, recorded as a "plugin_filter" token), an acquire that opens a new document, an export
// of the document's composite. A TPSPlugin is the menu item's object of one module.
#pragma once

#include <cstdint>

#include "plugins/ForeignPlugin.h"
#include "plugins/compat/ImageInfo.h"

struct sPluginInfo;

class TPSPlugin : public ForeignPlugin {
 public:
  explicit TPSPlugin(sPluginInfo* info) : info_(info) {}
  int32_t DoFilter(canvas* doc, char** parameters) override;
  int32_t DoAcquire(canvas*& doc) override;
  int32_t DoExport(canvas* doc) override;
  sPluginInfo* info() const { return info_; }

 private:
  sPluginInfo* info_;
};

constexpr short kUndoPluginFilter = 77;
constexpr int32_t kHostSerialNumber = 19'880'101;

int32_t ExecutePSFilterPlugin(sPluginInfo* info, bool, sImageInfo* image, bool* ok, bool* applyMask,
                              char** parameters);
int32_t ExecutePSAcquirePlugin(sPluginInfo* info, bool getPixels, sImageInfo* image, bool* ok);
int32_t ExecutePSExportPlugin(sPluginInfo* info, sImageInfo* image);

int16_t Get_FilterCase(bool isLayer, bool preserveTransparency, bool hasSelection);
// False only for the one filter whose parameters must not be recorded (by category and name, both
// length-prefixed; a prefix of either reference, the empty string included, matches).
bool Recordable(const unsigned char* category, const unsigned char* name);
void RepaintBackground();

// Options of the acquire run.
struct PSAcquireOptions {
  bool AcceptFirstImageAndIgnoreTheRest = true;
  bool AlwaysSavePSImportedImagesToTempFile = false;
};
PSAcquireOptions& ps_acquire_options();
