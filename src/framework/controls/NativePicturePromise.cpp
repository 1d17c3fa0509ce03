#include "framework/controls/NativePicturePromise.h"

#include "framework/NativePicture.h"

namespace Vonti::Tessary::Framework {

EmptyNativePicturePromiseKeeper EmptyNativePicturePromiseKeeper::mgFaultyKeeper;

NativePicturePromise::NativePicturePromise()
    : key(L"N/A"), keeper(&EmptyNativePicturePromiseKeeper::mgFaultyKeeper) {}

NativePicturePromise::NativePicturePromise(const std::wstring& k, NativePicturePromiseKeeper* owner)
    : key(k), keeper(owner ? owner : &EmptyNativePicturePromiseKeeper::mgFaultyKeeper) {}

NativePicturePromise::NativePicturePromise(const NativePicturePromise& other)
    : key(other.key), keeper(other.keeper) {}

NativePicturePromise& NativePicturePromise::operator=(const NativePicturePromise& other) {
  if (this == &other) return *this;
  giveBack();
  key = other.key;
  keeper = other.keeper;
  return *this;
}

NativePicturePromise::~NativePicturePromise() { giveBack(); }

void NativePicturePromise::giveBack() {
  if (picture && fetchedIn == keeper->getCleanUps()) keeper->returnPicture(key, picture);
  picture = nullptr;
}

NativePicture* NativePicturePromise::getPicture() const {
  if (picture && fetchedIn != keeper->getCleanUps()) picture = nullptr;  // thrown away by a clean-up
  if (!picture) {
    picture = keeper->retrievePicture(key);
    fetchedIn = keeper->getCleanUps();
  }
  return picture;
}

std::wstring NativePicturePromise::getDisplay() const { return keeper->getReadableString(key); }

void NativePicturePromise::Flush() {
  if (fetchedIn == keeper->getCleanUps()) keeper->returnPicture(key, picture);
  picture = nullptr;
}

bool NativePicturePromise::operator==(const NativePicturePromise& other) const {
  return keeper == other.keeper && key == other.key;
}

NativePicturePromiseKeeper::~NativePicturePromiseKeeper() { cleanUp(); }

NativePicture* NativePicturePromiseKeeper::retrievePicture(const std::wstring& key) {
  CountedPicture& entry = pictures[key];
  if (!entry.picture) entry.picture = createPicture(key);
  if (entry.picture) ++entry.count;
  return entry.picture;
}

void NativePicturePromiseKeeper::returnPicture(const std::wstring& key, NativePicture* picture) {
  if (!picture) return;
  const auto it = pictures.find(key);
  if (it == pictures.end() || it->second.picture != picture) return;
  if (it->second.count > 0) --it->second.count;
  if (it->second.count == 0) {
    delete it->second.picture;
    pictures.erase(it);
  }
}

void NativePicturePromiseKeeper::cleanUp() {
  for (auto& [key, entry] : pictures) delete entry.picture;
  pictures.clear();
  ++cleanUps;
}

}  // namespace Vonti::Tessary::Framework
