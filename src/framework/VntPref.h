#pragma once
// The text form of every value that a data source holds or the preferences file stores: a wide
// string written by `VntPref::ToString` and read back by `VntPref::FromString`. A value is held
// type-erased in an `ObjectHolder`; `Detail::ConversionPolicy<T>` turns it into text and back. A
// text that cannot be read throws `Detail::BadConversion`.
//
// The numbers are the 32-bit values the preferences have always held: `long` and `unsigned long`
// are written from their low 32 bits as signed decimals (3000000000 as -1294967296), and reads
// are range-checked to 32 bits, so the files read the same whatever width the C++ types have.

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {
// Defined with the pictures and formatters; their values have no text form.
class NativePicture;
class NativePicturePromise;
class IDataFormatter;
}  // namespace Vonti::Tessary::Framework

namespace VntPref {

namespace Detail {

// A text that is not a valid text of the value type. No data, no message.
class BadConversion {};

template <class T>
T& TreatAs(std::vector<char>& storage) {
  return *std::launder(reinterpret_cast<T*>(storage.data()));
}
template <class T>
const T& TreatAs(const std::vector<char>& storage) {
  return *std::launder(reinterpret_cast<const T*>(storage.data()));
}

// Describes one type to the holder: how to copy, destroy and recognise it.
class ITypeInfo {
 public:
  virtual ~ITypeInfo() = default;
  virtual void Construct(std::vector<char>& destination, const std::vector<char>& source) const = 0;
  virtual void Destroy(std::vector<char>& storage) const = 0;
  virtual std::size_t GetSize() const = 0;
  virtual bool AssertType(const std::type_info& type) const = 0;
  virtual ITypeInfo* Clone() const = 0;
};

template <class T>
class TypeInfo : public ITypeInfo {
 public:
  void Construct(std::vector<char>& destination, const std::vector<char>& source) const override {
    ::new (static_cast<void*>(destination.data())) T(TreatAs<T>(source));
  }
  void Destroy(std::vector<char>& storage) const override { TreatAs<T>(storage).~T(); }
  std::size_t GetSize() const override { return sizeof(T); }
  bool AssertType(const std::type_info& type) const override { return type == typeid(T); }
  ITypeInfo* Clone() const override { return new TypeInfo<T>; }
};

}  // namespace Detail

// One value of a type fixed at construction, in a buffer of exactly its size.
class ObjectHolder {
 public:
  template <class T>
  explicit ObjectHolder(const T& value) : storage(sizeof(T), 0), typeInfo(new Detail::TypeInfo<T>) {
    // The buffer's allocation is aligned for any fundamental type, as every held type is.
    static_assert(alignof(T) <= alignof(std::max_align_t));
    Construct<T>(value);
  }
  ObjectHolder(const ObjectHolder& other)
      : storage(other.storage.size(), 0), typeInfo(other.typeInfo->Clone()) {
    typeInfo->Construct(storage, other.storage);
  }
  ObjectHolder& operator=(const ObjectHolder&) = delete;
  ~ObjectHolder() {
    Destroy();
    delete typeInfo;
  }

  template <class T>
  void Construct(const T& value) {
    if (AssertType<T>()) ::new (static_cast<void*>(storage.data())) T(value);
  }
  template <class T>
  bool AssertType() const {
    return typeInfo->AssertType(typeid(T));
  }
  // The held value; the caller asks for the type the holder was made with.
  template <class T>
  T& Get() {
    return Detail::TreatAs<T>(storage);
  }
  template <class T>
  const T& Get() const {
    return Detail::TreatAs<T>(storage);
  }
  void Destroy() { typeInfo->Destroy(storage); }

 private:
  std::vector<char> storage;
  Detail::ITypeInfo* typeInfo;
};

namespace Detail {

class IConversionPolicy {
 public:
  virtual ~IConversionPolicy() = default;
  virtual std::wstring ToString(const ObjectHolder& holder) const = 0;
  virtual ObjectHolder FromString(const std::wstring& text) const = 0;
  virtual IConversionPolicy* Clone() const = 0;
};

// True when no character of `text` lies outside `characters` (so true for the empty text).
inline bool DoesStringContainOnly(const std::wstring& text, const std::wstring& characters) {
  return text.find_first_not_of(characters) == std::wstring::npos;
}

// Digits with at most one sign, and that sign first.
inline bool ConvertibleToIntegral(const std::wstring& text) {
  if (text.empty()) return false;
  if (text.size() == 1) return DoesStringContainOnly(text, L"0123456789");
  if (!DoesStringContainOnly(text, L"0123456789+-")) return false;
  const std::size_t sign = text.find_last_of(L"+-");
  return sign == std::wstring::npos || sign == 0;
}

// The numbers: short, int, long (signed) and unsigned long, all within 32 bits.
template <class T>
class ConversionPolicy : public IConversionPolicy {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "a value type without a text form");
  static constexpr bool kSigned = std::is_signed_v<T>;
  // The range of the stored number: the type's own, at most 32 bits.
  static constexpr long long kLeast =
      kSigned ? std::max<long long>(std::numeric_limits<T>::min(), INT32_MIN) : 0;
  static constexpr unsigned long long kGreatest =
      std::min<unsigned long long>(std::numeric_limits<T>::max(), kSigned ? INT32_MAX : UINT32_MAX);

