#include "shapes/ShapeCopy.h"

#include "picture/model/Shape.h"
#include "shapes/ShapeCreate.h"

shape* copyshape(shape* s) {
  if (!s) return nullptr;
  shape* copy = allocate_shape();
  if (!copy) return nullptr;
  *copy = *s;
  copy->CleanLMAttr();
  // The points are copied by the assignment; a copy without them ran out of memory.
  if (copy->points.size() != s->points.size()) {
    dispose_cruiser(copy);
    return nullptr;
  }
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next) {
    shape* sub = copyshape(static_cast<shape*>(q));
    if (!sub) {
      dispose_cruiser(copy);
      return nullptr;
    }
    insqueue(copy->subshapes.prev, sub);
  }
  return copy;
}

cruiser* copy_shape_item(cruiser* item) {
  if (!item || !kind_of(item).shape_item) return nullptr;
  return copyshape(static_cast<shape*>(item));
}
