#include "workspace/DamagedCopies.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <vector>

namespace workspace {

namespace fs = std::filesystem;

namespace {

constexpr char kSuffix[] = ".damaged";
constexpr long long kLargestNumber = 1'000'000'000;  // beyond this a name is not one of ours

// The number of the copy `name` is of `base`: 1 for "<base>.damaged", N for
// "<base>.damaged-N" (N >= 2); 0 for any other name.
long long copyNumber(const std::string& name, const std::string& base) {
  const std::string stem = base + kSuffix;
  if (name.rfind(stem, 0) != 0) return 0;
  if (name.size() == stem.size()) return 1;
  if (name[stem.size()] != '-' || name.size() == stem.size() + 1 || name[stem.size() + 1] == '0') return 0;
  long long n = 0;
  const char* first = name.data() + stem.size() + 1;
  const char* last = name.data() + name.size();
  const auto [end, err] = std::from_chars(first, last, n);
  if (err != std::errc() || end != last || n < 2 || n > kLargestNumber) return 0;
  return n;
}

}  // namespace

std::string damagedCopyName(const std::string& path, long long number) {
  return number <= 1 ? path + kSuffix : path + kSuffix + "-" + std::to_string(number);
}

std::string keepDamagedCopy(const std::string& path, std::error_code& ec) {
  const fs::path file(path);
  const std::string base = file.filename().string();
  std::vector<long long> numbers;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (const long long n = copyNumber(it->path().filename().string(), base)) numbers.push_back(n);
  if (ec) return std::string();
  std::sort(numbers.begin(), numbers.end());
  const long long next = numbers.empty() ? 1 : numbers.back() + 1;
  const std::string kept = damagedCopyName(path, next);
  fs::rename(path, kept, ec);
  if (ec) return std::string();
  numbers.push_back(next);
  // The oldest copies (lowest numbers) go once there are too many.
  const std::size_t excess =
      numbers.size() > std::size_t(kDamagedCopiesKept) ? numbers.size() - std::size_t(kDamagedCopiesKept) : 0;
  std::error_code ignored;  // a copy that cannot be removed stays; the new one is kept all the same
  for (std::size_t i = 0; i < excess; ++i) fs::remove(damagedCopyName(path, numbers[i]), ignored);
  return kept;
}

}  // namespace workspace
