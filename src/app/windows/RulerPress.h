// A press in the rulers of a document: guides dragged out of the rulers, moved, opened or
// deleted, the units chosen, and the origin dragged out of the corner box.
#pragma once

struct DocEvent;
struct one_guide_rec;
class canvas;

void ruler_hit(DocEvent const& e);

// The dialogs a press opens: Guide Options for a guide (true when it changed the document) and
// Ruler Options for the current document.
bool do_guide_ops_dialog(canvas* doc, one_guide_rec* g, bool vertical);
void do_ruler_options_dialog();
