/*
 * Presents the document's tree of shapes and groups to plug-ins as art handles, through function
 * tables for art, groups, layers and matching art. Items hang in circular member lists whose head
 * belongs to the owning group and whose tail is the top. kdwReorderArt looks a reference up in the
 * tree before using it and remembers the last three it found, a memory that kdwDisposeArt empties.
 * kdwGetArtSibling keeps its place inside a shape's holes in static state, so its answer depends
 * on the calls before it. The layer calls know a single dummy layer.
 */
#include "plugins/ArtSuites.h"

#include <array>
#include <new>

#include "framework/IndexString.h"
#include "picture/model/Canvas.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Shape.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerNaming.h"
#include "picture/tree/LayerVisitors.h"
#include "plugins/BlockSuite.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/floaters/KillFloater.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapePluginTouch.h"

namespace {

constexpr short kGroupNameList = 1, kGroupNameItem = 248;
constexpr short kCompoundNameList = 27, kCompoundNameItem = 9;
constexpr short kNewPathType = 100;
constexpr uint32_t kOpenFilled = 3;
constexpr short kNoteKind = 8;
constexpr int kHoleLevels = 32;

AIArtSuite*& gArtSuite() {
  static AIArtSuite* value = nullptr;
  return value;
}
AIGroupSuite*& gGroupSuite() {
  static AIGroupSuite* value = nullptr;
  return value;
}
AILayerSuite*& gLayerSuite() {
  static AILayerSuite* value = nullptr;
  return value;
}
AIMatchingArtSuite*& gMatchingArtSuite() {
  static AIMatchingArtSuite* value = nullptr;
  return value;
}

// The references kdwReorderArt last found in the document, oldest first; only the first
// groupCount() entries count.
std::array<cruiser*, 3>& groupCache() {
  static std::array<cruiser*, 3> cache{};
  return cache;
}
int16_t& groupCount() {
  static int16_t value = 0;
  return value;
}

// The place of the hole walk in kdwGetArtSibling. With depth n, entry n - 1 is the hole last
// handed out.
std::array<cruiser*, kHoleLevels>& holeStack() {
  static std::array<cruiser*, kHoleLevels> stack{};
  return stack;
}
// The list heads at which the hole walk ends, level by level. One entry longer than the stack
// because the walk also uses entry n + 1, to note a shape whose holes may be entered next.
std::array<queue*, kHoleLevels + 1>& holeQueueEnd() {
  static std::array<queue*, kHoleLevels + 1> ends{};
  return ends;
}
// The depth of the hole walk, 0 outside holes. It stays at or below kHoleLevels - 1, which keeps n
// + 1 inside holeQueueEnd.
int16_t& holeStackInd() {
  static int16_t value = 0;
  return value;
}

canvas* Document() { return canvas::main_buffer; }

bool IsShape(cruiser const* item) { return item && kind_of(item).shape_item; }
bool IsGroup(cruiser const* item) { return item && kind_of(item).group; }
// Only valid after IsShape: the cast itself checks nothing.
shape* AsShape(cruiser* item) { return static_cast<shape*>(item); }
bool HasHoles(cruiser* item) { return IsShape(item) && AsShape(item)->has_subshapes(); }
bool IsGroupArt(cruiser* item) { return item && (item == Document() || IsGroup(item)); }

// The group whose member list holds the item: the document at the top and for items it cannot find.
cruiser_group* ListOwner(cruiser* item) {
  // The result is null only when there is no document, and callers test for that.
  canvas* doc = Document();
  cruiser_group* g = doc ? find_tightest_enclosing_group(doc, item) : nullptr;
  return g ? g : doc;
}

// Only reports the name, and only when a hook is installed; the entries that call it still return
// kPluginOK.
void Unimplemented(const char* name) {
  if (auto note = plugin_shell_hooks().unimplemented_note) note(name, kPluginNotImplemented);
}

void TakeOut(cruiser* item) {
  // An item linked to itself, or with no link, is in no list and must not be unlinked. Leaving it
  // linked to itself makes a second call harmless.
  if (item->next && item->next != item) remqueue(item);
  item->next = item->prev = item;
}

void PlaceOnTop(cruiser* item) {
  canvas* doc = Document();
  // insqueue puts its second argument after its first, so inserting after the head's prev makes
  // the item the last of the list, which is the top.
  if (doc) insqueue(doc->members.prev, item);
}

// Whether the reference is in the document's tree, walked from the top.
bool FoundInDocument(cruiser* reference) {
  canvas* doc = Document();
  if (!doc) return false;
  CruiserIterator it(&doc->members, true, false);
  // Pointers are only compared, so a stale reference is never read through here.
  for (cruiser* c = it.prev_item(); c; c = it.prev_item())
    if (c == reference) return true;
  return false;
}

bool CachedReference(cruiser* reference) {
  for (int i = groupCount() - 1; i >= 0; --i)
    if (groupCache()[i] == reference) return true;
  return false;
}

void Remember(cruiser* reference) {
  if (groupCount() < 3) {
    groupCache()[groupCount()++] = reference;
    return;
  }
  // A full cache drops its oldest entry: A, B, C becomes B, C, D when D is added. A hit does not
  // move an entry up.
  groupCache()[0] = groupCache()[1];
  groupCache()[1] = groupCache()[2];
  groupCache()[2] = reference;
}

void NameGroup(cruiser_group* group, bool compound) {
  unsigned char base[256] = {};
  if (compound) GetIndexString(base, kCompoundNameList, kCompoundNameItem);
  else GetIndexString(base, kGroupNameList, kGroupNameItem);
  set_cruiser_name_to_highest_number(Document(), base, group->name);
}

int32_t DisposeOfArt(AIArtHandle art) { return kdwDisposeArt(art); }

// The order and reference arguments are not used; the copy goes to the top of the document.
int32_t DuplicateArt(AIArtHandle art, int16_t, AIArtHandle, AIArtHandle* out) {
  if (!art) return kPluginBadParameter;
  cruiser* copy = duplicate_cruiser(art, nullptr);
  if (!copy) return kPluginNoMemory;
  // A copy comes with the original's links: it is in no list yet.
  copy->next = copy->prev = copy;
  // TakeOut would be wrong for the copy: its links named the original's neighbours, and unlinking
  // through them would have altered the original's list.
  PlaceOnTop(copy);
  if (IsShape(copy)) plugin_touched_art(AsShape(copy), true, true, false, false);
  if (out) *out = copy;
  return kPluginOK;
}

int32_t GetFirstArtOfLayer(AILayerHandle layer, AIArtHandle* out) {
  // Another layer only raises an alert; the answer is the document either way, which callers then
  // walk as a group.
  if (layer && layer != kDummyLayer)
    if (auto alert = plugin_shell_hooks().plugin_alert)
      alert(kNoteKind, int32_t(platform::fourCharCode("OOPS")),
            " kdwGetFirstArtOfLayer sees layer != dummyLayer");
  if (out) *out = Document();
  return kPluginOK;
}

int32_t GetLayerOfArt(AIArtHandle, AILayerHandle* out) {
  if (out) *out = kDummyLayer;
  return kPluginOK;
}

int32_t GetArtType(AIArtHandle art, int16_t* out) {
  if (!art || !out) return kPluginBadParameter;
  *out = art_type(art);
  return kPluginOK;
}

int32_t GetArtUserAttr(AIArtHandle art, long which, long* out) {
  if (!art || !out) return kPluginOK;
  long bits = 0;
  // Only attributes asked for in `which` are reported: for a selected and hidden item, asking for
  // selected and locked returns kArtSelected alone.
  if ((which & kArtSelected) && art->selected) bits |= kArtSelected;
  if ((which & kArtLocked) && (art->flags & kCruiserLocked)) bits |= kArtLocked;
  if ((which & kArtHidden) && (art->flags & kCruiserHidden)) bits |= kArtHidden;
  *out = bits;
  return kPluginOK;
}

int32_t SetArtUserAttr(AIArtHandle art, long which, long value) {
  if (!art) return kPluginOK;
  // Selection is only ever added here: a value without kArtSelected leaves it unchanged, while the
  // locked and hidden bits below are both set and cleared.
  if ((which & kArtSelected) && (value & kArtSelected) && Document())
    select_floater(Document(), art, false, false, true);
  if (which & kArtLocked) {
    if (value & kArtLocked) art->flags |= kCruiserLocked;
    else art->flags &= ~kCruiserLocked;
  }
  if (which & kArtHidden) {
    if (value & kArtHidden) art->flags |= kCruiserHidden;
    else art->flags &= ~kCruiserHidden;
  }
  return kPluginOK;
}

int32_t GetArtParent(AIArtHandle art, AIArtHandle* out) {
  if (!art || !out) return kPluginBadParameter;
  // The document is its own parent, and art found in no group also answers the document.
  cruiser_group* g = ListOwner(art);
  *out = (!g || g == art) ? Document() : g;
  return kPluginOK;
}

int32_t GetArtFirstChild(AIArtHandle art, AIArtHandle* out) {
  if (!art || !out) return kPluginBadParameter;
  *out = nullptr;
  // A shape with holes names itself as its first child; the holes themselves are handed out by
  // kdwGetArtSibling.
  if (HasHoles(art)) {
    *out = art;
    return kPluginOK;
  }
  if (!IsGroupArt(art)) return kPluginOK;
  cruiser_group* g = as_group(art);
  // The list is circular, so reaching the head again means no member was a group or shape, and the
  // answer stays null.
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* c = static_cast<cruiser*>(q);
    if (IsGroup(c) || IsShape(c)) {
      *out = c;
      break;
    }
  }
  return kPluginOK;
}

