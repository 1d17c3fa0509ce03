/*
 * Plays stored strokes with a brush on small private canvases and shows the results in the
 * creator's preview buttons. A request puts a button into one shared queue; window updates arm a
 * timer, and each timer call computes one button's stroke and invalidates it, so a row of previews
 * fills in step by step. StrokePreview does the playing: it borrows the program's global document,
 * drawing target and stroke, and returns them afterwards. Drawing then composites the canvas into
 * a cached pixmap and blends it into the well through a fading mask. The main preview adds a
 * picture of the brush's dab at the left.
 */
#include "brushlab/creator/BLPreviews.h"

#include <algorithm>
#include <cstring>

#include "base/Clock.h"
#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "brushlab/creator/BLEventHandler.h"
#include "brushlibrary/BrushPreview.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/newfile/NewFile.h"
#include "effects/fill/Fill.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureComposites.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "strokes/DrawingTarget.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeReplay.h"
#include "brushlab/BLBrushController.h"
#include "brushlab/creator/BLDraw.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"

namespace {

constexpr platform::ResType kStrokeType = platform::MakeResType("STRK");
constexpr uint32_t kSelectionColour = 0xBABABA;
constexpr uint32_t kWellColour = 0xFFFFFFFF, kWellEdge = 0xFF8A8A8A;
// One sample for each 40 points: a stroke of 200 points is played with sample 5.
constexpr int kPointsPerSample = 40;

// Shared by all preview buttons. The pointers are not owned, so a button has to leave the list
// before it dies; a timer other than 0 means that one is pending.
struct PreviewQueue {
  std::vector<BLPreviewButton*> dirty;
  uint32_t timer = 0;
};

PreviewQueue& preview_queue() {
  static PreviewQueue q;
  return q;
}

platform::Backend* backend() { return window_object_hooks().backend; }

}  // namespace

// Negative sizes become 0, for which CreateCanvas later makes no canvas.
StrokePreview::StrokePreview(int32_t width, int32_t height, float resolution, uint32_t paper)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), resolution_(resolution), paper_(paper) {
  origin_ = Point{short(height_ / 2), short(width_ / 2)};
}

void StrokePreview::set_stroke(int16_t id, int16_t resFile, Point const* origin, bool centred,
                               int16_t sample) {
  stroke_ = id;
  resFile_ = resFile;
  // Without an origin the stroke is placed at the middle of the preview. Point takes the vertical
  // coordinate first.
  origin_ = origin ? *origin : Point{short(height_ / 2), short(width_ / 2)};
  centred_ = centred;
  sample_ = sample;
}

void StrokePreview::set_checkerboard(uint32_t first, uint32_t second, int16_t size) {
  checkerFirst = first;
  checkerSecond = second;
  checkerSize = size > 0 ? size : 1;
}

int16_t StrokePreview::get_stroke_number() const {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // A negative file number means the resource file current at the time of the call; the scope
  // makes the chosen file current for the lookup.
  const platform::CurrentResourceFileScope in(resFile_ >= 0 ? resFile_ : store.CurrentFile());
  platform::ResourceHandle res = store.Get(kStrokeType, stroke_);
  if (!res) return 0;
  int16_t count = 0;
  // The point count is the first two bytes of the stroke resource. A missing or shorter resource
  // counts as 0 points.
  if (res->data.size() >= 2) std::memcpy(&count, res->data.data(), sizeof count);
  store.Release(res);
  return count;
}

StrokePreview::~StrokePreview() { DisposeOfCanvas(); }

void StrokePreview::DisposeOfCanvas() {
  // Emptying the cache makes get_pixmap composite the next canvas again.
  pixels.clear();
  if (!canvas_) return;
  // The global must not go on pointing at a canvas that is about to be deleted.
  if (canvas::main_buffer == canvas_) canvas::main_buffer = nullptr;
  delete canvas_;  // never saved: nothing asks about its changes
  canvas_ = nullptr;
}

