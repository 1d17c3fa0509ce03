// Localized names: items the user sees by name are kept under language-neutral keys. A key either
// names an entry of a localized string list, "<str t=LLLLL i=III>" optionally followed by a
// default text and a six-character closing part, or it is a plain name. The user's renamings of
// the current workspace override both.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/ReverseLookup.h"

class CStringSubstitution {
 public:
  // The key of entry `index` of list `list` ("<str t=%05hd i=%03hd>").
  static std::string FormatKey(short list, short index);

  // Made on first use; opens the file of localized names (entry 3 of list 4000) read only.
  static CStringSubstitution& getInstance();
  // False, after stop alert 251 naming the file, when the file of localized names cannot be
  // opened: start-up stops.
  static bool initInstance();
  static void shutdown();

  // The display name of `key`: its override, else its string list entry, else its default text,
  // else the key itself. False (display = key) for a key that is neither overridden nor of the
  // key form.
  bool getDisplayString(const std::string& key, std::string& display) const;
  // The same, recording which key the name came from.
  bool getDisplayString(const std::string& key, std::string& display, CReverseLookup& lookup) const;
  // By list and index: the display name of a non-empty `key` when it has one, else entry `index`
  // of `list`. True when the name is not empty; `display` is only written then.
  bool getDisplayString(short list, short index, const std::string& key, std::string& display) const;

  void setDisplayString(const std::string& key, const std::string& display) { overrides_[key] = display; }
  bool isOverrideKey(const std::string& key) const { return overrides_.count(key) != 0; }
  void clearOverrides() { overrides_.clear(); }

  // The key of the first entry of `list` equal to `name`; the first empty entry ends the search
  // (false, key empty).
  bool getKeyFromLegacyString(const std::string& name, short list, std::string& key) const;
  // The "substitution-table" and "substitution-index" of the first "format-control-parameters"
  // element of an XML file (ISO-8859-1); false when either is missing or the file cannot be read.
  static bool getSubstitutionIndex(const std::string& path, std::uint16_t& table, std::uint16_t& index);
  // The default text of a key; empty (false) for a key shorter than 26 characters.
  static bool getEmbeddedString(const std::string& key, std::string& text);

  std::int16_t GetResourceFile() const { return resourceFile_; }

 private:
  CStringSubstitution();
  virtual ~CStringSubstitution();

  std::int16_t resourceFile_ = -1;
  bool ownsFile_ = false;  // opened here, not already open for the program
  std::string fileName_;
  std::map<std::string, std::string> overrides_;
};

// Display names of the brush categories: the lookup file beside a brush library names the
// string list entry of each category key; the workspace's renamings override them.
class CCategoryNameLookupTable {
 public:
  static CCategoryNameLookupTable& getInstance();
  static void finalize();

  // Reads "<library folder>.xml": its first line holds "<brush-category-lookup>", then one line
  // per category whose quoted values are the list number, the index and the key. A line without
  // them, with a number below 1 or an empty key ends the reading.
  void load(const std::string& libraryFolder);
  void add(short list, short index, const std::string& key);
  // The override or the default name of `key`; false (display = key) when it has neither.
  bool getName(const std::string& key, std::string& display) const;
  void setName(const std::string& key, const std::string& display) { overrides_[key] = display; }
  // The first key in key order whose default name is `display`; overrides are not searched.
  bool getKey(const std::string& display, std::string& key) const;
  bool isOverrideKey(const std::string& key) const { return overrides_.count(key) != 0; }
  void clearOverrides() { overrides_.clear(); }
  void clear() { names_.clear(); }

 private:
  std::map<std::string, std::string> names_;
  std::map<std::string, std::string> overrides_;
};
