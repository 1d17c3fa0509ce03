/*
 * Builds a tree of workspace elements from the brush libraries and a set of fixed collections,
 * merges it with an XML layout and writes it back. Children come from two sources: loadChildren()
 * makes live items, and LoadFromNode() matches entries by class and key, making a stub where
 * nothing matches. Both meet in m_children, whose order is the order saved; AddChild() gives a
 * live item the slot of the stub it replaces. Renames go to the shared name tables rather than
 * into the elements, so they outlast the element they were made on.
 */
#include "workspace/WSMElement.h"

#include <tinyxml.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "brushlibrary/BrushLibraryWorkspace.h"
#include "kvcore/xml/XmlUserFile.h"
#include "workspace/IndexEntry.h"
#include "workspace/StringSubstitution.h"

namespace {

namespace fs = std::filesystem;

const char* kBrushCategoryClass = "brushcategory";
const char* kVariantClass = "variant";

// TiXmlElement returns null for a missing attribute, and a std::string must not be built from
// null, so missing and empty both read as "".
std::string Attribute(const TiXmlElement& node, const char* name) {
  const char* value = node.Attribute(name);
  return value ? value : "";
}

// A 16-bit attribute; -1 when missing or empty.
std::int16_t ShortAttribute(const TiXmlElement& node, const char* name) {
  // -1 stands for "none", which keeps a missing number apart from a real 0; SaveToFile() leaves
  // such a pair out again.
  const std::string value = Attribute(node, name);
  return value.empty() ? -1 : static_cast<std::int16_t>(std::atoi(value.c_str()));
}

// The key doubles as the name when the table and index lead to no string.
std::string VariantName(std::int16_t table, std::int16_t index, const std::string& key) {
  std::string name;
  if (CStringSubstitution::getInstance().getDisplayString(table, index, key, name)) return name;
  return key;
}

}  // namespace

// --- CWSMElement --------------------------------------------------------------------------------

void CWSMElement::ensureChildren() {
  // The flag, not an empty m_children, decides: LoadFromNode() may have put stubs there already,
  // and the live items still have to be merged with them.
  if (m_childrenLoaded) return;
  loadChildren();
  m_childrenLoaded = true;
}

long CWSMElement::getNumChildren() {
  ensureChildren();
  return static_cast<long>(m_children.size());
}

// Building can replace stubs, so a stub pointer taken earlier from getStubChild() may be dead
// after this call.
CWSMElement* CWSMElement::getChild(long index) {
  ensureChildren();
  return getStubChild(index);
}

// This is a count, not a bound for getChild(), whose index runs over stubs too: five children with
// two stubs give 3 here, while indices 0 to 4 are valid.
long CWSMElement::getNumViewableChildren() {
  ensureChildren();
  return static_cast<long>(std::count_if(m_children.begin(), m_children.end(),
                                         [](const auto& child) { return !child->isStubElement(); }));
}

CWSMElement* CWSMElement::getStubChild(long index) const {
  if (index < 0 || index >= static_cast<long>(m_children.size())) return nullptr;
  return m_children[static_cast<std::size_t>(index)].get();
}

// An unchanged name is skipped so that no override is made for it; SaveToFile() would otherwise
// take it for a user's rename.
void CWSMElement::setName(const std::string& name) {
  if (canRename() && name != getName()) CStringSubstitution::getInstance().setDisplayString(getKey(), name);
}

bool CWSMElement::hasNameOverride() const {
  return CStringSubstitution::getInstance().isOverrideKey(getKey());
}

// Visibility, order and stubs live in the children and go with them; the next build knows just the
// live items.
void CWSMElement::cleanUp() {
  m_children.clear();
  m_childrenLoaded = false;
}

// With an empty key the first element of the class is found, in depth-first order.
bool CWSMElement::Compare(const std::string& className, const std::string& key) const {
  return getClass() == className && (key.empty() || key == getKey());
}

CWSMElement* CWSMElement::FindInTree(const std::string& className, const std::string& key) {
  if (Compare(className, key)) return this;
  return FindInChildren(className, key);
}

// Walks m_children as it stands, without ensureChildren(): items not yet built are missed, and a
// stub can be the result.
CWSMElement* CWSMElement::FindInChildren(const std::string& className, const std::string& key) {
  for (const auto& child : m_children)
    if (CWSMElement* found = child->FindInTree(className, key)) return found;
  return nullptr;
}

