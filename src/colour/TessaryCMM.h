// The colour-management facade: every request of the program goes through it to the current
// engine. The built-in engine is registered when the facade is first asked for.
#pragma once

#include <vector>

#include "colour/ColourStatus.h"
#include "colour/ITessaryCML.h"

class CTessaryCMM {
 public:
  // A facade without engines (the program's own comes from GetTessaryCMM).
  CTessaryCMM() = default;

  // A null engine is ignored; otherwise it joins the list and becomes the current engine. The
  // engine stays the caller's.
  void RegisterCML(ITessaryCML* engine);
  ITessaryCML* CurrentEngine() const { return current_; }
  // The first registered engine with that identifier, else null.
  ITessaryCML* GetCMMById(int32_t id) const;

  // Starts every registered engine in registration order.
  void Initialize();

  // Without an engine: nothing, kCMNoEngine.
  void MatchPixelsPreview(void const* src, void* dst, int32_t n);
  int32_t OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect);
  bool CreateProfileGroups();
  void FreeAllProfiles();

 private:
  std::vector<ITessaryCML*> engines_;
  ITessaryCML* current_ = nullptr;
};

// The program's facade, made on first use with the built-in engine as its current engine.
CTessaryCMM& GetTessaryCMM();
