// What the stroke commands check before they paint with the current brush, each refusal with its
// alert: the media layers a watercolour or liquid-ink brush paints into, a nozzle for the image
// hose, and the painting checks of Stroke Selection.
#pragma once

class canvas;

// A watercolour brush refuses a selected mask (alert 218) and otherwise gets a watercolour layer;
// a liquid-ink brush likewise (alert 625) a liquid-ink layer. False stops the command.
bool media_layer_checks(canvas* doc);
// An image-hose brush without a nozzle offers to load one (caution alert 136); false unless one is
// loaded afterwards. True for any other brush.
bool image_hose_ready();
// A cloning brush with a clone source starts from no offset and no destination point awaited.
void reset_clone_offsets();
// Before a stroke of the selection's outline: a modified brush is rebuilt; a cloning brush needs
// a clone source (alert 30); the media checks of a played stroke's start (alerts 218, 130, 625,
// 627, 643); a hidden mask (301); the image hose's nozzle (136); a group (219); a locked target
// (606); a shape, text or plug-in layer is committed first. False stops the command.
bool stroke_selection_checks(canvas* doc);
