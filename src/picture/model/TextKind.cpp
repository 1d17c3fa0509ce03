#include "picture/model/TextKind.h"

#include "picture/records/RectOps.h"
#include "picture/records/RunAccess.h"
#include "picture/model/TextCruiser.h"

namespace {
constexpr short kBlurNone = 2;       // the blur method that blurs nothing
constexpr short kShadowBlurred = 2;  // a shadow drawn with a blur

CText const& text_of(cruiser* item) { return *static_cast<text_cruiser*>(item)->text; }
}  // namespace

void render_text_run(text_cruiser* t, RunGeometry const& g, uint32_t* out) {
  Rect clip;
  if (!sect_rect(g.rect(), t->bounds, &clip)) return;
  // The text is drawn in the run's own coordinates: translated by (-h, -v), clipped likewise.
  DTAffine2D to_run;
  to_run.Init(1.f, 0.f, 0.f, 1.f, float(-g.h), float(-g.v));
  Rect moved{short(clip.top - g.v), short(clip.left - g.h), short(clip.bottom - g.v),
             short(clip.right - g.h)};
  t->text->Render(to_run, out, g.column ? g.n : 1, g.column ? 1 : g.n, &moved);
}

void composite_text(cruiser* item, ItemRun const& run, uint32_t* out) {
  render_text_run(static_cast<text_cruiser*>(item), run.g, out);
}

bool text_has_transparency(cruiser* item) {
  CText const& t = text_of(item);
  return t.GetOpacity() < 1.0f || (t.GetShadowMethod() != 0 && t.GetShadowOpacity() < 1.0f);
}

bool text_needs_raster(cruiser* item) {
  CText const& t = text_of(item);
  return (t.GetBlurMethod() != kBlurNone && t.GetBlurAmplitude() > 0) ||
         t.GetShadowMethod() == kShadowBlurred ||
         (t.GetShadowBlurMethod() != kBlurNone && t.GetShadowBlurAmplitude() > 0);
}