void CWSMElement::AddChild(std::unique_ptr<CWSMElement> child) {
  // Replacing in place is what keeps the user's order. If the layout left stubs B, A and the
  // library then delivers A, B, A goes to slot 1 and B to slot 0, so the order stays B, A.
  const auto old = std::find_if(m_children.begin(), m_children.end(),
                                [&](const auto& existing) { return *existing == *child; });
  if (old == m_children.end()) {
    m_children.push_back(std::move(child));
    return;
  }
  // This refers to the object that `*old` owns, so everything worth keeping must be taken from it
  // before the final assignment destroys it.
  CWSMElement& previous = **old;
  child->setVisible(previous.isVisible());
  if (previous.hasNameOverride()) child->setName(previous.getName());
  // The flag travels with the children: while it is false, the new element's first
  // ensureChildren() merges its live items into the stubs it inherited.
  child->m_children = std::move(previous.m_children);
  child->m_childrenLoaded = previous.m_childrenLoaded;
  *old = std::move(child);
}

void CWSMElement::swapChildren(CWSMElement* a, CWSMElement* b) {
  auto find = [&](CWSMElement* e) {
    return std::find_if(m_children.begin(), m_children.end(),
                        [e](const auto& child) { return child.get() == e; });
  };
  // An element that is not a direct child gives end(), and nothing is swapped. Otherwise the
  // owning pointers change places and the elements stay at their addresses.
  const auto first = find(a);
  const auto second = find(b);
  if (first != m_children.end() && second != m_children.end()) std::iter_swap(first, second);
}

std::string CWSMElement::getIndString(short n) { return IndexEntry(1005, n); }

// The parent is not compared, so categories with one key in two libraries are equal here.
// AddChild() and LoadFromNode() use this among the children of one parent.
bool operator==(const CWSMElement& a, const CWSMElement& b) {
  return a.getClass() == b.getClass() && a.getKey() == b.getKey();
}

bool operator==(const CWSMElement& element, const TiXmlElement& node) {
  return node.ValueStr() == element.getClass() && Attribute(node, "key") == element.getKey();
}

bool CWSMElement::SaveToFile(std::FILE* file, const std::string& indent) {
  if (!file) return false;
  // A brush library that is no longer there: its entry is dropped.
  if (isStubElement() && getClass() == CWSMBrushLibrary::getClassName() && !m_childrenLoaded) return true;
  const std::string key = getKey();
  const std::string display = getName();
  // Only a user's rename is written, never a localized name.
  const std::string name = hasNameOverride() && display != key ? display : std::string();
  // `ok` carries the first failure along, and the later writes are skipped through &&.
  bool ok =
      std::fprintf(file, "%s<%s key=\"%s\" visible=\"%d\" name=\"%s\"", indent.c_str(), getClass().c_str(),
                   EncodeXmlText(key).c_str(), isVisible() ? 1 : 0, EncodeXmlText(name).c_str()) >= 0;
  // Table and index are useful as a pair, so both are written or neither.
  const std::int16_t table = getSubstitutionTable();
  const std::int16_t index = getSubstitutionIndex();
  if (table != -1 && index != -1)
    ok = ok && std::fprintf(file, " substitution-table=\"%d\" substitution-index=\"%d\"", table, index) >= 0;
  ok = ok && std::fputs(">\n", file) >= 0;
  // The order of the entries is the order of the children; nothing else in the file records it.
  for (const auto& child : m_children)
    if (!ok || !child->SaveToFile(file, indent + "\t")) return false;
  return ok && std::fprintf(file, "%s</%s>\n", indent.c_str(), getClass().c_str()) >= 0;
}

