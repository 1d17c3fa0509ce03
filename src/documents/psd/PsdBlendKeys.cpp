/*
 * Maps composite methods to Photoshop blend keys and back, through fixed cases and a table whose
 * first matching row wins.
 */
#include "documents/psd/PsdBlendKeys.h"

std::uint32_t psd_blend_key(short method, bool wet) {
  // These cases override any table row; `wet` matters only for method 1.
  switch (method) {
    case 0:
    case 3:
    case 6:
    case 8:
      return psd::code("norm");
    case 1:
      return wet ? psd::code("mul ") : psd::code("dark");
    case 2:
    case 23:
      return psd::code("colr");
    case 4:
    case 11:
      return psd::code("mul ");
    case 5:
    case 18:
      return psd::code("lite");
    default:
      break;
  }
  for (PsdBlendRow const& row : kPsdBlendKeys)
    if (row.method == method) return row.key;
  return 0;
}

// Not an exact inverse: 0, 3, 6 and 8 all become "norm", which reads back as one method at most.
short psd_composite_method(std::uint32_t key) {
  for (PsdBlendRow const& row : kPsdBlendKeys)
    if (row.key == key) return row.method;
  // Not 0, which is itself a method.
  return -1;
}
