/*
 * Holds the hook records to the table in HooksTable.def: a null slot must be listed there as not
 * built, and a listed slot must be null. The table is included repeatedly under different HOOKS
 * and NOT_BUILT macros, which turn its rows into accessor names, the list of unbuilt slots, the
 * checks, and the code that saves and empties the records. Each check reads its record as a run of
 * pointer-sized words, which compile-time assertions allow only for records of a fitting layout.
 * The problems found are collected as text, and checkHooks joins them into its error.
 */
#include "app/hooks/HooksCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

// Every header that declares a record of the table: the check needs their layouts.
#include "app/base/DispatcherHooks.h"
#include "app/commands/CommandTableHooks.h"
#include "autopaint/AutoPaintingHooks.h"
#include "brushengine/StrokeOutputHooks.h"
#include "brushengine/stores/AntiAliasedLine.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/variants/BrushStyleCapture.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColourHooks.h"
#include "colour/PickerHooks.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/EditKey.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/brushtool/SnapToShape.h"
#include "docwindow/tools/ToolHooks.h"
#include "documents/DocumentsHooks.h"
#include "documents/riff/PluginLayerState.h"
#include "documents/opening/ReadFile.h"
#include "documents/saving/SaveCommands.h"
#include "effects/core/EffectsHooks.h"
#include "effects/PresetHooks.h"
#include "framework/FrameworkHost.h"
#include "framework/PaletteProxy.h"
#include "framework/StringTable.h"
#include "framework/controls/BrushListHooks.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialSelectorHooks.h"
#include "palettes/custom/CustomPaletteHooks.h"
#include "palettes/objects/BrowserObject.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/WindowObjects.h"
#include "platform/PlatformLog.h"
#include "picture/commands/LayerAlign.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/AlignToPath.h"
#include "brushlibrary/variants/CurrentBrushSources.h"
#include "materials_selectors/BrushLooks.h"
#include "materials_selectors/ImageListHooks.h"
#include "materials_selectors/SelectionListHooks.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "selection/SelectionEffectHooks.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/hooks/ViewAbort.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "text/TextHostHooks.h"
#include "transform_layers/PlaceHooks.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/records/ShapeHitTestHooks.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/tree/LayerConvert.h"
#include "brushlibrary/BrushMethods.h"
#include "plugins/PluginShellHooks.h"
#include "builtins/frame/BuiltinHooks.h"
#include "scripting/ScriptingHooks.h"
#include "selection/FillSourceHooks.h"
#include "shapes/ShapePluginTouch.h"
#include "shapes/ShapeMemory.h"
#include "selection/hooks/SelectionMediaHooks.h"
#include "selection/hooks/SelectionShapeHooks.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/float/FloatMemory.h"
#include "scripting/ScriptSessionHooks.h"
#include "sketchbook/Sketchbook.h"
#include "strokes/Spooler.h"
#include "strokes/StrokeHooks.h"
#include "workspace/DialogHooks.h"
#include "workspace/WelcomeHooks.h"
#include "workspace/WorkspaceHost.h"

