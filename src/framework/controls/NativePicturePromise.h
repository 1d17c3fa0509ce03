#pragma once
// Thumbnails of picture lists (sketchbook pages, layers, applied textures) are made only when a
// list shows them. A list holds promises: small copyable values naming a picture by its key and
// the keeper that can make it. The keeper makes a key's picture on the first request, shares it
// among every promise of that key, counts the holders and destroys the picture when the last one
// gives it back. The owners of the pictures write the keepers (`createPicture`,
// `getReadableString`); `EmptyNativePicturePromiseKeeper` stands behind promises that name nothing.

#include <map>
#include <string>
#include <vector>

namespace Vonti::Tessary::Framework {

class NativePicture;
class NativePicturePromiseKeeper;

class NativePicturePromise {
 public:
  // Key "N/A" of the empty keeper: no picture, an empty display text.
  NativePicturePromise();
  NativePicturePromise(const std::wstring& key, NativePicturePromiseKeeper* keeper);
  // Key and keeper, never the fetched picture: the copy fetches its own share when asked.
  NativePicturePromise(const NativePicturePromise& other);
  // Gives the held picture back first.
  NativePicturePromise& operator=(const NativePicturePromise& other);
  virtual ~NativePicturePromise();

  // The held picture, fetched from the keeper when none is held; a null answer is not kept, so
  // the next call asks again.
  NativePicture* getPicture() const;
  const std::wstring& getKey() const { return key; }
  // The keeper's text for the key (what a list shows as the entry's tool tip).
  std::wstring getDisplay() const;
  // Gives the held picture back and forgets it: the next `getPicture` asks the keeper again.
  void Flush();
  // Same keeper object and same key; the held picture plays no part.
  bool operator==(const NativePicturePromise& other) const;
  bool operator!=(const NativePicturePromise& other) const { return !(*this == other); }

  NativePicturePromiseKeeper* getKeeper() const { return keeper; }
  bool holdsPicture() const { return picture != nullptr; }

 private:
  void giveBack();

  mutable NativePicture* picture = nullptr;
  // The keeper's clean-up count when the picture was fetched: a share from before a clean-up is
  // never given back, so that a new picture made at the old one's address is not taken for it.
  mutable unsigned long fetchedIn = 0;
  std::wstring key;
  NativePicturePromiseKeeper* keeper;
};

// The value of the picture-list data sources.
using NativePicturePromiseList = std::vector<NativePicturePromise>;

class NativePicturePromiseKeeper {
 public:
  struct CountedPicture {
    NativePicture* picture = nullptr;
    int count = 0;
  };

  NativePicturePromiseKeeper() = default;
  NativePicturePromiseKeeper(const NativePicturePromiseKeeper&) = delete;
  NativePicturePromiseKeeper& operator=(const NativePicturePromiseKeeper&) = delete;

  // The key's picture with one more holder; made on demand. A key whose picture cannot be made
  // keeps an entry without a picture, and every later request tries again.
  virtual NativePicture* retrievePicture(const std::wstring& key);
  // One holder less; at none the picture is destroyed and the entry goes. A picture that is not
  // the key's (or none) is ignored.
  virtual void returnPicture(const std::wstring& key, NativePicture* picture);
  virtual std::wstring getReadableString(const std::wstring& key) = 0;
  // Destroys every picture whatever its count.
  virtual ~NativePicturePromiseKeeper();

  // Destroys every picture, held or not, and empties the map (a book that closes throws its
  // pages' pictures away). Promises that still name them are ignored when they give them back.
  void cleanUp();

  const std::map<std::wstring, CountedPicture>& getPictures() const { return pictures; }
  // How many times `cleanUp` has run.
  unsigned long getCleanUps() const { return cleanUps; }

 protected:
  // A new picture for the key, owned by the keeper from then on; null when it cannot be made.
  virtual NativePicture* createPicture(const std::wstring& key) = 0;

 private:
  std::map<std::wstring, CountedPicture> pictures;
  unsigned long cleanUps = 0;
};

class EmptyNativePicturePromiseKeeper : public NativePicturePromiseKeeper {
 public:
  std::wstring getReadableString(const std::wstring&) override { return {}; }

  // The keeper of every default promise, for the whole run.
  static EmptyNativePicturePromiseKeeper mgFaultyKeeper;

 protected:
  NativePicture* createPicture(const std::wstring&) override { return nullptr; }
};

}  // namespace Vonti::Tessary::Framework
