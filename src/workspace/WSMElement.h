// The workspace's settings tree: for every library of the workspace, which items the user sees,
// in which order and under which name. The tree merges the live items of the libraries with the
// entries of "Workspace.xml": an entry read before its item is built is kept as a stub, which the
// live item replaces in place when it comes, taking over its visibility, its rename and its
// place. Collections build their items on demand; saving, finding and the stub accessors never
// build anything.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "base/Geometry.h"
#include "kvcore/files/KVUserFile.h"
#include "kvcore/xml/XmlText.h"

class TiXmlElement;

class CWSMElement {
 public:
  CWSMElement() = default;
  virtual ~CWSMElement() = default;
  CWSMElement(const CWSMElement&) = delete;
  CWSMElement& operator=(const CWSMElement&) = delete;

  // The children, built once on first asking.
  virtual long getNumChildren();
  virtual CWSMElement* getChild(long index);
  // The children that are not stubs.
  virtual long getNumViewableChildren();
  virtual void loadChildren() {}

  // The name the user sees.
  virtual std::string getName() const = 0;
  virtual bool canRename() const { return false; }
  // A rename: the display-name override of the element's key.
  virtual void setName(const std::string& name);
  virtual bool isVisible() const = 0;
  virtual void setVisible(bool) {}
  virtual std::string getKey() const { return getName(); }
  virtual std::int16_t getSubstitutionTable() const { return -1; }
  virtual std::int16_t getSubstitutionIndex() const { return -1; }
  virtual bool isExpandable() const { return false; }
  virtual short getChildHeight() const { return 21; }
  // Writes the element and its children in the format of "Workspace.xml"; false on a write error.
  virtual bool SaveToFile(std::FILE* file, const std::string& indent);
  // Reads the element's entry and its children's, making stubs for entries without an element.
  virtual bool LoadFromNode(const TiXmlElement* node);
  // The class name, which is the element's XML tag.
  virtual std::string getClass() const = 0;
  long getNumStubChildren() const { return static_cast<long>(m_children.size()); }
  CWSMElement* getStubChild(long index) const;
  virtual bool isStubElement() const { return false; }
  virtual bool isOrderingSupported() const { return false; }
  virtual void prepareForDisplay() {}

  // How the Customize Workspace dialog shows the element: as a row of its item list (its name,
  // the selection's colour behind it when selected), as the preview of the selected row (the
  // blank preview, 'PIKT' 803, unless the element has one), and what a click on its row does
  // (nothing here). `rect` is in the surface's coordinates; `at` too.
  virtual void drawListItem(cairo_t* cr, const platform::Rect& rect, bool selected);
  virtual void drawPreview(cairo_t* cr, const platform::Rect& rect);
  virtual bool click(platform::Point at, const platform::Rect& rect);
  // The preview's mode cycles 0, 1, 2 with each click on the preview.
  void togglePreviewDisplay() { m_previewMode = std::uint8_t((m_previewMode + 1) % 3); }
  std::uint8_t previewMode() const { return m_previewMode; }
  bool isSelected() const { return m_selected; }
  // The blank preview: the rectangle inset by one pixel white, 'PIKT' 803 centred in it.
  static void drawBlankPreview(cairo_t* cr, const platform::Rect& rect);
  // 'PIKT' `id` of the program's resources centred in `rect`; false when it is missing or damaged.
  static bool drawPikt(cairo_t* cr, short id, const platform::Rect& rect);
  // Destroys every child; they are built again on demand.
  virtual void cleanUp();
  // This element or the first of its descendants, depth first, for which Compare holds.
  CWSMElement* FindInTree(const std::string& className, const std::string& key);
  // The class name is the element's, and the key is empty or the element's.
  virtual bool Compare(const std::string& className, const std::string& key) const;
  CWSMElement* FindInChildren(const std::string& className, const std::string& key);

  // Adds a child; one of the same class and key already there is replaced in its place, its
  // visibility, rename and children going to the new one.
  void AddChild(std::unique_ptr<CWSMElement> child);
  void swapChildren(CWSMElement* a, CWSMElement* b);
  // Entry `n` of string list 1005: the display names of the collections.
  static std::string getIndString(short n);