bool StrokePreview::CreateCanvas() {
  DisposeOfCanvas();
  if (width_ <= 0 || height_ <= 0) return false;
  TKVStringUTF8 name;
  GetIndexString(name, kBLStrings, 2);
  canvas_ = new_canvas(int16_t(width_), int16_t(height_), resolution_, 1, 1, 1, paper_, name, false);
  if (!canvas_) return false;
  // 65536 is a zoom of 1 in 16.16 fixed point, and the centres use the same scale: a width of 200
  // gives 100 << 16. The transforms are set up only after these fields.
  canvas_->zoom = 65536;
  canvas_->picture_center[0] = canvas_->window_center[0] = (width_ / 2) << 16;
  canvas_->picture_center[1] = canvas_->window_center[1] = (height_ / 2) << 16;
  canvas_->init_view_transforms();
  return true;
}

// Works on the global current document, so the preview's canvas must have been installed there,
// and its media layer made, beforehand.
void StrokePreview::fill_background() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  const long first = long(checkerFirst & 0xFFFFFF), second = long(checkerSecond & 0xFFFFFF);
  // A liquid-ink layer gets the checkerboard in three planes of its own, and the canvas itself is
  // then left alone.
  if (auto* ink = dynamic_cast<liquid_ink_layer*>(doc->current_layer)) {
    for (PictureLayerType plane : {PictureLayerType(0), PictureLayerType(1), PictureLayerType(4)})
      fill_with_checkerboard(ink, plane, first, second, checkerSize);
    return;
  }
  fill_with_checkerboard(doc, kColourPlane, first, second, checkerSize);
  // A watercolour layer takes its background from the canvas, so it is loaded after the
  // checkerboard has been painted.
  if (dynamic_cast<water_color_layer*>(doc->current_layer))
    water_color_layer::load_background_into_water_color_layer(false);
}

namespace {

// What a playback borrows and gives back: the current document, the drawing target, the kept
// stroke with its geometry, the playback switch and the resource file.
struct PlaybackState {
  canvas* doc = canvas::main_buffer;
  canvas* drawingBuffer = main_drawing_buffer;
  picture* drawingPicture = main_drawing_picture;
  mask_entry* drawingMask = main_drawing_mask;
  BrushSavePnt* strokeArray = stroke_array;
  short count = nstroke;
  bool playback = stroke_playback;
  bool floReset = dont_flo_reset;
  int32_t originalStart[2] = {stroke_original_start[0], stroke_original_start[1]};
  int32_t originalCenter[2] = {stroke_original_center[0], stroke_original_center[1]};
  int32_t centerX = stroke_center_x, centerY = stroke_center_y;
  int32_t bounds[4] = {stroke_bounds[0], stroke_bounds[1], stroke_bounds[2], stroke_bounds[3]};

  // Runs at every way out of playback_stroke, early returns included. The object has to be made
  // before the first of these globals is changed; the arrays are copied by value, but of the
  // stroke only the pointer is kept.
  ~PlaybackState() {
    canvas::main_buffer = doc;
    main_drawing_buffer = drawingBuffer;
    main_drawing_picture = drawingPicture;
    main_drawing_mask = drawingMask;
    stroke_array = strokeArray;
    nstroke = count;
    stroke_playback = playback;
    dont_flo_reset = floReset;
    std::copy(std::begin(originalStart), std::end(originalStart), stroke_original_start);
    std::copy(std::begin(originalCenter), std::end(originalCenter), stroke_original_center);
    stroke_center_x = centerX;
    stroke_center_y = centerY;
    std::copy(std::begin(bounds), std::end(bounds), stroke_bounds);
  }
};

// A wet brush paints on its own kind of layer: made in the preview when the canvas has none. The
// wet pens of the plain dab types count as the painting checks count them: on a canvas without a
// watercolour layer they lay no paint at all.
bool make_media_layer(canvas* doc) {
  // Gives false only when a needed layer cannot be made. A brush of neither kind, or a current
  // layer that already fits, needs nothing and gives true.
  const bool water = bdef.is_wet_brush() || bdef.is_water_color_bristle_brush();
  const bool ink = bdef.is_liquid_ink_brush() || bdef.is_liquid_ink_bristle_brush();
  cruiser* current = doc->current_layer;
  layer* made = nullptr;
  if (water && !dynamic_cast<water_color_layer*>(current)) made = water_color_layer::Create(doc, false);
  else if (ink && !dynamic_cast<liquid_ink_layer*>(current)) made = liquid_ink_layer::Create(doc, false);
  else return true;
  if (!made) return false;
  // The flag is held on only while the new layer becomes the selected one, then gets its former
  // value back.
  const bool kept = dont_flo_reset;
  dont_flo_reset = true;
  selection_select_floater(doc, made, true, false, false);
  dont_flo_reset = kept;
  return true;
}

}  // namespace

