/*
 * Builds trees of framework objects from XML description files, while expat is still parsing them.
 * The start handler creates an object under `current` and descends into it; the end handler
 * finishes it and climbs back to its parent. `created` holds one flag per open element, so that
 * both handlers agree on which elements made an object. Top-level objects go to `containers`,
 * which the factory owns, or to `unkept`, from which `loadLocal` hands one tree to its caller.
 * This state lives in the factory and is reset by `load`, so one load must end before the next
 * begins.
 */
#include "framework/ItemFactory.h"

#include "framework/AttributeText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <memory>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <expat.h>

#include "framework/DataSourceSerializer.h"
#include "framework/ElementRefusal.h"
#include "framework/FrameworkHost.h"
#include "framework/controls/ControlCreators.h"
#include "framework/Messages.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {

namespace {

const char* const kRootElement = "tessary-ui";

// A name ending in ".xml", in any case; a name that is only a leading dot and "xml" has no
// extension.
bool IsDescriptionName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // The last dot and what follows must be four characters: "panel.XML" has its dot at 5 of 9 and
  // passes, while "a.xml.bak" passes here too but fails the comparison below.
  if (dot == std::string_view::npos || dot == 0 || name.size() - dot != 4) return false;
  return std::equal(name.begin() + long(dot), name.end(), ".xml",
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The description files in `folder` (a link counts as what it leads to), as paths within it.
std::vector<std::string> DescriptionFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return files;
  // `back` needs a non-empty name; an empty one has already failed in `opendir`.
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !IsDescriptionName(name)) continue;
    std::string path = prefix + std::string(name);
    bool isFolder = entry->d_type == DT_DIR;
    // A file system may leave the type unknown, and a link says nothing of its target, so `stat`
    // decides. When it fails, as for a dangling link, the path stays in the list and the load
    // reports it.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      isFolder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    if (!isFolder) files.push_back(std::move(path));
  }
  ::closedir(dir);
  return files;
}

// Reads the file as Latin-1, whatever its declaration says; false when it cannot be opened or is
// not well formed, with `problem` saying where. Plain reads: a stream would set up its locale for
// each file.
bool ParseXML(const std::string& path, XML_StartElementHandler start, XML_EndElementHandler end,
              void* userData, std::string& problem) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = "it cannot be opened";
    return false;
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } const closer{fd};
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("ISO-8859-1"),
                                                                 XML_ParserFree);
  if (!parser) {
    problem = "no memory to read it";
    return false;
  }
  XML_SetUserData(parser.get(), userData);
  XML_SetElementHandler(parser.get(), start, end);
  // The files are small: read whole, they are parsed in one go (a piece at a time, the parser
  // would copy each piece's unfinished end to go on from).
  std::string text;
  char block[8192];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    // A read interrupted by a signal is tried again, not taken for a failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = "it cannot be read";
      return false;
    }
    if (got == 0) break;
    text.append(block, std::size_t(got));
  }
  if (text.size() > std::size_t(INT_MAX) ||
      XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), true) == XML_STATUS_ERROR) {
    problem = "line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
              XML_ErrorString(XML_GetErrorCode(parser.get()));
    return false;
  }
  return true;
}

// Climbs to the object without a parent; null gives null.
IFrameworkObject* TopOf(IFrameworkObject* object) {
  while (object && object->getParentPtr()) object = object->getParentPtr();
  return object;
}

}  // namespace

// The match is exact and case-sensitive, and null matches nothing. An empty "os" attribute never
// gets here: `createObject` takes it as no restriction.
bool checkOS(const char* value) {
  if (!value) return false;
  return std::strcmp(value, "mac") == 0 || std::strcmp(value, "mac-leopard") == 0;
}

ItemFactory::~ItemFactory() { deleteContainers(); }

