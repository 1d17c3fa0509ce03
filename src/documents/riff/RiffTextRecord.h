// The text layer of a text record: the text object's packed data (TEXT), the layer's nesting
// level (TXGL, a big-endian word) and, when the layer has them, its own name and flag word (IPAR)
// and note (NOTE); the layer placed at the record's top-left.
#pragma once

class canvas;
class text_cruiser;
struct RIFF_IO_Block;

// The text layer `record` describes, named after its text with its bounds at the record's top and
// left (fields 36 and 38), and its nesting level (1 without a TXGL); not placed in any list. A
// layer properties resource gives it its own name and flag word, a NOTE its note. None
// when the record has no TEXT, when the text object cannot be made or when it refuses the data
// (damaged, or naming a font that is not installed).
text_cruiser* read_text_record(RIFF_IO_Block* record, canvas* doc, short& level);
