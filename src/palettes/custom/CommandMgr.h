// The registry of custom-palette commands: from the class name a record of the custom palettes
// file begins with to a function that makes an empty command of that class. Each command class
// registers itself through a static registrar, so the registry is full before start-up runs.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "palettes/PaletteCommand.h"

namespace Vonti::Tessary::Commands {

class CCommandMgr {
 public:
  using Creator = CCommand* (*)();
  // Made on first use and never destroyed, so registrars may run in any order.
  static CCommandMgr* getInstance();
  // A second registration under a name replaces the first.
  void AddCommand(const char* name, Creator creator);
  // Reads one record: its class line (with or without the prefix "class "), then the rest by the
  // class's own reader. Null for an empty or unreadable line, an unknown class or a record that
  // cannot be read (the half-read command is destroyed).
  std::unique_ptr<CCommand> DeserializeCommand(std::istream& in) const;
  bool Knows(const std::string& name) const { return m_creators.count(name) != 0; }

 private:
  CCommandMgr() = default;
  std::map<std::string, Creator> m_creators;
};

template <class T>
class CCommandRegistrar {
 public:
  CCommandRegistrar() {
    const std::string name = T().GetCommandName();
    CCommandMgr::getInstance()->AddCommand(name.c_str(), &CreateInstance);
  }
  static CCommand* CreateInstance() { return new T(); }
};

}  // namespace Vonti::Tessary::Commands