ItemFactory* ItemFactory::instance() {
  if (!mpInstance) {
    // Set before the creators register: `registerObject` calls `instance` itself and has to find
    // this object.
    mpInstance = new ItemFactory;
    registerControlCreators();
  }
  return mpInstance;
}

void ItemFactory::registerObject(const std::string& elementName, IObjectCreator* creator) {
  // A later creator for the same name replaces the earlier one.
  instance()->creators[elementName] = creator;
}

void ItemFactory::initialize() {
  auto folderOf = framework_host_hooks().interface_folder;
  const std::string folder = folderOf ? folderOf() : std::string();
  if (folder.empty()) return;
  std::vector<std::string> files = DescriptionFilesIn(folder);
  // By name, so that every run reads them alike; no file may depend on another all the same.
  std::sort(files.begin(), files.end());
  // The result is not needed: `load` has already warned of a damaged file, and the remaining files
  // are still read.
  for (const std::string& file : files) instance()->load(TKVStringUTF8(file), true);
}

// Adds to the containers already held; only `shutdown` or `finalize` drops them. The message goes
// out once all files are read, so it reaches old and new containers alike.
void ItemFactory::reinitialize() {
  initialize();
  instance()->notify(Messages::kApplication_FinishedLoading);
}

// Keeps the instance and its creators, so `initialize` can follow; after `finalize` the next
// `instance` call starts afresh.
void ItemFactory::shutdown() { instance()->deleteContainers(); }

void ItemFactory::finalize() {
  delete mpInstance;
  mpInstance = nullptr;
}

void ItemFactory::deleteContainers() {
  for (IFrameworkObject* container : containers) delete container;
  // The destructor comes through here again after a `shutdown`; pointers left in the list would be
  // deleted twice.
  containers.clear();
}

bool ItemFactory::isRegistered(const std::string& elementName) const {
  const auto it = creators.find(elementName);
  // The creator is tested as well as the entry, because `createObject` leaves a null entry behind
  // for each unknown name it is asked for.
  return it != creators.end() && it->second;
}

IFrameworkObject* ItemFactory::createObject(const std::string& elementName, IFrameworkObject* parent) {
  IObjectCreator* creator = creators[elementName];
  return creator ? creator->create(parent) : nullptr;
}

IFrameworkObject* ItemFactory::createObject(const std::string& elementName, IFrameworkObject* parent,
                                            std::map<std::string, std::string>& attributes) {
  // Both conditions are tested before construction, since a new `Object` enters itself in its
  // parent's children at once.
  const std::string os = Attribute(attributes, "os");
  if (!os.empty() && !checkOS(os.c_str())) return nullptr;
  const std::string key = Attribute(attributes, "enable-key");
  if (!key.empty() && !DataSourceSerializer::Instance()->ReadUserDefault(key)) return nullptr;
  IFrameworkObject* object = createObject(elementName, parent);
  if (object) object->initializeAttributes(attributes);
  return object;
}

bool ItemFactory::load(const TKVStringUTF8& path, bool registerTopLevel) {
  current = nullptr;
  lastCreated = nullptr;
  insideRoot = false;
  registerContainers = registerTopLevel;
  created.clear();
  unkept.clear();
  const std::string file = path.ToUTF8();
  currentFile = file;
  refusedDepth = 0;
  std::string problem;
  // Objects are built during the parse, so those made before an error are already in `containers`
  // or `unkept` when this returns false.
  const bool read = ParseXML(file, readXMLNodeStart, readXMLNodeEnd, this, problem);
  if (!read) framework_warn(FrameworkMessage::InterfaceFileDamaged, file, problem);
  // A parse that broke off leaves its open elements here. `lastCreated` and `unkept` stay, as
  // `loadLocal` reads them next.
  current = nullptr;
  created.clear();
  return read;
}

