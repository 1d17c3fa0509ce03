// The commands that can sit on a custom palette: each knows its place on the palette's grid, its
// icon (a copy of its selector cell's), its name and tool tip, and reads and writes its record of
// the custom palettes file (lines ended by a carriage return). Library commands add the library
// file their item lives in; menu commands add the function (a menu item's key) they run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "palettes/PaletteCommand.h"

class CDropDownListControl;

namespace palettes {
class palette_obj;
}

namespace Vonti::Tessary::Commands {

// The longest texts a command keeps.
constexpr std::size_t kCommandNameMax = 63;
constexpr std::size_t kCommandToolTipMax = 254;
constexpr std::size_t kLibraryNameMax = 63;
constexpr std::size_t kVariantKeyMax = 255;
constexpr std::size_t kFunctionNameMax = 63;
// The longest line a record's reader takes.
constexpr std::size_t kRecordLineMax = 255;
// The class names' common head, and the prefix an older writer put before it.
inline constexpr const char* kCommandNamespace = "Vonti::Tessary::Commands::";
inline constexpr const char* kClassPrefix = "class ";

class CCustomPalCommand : public CCommand {
 public:
  // Both texts cut to what the command keeps.
  CCustomPalCommand(std::string name, std::string toolTip);
  // Empty, as the registry makes it before reading a record.
  CCustomPalCommand() = default;

  void Serialize(std::ostream& out) const override;
  bool Deserialize(std::istream& in) override;
  bool GridPosition(short& row, short& column) const override;

  // The button was put on a palette, or is about to be destroyed; a null button is ignored.
  virtual void AddToUpdateTable(palettes::palette_obj* button) { (void)button; }
  virtual void RemoveFromUpdateTable(palettes::palette_obj* button) { (void)button; }
  // The icon (a pic buffer in the program's byte order), copied on first use from the first cell
  // of the selector whose key is the name; null without a selector or such a cell.
  const std::vector<std::uint8_t>* GetIcon();
  virtual CDropDownListControl* getSelector() const { return nullptr; }

  const std::string& GetName() const { return m_name; }
  const std::string& GetToolTip() const { return m_toolTip; }
  void SetToolTip(std::string toolTip);
  void SetIcon(std::vector<std::uint8_t> icon) { m_icon = std::move(icon); }
  bool HasIcon() const { return !m_icon.empty(); }

  short row = -1;
  short column = -1;
  short width = 0;

 protected:
  // The subclasses' own lines after the grid line.
  virtual void SerializeMore(std::ostream& out) const { (void)out; }
  virtual bool DeserializeMore(std::istream& in) {
    (void)in;
    return true;
  }

  std::vector<std::uint8_t> m_icon;
  std::string m_name;
  std::string m_toolTip;
};

// A command that picks an item of a library file.
class CCustomPalLibCommand : public CCustomPalCommand {
 public:
  CCustomPalLibCommand(std::string library, std::string name, std::string toolTip);
  CCustomPalLibCommand() = default;
  const std::string& Library() const { return m_library; }
  const std::string& Name() const { return m_name; }
  const std::string& ToolTip() const { return m_toolTip; }

 protected:
  void SerializeMore(std::ostream& out) const override;
  bool DeserializeMore(std::istream& in) override;

  std::string m_library;
};

// A menu command: its name is the button's text, its function the menu item's key.
class CCmdMenuCmd : public CCustomPalCommand {
 public:
  CCmdMenuCmd(std::string name, std::string toolTip, std::string function);
  CCmdMenuCmd() = default;
  std::string GetCommandName() const override;
  // Runs the function through the command dispatcher, as the button's click does.
  void Execute() override;
  void Serialize(std::ostream& out) const override;
  // Files the button under the function's menu items and its update category.
  void AddToUpdateTable(palettes::palette_obj* button) override;
  void RemoveFromUpdateTable(palettes::palette_obj* button) override;
  const std::string& GetFunc() const { return m_function; }

 protected:
  bool DeserializeMore(std::istream& in) override;

 private:
  std::string m_function;
};

// The record's line reader: the bytes up to the next carriage return (which is taken). False at
// the end of the stream or when the line is longer than `max` (the stream is then failed).
bool read_record_line(std::istream& in, std::string& line, std::size_t max = kRecordLineMax);
// The text cut to `max` bytes, without splitting a UTF-8 character.
std::string cut_text(std::string text, std::size_t max);

// The icon block: "No Icon", or "Has Icon", the size, the rectangle and the pixels in hex.
void write_icon_block(std::ostream& out, const std::vector<std::uint8_t>& icon);
// Reads an icon block into `icon` (empty for none). A block whose size is not 8 + 4 x width x
// height of its rectangle, both above 0, gives no icon and its values are passed over. False when
// the block cannot be read at all.
bool read_icon_block(std::istream& in, std::vector<std::uint8_t>& icon);

}  // namespace Vonti::Tessary::Commands
