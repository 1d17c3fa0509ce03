// The documents a test makes or reads, disposed when it ends, and the program's resource file held
// open meanwhile (the reader's alerts and texts come from it).
#pragma once

#include <vector>

#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "picture/model/Canvas.h"
#include "selection/masks/MaskList.h"

namespace doctest {

class KeptDocuments {
 public:
  KeptDocuments()
      : file_(platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc",
                                                           platform::kResPermRead)) {}
  ~KeptDocuments() { DisposeAll(); }
  KeptDocuments(const KeptDocuments&) = delete;
  KeptDocuments& operator=(const KeptDocuments&) = delete;

  bool ResourcesOpen() const { return file_ > 0; }
  canvas* Keep(canvas* doc) {
    made_.push_back(doc);
    return doc;
  }
  // Disposes the documents and closes the resource file (before what they depend on ends).
  void DisposeAll() {
    for (canvas* doc : made_)
      if (doc) {
        dispose_mask_params(doc);
        doc->Dispose();
      }
    made_.clear();
    if (file_ > 0) platform::ResourceStore::Instance().CloseFile(file_);
    file_ = 0;
  }

 private:
  std::vector<canvas*> made_;
  short file_ = 0;
};

}  // namespace doctest
