// A brush definition seen as a numbered list of adjustable attributes, each with a type, limits,
// an enumeration flag and a rule saying whether it matters for the definition as it stands. The
// Brush Creator's transposer and randomizer work through this view only.
#pragma once

#include <cstdint>
#include <memory>

struct BrushDefinition;

// A typed value with the arithmetic blending and randomising need. The operand of an arithmetic
// operation is of the same concrete type; one of another type leaves the value as it is.
class EnumeratorValue {
 public:
  virtual ~EnumeratorValue() = default;
  virtual std::unique_ptr<EnumeratorValue> clone() const = 0;
  virtual void Add(const EnumeratorValue& b) = 0;
  virtual void Sub(const EnumeratorValue& b) = 0;
  virtual void Mult(float f) = 0;
  virtual bool IsLess(const EnumeratorValue& b) const = 0;
};

// T is float, int32_t, int16_t, uint8_t or bool. Integers wrap in their own width; Mult rounds
// half up (truncating toward zero after adding 0.5); bool adds as "or" and subtracts as "xor".
template <typename T>
class EnumeratorCValue final : public EnumeratorValue {
 public:
  explicit EnumeratorCValue(T v) : value(v) {}
  std::unique_ptr<EnumeratorValue> clone() const override {
    return std::make_unique<EnumeratorCValue<T>>(value);
  }
  void Add(const EnumeratorValue& b) override;
  void Sub(const EnumeratorValue& b) override;
  void Mult(float f) override;
  bool IsLess(const EnumeratorValue& b) const override;

  T value;
};

template <typename T>
std::unique_ptr<EnumeratorValue> EnumeratorCValue_Create(T v) {
  return std::make_unique<EnumeratorCValue<T>>(v);
}

// Stores the held value into `out` when `v` holds a T; otherwise (or for null) `out` keeps its value.
template <typename T>
void EnumeratorCValue_Get(const EnumeratorValue* v, T& out) {
  if (auto* c = dynamic_cast<const EnumeratorCValue<T>*>(v)) out = c->value;
}

// A value of T (chosen by the first argument) holding `constant` converted to T.
template <typename T, typename U>
std::unique_ptr<EnumeratorValue> ConvertValue(T, U constant) {
  return EnumeratorCValue_Create<T>(static_cast<T>(constant));
}

class Enumerator {
 public:
  static constexpr int32_t sAttributeCount = 59;  // the engines' walk; 59..67 answer when asked
  static constexpr int32_t kTableRows = 68;

  explicit Enumerator(BrushDefinition& definition) : def(definition) {}

  int32_t GetAttributeCount() const { return sAttributeCount; }

  // Serves each non-null argument in turn: writes `new_value` (a value of another type changes
  // nothing), then the mutable flag, the enumeration flag, the value and the limits. An index
  // outside the table is not mutable, not an enumeration and has no values.
  void ProcessAttribute(int32_t index, bool* is_mutable, bool* is_enumeration,
                        std::unique_ptr<EnumeratorValue>* minimum, std::unique_ptr<EnumeratorValue>* maximum,
                        std::unique_ptr<EnumeratorValue>* value, const EnumeratorValue* new_value) const;

  std::unique_ptr<EnumeratorValue> GetAttribute(int32_t index) const;
  void SetAttribute(int32_t index, const EnumeratorValue& new_value) const;
  void GetAttributeMinMax(int32_t index, std::unique_ptr<EnumeratorValue>& minimum,
                          std::unique_ptr<EnumeratorValue>& maximum) const;
  bool IsAttributeEnumeration(int32_t index) const;
  bool IsAttributeMutable(int32_t index) const;

 private:
  BrushDefinition& def;
};
