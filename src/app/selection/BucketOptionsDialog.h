// The paint bucket's options dialog: the cel threshold, and the colour a click never fills from.
#pragma once

namespace platform {
class DialogHost;
}

// Shows the dialog on `host`; OK stores what it shows and records the threshold, Cancel nothing.
// True when OK closed it.
bool paint_bucket_options(platform::DialogHost& host);
// The same on the current dialog host; false without one.
bool paint_bucket_options();
