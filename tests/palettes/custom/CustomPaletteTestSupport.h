// What the custom palette tests share: a library command of the tests' own registered under its
// class name, a list whose cells give such commands, and square icons of one colour.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "palettes/controls/DropDownListControl.h"
#include "palettes/custom/CommandMgr.h"
#include "palettes/custom/CustomPalCommand.h"

namespace customtest {

// A pic buffer of `rows` x `columns` pixels of one value.
inline std::vector<std::uint8_t> Icon(std::uint32_t pixel, short rows = 4, short columns = 4) {
  std::vector<std::uint8_t> icon(8 + std::size_t(rows) * std::size_t(columns) * 4);
  const std::int16_t bounds[4] = {0, 0, rows, columns};
  std::memcpy(icon.data(), bounds, sizeof bounds);
  for (std::size_t i = 0; i < std::size_t(rows) * std::size_t(columns); ++i)
    std::memcpy(icon.data() + 8 + i * 4, &pixel, 4);
  return icon;
}

// `count` cells "k0", "k1"... with icons; GetCommand gives a TestCommand of the cell.
class TestList : public CDropDownListControl {
 public:
  explicit TestList(int count) : CDropDownListControl(0) {
    for (int i = 0; i < count; ++i)
      m_cells.push_back(std::make_unique<CellInfo>("k" + std::to_string(i), "Item " + std::to_string(i),
                                                   Icon(0xFF102030u + std::uint32_t(i))));
  }
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;
  void SetSelected(int index) { SelectByIndex(index); }
};

inline TestList* g_list = nullptr;  // the list TestCommand takes its icons from

class TestCommand : public Vonti::Tessary::Commands::CCustomPalLibCommand {
 public:
  using CCustomPalLibCommand::CCustomPalLibCommand;
  TestCommand() = default;
  std::string GetCommandName() const override { return "Tests::TestCommand"; }
  CDropDownListControl* getSelector() const override { return g_list; }
  void Execute() override { ++executed; }
  static inline int executed = 0;
};

inline std::unique_ptr<Vonti::Tessary::Commands::CCommand> TestList::GetCommand(short index) {
  if (index < 0 || index >= GetCellCount()) return nullptr;
  return std::make_unique<TestCommand>("Lib", GetKey(index), GetKey(index));
}

inline const Vonti::Tessary::Commands::CCommandRegistrar<TestCommand> registerTestCommand;

}  // namespace customtest
