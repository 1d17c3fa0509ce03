// A scratch folder of its own for a case that works on library files, removed with everything
// in it when the case ends, and the libraries' state put back as it was (their files closed).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/ResourceStore.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/gradients/RampScan.h"
#include "ScopedFlippers.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"

class MaterialScratch {
 public:
  MaterialScratch() {
    static int made = 0;
    folder_ = ScratchRoot() / ("jot-materials-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    paper_library = PaperLibraryState{};
    gradient_library = GradientLibraryState{};
    materials_state = MaterialsState{};
    gradient_state = GradientState{};
  }
  ~MaterialScratch() {
    // The per-paper settings go into the case's own library before it closes.
    GrainStateArchiver::finalize();
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    for (std::int16_t file : {paper_library.file, gradient_library.file})
      if (file != -1) store.CloseFile(file);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  MaterialScratch(const MaterialScratch&) = delete;
  MaterialScratch& operator=(const MaterialScratch&) = delete;

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  std::string folder() const { return folder_.string(); }

 private:
  ScopedFlippers flippers_;
  ScopedRestore<PaperLibraryState> keepPapers_{paper_library};
  ScopedRestore<GradientLibraryState> keepGradients_{gradient_library};
  ScopedRestore<MaterialsState> keepGrain_{materials_state};
  ScopedRestore<GradientState> keepGradient_{gradient_state};
  ScopedRestore<RampScanState> keepScan_{ramp_scan_state};
  std::filesystem::path folder_;
};
