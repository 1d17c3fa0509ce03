/*
 * Turns layers of other kinds into image layers and records the act as a script token that can be
 * replayed. The dialog entry adds a question and then calls commit_to_floater, which takes either
 * one item or, given null, the selected items of the current document. Items are sorted by kind:
 * reference layers, shapes that would give pixels, and empty texts each have their own path, and
 * the rest go to convert_to_floater_proc. commit_members and commit_floater_group call each other
 * to reach items inside open groups. The way back, pf_revert_to_original, relies on the base
 * picture that a plug-in layer keeps.
 */
#include "plugins/CommitLayer.h"

#include <string>

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerConvert.h"
#include "picture/tree/LayerNaming.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayers.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "selection/masks/MaskList.h"
#include "selection/SelectionEffect.h"
#include "transform_layers/ReferenceLayers.h"
#include "text/TextObject.h"

namespace {

constexpr short kCommitQuestions = 400;
constexpr short kQuestionPluginLayer = 59;
constexpr short kQuestionShape = 60;
constexpr short kQuestionGroup = 61;
constexpr short kQuestionReference = 104;
constexpr short kUndoEmptyTextReplaced = 312;
constexpr short kUndoRevertToOriginal = 292;
constexpr uint32_t kEmptyLayerFill = 0xFF000000;
constexpr char kCommitKeyword[] = "commit_to_floater";
constexpr char kRevertKeyword[] = "revert_to_original";

// A text item without a text object counts as empty, as does one with no characters or with an
// opacity of zero.
bool IsEmptyText(cruiser const* item) {
  if (!kind_of(item).text_item) return false;
  CTextObject const* t = text_object(static_cast<text_cruiser const*>(item));
  return !t || t->GetCharCount() == 0 || t->GetOpacity() == 0.0f;
}

void RefreshSelection() {
  is_selection_effect(canvas::main_buffer, nullptr, nullptr, nullptr, nullptr, false);
}

void ShapeAlert() {
  if (auto alert = plugin_shell_hooks().stop_alert) alert(kAlertShapeCannotCommit, nullptr, nullptr);
}

// An empty or invisible text gives way to an empty image layer (no token is recorded for it).
bool ReplaceEmptyText(cruiser* text) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  Rect const none{0, 0, 0, 0};
  layer* l = make_floating_picture(doc, &none, kEmptyLayerFill);
  if (!l) return false;
  init_operations_undo(kUndoEmptyTextReplaced);
  name_this_layer(l);
  // The new layer goes in next to the text while the text is still linked, because text->prev is
  // what gives its place in the stack.
  insqueue(text->prev, l);
  add_undo_insert(l, doc);
  inval_picture_rect(doc, &l->bounds);
  // The current layer changes only if the text was selected; otherwise the user's choice stays as
  // it was.
  if (text->selected) {
    set_floating_picture(doc, l);
    l->selected = true;
  }
  add_undo_delete(text, doc);
  if (text->next) remqueue(text);
  doc->changed = true;
  mask_list_reset();
  flo_reset(true);
  host_menu_update();
  return true;
}

}  // namespace

bool IsReferenceLayer(cruiser const* item) {
  return item && kind_of(item).real_picture && static_cast<layer const*>(item)->reference_kind != 0;
}

// The item is cast without a look at its kind, so callers must know it is a shape. An unfilled
// shape with a stroke of width 0 fails, and so does a filled one of a single point.
bool shape_can_commit(cruiser const* item) {
  auto const* s = static_cast<shape const*>(item);
  bool const filled = (s->flags & kCruiserFilled) != 0;
  bool const stroked = (s->flags & kCruiserStroked) != 0 && s->stroke_width > 0;
  return (filled || stroked) && s->point_count != 1;
}

namespace {

// Commits the selected items among `head`'s members, going into open groups whose own item is not
// selected; `committed` turns true when anything was. With `stop_at_empty_text` an empty text item
// stops the walk and is answered (the caller replaces it); otherwise null.
cruiser* commit_members(queue* head, bool stop_at_empty_text, bool& committed) {
  for (queue* q = head->next; q != head;) {
    auto* each = static_cast<cruiser*>(q);
    // The next link is read before the item is handled, since a commit may take the item out of
    // the list.
    q = q->next;
    LayerKind const& k = kind_of(each);
    if (!each->selected) {
      // A closed group that is not selected is passed over with its members; a selected group is
      // converted whole further down.
      if (k.group && each->open && commit_floater_group(as_group(each))) committed = true;
      continue;
    }
    if (k.real_picture) {
      if (!IsReferenceLayer(each)) continue;
      reference_to_floater(each);
      convert_to_floater_undo_going = false;
      committed = true;
    } else if (k.shape_item && !shape_can_commit(each)) {
      ShapeAlert();
    } else if (stop_at_empty_text && IsEmptyText(each)) {
      // Items before this one are already committed and later ones are not visited. With a shape,
      // an empty text and a plug-in layer selected in that order, the shape is converted, the text
      // is replaced and the plug-in layer stays.
      return each;
    } else {
      convert_to_floater_proc(each);
      committed = true;
    }
  }
  return nullptr;
}

}  // namespace

