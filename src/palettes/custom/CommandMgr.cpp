/*
 * Turns records of a palettes file back into command objects: a map leads from the class line to a
 * creator, and the empty command it makes then reads its own remaining lines from the same stream.
 */
#include "palettes/custom/CommandMgr.h"

#include <cstring>
#include <istream>

#include "palettes/custom/CustomPalCommand.h"

namespace Vonti::Tessary::Commands {

CCommandMgr* CCommandMgr::getInstance() {
  static CCommandMgr* instance = new CCommandMgr();
  return instance;
}

void CCommandMgr::AddCommand(const char* name, Creator creator) {
  if (!name || !creator) return;
  m_creators[name] = creator;
}

std::unique_ptr<CCommand> CCommandMgr::DeserializeCommand(std::istream& in) const {
  std::string line;
  if (!read_record_line(in, line)) return nullptr;
  auto found = m_creators.find(line);
  const std::size_t prefix = std::strlen(kClassPrefix);
  // The whole line is tried first; a line "class X" is then looked up again as "X".
  if (found == m_creators.end() && line.compare(0, prefix, kClassPrefix) == 0)
    found = m_creators.find(line.substr(prefix));
  if (found == m_creators.end()) return nullptr;
  std::unique_ptr<CCommand> command(found->second());
  if (!command || !command->Deserialize(in)) return nullptr;
  return command;
}

}  // namespace Vonti::Tessary::Commands