int32_t GetArtPriorSibling(AIArtHandle art, AIArtHandle* out) {
  if (!art || !out) return kPluginBadParameter;
  // The first member's prev is the list head, which is part of the group and not an item, so it
  // must become null before the cast.
  cruiser_group* g = ListOwner(art);
  *out = (!g || art->prev == &g->members) ? nullptr : static_cast<cruiser*>(art->prev);
  return kPluginOK;
}

int32_t GetCenterPointVisible(AIArtHandle, bool*) {
  Unimplemented("kdwGetArtCenterPointVisible");
  return kPluginOK;
}
int32_t SetCenterPointVisible(AIArtHandle, bool) {
  Unimplemented("kdwSetArtCenterPointVisible");
  return kPluginOK;
}

// Groups always report unclipped, and setting the clip is accepted without effect.
int32_t GetGroupClipped(AIArtHandle, bool* out) {
  if (out) *out = false;
  return kPluginOK;
}
int32_t SetGroupClipped(AIArtHandle, bool) { return kPluginOK; }

// The Layer suite: the one layer, and notes for what a single layer cannot do.
const char* const kLayerEntryNames[22] = {
    "kdwCountLayers",
    "kdwGetNthLayer",
    "kdwGetCurrentLayer",
    "kdwSetCurrentLayer",
    "kdwGetFirstLayer",
    "kdwGetNextLayer",
    "kdwInsertLayer",
    "kdwDeleteLayer",
    "kdwGetLayerTitle",
    "kdwSetLayerTitle",
    "kdwGetLayerColor",
    "kdwSetLayerColor",
    "kdwGetLayerVisible",
    "kdwSetLayerVisible",
    "kdwGetLayerPreview",
    "kdwSetLayerPreview",
    nullptr,
    nullptr,
    "kdwGetLayerPrinted",
    "kdwSetLayerPrinted",
    "kdwGetLayerDimPlacedImages",
    "kdwSetLayerDimPlacedImages",
};
// A table entry receives nothing that says which slot it sits in, so each slot gets its own
// instance carrying its index into kLayerEntryNames. Slots 16 and 17 have no name and use
// LayerNothing instead.
template <int Slot>
int32_t LayerUnavailable(void*, void*, void*) {
  Unimplemented(kLayerEntryNames[Slot]);
  return kPluginOK;
}
int32_t LayerNothing(void*, void*, void*) { return kPluginOK; }
int32_t CurrentLayer(void* out, void*, void*) {
  if (out) *static_cast<AILayerHandle*>(out) = kDummyLayer;
  return kPluginOK;
}
// Null ends a walk over the layers after the single one.
int32_t NextLayer(void*, void* out, void*) {
  if (out) *static_cast<AILayerHandle*>(out) = nullptr;
  return kPluginOK;
}
// No layer is made: the caller gets null together with kPluginOK.
int32_t InsertLayer(void*, void*, void* out) {
  if (out) *static_cast<AILayerHandle*>(out) = nullptr;
  return kPluginOK;
}

