#pragma once
// The item factory turns the interface description files into trees of framework objects. Each
// control class registers a creator under its element name; the factory reads a file, creates
// one object per element inside the "tessary-ui" root through the creator of its name, hands it
// the element's attributes and drives its create cycle. At start-up it reads every ".xml" file of
// the interface folder and keeps the top-level objects; dialogs load their own files on demand
// (`loadLocal`) and own what they get. Messages to every object go through `notify`.
//
// Gating attributes, tested before an element's object is made: "os" (when given) must be "mac"
// or "mac-leopard"; "enable-key" (when given) must name a Boolean user default that is true.
// An element that is not created passes its child elements to the nearest created ancestor.

#include <list>
#include <map>
#include <string>
#include <vector>

#include "framework/FrameworkObject.h"

class TKVStringUTF8;

namespace Vonti::Tessary::Framework {

class IObjectCreator {
 public:
  virtual ~IObjectCreator() = default;
  virtual IFrameworkObject* create(IFrameworkObject* parent) = 0;
};

// One static creator per element name; a later registration of the name wins.
template <class T>
class ObjectCreator : public IObjectCreator {
 public:
  explicit ObjectCreator(const std::string& elementName);
  IFrameworkObject* create(IFrameworkObject* parent) override { return new T(parent); }
};

// Whether an element with this "os" value is made here: "mac", and "mac-leopard", which asks for
// a newer system than the oldest one this program knows (this one counts as the newest).
bool checkOS(const char* value);

class ItemFactory {
 public:
  virtual ~ItemFactory();

  // The factory, made on first use (creators register during static initialisation).
  static ItemFactory* instance();
  static void registerObject(const std::string& elementName, IObjectCreator* creator);
  // Loads every description file of the interface folder; the top-level objects are kept.
  static void initialize();
  // `initialize`, then "application-loaded".
  static void reinitialize();
  // Deletes every kept top-level object; the creators stay.
  static void shutdown();
  // Deletes the factory and what it keeps.
  static void finalize();

  // Null when the name has no creator.
  IFrameworkObject* createObject(const std::string& elementName, IFrameworkObject* parent);
  // Gated, then created and given its attributes; null when gated out or without a creator.
  IFrameworkObject* createObject(const std::string& elementName, IFrameworkObject* parent,
                                 std::map<std::string, std::string>& attributes);
  // Reads one file. False when it cannot be opened or is not well formed; what was made before
  // the error stays (kept when `registerTopLevel`), and the error is reported once.
  bool load(const TKVStringUTF8& path, bool registerTopLevel);
  // Reads a file whose objects the caller owns: the top-level object of the last element
  // created, or null when the file could not be read or made nothing.
  IFrameworkObject* loadLocal(const TKVStringUTF8& path);
  // To every kept top-level object, in order, and down its tree.
  void notify(const std::string& message, std::map<std::string, std::string>& parameters);
  void notify(const std::string& message);
  std::list<IFrameworkObject*>& getContainers() { return containers; }
  // Whether an element name has a creator.
  bool isRegistered(const std::string& elementName) const;

  // The reader's start-tag and end-tag callbacks; the factory is the user data.
  static void readXMLNodeStart(void* factory, const char* name, const char** attributes);
  static void readXMLNodeEnd(void* factory, const char* name);

 private:
  ItemFactory() = default;
  void deleteContainers();

  std::map<std::string, IObjectCreator*> creators;
  std::list<IFrameworkObject*> containers;
  IFrameworkObject* current = nullptr;
  IFrameworkObject* lastCreated = nullptr;
  bool registerContainers = true;
  bool insideRoot = false;
  // For each open element, whether its start tag made an object.
  std::vector<bool> created;
  // The top-level objects of the file being read that nobody keeps yet (a `loadLocal`).
  std::vector<IFrameworkObject*> unkept;
  // The file being read, and how deep inside a refused element the reader is (0: not inside).
  std::string currentFile;
  int refusedDepth = 0;
  static inline ItemFactory* mpInstance = nullptr;
};

template <class T>
ObjectCreator<T>::ObjectCreator(const std::string& elementName) {
  ItemFactory::registerObject(elementName, this);
}

}  // namespace Vonti::Tessary::Framework
