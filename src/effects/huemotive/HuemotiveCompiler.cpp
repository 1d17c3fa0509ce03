/*
 * Turns a line of formula elements into a flat list of operations, using operator precedence and a
 * stack of open expressions kept in one static Compiler. parse2 resets that state, feeds the
 * elements to Element in order and then closes what is still open. Operands and operators collect
 * in the innermost expression; closing it emits its pending operators and hands its value to the
 * expression around it. Errors are counted and drawn at the current x, and compiling goes on after
 * them unless Refuse was called. line_syntax_check looks only at neighbouring elements and emits
 * nothing, but it shares the error count.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "effects/huemotive/HuemotiveProgram.h"

namespace {

// Expression kinds.
constexpr short kStatement = 47, kArgument = 48, kGroup = 8, kCall = 1;
constexpr int kStackDepth = 10;
// Operator codes: 0 ends an expression; 21-24 are the compound assignments.
constexpr short kOperEnd = 0, kOperAssign = 1;

struct Function {
  uint16_t token, opcode;
  short arguments;
  bool returns;
};
// Tokens absent from this run, such as 80 and 84, are plain terms, which Element handles before it
// searches the table.
constexpr Function kFunctions[] = {
    {66, kOpMin, 2, true},      {67, kOpMax, 2, true},   {68, kOpPow, 2, true},   {69, kOpLog, 1, true},
    {70, kOpExp, 1, true},      {71, kOpSin, 1, true},   {72, kOpCos, 1, true},   {73, kOpLerp, 3, true},
    {74, kOpSwap, 2, false},    {75, kOpSqrt, 1, true},  {76, kOpUsin, 1, true},  {77, kOpUcos, 1, true},
    {78, kOpStep, 2, true},     {79, kOpAtan2, 2, true}, {81, kOpUclip, 1, true}, {82, kOpUatan2, 2, true},
    {83, kOpXfposmap, 2, true}, {86, kOpAbs, 1, true},   {90, kOpUmod, 1, true},
};
// The picture channels' kinds for the 14 source (from 16) and destination (from 30) tokens.
constexpr uint8_t kChannelKinds[14] = {1, 2, 3, 4, 7, 6, 5, 8, 9, 10, 11, 12, 13, 14};

// One open expression: operands wait in terms and operators in opers until precedence lets them be
// emitted. Both arrays are fixed, so a push has to check its count first.
struct Expr {
  short kind = kStatement;
  const Function* call = nullptr;
  std::array<short, kStackDepth> opers{};
  int nopers = 0;
  std::array<channel_operand, kStackDepth> terms{};
  int nterms = 0;
};

struct Compiler {
  std::array<Expr, kMaxLevels> stack;
  int depth = 0;
  // parse2 hands out a pointer into this array, so a compiled program lasts only until the next
  // parse2.
  std::array<channel_operation, kMaxOperations> code;
  int ncode = 0;
  // Slots are numbered upwards and not reused within a line, so a new result cannot overwrite a
  // value that is still needed.
  int next_ident = 0;
  std::vector<std::pair<std::string, uint8_t>> variables;
  int errors = 0;
  short first_error = 0;
  // Where errors are drawn. It stays at the end of the line after compiling, so errors raised
  // while the rows run appear there.
  short x = 0;
  bool refused = false;  // a limit was passed: the rest of the line is not compiled
};

Compiler& C() {
  static Compiler c;
  return c;
}

// A higher number binds tighter. The end code ranks below all others, so passing it to Oper emits
// everything pending.
int Precedence(short code) {
  switch (code) {
    case kOperEnd:
      return -1;
    case 3:
    case 4:
      return 1;
    case 5:
    case 6:
      return 2;
    default:
      return 0;  // assign and the compound assignments
  }
}

void Refuse(short error) {
  if (!C().refused) localerror(error);
  C().refused = true;
}

uint8_t NewSlot() {
  Compiler& c = C();
  if (c.next_ident >= kMaxSlots) {
    Refuse(kErrorTooManySlots);
    // A filler only: an error has been counted by now, so parse2 returns false.
    return 0;
  }
  return uint8_t(c.next_ident++);
}

// Every input that is not a temporary gets a vector of its own.
channel_operand Input(channel_operand o) {
  if (o.kind != kOperandTemporary) o.ident = NewSlot();
  return o;
}

channel_operand Temporary(uint8_t slot) {
  channel_operand o;
  o.kind = kOperandTemporary;
  o.ident = slot;
  return o;
}

// Null means the operation limit was reached; callers then skip filling in the operands.
channel_operation* Emit(uint16_t opcode, uint16_t count) {
  Compiler& c = C();
  if (c.ncode >= kMaxOperations) {
    Refuse(kErrorTooLong);
    return nullptr;
  }
  channel_operation& op = c.code[size_t(c.ncode++)];
  op = channel_operation{};
  op.opcode = opcode;
  op.count = count;
  return &op;
}

Expr& Current() { return C().stack[size_t(C().depth - 1)]; }

// Too many terms is an error but does not stop the compiling, unlike the limits that go through
// Refuse.
void AppendTerm(Expr& e, const channel_operand& t) {
  if (e.nterms >= kStackDepth) {
    localerror(kErrorTooManyTerms);
    return;
  }
  e.terms[size_t(e.nterms++)] = t;
}

void PushExpr(short kind, const Function* call = nullptr) {
  Compiler& c = C();
  if (c.depth >= kMaxLevels) {
    Refuse(kErrorTooDeep);
    return;
  }
  Expr& e = c.stack[size_t(c.depth++)];
  // Stack entries are reused, so terms and operators left by an earlier expression must be wiped.
  e = Expr{};
  e.kind = kind;
  e.call = call;
}

// Emits one pending operator from the expression's top terms.
void EmitOperator(Expr& e, short code) {
  channel_operand* t = e.terms.data();
  if (code == kOperAssign) {
    if (e.nterms < 2) return localerror(kErrorAssignOperands);
    // The top term is the source and the one below it the target. The target gets no vector
    // because it is written, not loaded, and it stays behind as the expression's value.
    if (channel_operation* op = Emit(kOpAssign, 1)) {
      op->a = Input(t[e.nterms - 1]);
      op->result = t[e.nterms - 2];
    }
    --e.nterms;
  } else if (code >= 3 && code <= 6) {
    if (e.nterms < 2) return localerror(kErrorArithmeticOperands);
    const channel_operand a = Input(t[e.nterms - 2]), b = Input(t[e.nterms - 1]);
    const channel_operand result = Temporary(NewSlot());
    // Operator codes 3 to 6 serve unchanged as opcodes.
    if (channel_operation* op = Emit(uint16_t(code), 2)) op->a = a, op->b = b, op->result = result;
    e.nterms -= 2;
    t[e.nterms++] = result;
  } else if (code >= 21 && code <= 24) {
    if (e.nterms < 2) return localerror(kErrorCompoundOperands);
    const channel_operand target = t[e.nterms - 2];
    // A picture target is loaded through a vector of its own, while target keeps its kind and
    // flags for the store. Code 21 emits opcode 21 - 18 = 3 into temp, then assigns temp to the
    // target.
    const channel_operand a = Input(target), b = Input(t[e.nterms - 1]);
    const channel_operand temp = Temporary(NewSlot());
    if (channel_operation* op = Emit(uint16_t(code - 18), 2)) op->a = a, op->b = b, op->result = temp;
    if (channel_operation* op = Emit(kOpAssign, 1)) op->a = temp, op->result = target;
    --e.nterms;  // the target stays as the value
  }
}

void Oper(short code) {
  if (C().depth == 0) return;
  Expr& e = Current();
  const int p = Precedence(code);
  // Pending operators that bind at least as tightly go first. In a + b * c the product is pushed
  // over the sum and emitted before it; in a - b - c the second minus has equal rank, so a - b is
  // emitted first.
  while (e.nopers > 0 && p <= Precedence(e.opers[size_t(e.nopers - 1)]))
    EmitOperator(e, e.opers[size_t(--e.nopers)]);
  if (code == kOperEnd) return;
  if (e.nopers >= kStackDepth) return localerror(kErrorTooManyOperators);
  e.opers[size_t(e.nopers++)] = code;
}

void TermExpr() {
  Compiler& c = C();
  if (c.depth == 0) return;
  Oper(kOperEnd);
  Expr& e = Current();
  if (e.kind != kCall) {
    // The outermost statement may end without a value, as after a swap, so only inner expressions
    // must leave exactly one.
    if (e.nterms != 1 && c.depth > 1) localerror(kErrorNotOneValue);
    const bool has = e.nterms >= 1;
    const channel_operand value = e.terms[0];
    --c.depth;
    if (c.depth > 0 && has) AppendTerm(Current(), value);
    return;
  }
  const Function& f = *e.call;
  if (e.nterms != f.arguments) {
    localerror(kErrorArgumentCount);
  } else if (channel_operation* op = Emit(f.opcode, uint16_t(f.arguments))) {
    channel_operand* inputs[3] = {&op->a, &op->b, &op->c};
    for (int i = 0; i < f.arguments; ++i) *inputs[i] = Input(e.terms[size_t(i)]);
    if (f.returns) op->result = Temporary(NewSlot());
  }
  // A call's value is the result of the operation emitted last. With a wrong argument count
  // nothing was emitted, so a fresh temporary stands in and the enclosing expression does not
  // report a missing term as well.
  const channel_operand result = c.ncode > 0 ? c.code[size_t(c.ncode - 1)].result : channel_operand{};
  const bool ok = e.nterms == f.arguments;
  --c.depth;
  if (!f.returns) return;
  if (c.depth == 0) return localerror(kErrorNoEnclosing);
  AppendTerm(Current(), ok ? result : Temporary(NewSlot()));
}

// The expression the next element goes into; a stray closing parenthesis left none.
void EnsureExpr() {
  if (C().depth > 0) return;
  localerror(kErrorNotOneValue);
  PushExpr(kStatement);
}

void Term(uint8_t kind, uint16_t flags) {
  EnsureExpr();
  if (C().depth == 0) return;
  channel_operand o;
  o.kind = kind;
  o.flags = flags;
  AppendTerm(Current(), o);
}

bool Variable(const element& e) {
  Compiler& c = C();
  // The first byte of the name is its length, capped here at 31 characters.
  const std::string name(reinterpret_cast<const char*>(e.name + 1), std::min<size_t>(e.name[0], 31));
  auto found =
      std::find_if(c.variables.begin(), c.variables.end(), [&](const auto& v) { return v.first == name; });
  uint8_t slot = 0;
  if (found != c.variables.end()) slot = found->second;
  else {
    // The first mention reserves the slot even if it is a read; reading before any assignment is
    // only noticed when the rows run.
    slot = NewSlot();
    c.variables.emplace_back(name, slot);
  }
  EnsureExpr();
  if (c.depth > 0) AppendTerm(Current(), Temporary(slot));
  return true;
}

void Element(const element& e) {
  const uint16_t t = e.token;
  switch (t) {
    case kTokenStatement:
      TermExpr();
      return PushExpr(kStatement);
    case kTokenArgument:
      TermExpr();
      return PushExpr(kArgument);
    case kTokenOpen:
      EnsureExpr();
      return PushExpr(kGroup);
    // For a call of min on a and b, the open parenthesis pushes a group over the call, the
    // separator closes it as the first argument and pushes another, and this token closes that
    // one. The call is then on top and is closed too, which emits it.
    case kTokenClose:
      TermExpr();
      if (C().depth > 0 && Current().kind == kCall) TermExpr();
      return;
    case kTokenVariable:
      Variable(e);
      return;
    case kTokenConstant: {
      EnsureExpr();
      channel_operand o;
      o.kind = kOperandConstant;
      o.value = e.value;
      if (C().depth > 0) AppendTerm(Current(), o);
      return;
    }
    case kTokenAssign:
      EnsureExpr();
      return Oper(kOperAssign);
    default:
      break;
  }
  // Tokens 8 to 11 become codes 3 to 6, and tokens 12 to 15 the compound codes 21 to 24.
  if (t >= 8 && t <= 11) return EnsureExpr(), Oper(short(t - 5));
  if (t >= 12 && t <= 15) return EnsureExpr(), Oper(short(t + 9));
  if (t >= 16 && t <= 29) return Term(kChannelKinds[t - 16], kOperandSource);
  if (t >= 30 && t <= 43) return Term(kChannelKinds[t - 30], kOperandDestination);
  if (t >= 44 && t <= 63) return Term(uint8_t(t - 22), 0);
  switch (t) {
    case 64:
      return Term(17, 0);
    case 65:
      return Term(18, 0);
    case 80:
      return Term(19, 0);
    case 84:
      return Term(20, 0);
    case 85:
      return Term(21, 0);
    case 87:
      return Term(42, 0);
    case 88:
      return Term(43, 0);
    case 89:
      return Term(44, 0);
    default:
      break;
  }
  for (const Function& f : kFunctions)
    if (f.token == t) {
      EnsureExpr();
      return PushExpr(kCall, &f);
    }
}

short NameWidth(const element& e) {
  const HuemotiveErrorSink& s = huemotive_error_sink();
  return short((s.name_width ? s.name_width(e.name) : 0) + 1);
}

}  // namespace

HuemotiveErrorSink& huemotive_error_sink() {
  static HuemotiveErrorSink sink;
  return sink;
}

void error_xpos(short n, short x) {
  Compiler& c = C();
  if (c.errors++ == 0) c.first_error = n;
  if (huemotive_error_sink().draw) huemotive_error_sink().draw(n, x);
}

void localerror(short n) { error_xpos(n, C().x); }

int huemotive_error_count() { return C().errors; }
short huemotive_first_error() { return C().first_error; }

// Returns true only if no error was counted. The code pointer and the count are filled in on
// failure too, so the return value must be checked before running them.
bool parse2(std::span<const element> line, const channel_operation** code, short* count) {
  Compiler& c = C();
  c.depth = 0;
  c.ncode = 0;
  c.next_ident = 0;
  c.variables.clear();
  c.errors = 0;
  c.first_error = 0;
  c.refused = false;
  c.x = 4;
  if (code) *code = c.code.data();
  if (line.empty()) {
    if (count) *count = 0;
    return true;
  }
  PushExpr(kStatement);
  for (const element& e : line) {
    if (e.token == kTokenEnd || c.refused) break;
    Element(e);
    c.x = short(c.x + NameWidth(e));
  }
  // After a refusal the open expressions are simply left; the next call sets the depth back to 0.
  if (!c.refused)
    while (c.depth > 0) TermExpr();
  c.variables.clear();
  if (count) *count = short(c.ncode);
  return c.errors == 0;
}

// Stops at the first finding and returns its number, or 0. Resetting the shared counters discards
// the errors of an earlier parse2.
short line_syntax_check(std::span<const element> line) {
  Compiler& c = C();
  c.errors = 0;
  c.first_error = 0;
  c.next_ident = 0;
  short x = 4;
  for (size_t i = 0; i < line.size(); ++i) {
    const element& e = line[i];
    if (e.token == kTokenEnd) break;
    // The width is added before the test, so a finding is drawn just after the separator or
    // parenthesis, where the next element begins.
    x = short(x + NameWidth(e));
    if (e.token != kTokenArgument && e.token != kTokenOpen) continue;
    const bool last = i + 1 >= line.size() || line[i + 1].token == kTokenEnd;
    short finding = 0;
    if (last) {
      finding = e.token == kTokenArgument ? 32 : 30;
    } else {
      switch (line[i + 1].token) {
        case kTokenClose:
          finding = 21;
          break;
        case 8:
          finding = 22;
          break;
        case 10:
          finding = 23;
          break;
        case 11:
          finding = 24;
          break;
        case kTokenAssign:
          finding = 25;
          break;
        case 12:
          finding = 26;
          break;
        case 13:
          finding = 27;
          break;
        case 14:
          finding = 28;
          break;
        case 15:
          finding = 29;
          break;
        default:
          break;
      }
    }
    if (finding) {
      error_xpos(finding, x);
      return finding;
    }
  }
  return 0;
}