// Shapes of the document (members of groups too), front of the list first; only selected ones
// when asked.
int32_t Matches(bool selected_only, AIArtHandle*** matches, long* count) {
  // The outputs are cleared first, so a document without matches, or none open, gives null and 0
  // with kPluginOK, and a failed allocation leaves them so too.
  if (!matches || !count) return kPluginBadParameter;
  *matches = nullptr;
  *count = 0;
  canvas* doc = Document();
  if (!doc) return kPluginOK;
  auto matching = [&](cruiser* c) { return IsShape(c) && (!selected_only || c->selected); };
  // Two walks with the same test: the first counts, so the handle can be made at its exact size,
  // and the second fills it. The caller owns the handle and gives it back through
  // dispose_art_matches.
  long n = 0;
  CruiserIterator it(&doc->members, false, true);
  for (cruiser* c = it.next_item(); c; c = it.next_item())
    if (matching(c)) ++n;
  if (n == 0) return kPluginOK;
  char** handle = nullptr;
  if (kdwNewHandle(long(n * long(sizeof(AIArtHandle))), &handle) != kPluginOK) return kPluginCancelled;
  auto* list = reinterpret_cast<AIArtHandle*>(*handle);
  long i = 0;
  it.Start(&doc->members, false, true);
  // The check against n keeps the second walk from writing past the handle.
  for (cruiser* c = it.next_item(); c && i < n; c = it.next_item())
    if (matching(c)) list[i++] = c;
  *matches = reinterpret_cast<AIArtHandle**>(handle);
  *count = n;
  return kPluginOK;
}