  // Whether the user renamed the element: an override exists for its key.
  virtual bool hasNameOverride() const;
  bool childrenLoaded() const { return m_childrenLoaded; }

 protected:
  void ensureChildren();

  bool m_childrenLoaded = false;
  std::uint8_t m_previewMode = 0;
  bool m_selected = false;
  std::vector<std::unique_ptr<CWSMElement>> m_children;
};

// Same class and key.
bool operator==(const CWSMElement& a, const CWSMElement& b);
// The node's tag is the element's class and its "key" attribute the element's key.
bool operator==(const CWSMElement& element, const TiXmlElement& node);

// An entry of "Workspace.xml" for which no element exists (yet).
class CWSMElementStub : public CWSMElement {
 public:
  CWSMElementStub(std::string className, std::string key, std::string parentKey, std::int16_t table,
                  std::int16_t index)
      : m_className(std::move(className)),
        m_parentKey(std::move(parentKey)),
        m_key(std::move(key)),
        m_substitutionTable(table),
        m_substitutionIndex(index) {}
  void loadChildren() override { m_childrenLoaded = true; }
  std::string getName() const override;
  bool canRename() const override { return true; }
  void setName(const std::string& name) override;
  bool isVisible() const override { return m_visible; }
  void setVisible(bool visible) override { m_visible = visible; }
  std::string getKey() const override { return m_key; }
  std::int16_t getSubstitutionTable() const override { return m_substitutionTable; }
  std::int16_t getSubstitutionIndex() const override { return m_substitutionIndex; }
  short getChildHeight() const override { return 0; }
  std::string getClass() const override { return m_className; }
  bool isStubElement() const override { return true; }
  bool Compare(const std::string& className, const std::string& key) const override;
  bool hasNameOverride() const override;
  const std::string& getParentKey() const { return m_parentKey; }

 private:
  std::string m_className;
  std::string m_parentKey;
  std::string m_key;
  bool m_visible = false;
  std::int16_t m_substitutionTable;
  std::int16_t m_substitutionIndex;
};

// One item of a list: visible or hidden by the user, orderable, renameable.
class CWSMListElement : public CWSMElement {
 public:
  explicit CWSMListElement(std::string key) : m_key(std::move(key)) {}
  static const std::string& getClassName();
  std::string getClass() const override { return getClassName(); }
  std::string getName() const override;
  bool canRename() const override { return true; }
  bool isVisible() const override { return m_visible; }
  void setVisible(bool visible) override { m_visible = visible; }
  std::string getKey() const override { return m_key; }
  bool isOrderingSupported() const override { return true; }
  // The name, then the visibility box at the row's right end (as wide as the child height): the
  // open eye ('PIKT' 128) while visible, the closed one (129) while hidden. A click in the box
  // flips the visibility.
  void drawListItem(cairo_t* cr, const platform::Rect& rect, bool selected) override;
  void drawPreview(cairo_t* cr, const platform::Rect& rect) override;
  bool click(platform::Point at, const platform::Rect& rect) override;
  // The part of a row of `rect` that shows and flips the visibility.
  platform::Rect visibilityBox(const platform::Rect& rect) const;

 protected:
  std::string m_key;
  bool m_visible = true;
};

// A collection of the tree: a fixed key and a display name from string list 1005.
class CWSMCollection : public CWSMElement {
 public:
  CWSMCollection(std::string className, std::string key, short nameIndex, bool expandable)
      : m_className(std::move(className)),
        m_key(std::move(key)),
        m_nameIndex(nameIndex),
        m_expandable(expandable) {}
  std::string getName() const override { return getIndString(m_nameIndex); }
  bool isVisible() const override { return true; }
  std::string getKey() const override { return m_key; }
  bool isExpandable() const override { return m_expandable; }
  std::string getClass() const override { return m_className; }

 private:
  std::string m_className;
  std::string m_key;
  short m_nameIndex;
  bool m_expandable;
};