namespace app {
namespace {

using Word = std::uintptr_t;
static_assert(sizeof(void (*)()) == sizeof(Word) && sizeof(void*) == sizeof(Word));

// Converts to any type: counting how many of these an aggregate takes counts its members.
struct AnyMember {
  // Needs no body, because the conversion is named only inside a requires expression, which is
  // never evaluated.
  template <class T>
  constexpr operator T() const noexcept;
};
template <class T, std::size_t... I>
constexpr bool TakesMembers(std::index_sequence<I...>) {
  // The index serves only to repeat AnyMember{}: for indices 0 and 1 this asks whether
  // T{AnyMember{}, AnyMember{}} compiles.
  return requires { T{(void(I), AnyMember{})...}; };
}
template <class T, std::size_t N = 0>
constexpr std::size_t MemberCount() {
  // An aggregate accepts fewer initialisers than it has members but not more, so N climbs until
  // one too many is refused. With three pointers, tries of 1, 2 and 3 values succeed, the try of 4
  // fails, and N is 3.
  if constexpr (TakesMembers<T>(std::make_index_sequence<N + 1>{})) return MemberCount<T, N + 1>();
  else return N;
}

// A slot listed as not built: its record's accessor and its place in the record.
struct ListedSlot {
  std::string_view accessor;
  std::size_t offset;
  std::string_view slot;
  std::string_view capability;
};

// Left undefined on purpose of lookup: only types with a HOOKS row get a specialisation, so
// CheckRecord does not compile for other types.
template <class Record>
constexpr std::string_view AccessorOf();
#define HOOKS(type, accessor, library, startup_row) \
  template <>                                       \
  constexpr std::string_view AccessorOf<type>() {   \
    return #accessor;                               \
  }
#define NOT_BUILT(type, slot, capability)
#include "base/hooks/HooksTable.def"
#undef HOOKS
#undef NOT_BUILT

// This second pass calls the AccessorOf specialisations, so it has to come after the pass that
// defines them.
const ListedSlot kListed[] = {
#define HOOKS(type, accessor, library, startup_row)
#define NOT_BUILT(type, slot, capability) {AccessorOf<type>(), offsetof(type, slot), #slot, capability},
#include "base/hooks/HooksTable.def"
#undef HOOKS
#undef NOT_BUILT
};

// Both keys are needed, since offsets repeat from record to record: each first slot is at 0. The
// result points into kListed and is null for an unlisted slot.
const ListedSlot* Listed(std::string_view accessor, std::size_t offset) {
  // The offset first: it rules out nearly every entry without comparing names.
  for (const ListedSlot& listed : kListed)
    if (listed.offset == offset && listed.accessor == accessor) return &listed;
  return nullptr;
}

// Each slot of `record` is a pointer; a null one must be listed, a listed one must be null.
template <class Record>
void CheckRecord(const Record& record, std::vector<std::string>& problems) {
  // Trivial copying lets the slots be read bytewise with memcpy; standard layout is what offsetof
  // relies on.
  static_assert(std::is_standard_layout_v<Record> && std::is_trivially_copyable_v<Record>);
  constexpr std::size_t kSlots = sizeof(Record) / sizeof(Word);
  // Small members sharing a word make the counts differ: two 4-byte integers beside an 8-byte
  // pointer fill 2 words but are 3 members.
  static_assert(MemberCount<Record>() == kSlots && kSlots * sizeof(Word) == sizeof(Record),
                "a hooks record holds pointers only");
  constexpr std::string_view accessor = AccessorOf<Record>();
  for (std::size_t i = 0; i < kSlots; ++i) {
    Word word;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&record) + i * sizeof(Word), sizeof word);
    const ListedSlot* listed = Listed(accessor, i * sizeof(Word));
    // Null and listed, or set and unlisted, is as it should be; the two mixed cases go on to be
    // reported.
    if ((word == 0) == (listed != nullptr)) continue;
    const std::string name = std::string(accessor) + "()";
    // The table names only listed slots, so an unlisted one is reported by position, counted from
    // 1: with 8-byte words, offset 16 is slot 3.
    if (word == 0)
      problems.push_back(name + ": slot " + std::to_string(i + 1) + " of " + std::to_string(kSlots) +
                         " is null and not listed as not built");
    else
      problems.push_back(name + "." + std::string(listed->slot) + " is installed but listed as not built (" +
                         std::string(listed->capability) + ")");
  }
}

}  // namespace

std::vector<std::string> hooksProblems(std::string_view startupRow) {
  std::vector<std::string> problems;
// Each row becomes one if statement. An empty startupRow checks every record; a name that matches
// no row checks none and so yields no problems.
#define HOOKS(type, accessor, library, startup_row) \
  if (startupRow.empty() || startupRow == startup_row) CheckRecord<type>(accessor(), problems);
#define NOT_BUILT(type, slot, capability)
#include "base/hooks/HooksTable.def"
#undef HOOKS
#undef NOT_BUILT
  return problems;
}

EmptiedHooks::EmptiedHooks() {
// The lambda's capture copies the whole record, and must do so before the next statement sets its
// pointers to null.
#define HOOKS(type, accessor, library, startup_row)                 \
  restore_.push_back([saved = accessor()] { accessor() = saved; }); \
  accessor() = type{};
#define NOT_BUILT(type, slot, capability)
#include "base/hooks/HooksTable.def"
#undef HOOKS
#undef NOT_BUILT
}

EmptiedHooks::~EmptiedHooks() {
  // Whole records are assigned back, so hooks installed while they were emptied are overwritten.
  for (const std::function<void()>& put_back : restore_) put_back();
}

bool checkHooks(AppContext&, std::string& error) {
  const std::vector<std::string> problems = hooksProblems();
  // Text already in error is kept and the problems are appended after "; ", so two of them read
  // "first; second".
  for (const std::string& problem : problems) error += (error.empty() ? "" : "; ") + problem;
  return problems.empty();
}

}  // namespace app