int32_t GetSelectedArt(AIArtHandle*** matches, long* count) { return Matches(true, matches, count); }
// The first two arguments are not looked at, so every shape matches.
int32_t GetMatchingArt(void*, long, AIArtHandle*** matches, long* count) {
  return Matches(false, matches, count);
}

}  // namespace

int16_t art_type(AIArtHandle art) {
  if (!art) return kArtOther;
  // A group made by kdwNewArt for kArtCompoundPath still reports kArtGroup; kArtCompoundPath is
  // reported only for a shape that has subshapes.
  if (art == Document() || IsGroup(art)) return kArtGroup;
  if (IsShape(art)) return HasHoles(art) ? kArtCompoundPath : kArtPath;
  return kArtOther;
}

int16_t art_reorder_cache_count() { return groupCount(); }

int32_t kdwNewArt(int16_t type, int16_t order, AIArtHandle reference, AIArtHandle* out) {
  if (type < kArtGroup || type > kArtCompoundPath) return kPluginNotImplemented;
  canvas* doc = Document();
  if (!doc) return kPluginNoDocument;
  cruiser* item = nullptr;
  if (type == kArtPath) {
    shape* s = make_shape(doc, nullptr, kNewPathType, 2, 3);
    if (!s) return kPluginNoMemory;
    s->flags = kOpenFilled;
    s->point_count = 0;
    item = s;
  } else {
    // A compound path starts as an empty group marked kCompoundGroup. kdwReorderArt reads that
    // mark later to turn added paths into holes of the first one.
    cruiser_group* g = make_empty_cruiser_group();
    if (!g) return kPluginNoMemory;
    g->selected = false;
    g->open = false;
    if (type == kArtCompoundPath) g->flags |= kCompoundGroup;
    NameGroup(g, type == kArtCompoundPath);
    item = g;
  }
  // Linked to itself the item counts as being in no list, which TakeOut relies on when
  // kdwReorderArt moves it.
  item->next = item->prev = item;
  // The result can be ignored: a null item is the only error there, and an unknown reference puts
  // the item on top.
  if (reference) kdwReorderArt(item, order, reference);
  else PlaceOnTop(item);
  if (out) *out = item;
  return kPluginOK;
}

