// The test host with the clone control points handed over too, and a way to set pairs of
// (source, destination) points as the clone commands do before they refigure the mapping.
#pragma once

#include <initializer_list>

#include "TestHost.h"
#include "brushengine/clone/CloneMapping.h"

struct ClonePair {
  double src_x, src_y, dest_x, dest_y;
};

struct CloneHost : TestHost {
  CloneHost() {
    context.clone_org_h = org_h;
    context.clone_org_v = org_v;
    context.clone_dest_h = dest_h;
    context.clone_dest_v = dest_v;
    Install();
  }
  // The clone type with the pairs it needs, the given pairs set, and the mapping refigured.
  void SetPairs(int type, std::initializer_list<ClonePair> pairs) {
    bdef.clone_type = uint8_t(type);
    const CloneTypeRow* row = clone_type_row(type);
    clone_max = row ? row->pairs : 0;
    clone_cnt = short(pairs.size());
    int i = 0;
    for (const ClonePair& p : pairs) {
      org_h[i] = short(p.src_x);
      org_v[i] = short(p.src_y);
      dest_h[i] = short(p.dest_x);
      dest_v[i] = short(p.dest_y);
      clone_points[i] = {p.src_x, p.src_y};
      clone_points[4 + i] = {p.dest_x, p.dest_y};
      ++i;
    }
    refigure_clone_mapping();
  }
  short org_h[4] = {}, org_v[4] = {}, dest_h[4] = {}, dest_v[4] = {};
};
