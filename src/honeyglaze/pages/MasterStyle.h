// The style every page starts from: how the usual elements lay out before the page's own sheets.
#pragma once

namespace honeyglaze {

extern const char kMasterStyle[];

}  // namespace honeyglaze
