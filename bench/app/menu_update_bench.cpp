// The full menu update pass after a command, on a document of 200 layers of which 20 are
// selected, with a legacy menu holding every filed command name. Beside it, one walk of the
// selection statistics over the same tree (a plain loop), so that the pass can be read in walks:
// "walks" reports the pass's time over one walk's (goal: within 10). Run in Release; the ratio
// compares runs of one process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/menus/MenuTable.h"
#include "app/menus/UpdateCategories.h"
#include "app/commands/CommandsNames.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/tree/LayerQueries.h"
#include "platform/menus/Menu.h"

namespace {

constexpr int kLayers = 200;
constexpr int kSelected = 20;

canvas* document() {
  static canvas* doc = [] {
    auto* d = new canvas;
    d->is_document = true;
    d->height = d->width = 1000;
    d->bounds = {0, 0, 1000, 1000};
    for (int i = 0; i < kLayers; ++i) {
      auto* l = new layer;
      l->bounds = {short(i), short(i), short(i + 10), short(i + 10)};
      l->selected = i % (kLayers / kSelected) == 0;
      insqueue(d->members.prev, l);
      if (l->selected) d->current_layer = l;
    }
    return d;
  }();
  canvas::main_buffer = doc;
  return doc;
}

void register_every_name() {
  static bool done = [] {
    platform::Menu& m =
        platform::MenuList::instance().insert(4000, "All", platform::MenuList::Placement::Hierarchical);
    for (const LegacyName& n : legacy_command_names())
      if (!menu_registrations_of(n.name).empty()) m.appendItem(n.name);
    init_menu_table();
    parse_a_menu(&m);
    return true;
  }();
  (void)done;
}

double& walk_seconds() {
  static double s = 0;
  return s;
}

void BM_SelectionStatsWalk(benchmark::State& state) {
  document();
  SelectionStats stats;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    floating_selection_stats(&stats);
    benchmark::DoNotOptimize(stats);
  }
  walk_seconds() = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   double(state.iterations());
}
BENCHMARK(BM_SelectionStatsWalk);

void BM_CompleteMenuUpdate(benchmark::State& state) {
  document();
  register_every_name();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) complete_menu_update();
  const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  if (walk_seconds() > 0) state.counters["walks"] = per / walk_seconds();
}
BENCHMARK(BM_CompleteMenuUpdate);

}  // namespace