// Makes a new canvas, installs it as the current document, loads the stroke into the global stroke
// buffer and plays it with the current brush. The canvas stays for get_pixmap; the globals return
// to their former values when `kept` goes out of scope.
void StrokePreview::playback_stroke() {
  crossed = false;
  const PlaybackState kept;
  if (!CreateCanvas()) return;
  canvas::main_buffer = canvas_;
  // Takes no argument, so the canvas has to be the current document before this call.
  set_drawing_buffer();
  // The global stroke_array points into this vector during the playback, so the vector must not be
  // resized once the pointer is set.
  std::vector<BrushSavePnt> points(kStrokeBufferPoints);
  short count = 0;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res;
  {
    const platform::CurrentResourceFileScope in(resFile_ >= 0 ? resFile_ : store.CurrentFile());
    res = store.Get(kStrokeType, stroke_);
  }
  const bool loaded = res && set_stroke_array(res->data, &count, points.data(), kStrokeBufferPoints);
  // The points have been copied out by set_stroke_array, so the resource can go before the stroke
  // is played.
  if (res) store.Release(res);
  // A missing stroke or one without points leaves the canvas blank and the outcome as it was.
  if (!loaded || count <= 0) return;
  stroke_array = points.data();
  nstroke = count;
  center_stroke();
  if (!make_media_layer(canvas_)) return;
  fill_background();
  const bool diffuse = bdef.delayed_diffuse;
  // Switched off for the playback only. It belongs to the brush and not to PlaybackState, hence
  // the separate copy that is put back below.
  bdef.delayed_diffuse = false;
  stroke_playback = true;
  // The origin in 16.16 fixed point, horizontal first: a preview 200 wide starts at 100 << 16.
  const int32_t at[2] = {int32_t(origin_.h) << 16, int32_t(origin_.v) << 16};
  played_ = play_stroke(at, centred_, true, sample_, pace_);
  bdef.delayed_diffuse = diffuse;
}

// Composites the canvas on the first call after a playback and gives the cached pixels afterwards.
// Without a canvas the result is empty, which callers have to expect.
std::vector<uint32_t> const& StrokePreview::get_pixmap() {
  if (pixels.empty() && canvas_) {
    pixels.resize(size_t(width_) * size_t(height_));
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t x = 0; x < width_; ++x)
        pixels[size_t(y) * size_t(width_) + size_t(x)] =
            load_pixel_composited(canvas_, short(x), short(y)) & 0xFFFFFF;
  }
  // A stroke that could not be played is marked by a red cross, once for each playback. At 200 by
  // 100, column 0 marks rows 0 and 99 and column 199 marks rows 99 and 0; as x stays below the
  // width, the row stays below the height.
  if (!played_ && !crossed && width_ > 0 && height_ > 0 && !pixels.empty()) {
    for (int32_t x = 0; x < width_; ++x) {
      const int32_t y = int32_t(int64_t(height_) * x / width_);
      pixels[size_t(y) * size_t(width_) + size_t(x)] = 0xFF0000;
      pixels[size_t(height_ - y - 1) * size_t(width_) + size_t(x)] = 0xFF0000;
    }
    crossed = true;
  }
  return pixels;
}

