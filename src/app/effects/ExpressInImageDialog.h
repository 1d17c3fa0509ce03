// The Express in Image dialog: the bias slider over a live preview of the gradient expressed in
// the document.
#pragma once

#include "raster/RasterTypes.h"

class picture;

// Shows dialog 38 over `area` of `pic`: the preview redraws as the slider moves or the gradient
// changes. OK: true with the slider's bias in `bias`; Cancel (or no dialog to show): false,
// `bias` as it was.
bool express_in_image_settings(picture* pic, const Rect& area, bool useMask, double& bias);
