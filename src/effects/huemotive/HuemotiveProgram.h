// Huemotive: a colour-expression language whose programs are lines of picked elements (channels,
// colour values, constants, variables, operators, punctuation, functions), compiled into vector
// operations that the evaluator runs over every pixel. Values are signed 4.12: 4096 is 1.0.
#pragma once

#include <cstdint>
#include <span>

// One element of a list or of the program line.
struct element {
  uint8_t selected = 0;
  uint8_t list = 0;             // the list it comes from, 0-4
  uint16_t token = 0;           // HuemotiveTokens below
  int16_t value = 0;            // a constant's value
  unsigned char name[32] = {};  // length-prefixed; a variable's identity
};

// The operand kinds the compiler emits and the evaluator loads.
enum : uint8_t {
  kOperandConstant = 15,
  kOperandTemporary = 16,
};
constexpr uint16_t kOperandSource = 0x8000, kOperandDestination = 0x4000;

struct channel_operand {
  uint8_t kind = 0;
  uint8_t ident = 0;   // the vector slot of its values
  uint16_t flags = 0;  // the source or destination picture
  int16_t value = 0;   // a constant's value
};

struct channel_operation {
  uint16_t opcode = 0;
  uint16_t count = 0;  // input operands, 1-3
  channel_operand result, a, b, c;
};

// Opcodes.
enum : uint16_t {
  kOpAssign = 1,
  kOpSwap = 2,
  kOpAdd = 3,
  kOpSubtract = 4,
  kOpMultiply = 5,
  kOpDivide = 6,
  kOpLerp = 7,
  kOpMin = 8,
  kOpMax = 9,
  kOpSqrt = 11,
  kOpPow = 12,
  kOpLog = 13,
  kOpExp = 14,
  kOpSin = 15,
  kOpCos = 16,
  kOpAtan2 = 17,
  kOpUsin = 18,
  kOpUcos = 19,
  kOpUatan2 = 20,
  kOpStep = 25,
  kOpUclip = 26,
  kOpXfposmap = 27,
  kOpAbs = 28,
  kOpUmod = 29,
};

// Element tokens the compiler treats apart.
enum : uint16_t {
  kTokenEnd = 0,
  kTokenStatement = 1,
  kTokenArgument = 2,
  kTokenOpen = 3,
  kTokenClose = 4,
  kTokenVariable = 5,
  kTokenConstant = 6,
  kTokenAssign = 7,
};

// Errors of string list 12.
enum : short {
  kErrorTooManyTerms = 4,
  kErrorAssignOperands = 5,
  kErrorArithmeticOperands = 6,
  kErrorCompoundOperands = 7,
  kErrorTooManyOperators = 9,
  kErrorArgumentCount = 10,
  kErrorNoEnclosing = 11,
  kErrorNotOneValue = 12,
  kErrorNoDestination = 13,
  kErrorUnassigned = 14,
  // A program deeper than 32 levels, longer than 64 operations or needing more than 256 slots.
  kErrorTooDeep = 33,
  kErrorTooLong = 34,
  kErrorTooManySlots = 35,
};
constexpr short kHuemotiveErrors = 12;
constexpr int kMaxLevels = 32, kMaxOperations = 64, kMaxSlots = 256;

// Where errors go: the editor draws error n at `x` of its line; with none installed they are only
// counted (the caller shows them).
struct HuemotiveErrorSink {
  void (*draw)(short error, short x) = nullptr;
  // The width of an element's name in the line, for the positions of errors.
  short (*name_width)(const unsigned char* name) = nullptr;
};
HuemotiveErrorSink& huemotive_error_sink();

// Reports error n at the element being compiled, and counts it.
void localerror(short n);
// Reports error n at x, and counts it.
void error_xpos(short n, short x);
// The errors reported since the last compilation or syntax check began; the first of them.
int huemotive_error_count();
short huemotive_first_error();

// The editor's check after each change: for each argument separator and opening parenthesis the
// element after it, the first finding drawn just after it (32 or 30 when nothing follows, 21 for
// a closing parenthesis, 22-29 for an operator that lacks its left operand there). Only informs:
// the compiler finds everything else. Answers the finding, 0 for none.
short line_syntax_check(std::span<const element> line);

// Compiles the line; `code` points at the operations (valid until the next compilation) and
// `count` is their number. False when any error was reported: the code must not be run.
bool parse2(std::span<const element> line, const channel_operation** code, short* count);