IFrameworkObject* ItemFactory::loadLocal(const TKVStringUTF8& path) {
  const bool read = load(path, false);
  std::vector<IFrameworkObject*> made;
  made.swap(unkept);
  // The caller owns one tree: the one of the last element created (or, when the last elements
  // made nothing, the last tree). Nobody could reach the others.
  IFrameworkObject* top = nullptr;
  // With top-level elements A and then B, B is returned and A deleted. After a failed read `top`
  // stays null, so the loop deletes everything.
  if (read) top = lastCreated ? TopOf(lastCreated) : (made.empty() ? nullptr : made.back());
  for (IFrameworkObject* object : made)
    if (object != top) delete object;
  return top;
}

void ItemFactory::notify(const std::string& message, std::map<std::string, std::string>& parameters) {
  for (IFrameworkObject* container : containers)
    if (auto* object = dynamic_cast<Object*>(container)) object->notify(message, parameters);
}

void ItemFactory::notify(const std::string& message) {
  std::map<std::string, std::string> none;
  notify(message, none);
}

void ItemFactory::readXMLNodeStart(void* userData, const char* name, const char** attributes) {
  auto* factory = static_cast<ItemFactory*>(userData);
  if (!factory) return;
  factory->lastCreated = nullptr;
  // Counts the open elements of a refused subtree: the refused one sets 1, a child makes it 2, the
  // child's end 1 and its own end 0, after which its siblings are read normally.
  if (factory->refusedDepth > 0) {
    ++factory->refusedDepth;
    factory->created.push_back(false);
    return;
  }
  if (!factory->insideRoot) {
    if (name && std::strcmp(name, kRootElement) == 0) factory->insideRoot = true;
    // Elements outside the root, and the root itself, make nothing but still need a flag for their
    // end tag to remove.
    factory->created.push_back(false);
    return;
  }
  std::map<std::string, std::string> map;
  for (const char** pair = attributes; pair && pair[0] && pair[1]; pair += 2) map[pair[0]] = pair[1];
  IFrameworkObject* object = factory->createObject(name ? name : "", factory->current, map);
  std::string why;
  if (const auto* refusal = dynamic_cast<IElementRefusal*>(object); refusal && refusal->isRefused(why)) {
    // Told once; the element and everything inside it are left out, the rest is read on.
    framework_warn(FrameworkMessage::ElementRefused, factory->currentFile, why);
    // The destructor does not unlist the object, so the parent would keep a dangling pointer and
    // delete it again.
    if (IFrameworkObject* parent = object->getParentPtr()) parent->removeChild(object);
    delete object;
    factory->refusedDepth = 1;
    factory->created.push_back(false);
    return;
  }
  factory->created.push_back(object != nullptr);
  // `current` stays as it was, so children of an element that made nothing are still built, under
  // the nearest object around it.
  if (!object) return;
  if (!factory->current) {
    if (factory->registerContainers) factory->containers.push_back(object);
    else factory->unkept.push_back(object);
  }
  factory->current = object;
  factory->lastCreated = object;
  // Runs at the start tag, before any child exists; `postCreate` waits for the end tag, when all
  // children are done.
  object->preCreate();
  object->create();
}

void ItemFactory::readXMLNodeEnd(void* userData, const char* name) {
  auto* factory = static_cast<ItemFactory*>(userData);
  if (!factory) return;
  if (factory->refusedDepth > 0) {
    --factory->refusedDepth;
    if (!factory->created.empty()) factory->created.pop_back();
    return;
  }
  if (factory->created.empty()) return;
  const bool made = factory->created.back();
  factory->created.pop_back();
  if (!factory->insideRoot && !(name && std::strcmp(name, kRootElement) == 0)) return;
  // Climbs only for an element that made an object; otherwise `current` would rise a level too
  // far. Above a top-level object it becomes null, which marks the next object as top-level.
  if (made && factory->current) {
    IFrameworkObject* object = factory->current;
    object->postCreate();
    factory->current = object->getParentPtr();
  }
}

}  // namespace Vonti::Tessary::Framework
