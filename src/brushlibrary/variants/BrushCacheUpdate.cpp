// Kept apart from BrushCache.cpp: it is the one place that reads the switch's installed keys.
#include <algorithm>
#include <string>

#include "brushlibrary/variants/BrushCache.h"
#include "brushlibrary/variants/VariantSwitch.h"

namespace {

void to_key(std::string const& text, unsigned char (&key)[256]) {
  const size_t n = std::min<size_t>(text.size(), 255);
  key[0] = static_cast<unsigned char>(n);
  std::copy_n(text.begin(), n, key + 1);
}

}  // namespace

void update_brush_cache() {
  if (!brush_cache_wanted(variant_index)) return;
  // A key too long for a length byte would name another variant: it is not written.
  if (installed_category.size() > 255 || installed_variant.size() > 255) return;
  unsigned char category[256], variant[256];
  to_key(installed_category, category);
  to_key(installed_variant, variant);
  save_brush_cache(category, variant);
}