int32_t kdwDisposeArt(AIArtHandle art) {
  if (!art) return kPluginBadParameter;
  canvas* doc = Document();
  // Disposing of the document itself is passed over with kPluginOK.
  if (!doc || art == doc) return kPluginOK;
  if (IsShape(art)) {
    // The touch needs the shape's data, so it must come before kill_floater.
    plugin_touched_art(AsShape(art), true, true, false, false);
    plugin_touched_art(nullptr, true, true, true, false);
  }
  // The whole cache goes, not just this item: a disposed group may take cached members with it,
  // and a later hit would skip the tree walk and use a dead pointer.
  groupCount() = 0;
  kill_floater_undo_save = false;
  kill_floater(doc, art);
  return kPluginOK;
}

int32_t kdwReorderArt(AIArtHandle art, int16_t order, AIArtHandle reference) {
  if (!art) return kPluginBadParameter;
  // A hit spares the walk through the whole tree. A null reference counts as a miss and sends the
  // art to the top.
  if (reference && CachedReference(reference)) {
    ++cacheHits;
  } else {
    ++cacheMisses;
    if (!reference || !FoundInDocument(reference)) {
      TakeOut(art);
      PlaceOnTop(art);
      return kPluginOK;
    }
    Remember(reference);
  }
  // Unlinking comes before the neighbours are read, since the art may be one of them. In the list
  // R, art, B with order 2, R's next must be B by then; otherwise the art would be inserted after
  // itself.
  TakeOut(art);
  if (IsGroup(reference) && (order == 3 || order == 4)) {
    cruiser_group* g = as_group(reference);
    cruiser* first = g->first_member();
    // Adding paths P1 to P4 to an empty compound group: P1 becomes its member, P2 the first hole
    // of P1, P3 goes after P2, and P4 also goes after P2, giving holes P2, P4, P3.
    if ((g->flags & kCompoundGroup) && !IsGroup(art) && IsShape(first)) {
      // Into the first member's holes, after its first hole (or as the first).
      shape* s = AsShape(first);
      insqueue(s->has_subshapes() ? s->subshapes.next : &s->subshapes, art);
    } else if (order == 3) {
      // Order 3 makes the art the group's last member, its top.
      insqueue(g->members.prev, art);
    } else {
      // Order 4 places the art after the first member, or as the only one in an empty group.
      insqueue(first ? static_cast<queue*>(first) : &g->members, art);
    }
    return kPluginOK;
  }
  // Order 2: above the item after the reference (the first of the list after its last one).
  if (order == 2) insqueue(reference->next, art);
  else insqueue(reference->prev, art);
  return kPluginOK;
}

int32_t kdwGetArtBounds(AIArtHandle art, AIFixedRect* out) {
  if (!art || !out) return kPluginBadParameter;
  // Bounds are recomputed before being read. They go out in 16.16 fixed point with y measured up
  // from the page's bottom: left 10 becomes 655360, and a top of 20 and bottom of 50 become the
  // page height less 1310720 and less 3276800, so top is the larger.
  if (art_type(art) == kArtGroup) compute_group_rect(as_group(art));
  else if (IsShape(art)) shape_bounds(AsShape(art));
  // Other art keeps the bounds it has.
  Rect const& b = art->bounds;
  *out = AIFixedRect{int32_t(b.left) << 16, kArtPageHeight - (int32_t(b.top) << 16), int32_t(b.right) << 16,
                     kArtPageHeight - (int32_t(b.bottom) << 16)};
  return kPluginOK;
}

