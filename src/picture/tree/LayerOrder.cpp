/*
 * Moves an item up or down within the member list that holds it. The four commands differ just in
 * the Step they pass to move, which finds the insertion point, saves the old position for undo,
 * relinks the item, redraws it and rebuilds the list. The button procs apply a command to the
 * current layer and then record it, so calling a command directly records nothing here.
 */
#include "picture/tree/LayerOrder.h"

#include "picture/model/Canvas.h"
#include "picture/tree/Grouping.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "scripting/Recorders.h"

namespace {

enum class Step { forwards, back, front, bottom };

// Rectangles that only touch do not overlap.
bool overlaps(Rect const& a, Rect const& b) {
  return a.left < b.right && a.top < b.bottom && a.right > b.left && a.bottom > b.top;
}

void move(cruiser* item, Step step) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !item) return;
  cruiser_group* g = find_tightest_enclosing_group(doc, item);
  if (!g) return;
  queue* head = &g->members;

  // Where the item goes: directly above (forwards) or below (back) the first overlapping element,
  // or to the end of the list.
  queue* after = nullptr;  // the item is inserted after this position
  if (step == Step::forwards) {
    // With no overlapping element above, the item goes to the top of its list. For A B C D from
    // bottom to top, with B overlapping D alone, the result is A C D B.
    after = head->prev;
    for (queue* q = item->next; q != head; q = q->next) {
      if (overlaps(item->bounds, static_cast<cruiser*>(q)->bounds)) {
        after = q;
        break;
      }
    }
  } else if (step == Step::back) {
    after = head;
    for (queue* q = item->prev; q != head; q = q->prev) {
      if (overlaps(item->bounds, static_cast<cruiser*>(q)->bounds)) {
        // Going below q means inserting after its predecessor, which is the head when q is the
        // bottom element. For A B C D with D overlapping B alone, D goes after A, giving A D B C.
        after = q->prev;
        break;
      }
    }
  } else {
    after = step == Step::front ? head->prev : head;
  }

  const bool one_step = step == Step::forwards || step == Step::back;
  const short label = short(one_step ? kTokenFloatingForwardBackward : kTokenFloatingFrontBack);
  if (init_other_undo(doc, kUndoLayerMoved, label, false)) {
    undo_stack_entry* frame = top_undo_frame(doc);
    frame->layer_a = item;
    frame->layer_b = item->prev;
    frame->saved_value_1 = (step == Step::forwards || step == Step::front) ? 1 : 0;
    frame->saved_value_2 = 1;
  }
  // The item may already stand where it goes (top-most forwards, bottom-most back).
  if (after != item && after != item->prev) {
    // Unlinking comes first, and the test above keeps the item from being inserted after itself,
    // which would drop it from the list.
    remqueue(item);
    insqueue(after, item);
  }
  host_inval_floating_selection(doc, item);
  redo_flo_list();
}

cruiser* current_layer() {
  canvas* doc = canvas::main_buffer;
  return doc ? doc->current_layer : nullptr;
}

}  // namespace

void forwards_one(cruiser* item) { move(item, Step::forwards); }
void back_one(cruiser* item) { move(item, Step::back); }
void bring_to_front(cruiser* item) { move(item, Step::front); }
void send_to_back(cruiser* item) { move(item, Step::bottom); }

void forwards_btn_proc() {
  if (cruiser* l = current_layer()) {
    forwards_one(l);
    rec_float_forward_backward(1);
  }
}
void backwards_btn_proc() {
  if (cruiser* l = current_layer()) {
    back_one(l);
    rec_float_forward_backward(0);
  }
}
void front_btn_proc() {
  if (cruiser* l = current_layer()) {
    bring_to_front(l);
    rec_float_front_back(1);
  }
}
void back_btn_proc() {
  if (cruiser* l = current_layer()) {
    send_to_back(l);
    rec_float_front_back(0);
  }
}

void rec_float_forward_backward(short forward) {
  rec_token_and_flags(kTokenFloatingForwardBackward, std::uint16_t(forward));
}
void rec_float_front_back(short front) { rec_token_and_flags(kTokenFloatingFrontBack, std::uint16_t(front)); }

// Sides at -20000 and 20000 give a width of 40000, more than a signed 16-bit result could hold.
long RectWidth(Rect const* r) { return long(r->right) - long(r->left); }
long RectHeight(Rect const* r) { return long(r->bottom) - long(r->top); }
