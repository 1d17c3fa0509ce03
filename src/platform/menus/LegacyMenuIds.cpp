#include "platform/menus/LegacyMenuIds.h"

namespace platform {
namespace {

struct MenuIdPair {
  short legacy, current;
};
// Legacy menu ids and the program's current ones; the first pair of an id counts.
constexpr MenuIdPair kMenuIdMap[] = {
    {132, 179}, {212, 169}, {149, 185}, {540, 23},  {542, 542}, {211, 168}, {701, 701},
    {143, 182}, {7, 7},     {26, 16},   {100, 37},  {102, 38},  {214, 39},  {215, 40},
    {216, 41},  {217, 42},  {218, 43},  {219, 44},  {220, 45},  {221, 46},  {222, 47},
    {223, 48},  {224, 49},  {225, 50},  {533, 51},  {526, 526}, {160, 187}, {210, 167},
    {209, 166}, {299, 171}, {300, 172}, {532, 532}, {205, 205}, {206, 206},
};

}  // namespace

short current_menu_id(short legacy) {
  for (const MenuIdPair& pair : kMenuIdMap)
    if (pair.legacy == legacy) return pair.current;
  return legacy;
}

}  // namespace platform
