// The current layer let go over the image portfolio: stored there under a name the user gives,
// it leaves the document (one undo step puts it back) only once the portfolio holds it.
#pragma once

class canvas;

// Hands the current layer to the image portfolio. Stored: it leaves the document into an undo
// step of its own; with `dispose` (the Alt key held at the press) and `fresh_copies` (the layer
// is a copy this press made) the copying step is taken back for good instead, so that no step is
// left naming a layer that is gone. Refused or cancelled: nothing changes. A failed save puts it
// back where it was. The save's answer: 0 refused or cancelled, 1 stored, 2 failed.
short drop_layer_on_portfolio(canvas* doc, bool dispose, bool fresh_copies);