// The check matters for the starting node: a child is either found by this same comparison or made
// from its own node. A wrong root is therefore refused before anything has changed.
bool CWSMElement::LoadFromNode(const TiXmlElement* node) {
  if (!node || !(*this == *node)) return false;
  // A missing attribute reads as 0, hidden. Collections and libraries ignore the call, as they
  // keep the empty base setVisible().
  setVisible(std::atoi(Attribute(*node, "visible").c_str()) != 0);
  // The parser decodes the entity references once, as they were written once.
  if (const std::string name = Attribute(*node, "name"); !name.empty()) setName(name);
  // An existing child keeps its slot and a new stub goes to the end. A second entry with the same
  // class and key finds the child of the first and is applied on top of it.
  for (const TiXmlElement* childNode = node->FirstChildElement(); childNode;
       childNode = childNode->NextSiblingElement()) {
    CWSMElement* child = nullptr;
    for (const auto& existing : m_children)
      if (*existing == *childNode) {
        child = existing.get();
        break;
      }
    if (!child) {
      // This element's key goes along as the parent key, by which the stub of a category later
      // knows its library.
      m_children.push_back(
          std::make_unique<CWSMElementStub>(childNode->ValueStr(), Attribute(*childNode, "key"), getKey(),
                                            ShortAttribute(*childNode, "substitution-table"),
                                            ShortAttribute(*childNode, "substitution-index")));
      child = m_children.back().get();
    }
    if (!child->LoadFromNode(childNode)) return false;
  }
  return true;
}

// --- CWSMElementStub ----------------------------------------------------------------------------

std::string CWSMElementStub::getName() const {
  // The class picks the same name source that the live element would use, so replacing a stub does
  // not change the name shown.
  std::string name;
  if (m_className == kBrushCategoryClass) CCategoryNameLookupTable::getInstance().getName(m_key, name);
  else if (m_className == kVariantClass) name = VariantName(m_substitutionTable, m_substitutionIndex, m_key);
  else CStringSubstitution::getInstance().getDisplayString(m_key, name);
  return name;
}

void CWSMElementStub::setName(const std::string& name) {
  if (m_className == kBrushCategoryClass) CCategoryNameLookupTable::getInstance().setName(m_key, name);
  else CWSMElement::setName(name);
}

bool CWSMElementStub::hasNameOverride() const {
  if (m_className == kBrushCategoryClass) return CCategoryNameLookupTable::getInstance().isOverrideKey(m_key);
  return CWSMElement::hasNameOverride();
}

// A key that splits into library and category must match both parts, since two libraries can hold
// the same category key. Other keys are compared as in the base class.
bool CWSMElementStub::Compare(const std::string& className, const std::string& key) const {
  if (className != m_className) return false;
  std::string library, category;
  if (CVariantWorkspacePath::Split(key, library, category))
    return category == m_key && library == m_parentKey;
  return key.empty() || key == m_key;
}

// --- List items ---------------------------------------------------------------------------------

const std::string& CWSMListElement::getClassName() {
  static const std::string name = "element";
  return name;
}

std::string CWSMListElement::getName() const {
  std::string name;
  CStringSubstitution::getInstance().getDisplayString(m_key, name);
  return name;
}

const std::string& CWSMBrushCategory::getClassName() {
  static const std::string name = kBrushCategoryClass;
  return name;
}

std::string CWSMBrushCategory::getName() const {
  std::string name;
  CCategoryNameLookupTable::getInstance().getName(m_key, name);
  return name;
}

// Category names have a table of their own, so the base version, which writes to
// CStringSubstitution, must not be used.
void CWSMBrushCategory::setName(const std::string& name) {
  if (name != getName()) CCategoryNameLookupTable::getInstance().setName(m_key, name);
}

bool CWSMBrushCategory::hasNameOverride() const {
  return CCategoryNameLookupTable::getInstance().isOverrideKey(m_key);
}

// Unlike the stub, this accepts just the combined key: an empty key or a bare category key finds
// no live category.
bool CWSMBrushCategory::Compare(const std::string& className, const std::string& key) const {
  std::string library, category;
  return className == getClass() && CVariantWorkspacePath::Split(key, library, category) &&
         category == m_key && library == m_library;
}

// Variants known from the layout return to their slots through AddChild(); new ones follow in the
// set's order.
void CWSMBrushCategory::loadChildren() {
  std::set<BrushVariantName> names;
  for (ContentDomain domain : {kUserDomain, kApplicationDomain})
    GetBrushVariantNames(names, m_key, m_library, domain, &CStringSubstitution::getSubstitutionIndex);
  for (const BrushVariantName& variant : names)
    AddChild(std::make_unique<CWSMVariant>(variant.name, variant.table, variant.index));
}

const std::string& CWSMVariant::getClassName() {
  static const std::string name = kVariantClass;
  return name;
}

std::string CWSMVariant::getName() const {
  return VariantName(m_substitutionTable, m_substitutionIndex, m_key);
}