bool commit_to_floater(cruiser* item) {
  if (!item) {
    canvas* doc = canvas::main_buffer;
    if (!doc) return false;
    bool result = false;
    // At the document's top level an empty text item is replaced, and that ends the command.
    if (cruiser* empty = commit_members(&doc->members, true, result)) return ReplaceEmptyText(empty);
    // The token is recorded even when the walk changed nothing; only the empty-text path above
    // skips it.
    rec_commit_to_floater();
    RefreshSelection();
    return result;
  }
  convert_to_floater_undo_going = false;
  LayerKind const& k = kind_of(item);
  bool result = true;
  if (k.real_picture) {
    // An ordinary image layer already has pixels of its own, so the answer is false and nothing is
    // converted.
    result = IsReferenceLayer(item) && reference_to_floater(item) != nullptr;
  } else if (k.shape_item) {
    // A refused shape returns before the token is recorded, so a script does not replay a commit
    // that never happened.
    if (!shape_can_commit(item)) {
      ShapeAlert();
      return false;
    }
    convert_to_floater_proc(item);
  } else if (IsEmptyText(item)) {
    return ReplaceEmptyText(item);
  } else {
    convert_to_floater_proc(item);
  }
  rec_commit_to_floater();
  RefreshSelection();
  return result;
}

// Leaves the token and the selection refresh to the caller. Empty texts inside a group do not stop
// the walk but are converted like other items.
bool commit_floater_group(cruiser_group* group) {
  bool result = false;
  commit_members(&group->members, false, result);
  return result;
}

namespace {

// Passed to the question as a callback: it flips the setting and returns the new state. Without a
// host function to read it, the setting counts as off, so the result is true.
bool TogglePreference() {
  PluginShellHooks const& host = plugin_shell_hooks();
  bool const now = !(host.commit_without_asking && host.commit_without_asking());
  if (host.set_commit_without_asking) host.set_commit_without_asking(now);
  return now;
}

}  // namespace

bool commit_to_floater_dialog(cruiser* item) {
  canvas* doc = canvas::main_buffer;
  if (!item && !doc) return false;
  // This item only chooses the wording and the shape test. The commit itself receives the original
  // argument, so null still means all selected layers.
  cruiser* named = item ? item : doc ? doc->current_layer : nullptr;
  // Refused before any question is asked, and without the alert that commit_to_floater would show.
  if (named && kind_of(named).shape_item && !shape_can_commit(named)) return false;
  PluginShellHooks const& host = plugin_shell_hooks();
  if (host.commit_without_asking && host.commit_without_asking()) return commit_to_floater(item);
  // Zero means no special wording, and the host is then asked with an empty text.
  short question = 0;
  if (named) {
    LayerKind const& k = kind_of(named);
    if (k.plugin_item) question = kQuestionPluginLayer;
    else if (k.shape_item) question = kQuestionShape;
    else if (k.group) question = kQuestionGroup;
    else if (IsReferenceLayer(named)) question = kQuestionReference;
  }
  std::string text;
  if (question) {
    TKVStringUTF8 entry;
    GetIndexString(entry, kCommitQuestions, question);
    text = entry.ToUTF8();
  }
  // With no way to ask, nothing is committed; the setting that skips the question was already
  // handled above.
  if (!host.ask_commit) return false;
  short const answer = host.ask_commit(text, TogglePreference);
  return answer == 1 && commit_to_floater(item);
}

void rec_commit_to_floater() { rec_token(uint16_t(kTokenCommitToFloater)); }

void pf_revert_to_original() {
  canvas* doc = canvas::main_buffer;
  cruiser* current = doc ? doc->current_layer : nullptr;
  if (!current || !kind_of(current).plugin_item) return;
  auto* l = static_cast<cruiser_plugin*>(current);
  picture* base = l->base_picture;
  if (!base) return;
  // The base takes on the plug-in layer's present selection, flags and place, so the image comes
  // back where the layer stands now.
  base->selected = l->selected;
  base->flags = l->flags;
  base->origin_h = l->origin_h, base->origin_v = l->origin_v;
  base->bounds = l->bounds;
  // Opened only after all checks have passed, so a refused revert adds no undo step.
  init_operations_undo(kUndoRevertToOriginal);
  pf_to_floater(l, false);
  rec_token(uint16_t(kTokenRevertToOriginal));
}

namespace {

// Serves tokens that carry no parameters. The handler passes itself in so that both the keyword
// and the token number are registered to the same function, which later receives the other modes.
bool BareToken(short mode, session_channel* channel, char** text, short token, const char* keyword,
               script_handler self, void (*play)()) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword(keyword, self);
      register_token(token, self, 2);
      return true;
    case kHandlerParseText:
      // A line refused here records no token.
      if (!assure_eol(text)) return false;
      rec_token_and_flags_direct(channel, uint16_t(token), 0);
      return true;
    case kHandlerPrintText:
      script_output(keyword);
      script_output("\n");
      return true;
    case kHandlerPlayBack:
      play();
      return true;
    default:
      return true;
  }
}

}  // namespace

// Replay passes null, so it commits whatever is selected at that moment and not the layers
// selected during recording.
bool proc_commit_to_floater(short mode, session_channel* channel, token_header*, char** text, bool) {
  return BareToken(mode, channel, text, kTokenCommitToFloater, kCommitKeyword, proc_commit_to_floater,
                   [] { commit_to_floater(nullptr); });
}

bool proc_revert_to_original(short mode, session_channel* channel, token_header*, char** text, bool) {
  return BareToken(mode, channel, text, kTokenRevertToOriginal, kRevertKeyword, proc_revert_to_original,
                   pf_revert_to_original);
}
