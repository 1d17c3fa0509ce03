// The "KDW Plugin Floater Suite": how a plug-in registers plug-in layer kinds, makes layers of
// them, keeps its settings in them, renders into them, reads what lies under them, keeps undo
// steps for them and stores named defaults. Every entry answers 0 or a result code; an entry that
// takes a layer first checks that it is a live plug-in layer of its document (stop alert 589 and
// 'PARM' otherwise).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"
#include "plugins/PluginRecords.h"
#include "raster/RasterTypes.h"

class cruiser_plugin;
class picture;

// The argument of kdwAddMenuItem.
struct AddFloaterData {
  uintptr_t file_type = 0;                                    // kept as the kind's file type
  char32_t name[kPluginNameChars + 1] = {};                   // zero-terminated
  unsigned char identifier[kPluginIdentifierChars + 1] = {};  // length-prefixed
  void* icon = nullptr;                                       // none: the program's default icon
};
static_assert(sizeof(AddFloaterData) == 2 * sizeof(void*) + 4 * (kPluginNameChars + 1) + 32);

// A block of pixels: height rows of width 32-bit pixels, packed.
struct PFloaterPicture {
  uint8_t filled = 0;
  int16_t height = 0;
  int16_t width = 0;
  uint32_t* pixels = nullptr;
};
static_assert(sizeof(PFloaterPicture) == 2 * sizeof(void*));

// The argument of kdwInitUndo.
struct PFloaterControlUndo {
  void* layer = nullptr;
  uintptr_t private_word = 0;   // handed back by address with undo and redo
  char** pack_data = nullptr;   // exchanged with the layer's at each undo and redo; none: none
  uintptr_t words[2] = {0, 0};  // handed back with undo and redo
  const char* text = nullptr;   // the Undo item's text, at most 255 characters
  uintptr_t rerender = 0;       // low byte set: the plug-in layers render again after undo and redo
};
static_assert(sizeof(PFloaterControlUndo) == 7 * sizeof(void*));

// The argument of kdwPicUndo.
struct PFloaterPictureUndo {
  void* layer = nullptr;
  picture* pict = nullptr;  // the layer itself or its base picture
  Rect area{0, 0, 0, 0};    // in that picture's coordinates
  uint8_t unused = 0;
  uint8_t copy_now = 0;
  uint8_t record_geometry = 0;
  uint8_t save_colour = 0;
  uint8_t unused2[2] = {0, 0};
  uint8_t save_temporary = 0;
  uint8_t save_third = 0;
};
static_assert(sizeof(PFloaterPictureUndo) == 2 * sizeof(void*) + 16);

// The suite's slots in order.
struct FloaterSuite {
  int32_t (*NewFloater)(_t_AIPluginOpaque*, void** layer, const TKVStringUTF8& name, long options,
                        short height, short width, char** pack_data);
  int32_t (*AddMenuItem)(_t_AIPluginOpaque*, AddFloaterData*, long options);
  int32_t (*Pack)(void* layer, char** data, const char* undo_text);
  int32_t (*GetPackData)(void* layer, char*** out);
  int32_t (*SetInterestRect)(void* layer, Rect*);
  int32_t (*GetInterestRect)(void* layer, Rect*);
  int32_t (*Render)(void* layer, PFloaterPicture*);
  int32_t (*Redraw)(void* layer, Rect*);
  int32_t (*GetBaseFloaterRect)(void* layer, Rect*, PFloaterPicture*);
  int32_t (*SetSize)(void* layer, Rect*);
  int32_t (*GetSize)(void* layer, Rect*);
  int32_t (*GetGlobalRect)(void* layer, Rect*);
  int32_t (*CurrentFloaterIsMine)(const unsigned char* identifier);
  int32_t (*SetPrivateData)(void* layer, char** data);
  int32_t (*GetPrivateData)(void* layer, char*** out);
  int32_t (*InitUndo)(PFloaterControlUndo*);
  int32_t (*PicUndo)(PFloaterPictureUndo*, void** step);
  int32_t (*TileUndoRect)(void* step, short plane, Rect*);
  int32_t (*SetDefaults)(const unsigned char* name, char** data);
  int32_t (*GetDefaults)(const unsigned char* name, char*** out);
  int32_t (*GetParentCanvas)(void* layer, void** out);
};
static_assert(sizeof(FloaterSuite) == 21 * sizeof(void*));

int32_t kdwNewFloater(_t_AIPluginOpaque*, void** layer, const TKVStringUTF8& name, long options, short height,
                      short width, char** pack_data);
int32_t kdwAddMenuItem(_t_AIPluginOpaque*, AddFloaterData*, long options);
int32_t kdwPack(void* layer, char** data, const char* undo_text);
int32_t kdwGetPackData(void* layer, char*** out);
int32_t kdwSetInterestRect(void* layer, Rect*);
int32_t kdwGetInterestRect(void* layer, Rect*);
int32_t kdwRender(void* layer, PFloaterPicture*);
int32_t kdwRedraw(void* layer, Rect*);
int32_t kdwGetBaseFloaterRect(void* layer, Rect*, PFloaterPicture*);
int32_t kdwSetSize(void* layer, Rect*);
int32_t kdwGetSize(void* layer, Rect*);
int32_t kdwGetGlobalRect(void* layer, Rect*);
int32_t kdwCurrentFloaterIsMine(const unsigned char* identifier);
int32_t kdwSetPrivateData(void* layer, char** data);
int32_t kdwGetPrivateData(void* layer, char*** out);
int32_t kdwInitUndo(PFloaterControlUndo*);
int32_t kdwPicUndo(PFloaterPictureUndo*, void** step);
int32_t kdwTileUndoRect(void* step, short plane, Rect*);
int32_t kdwSetDefaults(const unsigned char* name, char** data);
int32_t kdwGetDefaults(const unsigned char* name, char*** out);
int32_t kdwGetParentCanvas(void* layer, void** out);

// 0 for a live plug-in layer of its own document, else stop alert 589 and 'PARM'.
int32_t is_valid_pfloater(void* layer);
// The same question without the alert: a plug-in layer that is an item of its document's tree.
bool is_live_pfloater(void* layer);
// "name n", n one above the highest such number in the current document.
void make_plugin_floater_name(cruiser_plugin* layer, const TKVStringUTF8& name);

// Where named defaults are kept: a store of named byte blocks that writes the new entry before it
// drops the old one. The program's settings file serves; tests put their own in its place.
struct DefaultsStore {
  virtual ~DefaultsStore() = default;
  // False when the block cannot be written.
  virtual bool add(const std::string& name, const std::vector<uint8_t>& data, int& id) = 0;
  virtual bool find(const std::string& name, std::vector<uint8_t>& data) const = 0;
  virtual std::vector<int> ids_of(const std::string& name) const = 0;
  virtual void remove(int id) = 0;
  virtual bool flush() = 0;
};
// The store in use; none: defaults cannot be kept ('CANT').
DefaultsStore*& defaults_store();