int32_t kdwGetArtSibling(AIArtHandle art, AIArtHandle* out) {
  if (!art || !out) return kPluginBadParameter;
  int16_t const n = holeStackInd();
  // Asking twice for the same shape enters its holes. The first call notes its subshapes in entry
  // n + 1 and returns its sibling; the second finds the note and returns the first hole, one level
  // deeper.
  if (HasHoles(art) && holeQueueEnd()[n + 1] == &AsShape(art)->subshapes) {
    shape* s = AsShape(art);
    holeStack()[n] = static_cast<cruiser*>(s->subshapes.next);
    holeQueueEnd()[n] = &s->subshapes;
    *out = holeStack()[n];
    // At the deepest level the hole is still written out, but the depth stays put and the call
    // returns 1, so the indexes never leave the arrays.
    if (n >= kHoleLevels - 1) return 1;
    holeStackInd() = int16_t(n + 1);
    return kPluginOK;
  }
  // Only the hole last handed out continues the walk; other art is answered from its own list
  // below.
  if (n > 0 && holeStack()[n - 1] == art) {
    queue* next = art->next;
    // After the last hole the level is closed and its notes cleared, so the shape must again be
    // asked for twice before its holes are entered.
    if (next == holeQueueEnd()[n - 1]) {
      holeStack()[n - 1] = nullptr;
      holeQueueEnd()[n - 1] = nullptr;
      holeStack()[n] = nullptr;
      holeQueueEnd()[n] = nullptr;
      holeStackInd() = int16_t(n - 1);
      *out = nullptr;
      return kPluginOK;
    }
    holeStack()[n - 1] = static_cast<cruiser*>(next);
    *out = holeStack()[n - 1];
    return kPluginOK;
  }
  if (HasHoles(art)) holeQueueEnd()[n + 1] = &AsShape(art)->subshapes;
  cruiser_group* g = ListOwner(art);
  *out = (!g || art->next == &g->members) ? nullptr : static_cast<cruiser*>(art->next);
  return kPluginOK;
}

void dispose_art_matches(AIArtHandle** matches) {
  // Null is accepted because a search without matches returns it.
  if (matches) kdwDisposHandle(reinterpret_cast<char**>(matches));
}

void* kdwArtInit() {
  if (gArtSuite()) return gArtSuite();
  return gArtSuite() = new (std::nothrow) AIArtSuite{
             // The entries are matched to the table by position alone, so their order is part of
             // what plug-ins rely on.
             kdwNewArt,
             DisposeOfArt,
             kdwReorderArt,
             DuplicateArt,
             GetFirstArtOfLayer,
             GetLayerOfArt,
             GetArtType,
             GetArtUserAttr,
             SetArtUserAttr,
             GetArtParent,
             GetArtFirstChild,
             kdwGetArtSibling,
             GetArtPriorSibling,
             kdwGetArtBounds,
             GetCenterPointVisible,
             SetCenterPointVisible,
         };
}

void* kdwGroupInit() {
  if (gGroupSuite()) return gGroupSuite();
  return gGroupSuite() = new (std::nothrow) AIGroupSuite{GetGroupClipped, SetGroupClipped};
}

void* kdwLayerInit() {
  if (gLayerSuite()) return gLayerSuite();
  auto* s = new (std::nothrow) AILayerSuite{{
      // Position n must hold LayerUnavailable<n>, or the note would name the wrong call.
      // CurrentLayer fills both slot 2 and slot 4, as the current layer is also the first.
      LayerUnavailable<0>,  LayerUnavailable<1>,  CurrentLayer,
      LayerUnavailable<3>,  CurrentLayer,         NextLayer,
      InsertLayer,          LayerUnavailable<7>,  LayerUnavailable<8>,
      LayerUnavailable<9>,  LayerUnavailable<10>, LayerUnavailable<11>,
      LayerUnavailable<12>, LayerUnavailable<13>, LayerUnavailable<14>,
      LayerUnavailable<15>, LayerNothing,         LayerNothing,
      LayerUnavailable<18>, LayerUnavailable<19>, LayerUnavailable<20>,
      LayerUnavailable<21>,
  }};
  return gLayerSuite() = s;
}

void* kdwMatchingArtInit() {
  if (gMatchingArtSuite()) return gMatchingArtSuite();
  return gMatchingArtSuite() = new (std::nothrow) AIMatchingArtSuite{GetSelectedArt, GetMatchingArt};
}