// Makes a mask that is black inside and turns lighter towards the edges, in the sense
// bl_draw_pixels uses. A size or fade of 0 or less gives an empty vector, which callers pass on as
// no mask.
std::vector<uint32_t> createMask(int16_t width, int16_t height, int32_t fade) {
  std::vector<uint32_t> mask;
  if (width <= 0 || height <= 0 || fade <= 0) return mask;
  mask.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int dx = std::min(x, width - 1 - x), dy = std::min(y, height - 1 - y), d = std::min(dx, dy);
      uint32_t value;
      // The pixel one in from each corner is made fully white, so what lies beneath shows there
      // and the corner looks rounded.
      if (dx == 1 && dy == 1) value = 0xFFFFFF;
      else if (d >= fade) value = 0;
      else {
        // With fade 6 a step is 255 / 6 = 42, so the outermost pixels get 252, the next 210, and
        // so on to 42 at distance 5. With fade 1 only the outermost ring is masked, at 255.
        const uint32_t grey = uint32_t((fade - d) * (255 / fade));
        value = grey << 16 | grey << 8 | grey;
      }
      mask[size_t(y) * size_t(width) + size_t(x)] = value;
    }
  return mask;
}

// Without this the shared queue would keep a pointer to a destroyed button.
BLPreviewButton::~BLPreviewButton() { removePreviewFromDirty(); }

// The button claims two pixels more than its view rectangle on every side.
void BLPreviewButton::getStructRgn(BLRegion& rgn) {
  rgn.clear();
  rgn.add(Rect{short(viewRect.top - 2), short(viewRect.left - 2), short(viewRect.bottom + 2),
               short(viewRect.right + 2)});
}

Rect BLPreviewButton::getInternalRect() const {
  return Rect{short(viewRect.top + 1), short(viewRect.left + 1), short(viewRect.bottom - 1),
              short(viewRect.right - 1)};
}

void BLPreviewButton::create() {
  // getStrokeRect decides the canvas size, so a subclass that narrows it, as the main preview
  // does, also gets a narrower canvas.
  const Rect r = getStrokeRect();
  preview = std::make_unique<StrokePreview>(r.right - r.left, r.bottom - r.top, 72.0f, 0xFFFFFFFF);
  preview->set_checkerboard(0xE6E6E6, 0xCCCCCC, 11);
}

void BLPreviewButton::setStrokeResourceID(int16_t id) {
  if (!preview) return;
  // The stroke has to be set first, with a provisional sample of 1, because get_stroke_number
  // reads the count of the stroke set here.
  preview->set_stroke(id, platform::ResourceStore::Instance().CurrentFile(), nullptr, true, 1);
  preview->set_stroke_sample(int16_t(preview->get_stroke_number() / kPointsPerSample));
  recalculatePreview();
}

// Only queues the work. A hidden button remembers the request for showSelf, and one that is
// already queued is not added twice.
void BLPreviewButton::recalculatePreview() {
  std::vector<BLPreviewButton*>& dirty = preview_queue().dirty;
  if (!isVisible()) {
    recalcWhenShown = true;
    return;
  }
  if (std::find(dirty.begin(), dirty.end(), this) != dirty.end()) return;
  // The first request's update starts the processing.
  if (dirty.empty()) invalidate();
  dirty.push_back(this);
}

void BLPreviewButton::showSelf(bool on) {
  if (!on) {
    // A button hidden while still waiting leaves the queue but notes that its preview is out of
    // date, so showing it queues it again.
    if (removePreviewFromDirty()) recalcWhenShown = true;
  } else if (recalcWhenShown) {
    recalcWhenShown = false;
    recalculatePreview();
  }
}

bool BLPreviewButton::removePreviewFromDirty() {
  std::vector<BLPreviewButton*>& dirty = preview_queue().dirty;
  auto it = std::find(dirty.begin(), dirty.end(), this);
  if (it == dirty.end()) return false;
  dirty.erase(it);
  return true;
}