 public:
  std::wstring ToString(const ObjectHolder& holder) const override {
    // The 32-bit value as a signed decimal: an unsigned one of 2^31 and above comes out negative.
    const int value =
        static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(holder.Get<T>())));
    wchar_t buffer[128];
    std::swprintf(buffer, 128, L"%d", value);
    return buffer;
  }
  ObjectHolder FromString(const std::wstring& text) const override {
    if (!ConvertibleToIntegral(text)) throw BadConversion();
    if constexpr (kSigned) {
      errno = 0;
      const long long value = std::wcstoll(text.c_str(), nullptr, 10);
      if (errno == ERANGE || value < kLeast || value > static_cast<long long>(kGreatest))
        throw BadConversion();
      return ObjectHolder(static_cast<T>(value));
    } else {
      // A leading minus wraps modulo 2^32, so the negative text of a large value reads back as it.
      const bool negative = text[0] == L'-';
      errno = 0;
      const unsigned long long magnitude = std::wcstoull(text.c_str() + (negative ? 1 : 0), nullptr, 10);
      if (errno == ERANGE || magnitude > kGreatest) throw BadConversion();
      const std::uint32_t value = static_cast<std::uint32_t>(magnitude);
      return ObjectHolder(static_cast<T>(negative ? std::uint32_t(0u - value) : value));
    }
  }
  IConversionPolicy* Clone() const override { return new ConversionPolicy<T>; }
};

template <>
class ConversionPolicy<bool> : public IConversionPolicy {
 public:
  std::wstring ToString(const ObjectHolder& holder) const override {
    return holder.Get<bool>() ? L"1" : L"0";
  }
  ObjectHolder FromString(const std::wstring& text) const override {
    if (text == L"1") return ObjectHolder(true);
    if (text == L"0") return ObjectHolder(false);
    throw BadConversion();
  }
  IConversionPolicy* Clone() const override { return new ConversionPolicy<bool>; }
};

template <>
class ConversionPolicy<std::wstring> : public IConversionPolicy {
 public:
  std::wstring ToString(const ObjectHolder& holder) const override { return holder.Get<std::wstring>(); }
  ObjectHolder FromString(const std::wstring& text) const override { return ObjectHolder(text); }
  IConversionPolicy* Clone() const override { return new ConversionPolicy<std::wstring>; }
};

// The foundation library's strings, through their own wide-string conversions.
template <class S>
class ConversionPolicyString : public IConversionPolicy {
 public:
  std::wstring ToString(const ObjectHolder& holder) const override {
    return static_cast<std::wstring>(holder.Get<S>());
  }
  ObjectHolder FromString(const std::wstring& text) const override { return ObjectHolder(S(text)); }
};
template <>
class ConversionPolicy<TKVDynamicString> : public ConversionPolicyString<TKVDynamicString> {
 public:
  IConversionPolicy* Clone() const override { return new ConversionPolicy<TKVDynamicString>; }
};
template <>
class ConversionPolicy<TKVStringUTF8> : public ConversionPolicyString<TKVStringUTF8> {
 public:
  IConversionPolicy* Clone() const override { return new ConversionPolicy<TKVStringUTF8>; }
};

// Values that have no text: written empty, read as the empty value; never throws.
template <class T>
class UnsupportedTypePolicy : public IConversionPolicy {
 public:
  std::wstring ToString(const ObjectHolder&) const override { return std::wstring(); }
  ObjectHolder FromString(const std::wstring&) const override { return ObjectHolder(T{}); }
};
template <class T>
inline constexpr bool kWithoutText = std::is_same_v<T, Vonti::Tessary::Framework::NativePicture*> ||
                                     std::is_same_v<T, Vonti::Tessary::Framework::IDataFormatter*> ||
                                     std::is_same_v<T, Vonti::Tessary::Framework::NativePicturePromise>;
template <class T>
requires kWithoutText<T>
class ConversionPolicy<T> : public UnsupportedTypePolicy<T> {
 public:
  IConversionPolicy* Clone() const override { return new ConversionPolicy<T>; }
};

// A list: each element as "<", its text's length, ">" and its text ("<2>ab<1>c").
template <class E>
class ConversionPolicy<std::vector<E>> : public IConversionPolicy {
 public:
  std::wstring ToString(const ObjectHolder& holder) const override {
    std::wstring text;
    for (const E& element : holder.Get<std::vector<E>>()) {
      const std::wstring part = elementPolicy.ToString(ObjectHolder(element));
      text +=
          L"<" + lengthPolicy.ToString(ObjectHolder(static_cast<unsigned long>(part.size()))) + L">" + part;
    }
    return text;
  }
  ObjectHolder FromString(const std::wstring& text) const override {
    std::vector<E> values;
    std::wstring rest = text;
    while (!rest.empty()) {
      const std::size_t close = rest.find(L'>');
      if (rest[0] != L'<' || close == std::wstring::npos) throw BadConversion();
      const ObjectHolder length = lengthPolicy.FromString(rest.substr(1, close - 1));
      rest.erase(0, close + 1);
      // A length beyond the rest of the text is a damaged text, not a short last element.
      const unsigned long count = length.Get<unsigned long>();
      if (count > rest.size()) throw BadConversion();
      values.push_back(elementPolicy.FromString(rest.substr(0, count)).template Get<E>());
      rest.erase(0, count);
    }
    return ObjectHolder(values);
  }
  IConversionPolicy* Clone() const override { return new ConversionPolicy<std::vector<E>>; }

 private:
  ConversionPolicy<E> elementPolicy;
  ConversionPolicy<unsigned long> lengthPolicy;
};

}  // namespace Detail

template <class T>
std::wstring ToString(const T& value) {
  Detail::ConversionPolicy<T> policy;
  return policy.ToString(ObjectHolder(value));
}

// Throws Detail::BadConversion when `text` is not a text of T.
template <class T>
T FromString(std::wstring text) {
  Detail::ConversionPolicy<T> policy;
  const ObjectHolder holder = policy.FromString(text);
  return holder.Get<T>();
}

}  // namespace VntPref
