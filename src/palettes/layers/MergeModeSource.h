// The framework's merge-mode control and the layers' composite method kept in step: the source
// "current-merge-mode" holds the key of the method ("alg_multiply"); a new key from the control is
// applied to the current layer, with its undo step and recording, and a method chosen elsewhere
// (the card's pop-up, a layer made current) only shows as its key.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/DataSource.h"

namespace palettes {

constexpr const char* kCurrentMergeModeSource = "current-merge-mode";

class MergeModeSource : public Vonti::Tessary::Framework::IDataListener {
 public:
  MergeModeSource();
  ~MergeModeSource() override;
  void onSourceChanged(const Vonti::Tessary::Framework::IDataSource* source) override;
  Vonti::Tessary::Framework::DataSource<std::wstring>& source() { return source_; }
  // The key of a method set elsewhere, shown without applying it again.
  void show(std::string_view key);

 private:
  Vonti::Tessary::Framework::DataSource<std::wstring> source_;
  bool showing_ = false;
};

// Made and registered at start-up (its first notice finds no document and changes nothing);
// the picture model's merge mode then reaches it. Finishing it lets it go again.
void start_merge_mode_source();
void finish_merge_mode_source();
MergeModeSource* merge_mode_source();

}  // namespace palettes