std::vector<BLPreviewButton*> const& BLPreviewButton::dirtyList() { return preview_queue().dirty; }

void BLPreviewButton::calculateStroke() {
  if (preview) preview->playback_stroke();
}

// Arms the timer for the next button, unless the queue is empty or a timer is already pending. The
// stroke is not played within the update itself.
void BLPreviewButton::processNextPreview() {
  PreviewQueue& q = preview_queue();
  platform::Backend* b = backend();
  if (q.dirty.empty() || !b || q.timer) return;
  q.timer = b->timers().add(platform::clock().ticks(), [] { DrawNextTimer(); });
}

void BLPreviewButton::DrawNextTimer() {
  PreviewQueue& q = preview_queue();
  if (!q.dirty.empty()) {
    // One button for each call. Its invalidation brings an update of the window, from which
    // processNextPreview arms the timer for the next one.
    BLPreviewButton* first = q.dirty.front();
    first->calculateStroke();
    first->invalidate();
    first->removePreviewFromDirty();
  } else if (TsryEditArea* area = TsryEditArea::GetCurrent()) {
    // The document redraws once after the previews.
    area->Invalidate();
  }
  // Cleared only at the end: an update that came during calculateStroke would find the timer set
  // and not arm a second.
  if (q.timer) {
    if (platform::Backend* b = backend()) b->timers().remove(q.timer);
    q.timer = 0;
  }
}

void BLPreviewButton::draw(bool pressed) {
  if (!preview) return;
  platform::Window* w = getWindow();
  const Rect inside = getInternalRect();
  BLRegion well(inside);
  well.intersect(drawClip());
  // The well is filled first because the mask lets its colour show through at the stroke's faded
  // edges; the pressed colour therefore surrounds the stroke.
  bl_fill(w, well, pressed ? (0xFF000000u | kSelectionColour) : kWellColour);
  bl_frame(w, drawClip(), viewRect, kWellEdge);
  std::vector<uint32_t> const& pixels = preview->get_pixmap();
  if (pixels.empty()) return;
  const Rect at = getStrokeRect();
  const std::vector<uint32_t> mask =
      createMask(short(at.right - at.left), short(at.bottom - at.top), pressed ? 1 : 6);
  bl_draw_pixels(w, drawClip(), at, pixels.data(), preview->width(), mask.empty() ? nullptr : mask.data());
}

void BLGridItem::setBrush(BrushDefinition const& b) {
  brush = b;
  recalculatePreview();
}

void BLGridItem::calculateStroke() {
  // An empty item plays no stroke.
  if (!brush) return;
  BLStBrushState scope;
  // Makes the item's brush the current one for the playback, after `scope` has been set up. The
  // limit is 7 here and 14 in the main preview.
  BLBrushController::instance().setCurrentBrush(brush, false, 7.0f);
  BLPreviewButton::calculateStroke();
}

// Follows the mouse until the button is let go and gives the release point in content coordinates.
// With the content at 100, 50 a start of h 20, v 30 is tracked from 120, 80. Without a backend or
// window the start itself is returned, so the click counts as released in place.
Point BLGridItem::trackRelease(Point start) {
  platform::Backend* b = backend();
  platform::Window* w = getWindow();
  if (!b || !w) return start;
  const platform::Rect c = platform::contentRect(*w);
  const platform::Point released = platform::trackMouseWhileHeld(
      *b, platform::Point{start.h + c.x, start.v + c.y}, 1, [](platform::Point) {});
  return Point{short(released.y - c.y), short(released.x - c.x)};
}

bool BLGridItem::mouseDownSelf(BLEvent const& event) {
  // A click on an empty item is still taken, but broadcasts nothing.
  if (!brush) return true;
  draw(true);
  const Point released = trackRelease(event.where);
  draw(false);
  // Letting go outside the item cancels the choice.
  if (isHitBy(released)) broadcastValueMessage(this);
  return true;
}