// The library collections whose libraries the program lacks: they have no items.
class CWSMPapers : public CWSMCollection {
 public:
  CWSMPapers() : CWSMCollection("papers", "Papers", 2, false) {}
};
class CWSMPatterns : public CWSMCollection {
 public:
  CWSMPatterns() : CWSMCollection("patterns", "Patterns", 3, false) {}
};
class CWSMGradients : public CWSMCollection {
 public:
  CWSMGradients() : CWSMCollection("gradients", "Gradients", 4, false) {}
};
class CWSMWeaves : public CWSMCollection {
 public:
  CWSMWeaves() : CWSMCollection("weaves", "Weaves", 5, false) {}
};
class CWSMLooks : public CWSMCollection {
 public:
  CWSMLooks() : CWSMCollection("looks", "Looks", 6, false) {}
};
class CWSMNozzles : public CWSMCollection {
 public:
  CWSMNozzles() : CWSMCollection("nozzles", "Nozzles", 7, false) {}
};
class CWSMImagePortfolio : public CWSMCollection {
 public:
  CWSMImagePortfolio() : CWSMCollection("imageportfolio", "Images", 11, false) {}
  short getChildHeight() const override { return 35; }
};
class CWSMSelectionPortfolio : public CWSMCollection {
 public:
  CWSMSelectionPortfolio() : CWSMCollection("selectionportfolio", "Selections", 12, false) {}
  short getChildHeight() const override { return 35; }
};

class CWSMLibraries : public CWSMCollection {
 public:
  CWSMLibraries();
  void loadChildren() override;
};

class CWSMPortfolios : public CWSMCollection {
 public:
  CWSMPortfolios();
  void loadChildren() override;
};

// The brush libraries of the install side and of the workspace.
class CWSMBrushes : public CWSMCollection {
 public:
  CWSMBrushes();
  void loadChildren() override;
};

// One brush library: its categories, built on demand.
class CWSMBrushLibrary : public CWSMElement {
 public:
  explicit CWSMBrushLibrary(std::string libraryName) : m_libraryName(std::move(libraryName)) {}
  static const std::string& getClassName();
  std::string getClass() const override { return getClassName(); }
  std::string getName() const override;
  std::string getKey() const override { return m_libraryName; }
  bool isVisible() const override { return true; }
  bool isExpandable() const override { return true; }
  void loadChildren() override;

 private:
  std::string m_libraryName;
};

// A category of a brush library: its variants, built on demand.
class CWSMBrushCategory : public CWSMListElement {
 public:
  CWSMBrushCategory(std::string key, std::string library)
      : CWSMListElement(std::move(key)), m_library(std::move(library)) {}
  static const std::string& getClassName();
  std::string getClass() const override { return getClassName(); }
  std::string getName() const override;
  void setName(const std::string& name) override;
  void loadChildren() override;
  // The key is "<library><separator><category>" (CVariantWorkspacePath).
  bool Compare(const std::string& className, const std::string& key) const override;
  bool hasNameOverride() const override;
  // The key of its library (kept by name: a library element may be replaced by another).
  const std::string& library() const { return m_library; }

 private:
  std::string m_library;
};

// A variant: its name is localized through its list and index when it has them.
class CWSMVariant : public CWSMListElement {
 public:
  CWSMVariant(std::string key, std::int16_t table, std::int16_t index)
      : CWSMListElement(std::move(key)), m_substitutionTable(table), m_substitutionIndex(index) {}
  static const std::string& getClassName();
  std::string getClass() const override { return getClassName(); }
  std::string getName() const override;
  std::int16_t getSubstitutionTable() const override { return m_substitutionTable; }
  std::int16_t getSubstitutionIndex() const override { return m_substitutionIndex; }

 private:
  std::int16_t m_substitutionTable;
  std::int16_t m_substitutionIndex;
};

// The root: the brushes, the libraries and the portfolios, kept in "Workspace.xml".
class CWSMRootElement : public CWSMCollection {
 public:
  // The line "Workspace.xml" starts with (40 bytes).
  static constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";

  CWSMRootElement();
  std::string getName() const override { return "Root"; }
  void loadChildren() override;
  // Reads the file into the tree: kRefused (with the problem) when it is no regular file, too
  // large, nested too deeply, cannot be parsed or is not this tree's.
  UserFileOutcome Load(const std::string& path);
  // Writes the tree through a temporary file that replaces the old one only when whole; false
  // (the old file kept) when any step fails.
  bool Save(const std::string& path);
};
