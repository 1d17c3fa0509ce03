/*
 * Hands the menu command straight to the text layer conversion.
 */
#include "app/text/TextCommands.h"

#include "text/TextConvert.h"

void CMDConvertTextToShapes(const CMDParams&) { convert_text_to_shapes(); }
