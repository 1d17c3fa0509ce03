#pragma once
// The brush library's variant and category files report their problems in stop alert 540.

namespace app {

void installVariantFileAlert();

}  // namespace app
