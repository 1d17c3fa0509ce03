// The Huemotive compiler: lines of elements into vector operations with their slots, the
// grouping of operators, calls and their arguments, the errors a broken line reports (every one
// counted), and the limits of levels, operations and slots refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effects/huemotive/HuemotiveLists.h"
#include "effects/huemotive/HuemotiveProgram.h"

namespace {

// Tokens of the lists.
constexpr uint16_t kSrcRed = 16, kSrcGreen = 17, kSrcValue = 25, kDstRed = 30, kAdd = 8, kSubtract = 9,
                   kMultiply = 10, kAddAssign = 12, kPow = 68, kUsin = 76, kLerp = 73, kSwap = 74,
                   kHorizontal = 64;

// The name is stored with its length first: byte 0 holds the count and the characters follow
// without a terminator, so "v12" becomes 3, v, 1, 2. Nothing here checks the length, so a name
// must fit the element's name field together with its count byte.
element E(uint16_t token, int16_t value = 0, const char* name = "") {
  element e;
  e.token = token;
  e.value = value;
  e.name[0] = uint8_t(std::strlen(name));
  std::memcpy(e.name + 1, name, e.name[0]);
  return e;
}
element Var(const char* name) { return E(kTokenVariable, 0, name); }
element K(int16_t v) { return E(kTokenConstant, v); }
const element kAssignE = E(kTokenAssign), kSep = E(kTokenStatement), kComma = E(kTokenArgument),
              kOpen = E(kTokenOpen), kClose = E(kTokenClose);

// ops is a copy, so a test can inspect a result without relying on how long parse2's own array
// keeps its contents. first_error is read straight after the compilation because it comes from
// state outside the result, which later compilations share.
struct Compiled {
  bool ok = false;
  std::vector<channel_operation> ops;
  short first_error = 0;
};
Compiled Compile(const std::vector<element>& line) {
  const channel_operation* code = nullptr;
  // parse2 has to set both values even when it fails: the range is copied before anyone looks at
  // ok, and a count still at -1 would not form a valid range. A count of 0 gives the empty ops
  // that the empty line expects.
  short count = -1;
  Compiled c;
  c.ok = parse2(line, &code, &count);
  c.ops.assign(code, code + count);
  c.first_error = huemotive_first_error();
  return c;
}

TEST(HuemotiveCompiler, StatementsCompileToOperationsWithSlotsOfTheirOwn) {
  EXPECT_TRUE(Compile({}).ok);
  EXPECT_TRUE(Compile({}).ops.empty()) << "an empty line: no operations";

  // destination red = source red + source green
  Compiled c = Compile({E(kDstRed), kAssignE, E(kSrcRed), E(kAdd), E(kSrcGreen)});
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(c.ops.size(), 2u);
  EXPECT_EQ(c.ops[0].opcode, kOpAdd);
  // kind tells the channel and flags tell the side: red has kind 1 both as the source here and as
  // the destination further down.
  EXPECT_EQ(c.ops[0].a.kind, 1);
  EXPECT_EQ(c.ops[0].a.flags, kOperandSource);
  EXPECT_EQ(c.ops[0].b.kind, 2);
  EXPECT_EQ(c.ops[0].result.kind, kOperandTemporary);
  EXPECT_EQ(c.ops[1].opcode, kOpAssign);
  EXPECT_EQ(c.ops[1].a.ident, c.ops[0].result.ident);
  EXPECT_EQ(c.ops[1].result.kind, 1);
  EXPECT_EQ(c.ops[1].result.flags, kOperandDestination);
  // The two operands and the result need three different slots; with a shared one, loading the
  // second operand or storing the sum would overwrite a value.
  EXPECT_NE(c.ops[0].a.ident, c.ops[0].b.ident);
  EXPECT_NE(c.ops[0].a.ident, c.ops[0].result.ident);
  EXPECT_NE(c.ops[0].b.ident, c.ops[0].result.ident);

  // source red += 0.5: an add and an assign into the target
  c = Compile({E(kSrcRed), E(kAddAssign), K(2048)});
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(c.ops.size(), 2u);
  EXPECT_EQ(c.ops[0].opcode, kOpAdd);
  EXPECT_EQ(c.ops[0].b.kind, kOperandConstant);
  // Constants are fixed point with 4096 as 1, so 0.5 is 2048, and the operand carries the number
  // itself.
  EXPECT_EQ(c.ops[0].b.value, 2048);
  EXPECT_EQ(c.ops[1].opcode, kOpAssign);
  EXPECT_EQ(c.ops[1].a.ident, c.ops[0].result.ident);
  EXPECT_EQ(c.ops[1].result.kind, 1);
  EXPECT_EQ(c.ops[1].result.flags, kOperandSource);

  // a = b = c: b into a, then c into a
  c = Compile({Var("a"), kAssignE, Var("b"), kAssignE, Var("c")});
  ASSERT_TRUE(c.ok);
  // Chained assignments group from the left, unlike in C: a ends up with c's value and b is only
  // read.
  ASSERT_EQ(c.ops.size(), 2u);
  const uint8_t a = c.ops[0].result.ident;
  EXPECT_EQ(c.ops[1].result.ident, a);
  EXPECT_NE(c.ops[0].a.ident, c.ops[1].a.ident);
  EXPECT_EQ(c.ops[0].a.kind, kOperandTemporary) << "variables keep their slot";
}

TEST(HuemotiveCompiler, PrecedenceGroupsCallsAndVariables) {
  // a = 1 - 2 * 3; a is read again in the next statement with the same slot
  Compiled c = Compile({Var("a"), kAssignE, K(1), E(kSubtract), K(2), E(kMultiply), K(3), kSep, E(kDstRed),
                        kAssignE, Var("a")});
  ASSERT_TRUE(c.ok);
  // The four operations are the product, the difference, the store into a and the store into
  // destination red.
  ASSERT_EQ(c.ops.size(), 4u);
  EXPECT_EQ(c.ops[0].opcode, kOpMultiply) << "multiply before subtract";
  EXPECT_EQ(c.ops[1].opcode, kOpSubtract);
  EXPECT_EQ(c.ops[1].b.ident, c.ops[0].result.ident);
  EXPECT_EQ(c.ops[3].a.ident, c.ops[2].result.ident) << "one slot for a";

  // (1 - 2) * 3
  c = Compile({Var("a"), kAssignE, kOpen, K(1), E(kSubtract), K(2), kClose, E(kMultiply), K(3)});
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(c.ops.size(), 3u);
  EXPECT_EQ(c.ops[0].opcode, kOpSubtract);
  EXPECT_EQ(c.ops[1].opcode, kOpMultiply);
  EXPECT_EQ(c.ops[1].a.ident, c.ops[0].result.ident);

  // destination red = lerp(source red, usin(horizontal), 0.5); swap(a, b)
  c = Compile({E(kDstRed), kAssignE,       E(kLerp), kOpen,  E(kSrcRed), kComma, E(kUsin),
               kOpen,      E(kHorizontal), kClose,   kComma, K(2048),    kClose, kSep,
               E(kSwap),   kOpen,          Var("a"), kComma, Var("b"),   kClose});
  ASSERT_TRUE(c.ok) << c.first_error;
  // An inner call is emitted before the call that uses it, so usin comes first and its result slot
  // becomes lerp's second argument. The swap is a single operation on its two operands, with no
  // assign after it.
  ASSERT_EQ(c.ops.size(), 4u);
  EXPECT_EQ(c.ops[0].opcode, kOpUsin);
  EXPECT_EQ(c.ops[0].a.kind, 17);
  EXPECT_EQ(c.ops[1].opcode, kOpLerp);
  EXPECT_EQ(c.ops[1].count, 3);
  EXPECT_EQ(c.ops[1].a.kind, 1);
  EXPECT_EQ(c.ops[1].b.ident, c.ops[0].result.ident);
  EXPECT_EQ(c.ops[1].c.value, 2048);
  EXPECT_EQ(c.ops[2].opcode, kOpAssign);
  EXPECT_EQ(c.ops[3].opcode, kOpSwap);
  EXPECT_EQ(c.ops[3].count, 2);
}

TEST(HuemotiveCompiler, BrokenLinesReportTheirErrors) {
  struct Case {
    const char* name;
    std::vector<element> line;
    short error;
  } const cases[] = {
      {"pow with one argument",
       {E(kDstRed), kAssignE, E(kPow), kOpen, E(kSrcRed), kClose},
       kErrorArgumentCount},
      {"an assignment without a value", {E(kDstRed), kAssignE}, kErrorAssignOperands},
      {"an add without its second term", {E(kSrcRed), E(kAdd)}, kErrorArithmeticOperands},
      {"a compound assignment alone", {E(kAddAssign), K(1)}, kErrorCompoundOperands},
      {"two values in a group", {E(kDstRed), kAssignE, kOpen, K(1), K(2), kClose}, kErrorNotOneValue},
      {"a stray closing parenthesis", {kClose, kClose, E(kDstRed)}, kErrorNotOneValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Compiled got = Compile(c.line);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.first_error, c.error);
  }
  std::vector<element> terms = {E(kDstRed), kAssignE};
  // No operator joins the eleven values, so they remain separate terms of one statement until the
  // compiler refuses them. This shows that eleven are too many, not where the limit lies.
  for (int i = 0; i < 11; ++i) terms.push_back(K(1));
  EXPECT_FALSE(Compile(terms).ok);
  EXPECT_EQ(huemotive_first_error(), kErrorTooManyTerms);
  // Errors do not stop the compilation: both are counted.
  Compile({E(kDstRed), kAssignE, kSep, E(kPow), kOpen, K(1), kClose});
  // The first statement lacks its value and the second gives pow one argument. A compiler that
  // gave up at the first error would count 1.
  EXPECT_EQ(huemotive_error_count(), 2);
}

TEST(HuemotiveCompiler, LimitsOfLevelsOperationsAndSlotsAreRefused) {
  std::vector<element> deep = {E(kDstRed), kAssignE};
  for (int i = 0; i < 32; ++i) deep.push_back(kOpen);
  deep.push_back(K(1));
  for (int i = 0; i < 32; ++i) deep.push_back(kClose);
  EXPECT_FALSE(Compile(deep).ok);
  EXPECT_EQ(huemotive_first_error(), kErrorTooDeep);
  // Index 2 is the first opening parenthesis, after the target and the assignment, and the last
  // element is a closing one. Removing both keeps the line balanced at 31 pairs; the statement
  // itself takes the remaining level.
  deep.erase(deep.begin() + 2);
  deep.pop_back();
  EXPECT_TRUE(Compile(deep).ok) << "31 groups in a statement: 32 levels";

  std::vector<element> longLine;
  // Each round adds four elements that compile to two operations, an add and an assign, so 33
  // rounds ask for 66.
  for (int i = 0; i < 33; ++i) longLine.insert(longLine.end(), {E(kSrcRed), E(kAddAssign), K(1), kSep});
  EXPECT_FALSE(Compile(longLine).ok);
  EXPECT_EQ(huemotive_first_error(), kErrorTooLong);
  // Four elements to a statement: this drops exactly the last one and leaves 32 x 2 operations.
  longLine.resize(32 * 4);
  EXPECT_TRUE(Compile(longLine).ok) << "64 operations";

  std::vector<std::string> names;
  // The names must all differ, because a variable used again keeps its slot and the limit would
  // not be reached. A variable standing alone is a valid statement, so two elements are enough to
  // claim a slot.
  for (int i = 0; i < 257; ++i) names.push_back("v" + std::to_string(i));
  std::vector<element> many;
  for (const std::string& n : names) many.insert(many.end(), {Var(n.c_str()), kSep});
  EXPECT_FALSE(Compile(many).ok);
  EXPECT_EQ(huemotive_first_error(), kErrorTooManySlots);
  many.resize(256 * 2);
  EXPECT_TRUE(Compile(many).ok) << "256 slots";
}

TEST(HuemotiveCompiler, TheSyntaxCheckLooksBehindSeparatorsAndParentheses) {
  struct Case {
    const char* name;
    std::vector<element> line;
    short finding;
  } const cases[] = {
      {"a valid call", {E(kDstRed), kAssignE, E(kPow), kOpen, K(1), kComma, K(2), kClose}, 0},
      {"a group right after an assignment", {E(kDstRed), kAssignE, kOpen, K(1), kClose}, 0},
      {"a separator at the end", {E(kPow), kOpen, K(1), kComma}, 32},
      {"a parenthesis at the end", {E(kDstRed), kAssignE, E(kPow), kOpen}, 30},
      {"an empty group", {E(kDstRed), kAssignE, kOpen, kClose}, 21},
      {"an add after a separator", {E(kPow), kOpen, K(1), kComma, E(kAdd), K(2), kClose}, 22},
      {"an assignment after a parenthesis", {kOpen, kAssignE, K(2), kClose}, 25},
      {"the end element ends the check", {E(kPow), kOpen, K(1), kComma, E(kTokenEnd), kClose}, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A finding of 0 means the line passed. The count is expected to be 1 after each failing case
    // rather than a growing total, so each check has to start counting afresh.
    EXPECT_EQ(line_syntax_check(c.line), c.finding);
    EXPECT_EQ(huemotive_error_count(), c.finding ? 1 : 0);
  }
}

TEST(HuemotiveCompiler, EveryValueOfTheListsCompilesAsATerm) {
  int values = 0;
  for (const ListEntry& entry : huemotive_list_entries()) {
    // This skips all of list 1, tokens 66 to 83 of list 2 except 80, and tokens 86 and 90 in
    // whichever list they stand. It has to follow the lists: a function let through would be
    // compiled as a bare term.
    if (entry.list == 1 || (entry.list == 2 && entry.token >= 66 && entry.token != 80 && entry.token < 84) ||
        entry.token == 86 || entry.token == 90)
      continue;  // operators, punctuation and functions
    SCOPED_TRACE(entry.name);
    // The callback supplies a name for a given number, again with the length first: number 7 is
    // written as 2, n, 7.
    const element e = make_element(entry, [](short n, unsigned char out[32]) {
      const std::string name = "n" + std::to_string(n);
      out[0] = uint8_t(name.size());
      std::memcpy(out + 1, name.data(), name.size());
    });
    const Compiled c = Compile({Var("a"), kAssignE, e});
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.ops.size(), 1u);
    EXPECT_NE(c.ops[0].a.kind, 0) << "a term the evaluator can load";
    ++values;
  }
  // The total of 71 catches an empty list or a filter that skips too much, which the loop alone
  // would let pass. A value added to the lists changes it.
  EXPECT_EQ(values, 36 + 8 + 18 + 9);
}

}  // namespace
