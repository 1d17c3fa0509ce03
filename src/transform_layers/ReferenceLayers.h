// Reference layers: image layers whose pixels are rendered from a source picture (or the levels
// of its pyramid) through a transform, the working state of free transform. The transform and
// the pyramid records live with the layer in picture; the arithmetic in transform/ReferenceMapping.
#pragma once

#include <cstdint>
#include <string>

#include "picture/model/Picture.h"

struct queue;

// Undo menu texts of the transform steps.
constexpr short kMenuTextScaleReference = 180;
constexpr short kMenuTextRotateReference = 181;
constexpr short kMenuTextSkewReference = 182;
constexpr short kMenuTextSetTransform = 183;
constexpr short kMenuTextFreeTransform = 184;
constexpr short kMenuTextCommitTransform = 185;
// Title of the pyramid's progress display: entry 464 of list 1.
constexpr short kPyramidProgressEntry = 464;

// A source halved again and again while the last level has 121 rows or columns or more; level 0 is
// the source. Null when the block or the row buffers cannot be had; a level that cannot be made
// ends the pyramid there.
pyramid* multi_res_image(picture* source);
// Drops one reference; the last one frees the levels after level 0 and releases level 0.
void dispose_pyramid(pyramid* levels);
// Takes one more reference; false for none.
bool share_pyramid(pyramid* levels);
// The level a pyramid layer renders from under transform `t`, which is scaled to that level.
int choose_pyramid_level(pyramid const* levels, ref_trans* t);

// The source picture and transform a reference layer renders from; null source when it has none.
picture* reference_render_source(layer const* l, ref_trans* t);
// The source's bounds in reference coordinates (level 0's for a pyramid); false without a source.
bool reference_source_bounds(layer const* l, Rect* bounds);

// Every point of every outline of `outlines` mapped forward and made relative to the layer's pixel
// position, the convention of a layer's own outlines; then each outline's bounds.
void transform_frisket_queue(picture* l, queue* outlines, ref_trans const* t);
// Renders the layer's colour (and depth) plane over its bounds; false with nothing to render or no
// memory for a row.
bool render_reference(layer* l);
// Rebuilds the layer's outline: the source's own outlines mapped, or the mapped source rectangle.
void compute_reference_frisket(layer* l);
// Re-sizes the layer to the transformed source, renders it and rebuilds its outline. False, the
// layer as it was, when its new planes cannot be made (a beep).
bool redo_reference(layer* l);
// A new reference layer of `source` (in no list yet), rendered; the source gains one reference.
// Null, nothing changed, when the layer or the pyramid cannot be made.
layer* create_reference(picture* source, ref_trans const* t, bool retain_mask, bool make_pyramid);

// A placed layer's name: the file's name cut to its first 32 characters.
constexpr int kPlacedNameMost = 32;
std::string placed_layer_name(std::string const& name);
// Flattens an opened picture into its own colour plane: a document with layers or depth becomes
// its composite (its layers and depth plane go); each pixel's mask byte is taken from its first
// mask channel when `use_mask` (selected pixels show), else cleared; its mask channels go. False,
// nothing changed, when there is no memory for a row.
bool flatten_placed(picture* placed, bool use_mask);
// The opened picture `placed` made the new top reference layer of `doc` through `t`: flattened,
// named after its file, current under the layer adjuster; one undo step and the "place" token.
// The layer takes the picture over. Null (a stop alert when memory ran out) when nothing was
// placed; the caller disposes the picture then.
layer* do_place(canvas* doc, ref_trans const* t, picture* placed, bool retain_mask, bool make_pyramid,
                unsigned char const* path);
// A recorded Place played back: the file at `path` (length-prefixed) read through the place hooks
// and placed into the current document with the recorded transform and options, recorded again.
// False, nothing changed, without a document or when the file is missing or cannot be read.
bool playback_place(unsigned char const* path, ref_trans const* t, bool retain_mask, bool make_pyramid);

// The commands. Free Transform turns the current image layer into a reference layer; Commit
// Transform renders a reference layer into an ordinary one; each is one undo step and one token.
// Both answer the layer made, null when nothing was done.
layer* floater_to_reference();
layer* reference_to_floater(cruiser* item);
// Gives the current reference layer a new transform and renders it again; false when the current
// layer is not a floating reference layer.
bool do_set_transform(ref_trans const* t, bool retain_mask, short interpolation);
// Whether the commands can run on the current document's current layer.
bool can_free_transform(canvas* doc);
bool can_commit_transform(canvas* doc);
