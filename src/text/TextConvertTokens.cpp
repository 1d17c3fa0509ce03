// The script tokens the text conversions write: they carry nothing but their number.
#include "scripting/Recorders.h"
#include "text/TextConvert.h"

void rec_text_to_layers() { rec_token(kMenuTextTextToLayers); }
void rec_text_to_shapes() { rec_token(kMenuTextTextToShapes); }