// --- Collections --------------------------------------------------------------------------------

const std::string& CWSMBrushLibrary::getClassName() {
  static const std::string name = "brushlibrary";
  return name;
}

std::string CWSMBrushLibrary::getName() const {
  std::string name;
  CStringSubstitution::getInstance().getDisplayString(m_libraryName, name);
  return name;
}

// A category listed for both domains still gives one child, because AddChild() replaces the first
// by the second.
void CWSMBrushLibrary::loadChildren() {
  std::vector<SelectorCell> categories;
  for (ContentDomain domain : {kUserDomain, kApplicationDomain})
    IterateThroughCategories(domain, categories, m_libraryName);
  for (const SelectorCell& category : categories)
    AddChild(std::make_unique<CWSMBrushCategory>(category.key, m_libraryName));
}

// Built at once, so that Load() meets the live libraries and an entry without one becomes a stub.
// The flag must be set by hand, as ensureChildren() is bypassed; otherwise the first getChild()
// would build the libraries again and destroy these.
CWSMBrushes::CWSMBrushes() : CWSMCollection("brushes", "Brushes", 9, true) {
  loadChildren();
  m_childrenLoaded = true;
}

void CWSMBrushes::loadChildren() {
  std::vector<std::string> libraries;
  EnumerateBrushLibraries(libraries);
  for (const std::string& library : libraries) AddChild(std::make_unique<CWSMBrushLibrary>(library));
}

CWSMLibraries::CWSMLibraries() : CWSMCollection("libraries", "Libraries", 1, true) {
  loadChildren();
  m_childrenLoaded = true;
}

void CWSMLibraries::loadChildren() {
  AddChild(std::make_unique<CWSMPapers>());
  AddChild(std::make_unique<CWSMPatterns>());
  AddChild(std::make_unique<CWSMGradients>());
  AddChild(std::make_unique<CWSMWeaves>());
  AddChild(std::make_unique<CWSMLooks>());
  AddChild(std::make_unique<CWSMNozzles>());
}

CWSMPortfolios::CWSMPortfolios() : CWSMCollection("portfolios", "Portfolios", 10, true) {
  loadChildren();
  m_childrenLoaded = true;
}

void CWSMPortfolios::loadChildren() {
  AddChild(std::make_unique<CWSMImagePortfolio>());
  AddChild(std::make_unique<CWSMSelectionPortfolio>());
}

// The three collections build their own children in their constructors, so the brush libraries are
// listed here, while categories and variants wait for the first request.
CWSMRootElement::CWSMRootElement() : CWSMCollection("document", "Root", 0, true) {
  loadChildren();
  m_childrenLoaded = true;
}

void CWSMRootElement::loadChildren() {
  AddChild(std::make_unique<CWSMBrushes>());
  AddChild(std::make_unique<CWSMLibraries>());
  AddChild(std::make_unique<CWSMPortfolios>());
  m_childrenLoaded = true;
}

// Any outcome but kRead is handed on with the tree untouched.
UserFileOutcome CWSMRootElement::Load(const std::string& path) {
  TiXmlDocument document;
  UserFileOutcome outcome = LoadUserXml(path, document, TIXML_ENCODING_UTF8);
  if (outcome.state != UserFileRead::kRead) return outcome;
  const TiXmlElement* root = document.RootElement();
  if (!root || !LoadFromNode(root)) return {UserFileRead::kRefused, "it holds no workspace layout"};
  return outcome;
}

bool CWSMRootElement::Save(const std::string& path) {
  // Written beside the file and renamed over it once whole: a failure leaves the old file.
  std::string temp = path + ".XXXXXX";
  // mkstemp() fills in the X's in place. The file lies in the target's folder, hence on the same
  // file system, which rename() needs.
  const int fd = ::mkstemp(temp.data());
  if (fd == -1) return false;
  // From here the stream owns the descriptor, and fclose() closes both.
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  bool ok = std::fputs(kHeader, file) >= 0 && SaveToFile(file, "");
  // The order counts: stdio's buffer goes to the kernel, then to the disk, before the rename can
  // expose the file. `ok` stands on the right so that each step runs after a failure too, above
  // all fclose().
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(::fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  // The error_code form does not throw, so a failed rename still reaches the removal of the
  // temporary file.
  std::error_code ec;
  if (ok) fs::rename(temp, path, ec);
  if (!ok || ec) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