// The first 80 columns inside the frame show the dab and getStrokeRect has the rest: a view from
// 10 to 369 gives the dab 11 to 91 and the stroke 91 to 368.
Rect BLMainPreview::getDabRect() const {
  Rect r = getInternalRect();
  r.right = short(r.left + 80);
  return r;
}

Rect BLMainPreview::getStrokeRect() const {
  Rect r = getInternalRect();
  r.left = short(r.left + 80);
  return r;
}

void BLMainPreview::recalculatePreview() {
  // If the radius goes from 20 to 35, `last` takes over the 35 and the brushes compare equal
  // unless something else differs. From 10 to 20 the test fails and the preview is computed again.
  BrushDefinition const& current = BLBrushController::instance().currentBrush();
  // Size changes above the preview's clamp do not show.
  if (last.radius >= 14 && current.radius >= 14) last.radius = current.radius;
  if (last != current) BLPreviewButton::recalculatePreview();
}

void BLMainPreview::calculateStroke() {
  BLStBrushState scope;
  BLBrushController& controller = BLBrushController::instance();
  // Keeps the brush as it was before the limit of 14 is applied, since recalculatePreview compares
  // it with the real current brush. The local copy is what setCurrentBrush gets.
  last = controller.currentBrush();
  const BrushDefinition current = last;
  controller.setCurrentBrush(current, false, 14.0f);
  BLPreviewButton::calculateStroke();
  const Rect r = getDabRect();
  const short h = short(r.bottom - r.top), w = short(r.right - r.left);
  // Allocated once and reused by later strokes; the destructor disposes of it. If it cannot be
  // had, the preview shows the stroke alone.
  if (!dab) dab = make_new_pic(h, w);
  if (!dab) return;
  const bool schematic = show_brush;
  // Forced on for the dab's picture and then returned to its former value.
  show_brush = true;
  compute_brush_preview_colors(dab, &r, 2, 0xFFFFFF, 3084);
  show_brush = schematic;
  // The separator: a grey line down its right edge, lighter towards the bottom.
  uint32_t* px = pic_pixels(dab);
  for (int row = 0; row < h; ++row) {
    // With 88 rows the grey runs from 153 at the top to 153 + 81 × 87 / 88 = 233 at the bottom.
    const uint32_t grey = uint32_t(153 + 81 * row / h);
    px[size_t(row) * size_t(w) + size_t(w - 1)] = grey << 16 | grey << 8 | grey;
  }
}

BLMainPreview::~BLMainPreview() {
  if (dab) FullDisposeHandle(dab);
}

// Gives a copy with the top byte of each pixel cleared, or an empty vector while there is no dab.
std::vector<uint32_t> BLMainPreview::dabPixels() const {
  if (!dab) return {};
  const uint32_t* px = pic_pixels(dab);
  std::vector<uint32_t> out(px, px + size_t(pic_rows(dab)) * size_t(pic_columns(dab)));
  for (uint32_t& p : out) p &= 0xFFFFFF;
  return out;
}

void BLMainPreview::updateSelf() {
  // The base class paints first, so that the dab lies on top of it.
  BLPreviewButton::updateSelf();
  if (!dab || !getStrokePreview()) return;
  const Rect r = getDabRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Six pixels wider than the dab, so that its right edge (the separator) does not fade.
  const std::vector<uint32_t> wide = createMask(short(w + 6), short(h), 6);
  std::vector<uint32_t> mask;
  if (!wide.empty()) {
    mask.resize(size_t(w) * size_t(h));
    // Takes the first w columns of each wide row, because bl_draw_pixels expects a mask exactly as
    // wide as its rectangle.
    for (int y = 0; y < h; ++y)
      std::copy_n(wide.begin() + ptrdiff_t(y) * (w + 6), w, mask.begin() + ptrdiff_t(y) * w);
  }
  const std::vector<uint32_t> pixels = dabPixels();
  bl_draw_pixels(getWindow(), drawClip(), r, pixels.data(), w, mask.empty() ? nullptr : mask.data());
}
