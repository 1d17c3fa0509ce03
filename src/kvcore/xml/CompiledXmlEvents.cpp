#include "kvcore/xml/CompiledXmlEvents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace kvcore::xml {
namespace {

// The form: four 64-bit words (tag, the document's size and hash, the hash of what follows),
// then 32-bit words: the size of the string pool, the pool (its strings each ended with a zero,
// padded to a word), the number of events, the most attributes one start has, and the events. An
// event is its kind and attribute count, its place, then the pool offsets of a start's name and
// attribute names and values, of an end's name, or of a text and its length.
constexpr std::uint64_t kTag = 0x3153545645584a4bull;  // "KJXEVTS1"
constexpr std::size_t kHeaderBytes = 4 * sizeof(std::uint64_t);
enum Kind : std::uint32_t { kStart = 0, kEnd = 1, kText = 2 };

}  // namespace

std::uint64_t CompiledEventsHash(std::string_view bytes) {
  // Four lanes of words, which the processor takes side by side, joined at the end.
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  std::uint64_t lanes[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull,
                            0xc2b2ae3d27d4eb4full};
  std::size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32) {
    for (int lane = 0; lane < 4; ++lane) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i + 8 * lane, sizeof word);
      lanes[lane] = (lanes[lane] ^ word) * kPrime;
      lanes[lane] ^= lanes[lane] >> 29;
    }
  }
  std::uint64_t hash = bytes.size();
  for (const std::uint64_t lane : lanes) {
    hash = (hash ^ lane) * kPrime;
    hash ^= hash >> 29;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  return hash ^ (hash >> 32);
}

namespace {

template <class Word>
void Put(std::string& out, Word word) {
  out.append(reinterpret_cast<const char*>(&word), sizeof word);
}

// What the quick reader hands, strings kept once each.
struct Recorder {
  std::string pool;
  std::map<std::string, std::uint32_t, std::less<>> offsets;
  std::vector<std::uint32_t> events;
  std::uint32_t count = 0, mostAttributes = 0;
  std::size_t place = 0;

