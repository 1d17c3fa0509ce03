#include "brushengine/dabs/BristlePointSet.h"

#include <cmath>
#include <cstring>

#include "base/ResourceStore.h"
#include "brushengine/core/HostRecords.h"

namespace {

// A field of a record, which the resource's flipper has put in host order.
template <typename T>
T LoadHost(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

constexpr platform::ResType kPointSetType = platform::MakeResType("PST2");
constexpr int16_t kPointSetId = 1;
constexpr size_t kPointRecordSize = 12;  // x, y and the squared distance, each a 0.32 fraction

double Fraction(const uint8_t* p) { return LoadHost<uint32_t>(p) / 4294967296.0; }

}  // namespace

bool load_bristle_point_set(BristlePointSet& out) {
  if (!glbTessary.application_rsrcid) return false;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope scope(*glbTessary.application_rsrcid, store);
  if (!scope.ok()) return false;
  platform::ResourceHandle res = store.GetOne(kPointSetType, kPointSetId);
  if (!res) return false;
  store.Detach(res);
  const std::vector<uint8_t>& data = res->data;
  // The count is trusted only as far as the records are there.
  if (data.size() < 2) return false;
  const int16_t count = LoadHost<int16_t>(data.data());
  if (count <= 0 || data.size() < 2 + size_t(count) * kPointRecordSize) return false;
  BristlePointSet set;
  set.xy.resize(2 * size_t(count));
  double sum = 0;
  for (int k = 0; k < count; ++k) {
    const uint8_t* rec = data.data() + 2 + size_t(k) * kPointRecordSize;
    set.xy[2 * size_t(k)] = Fraction(rec);
    set.xy[2 * size_t(k) + 1] = Fraction(rec + 4);
    sum += std::sqrt(Fraction(rec + 8));
  }
  set.count = count;
  set.mean_distance = sum / count;
  out = std::move(set);
  return true;
}
