/*
 * Gives the dynamic string its heap buffer: construction goes through InitializeDynamic, later
 * growth through AllocateDynamicString, and the destructor frees the result. The editing itself
 * stays in TKVString, which works on the buffer GetString returns, so room has to be made before
 * the base method runs.
 */
#include "kvcore/strings/KVString.h"

#include "kvcore/memory/KVMemory.h"
#include "kvcore/memory/KVMemoryManager.h"

namespace {

// The largest byte length whose buffer (plus terminator) the 32-bit fields can describe.
constexpr uint32_t kLargestByteLength = 0xFFFFFFFEu;

uint32_t ClampedSize(std::size_t n) {
  return n > kLargestByteLength ? kLargestByteLength : static_cast<uint32_t>(n);
}

}  // namespace

TKVDynamicString::TKVDynamicString() { InitializeDynamic(nullptr, 0); }

TKVDynamicString::TKVDynamicString(char const* text) { InitializeDynamic(text, KVCStringByteLength(text)); }

TKVDynamicString::TKVDynamicString(TKVString const& other) {
  InitializeDynamic(other.GetString(), other.GetString() ? other.ByteLength() : 0);
}

// The base is default-constructed, not copied, so the lengths and capacity come to describe this
// object's own buffer.
TKVDynamicString::TKVDynamicString(TKVDynamicString const& other) : TKVString() {
  InitializeDynamic(other.GetString(), other.GetString() ? other.ByteLength() : 0);
}

TKVDynamicString::TKVDynamicString(std::string const& text) {
  InitializeDynamic(text.data(), ClampedSize(text.size()));
}

TKVDynamicString::TKVDynamicString(std::wstring const& text) {
  std::string const bytes = w_to_mb(text);
  InitializeDynamic(bytes.data(), ClampedSize(bytes.size()));
}

TKVDynamicString::~TKVDynamicString() { KVfree(fBuffer); }

// Allocates a fresh buffer instead of resizing. If that fails, the string ends up with a null
// buffer and zero lengths, unlike AllocateDynamicString, which keeps the old text.
void TKVDynamicString::InitializeDynamic(char const* text, uint32_t n) {
  char* const old = fBuffer;
  fBuffer = nullptr;
  if (n > kLargestByteLength) {
    KVMemSetLastError(kKVErrOutOfMemory);
  } else {
    fBuffer = static_cast<char*>(KVmalloc(n + 1ul));
  }
  if (!fBuffer) {
    fByteLength = 0;
    fLength = 0;
    fCapacity = 0;
  } else {
    Initialize(fBuffer, n, text, n);
  }
  KVfree(old);  // last: text may have pointed into it
}

TKVDynamicString& TKVDynamicString::operator=(TKVDynamicString const& other) {
  TKVString::operator=(other);
  return *this;
}

TKVString& TKVDynamicString::operator=(TKVString const& other) { return TKVString::operator=(other); }

TKVString& TKVDynamicString::operator+=(uint32_t v) {
  // The cast selects the one-character overload; a plain 32-bit value would call this operator
  // again without end. 0x41424344 appends 0x4344.
  return *this += static_cast<unsigned short>(v & 0xFFFF);
}

void TKVDynamicString::InsertStr(TKVString const& other, uint32_t pos) {
  if (pos > fLength || other.Length() == 0 || !other.GetString()) return;
  if (&other == this) {
    // The source would be reallocated and shifted while being read, so a copy is inserted. A copy
    // that could not be allocated has length 0, differs from Length() and is dropped.
    TKVDynamicString const copy(other);
    if (copy.Length() == Length()) InsertStr(copy, pos);
    return;
  }
  // Summed in 64 bits, since 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 and pass the capacity
  // test.
  uint64_t const wanted = uint64_t(fByteLength) + other.ByteLength();
  if (wanted > fCapacity) {
    if (wanted > kLargestByteLength) {
      KVMemSetLastError(kKVErrOutOfMemory);
      return;
    }
    if (!AllocateDynamicString(static_cast<uint32_t>(wanted))) return;
  }
  TKVString::InsertStr(other, pos);
}

void TKVDynamicString::SetByteLength(uint32_t n) {
  if (n > fCapacity) AllocateDynamicString(n);
  TKVString::SetByteLength(n);
}

bool TKVDynamicString::AllocateDynamicString(uint32_t n) {
  void* const grown = n > kLargestByteLength ? nullptr : KVrealloc(fBuffer, n + 1ul);
  if (!grown) {
    // The old buffer and its text stay. KVrealloc has left the reason; a size beyond what
    // the fields can describe never reaches it.
    if (n > kLargestByteLength) KVMemSetLastError(kKVErrOutOfMemory);
    return false;
  }
  fBuffer = static_cast<char*>(grown);
  fCapacity = n;
  // A request below the current length cuts the text. The characters are recounted because the cut
  // may split a double-byte one.
  if (fByteLength > n) {
    fByteLength = n;
    fBuffer[n] = 0;
    RecountLength();
  }
  return true;
}

TKVDynamicString::operator std::wstring() const { return mb_to_w(static_cast<std::string>(*this)); }