  std::uint32_t Keep(std::string_view text) {
    if (const auto found = offsets.find(text); found != offsets.end()) return found->second;
    const auto offset = std::uint32_t(pool.size());
    pool.append(text);
    pool.push_back('\0');
    offsets.emplace(std::string(text), offset);
    return offset;
  }
  void Begin(Kind kind, std::uint32_t attributes) {
    events.push_back(kind | attributes << 2);
    events.push_back(std::uint32_t(place));
    ++count;
  }
};

void RecordStart(void* data, const char* name, const char** attributes) {
  Recorder& r = *static_cast<Recorder*>(data);
  std::uint32_t n = 0;
  for (const char** a = attributes; a && a[0]; a += 2) ++n;
  r.mostAttributes = std::max(r.mostAttributes, n);
  r.Begin(kStart, n);
  r.events.push_back(r.Keep(name));
  for (std::uint32_t i = 0; i < 2 * n; ++i) r.events.push_back(r.Keep(attributes[i]));
}

void RecordEnd(void* data, const char* name) {
  Recorder& r = *static_cast<Recorder*>(data);
  r.Begin(kEnd, 0);
  r.events.push_back(r.Keep(name));
}

void RecordText(void* data, const char* text, int length) {
  Recorder& r = *static_cast<Recorder*>(data);
  r.Begin(kText, 0);
  r.events.push_back(r.Keep(std::string_view(text, std::size_t(length))));
  r.events.push_back(std::uint32_t(length));
}

// The 32-bit words of the body, read in order; every read is checked against its end.
class Words {
 public:
  explicit Words(std::string_view bytes) : bytes_(bytes) {}
  bool Take(std::uint32_t& word) {
    if (bytes_.size() - at_ < sizeof word) return false;
    std::memcpy(&word, bytes_.data() + at_, sizeof word);
    at_ += sizeof word;
    return true;
  }
  bool Skip(std::size_t bytes) {
    if (bytes_.size() - at_ < bytes) return false;
    at_ += bytes;
    return true;
  }
  std::size_t At() const { return at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

struct Layout {
  std::string_view pool;
  const char* events = nullptr;  // the events' words
  std::size_t words = 0;
  std::uint32_t count = 0, mostAttributes = 0;
  std::uint32_t Word(std::size_t i) const {
    std::uint32_t word;
    std::memcpy(&word, events + 4 * i, sizeof word);
    return word;
  }
};

// The words an event takes: its head, its place and what its kind holds.
std::size_t EventWords(std::uint32_t head) {
  return (head & 3) == kStart ? 3 + 2 * std::size_t(head >> 2) : (head & 3) == kEnd ? 3 : 4;
}

// The body is one the compiler wrote: offsets within the pool, strings ended, places within the
// document and in order, elements nested, one root.
bool Check(std::string_view body, std::size_t documentSize, Layout& layout) {
  Words words(body);
  std::uint32_t poolBytes = 0;
  if (!words.Take(poolBytes) || poolBytes == 0) return false;
  const std::size_t poolAt = words.At();
  if (!words.Skip((std::size_t(poolBytes) + 3) / 4 * 4)) return false;
  layout.pool = body.substr(poolAt, poolBytes);
  if (layout.pool.back() != '\0') return false;
  if (!words.Take(layout.count) || !words.Take(layout.mostAttributes) ||
      layout.mostAttributes > body.size() / 8 || (body.size() - words.At()) % 4 != 0)
    return false;
  layout.events = body.data() + words.At();
  layout.words = (body.size() - words.At()) / 4;
  std::vector<std::uint32_t> open;
  open.reserve(16);
  std::size_t lastPlace = 0, at = 0;
  bool rootSeen = false;
  const auto inPool = [&](std::uint32_t offset) { return offset < poolBytes; };
  for (std::uint32_t e = 0; e < layout.count; ++e) {
    if (layout.words - at < 3) return false;
    const std::uint32_t head = layout.Word(at), place = layout.Word(at + 1), first = layout.Word(at + 2);
    const std::uint32_t kind = head & 3, attributes = head >> 2;
    const std::size_t size = EventWords(head);
    if (layout.words - at < size || place > documentSize || place < lastPlace || kind > kText ||
        (kind != kStart && attributes != 0))
      return false;
    lastPlace = place;
    if (kind == kStart) {
      if (attributes > layout.mostAttributes || !inPool(first) || (open.empty() && rootSeen)) return false;
      rootSeen = true;
      open.push_back(first);
      for (std::size_t i = 3; i < size; ++i)
        if (!inPool(layout.Word(at + i))) return false;
    } else if (kind == kEnd) {
      if (open.empty() || open.back() != first) return false;
      open.pop_back();
    } else {
      const std::uint32_t length = layout.Word(at + 3);
      if (open.empty() || length > poolBytes || first > poolBytes - length || length > 0x7fffffffu)
        return false;
    }
    at += size;
  }
  return rootSeen && open.empty() && at == layout.words;
}

}  // namespace

bool CompileXmlEvents(std::string_view document, std::string& out) {
  out.clear();
  Recorder r;
  const PlainXmlHandlers handlers{&r, RecordStart, RecordEnd, RecordText, &r.place};
  if (!ScanPlainXml(document, handlers)) return false;
  std::string body;
  Put(body, std::uint32_t(r.pool.size()));
  body += r.pool;
  body.append((4 - r.pool.size() % 4) % 4, '\0');
  Put(body, r.count);
  Put(body, r.mostAttributes);
  body.append(reinterpret_cast<const char*>(r.events.data()), r.events.size() * sizeof(std::uint32_t));
  Put(out, kTag);
  Put(out, std::uint64_t(document.size()));
  Put(out, CompiledEventsHash(document));
  Put(out, CompiledEventsHash(body));
  out += body;
  return true;
}

bool ReplayXmlEvents(std::string_view compiled, std::string_view document, const PlainXmlHandlers& handlers) {
  if (compiled.size() < kHeaderBytes) return false;
  std::uint64_t header[4];
  std::memcpy(header, compiled.data(), sizeof header);
  const std::string_view body = compiled.substr(kHeaderBytes);
  if (header[0] != kTag || header[1] != document.size() || header[2] != CompiledEventsHash(document) ||
      header[3] != CompiledEventsHash(body))
    return false;
  Layout layout;
  if (!Check(body, document.size(), layout)) return false;
  const char* const pool = layout.pool.data();
  std::vector<const char*> attributes(2 * std::size_t(layout.mostAttributes) + 1, nullptr);
  for (std::size_t at = 0; at < layout.words; at += EventWords(layout.Word(at))) {
    const std::uint32_t head = layout.Word(at), first = layout.Word(at + 2);
    if (handlers.place) *handlers.place = layout.Word(at + 1);
    switch (head & 3) {
      case kStart: {
        const std::size_t n = 2 * std::size_t(head >> 2);
        for (std::size_t i = 0; i < n; ++i) attributes[i] = pool + layout.Word(at + 3 + i);
        attributes[n] = nullptr;
        if (handlers.start) handlers.start(handlers.data, pool + first, attributes.data());
        break;
      }
      case kEnd:
        if (handlers.end) handlers.end(handlers.data, pool + first);
        break;
      default:
        if (handlers.text) handlers.text(handlers.data, pool + first, int(layout.Word(at + 3)));
        break;
    }
  }
  return true;
}

bool ReplayXmlEventsFile(const std::string& path, std::string_view document,
                         const PlainXmlHandlers& handlers) {
  // Not blocking: a FIFO in its place must not hold the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            info.st_size < (std::int64_t(1) << 30);
  // Room left unset: every byte of it is read before it is looked at.
  const std::size_t size = ok ? std::size_t(info.st_size) : 0;
  const std::unique_ptr<char[]> bytes(ok ? new char[size] : nullptr);
  std::size_t done = 0;
  while (ok && done < size) {
    const ssize_t got = ::read(fd, bytes.get() + done, size - done);
    if (got <= 0) ok = false;
    else done += std::size_t(got);
  }
  ::close(fd);
  return ok && ReplayXmlEvents(std::string_view(bytes.get(), size), document, handlers);
}

}  // namespace kvcore::xml
