/*
 * Expands a short text in the draft language into a string of symbols in three stages: Scan cuts
 * it into tokens, Parse links them into a tree by precedence, and Expand computes operands first,
 * then the operator over them. The stages share one static DraftState, so two evaluations cannot
 * overlap. The alphabet in it must be set by sequence_definition beforehand and lasts from one
 * evaluation to the next, while getpat clears the pools each time. A failure is thrown as Fail and
 * ends in getpat as a recorded message and a null result; a result that grows too long is cut and
 * the evaluation goes on.
 */
#include "materials/weaves/WeaveDraft.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"

namespace {

enum Kind : int16_t { kPattern = 1, kOperator = 2, kOpen = 3, kClose = 4 };
enum Op : int16_t {
  kBlock = 1,
  kTemplate = 2,
  kRepeat = 3,
  kPalindrome = 4,
  kUpto = 5,
  kDownto = 6,
  kConcat = 7,
  kDownup = 8,
  kUpdown = 9,
  kInterleave = 10,
  kPermute = 11,
  kExtend = 12,
  kPbox = 13,
  kReverse = 14,
  kRotate = 15,
};

// Indexed by Op, so an operator's value and its place here must agree; a larger number binds
// tighter. Runs and concat (16) go before repeat (8), so 1-3*2 repeats the whole run and gives
// 123123. Palindrome (4) is the loosest operator, so it mirrors all that stands to its left on its
// level.
constexpr std::array<int, 20> kPrecedence = {1, 8, 8, 8, 4, 16, 16, 16, 12, 12, 8, 8, 8, 8, 8, 8, 1, 1, 1, 1};

struct Keyword {
  const char* word;
  int16_t op;
  // Whether apostrophes directly after the word are counted into the token, as they are after the
  // signs for runs.
  bool primes;
};
// The words are in lower case because ScanWord lowers its word before comparing. Only a whole word
// matches: "rep 4" is an operator and a number, while "rep4" is a pattern.
constexpr Keyword kKeywords[] = {
    {"block", kBlock, false},
    {"template", kTemplate, false},
    {"temp", kTemplate, false},
    {"repeat", kRepeat, false},
    {"rep", kRepeat, false},
    {"palindrome", kPalindrome, false},
    {"pal", kPalindrome, false},
    {"upto", kUpto, true},
    {"downto", kDownto, true},
    {"concat", kConcat, false},
    {"downup", kDownup, true},
    {"updown", kUpdown, true},
    {"interleave", kInterleave, false},
    {"int", kInterleave, false},
    {"permute", kPermute, false},
    {"perm", kPermute, false},
    {"extend", kExtend, false},
    {"ext", kExtend, false},
    {"pbox", kPbox, false},
    {"reverse", kReverse, false},
    {"rev", kReverse, false},
    {"rotate", kRotate, false},
    {"rot", kRotate, false},
};

// A token doubles as a tree node. Reduce fills left and right with indices into
// DraftState::tokens; -1 means no operand, which is how right stays for a postfix operator.
struct Toke {
  int16_t kind = 0;
  int16_t op = 0;
  int16_t primes = 0;
  std::string text;
  int left = -1, right = -1;
};

// The two stacks of one parenthesis depth, both holding token indices. The outermost text has a
// level of its own, so the stack starts with one before any parenthesis is met.
struct Level {
  std::vector<int> operands, operators;
};

// Raised inside an evaluation when it must fail; the message is shown once at the top.
struct Fail {
  short message;
  char character;
};

struct DraftState {
  // Character to position, with 0 for a character outside the alphabet; seqtrn is the way back.
  std::array<uint8_t, 256> maptrn{};
  std::array<char, 256> seqtrn{};
  int alphabet_length = 0;  // characters of the definition, the placeholder included
  std::vector<Toke> tokens;
  // Counts the levels ever pushed in this evaluation, not the present depth: closing a parenthesis
  // gives nothing back to the pool.
  int levels_made = 0;
  // Only grows during an evaluation, since intermediate results are charged and never credited.
  // With 1021 bytes for a full result, nine of them fit in the 10000 and the tenth is refused.
  int strings_used = 0;
  std::vector<Level> exprstack;
  std::vector<int> linetokens;
  bool syntaxalerts = false;
  short contextstring = 0;
  short first_message = 0;
};

DraftState& State() {
  static DraftState state;
  return state;
}

bool IsWordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// Code 0 is left out so that skipping spaces stops at the end of the text. Code 13 is left out
// too, so Scan refuses it as an unexpected character.
bool IsSpace(unsigned char c) { return c >= 1 && c <= 32 && c != 13; }
bool IsPostfix(int op) { return op == kPalindrome || op == kReverse; }

// Keeps the first message of the evaluation whether or not alerts are on; later ones do not
// replace it. The sink gets 0 in place of the unexpected-character message, which tells it to show
// the character itself. It may be called in the middle of an expansion, so a sink must not start
// another evaluation: that would clear the tokens still in use.
void Note(short message, char character = 0) {
  DraftState& s = State();
  if (s.first_message == 0) s.first_message = message;
  if (!s.syntaxalerts) return;
  if (DraftAlertSink sink = draft_alert_sink())
    sink(s.contextstring, message == kDraftUnexpectedCharacter ? short(0) : message, character);
}

[[noreturn]] void Refuse(short message, char character = 0) { throw Fail{message, character}; }

// Charges `bytes` to the string pool.
void ChargeStrings(int bytes) {
  DraftState& s = State();
  if (s.strings_used + bytes > kDraftStringPool) Refuse(kDraftPoolFull);
  s.strings_used += bytes;
}

// Returns the token's index and also appends it to linetokens, the order in which Parse reads.
// Tokens are referred to by index throughout.
int MakeToken(int16_t kind, int16_t op = 0, int16_t primes = 0) {
  DraftState& s = State();
  // A text beyond the token pool cannot be evaluated.
  if (int(s.tokens.size()) >= kDraftTokenPool) Refuse(kDraftPoolFull);
  Toke t;
  t.kind = kind;
  t.op = op;
  t.primes = primes;
  s.tokens.push_back(std::move(t));
  s.linetokens.push_back(int(s.tokens.size()) - 1);
  return int(s.tokens.size()) - 1;
}

void MakePatToken(const std::string& text) {
  // The extra byte counts a terminator, as in the charges made for results.
  ChargeStrings(int(text.size()) + 1);
  const int t = MakeToken(kPattern);
  State().tokens[size_t(t)].text = text;
}

int Pos(unsigned char c) { return State().maptrn[c]; }
char Sym(int position) { return State().seqtrn[size_t(position)]; }

// ---- Tokenizer ----

int Primes(const unsigned char* text, size_t& i) {
  int n = 0;
  while (text[i] == '\'') ++n, ++i;
  return n;
}

// A bracket list from just after "[": checks its form, then emits its tokens.
void ScanList(const unsigned char* text, size_t& i) {
  auto isSep = [](unsigned char c) { return c == ' ' || c == ','; };
  auto closes = [&](size_t k) { return text[k] == ']' || (text[k] == '|' && text[k + 1] == ']'); };
  // First pass: the form.
  size_t k = i;
  // Checking the whole list first lets the second pass run without looking for the end of the
  // text: the closing zero is neither a separator nor a word character, so an unclosed list is
  // refused here. Digits are word characters, so a separator must stand between symbols and their
  // count, as in [ab 3 c 2].
  for (;;) {
    while (isSep(text[k])) ++k;
    if (closes(k)) break;
    if (!IsWordChar(text[k])) Refuse(kDraftListBad);
    while (IsWordChar(text[k])) ++k;
    while (isSep(text[k])) ++k;
    if (text[k] == ']' || text[k] == '|') Refuse(kDraftListNoCount);
    while (text[k] >= '0' && text[k] <= '9') ++k;
  }
  const bool mirrored = text[k] == '|';
  // Second pass: the symbols and one count byte for each.
  std::string symbols, counts;
  while (!closes(i)) {
    while (isSep(text[i])) ++i;
    if (closes(i)) break;
    size_t start = i;
    while (IsWordChar(text[i])) ++i;
    const std::string group(reinterpret_cast<const char*>(text) + start, i - start);
    while (isSep(text[i])) ++i;
    int count = 0;
    while (text[i] >= '0' && text[i] <= '9') {
      count = count * 10 + (text[i] - '0');
      // Tested at each digit, so the count can neither overflow nor outgrow the seven bits it is
      // stored in.
      if (count > 127) Refuse(kDraftListCountHigh);
      ++i;
    }
    symbols += group;
    // One count byte per symbol, with the high bit marking a binary count instead of a digit. [ab
    // 3 c 2] yields the symbols abc and the counts 3, 3, 2 stored as 131, 131, 130, which the
    // block operator turns into aaabbbcc.
    counts.append(group.size(), char(count | 128));
  }
  i += mirrored ? 2 : 1;
  auto emit = [&](const std::string& pattern) {
    // For a list ending in "|]" the symbols and the counts are mirrored separately, so each symbol
    // keeps its count: abc becomes abcb and 3, 3, 2 becomes 3, 3, 2, 3. The inner parentheses are
    // needed because palindrome binds loosest and would otherwise take in the block as well.
    if (!mirrored) return MakePatToken(pattern);
    MakeToken(kOpen);
    MakePatToken(pattern);
    MakeToken(kOperator, kPalindrome);
    MakeToken(kClose);
  };
  // The outer parentheses make the list a single operand, whatever operators stand around it.
  MakeToken(kOpen);
  emit(symbols);
  MakeToken(kOperator, kBlock);
  emit(counts);
  MakeToken(kClose);
}

// Reads a run of letters, digits and {n} groups as one lower-case word, then emits an operator if
// it is a keyword and a pattern otherwise. Lowering does no harm to lookups, as
// sequence_definition gives the lower-case form of a capital the same position.
void ScanWord(const unsigned char* text, size_t& i) {
  if (text[i] & 0x80) Refuse(kDraftUnexpectedCharacter, char(text[i]));
  std::string word;
  for (;;) {
    const unsigned char c = text[i] & 0x7F;
    if (c == '{') {
      ++i;
      bool negative = false;
      if (text[i] == '-') negative = true, ++i;
      int n = 0;
      while (text[i] >= '0' && text[i] <= '9') n = (n * 10 + (text[i] - '0')) & 0xFFFF, ++i;
      if (negative) n = -n;
      if (text[i] == '}') ++i;
      // A number in braces becomes one count byte in the form ScanList makes, so {12} is 140 and
      // the block operator reads it as 12. Only the low seven bits survive: {130} counts as 2.
      word.push_back(char((n & 127) | 128));
      continue;
    }
    if (!IsWordChar(c)) break;
    word.push_back(char(c >= 'A' && c <= 'Z' ? c + 32 : c));
    ++i;
  }
  for (const Keyword& k : kKeywords)
    if (word == k.word) {
      MakeToken(kOperator, k.op, int16_t(k.primes ? Primes(text, i) : 0));
      return;
    }
  MakePatToken(word);
}

void Scan(const unsigned char* text) {
  size_t i = 0;
  for (;;) {
    while (IsSpace(text[i])) ++i;
    const unsigned char c = text[i];
    if (c == 0) return;
    switch (c) {
      case '(':
        MakeToken(kOpen), ++i;
        continue;
      case ')':
        MakeToken(kClose), ++i;
        continue;
      case ',':
        MakeToken(kOperator, kConcat), ++i;
        continue;
      case '*':
        MakeToken(kOperator, kRepeat), ++i;
        continue;
      case ':':
        MakeToken(kOperator, kTemplate), ++i;
        continue;
      case '|':
        MakeToken(kOperator, kPalindrome), ++i;
        continue;
      case '~':
        MakeToken(kOperator, kInterleave), ++i;
        continue;
      case '`':
        MakeToken(kOperator, kReverse), ++i;
        continue;
      case '#':
        MakeToken(kOperator, kRotate), ++i;
        continue;
      case '[':
        ++i;
        // Empty brackets are the block operator itself, written between symbols and counts;
        // anything else after the bracket begins a list.
        if (text[i] == ']') {
          MakeToken(kOperator, kBlock), ++i;
        } else {
          ScanList(text, i);
        }
        continue;
      case '<': {
        ++i;
        // "<>" has to be recognised before the apostrophes are counted, since they follow the
        // complete sign.
        const bool both = text[i] == '>';
        if (both) ++i;
        const int primes = Primes(text, i);
        MakeToken(kOperator, both ? kUpdown : kUpto, int16_t(primes));
        continue;
      }
      case '>': {
        ++i;
        const bool both = text[i] == '<';
        if (both) ++i;
        const int primes = Primes(text, i);
        MakeToken(kOperator, both ? kDownup : kDownto, int16_t(primes));
        continue;
      }
      case '-': {
        // The arrow is tested first, or its hyphen would be taken for a run.
        if (text[i + 1] == '>') {
          MakeToken(kOperator, kExtend);
          i += 2;
          continue;
        }
        // A hyphen that begins the text has nothing to compare with.
        if (i == 0) Refuse(kDraftEqualHyphen);
        const unsigned char before = text[i - 1];
        ++i;
        const int primes = Primes(text, i);
        const unsigned char after = text[i];
        if (before == after) Refuse(kDraftEqualHyphen);
        // The direction comes from the character codes on either side of the hyphen and its
        // apostrophes, not from alphabet positions: 1-4 runs up and 4-1 runs down. Equal
        // neighbours give no direction and were refused above.
        MakeToken(kOperator, before < after ? kUpto : kDownto, int16_t(primes));
        continue;
      }
      default:
        // The high bit is masked for the choice only; ScanWord refuses a word whose first
        // character has it set.
        if (IsWordChar(c & 0x7F) || (c & 0x7F) == '{') {
          ScanWord(text, i);
          continue;
        }
        Refuse(kDraftUnexpectedCharacter, char(c));
    }
  }
}

// ---- Parser ----

void PushLevel() {
  DraftState& s = State();
  if (++s.levels_made > kDraftLevelPool) Refuse(kDraftPoolFull);
  s.exprstack.emplace_back();
}

// Turns the newest operator into a tree node and puts it back as an operand. The right operand was
// pushed last, so it comes off first; a postfix operator takes just that one and keeps it as left.
void Reduce(Level& level) {
  DraftState& s = State();
  const int op = level.operators.back();
  level.operators.pop_back();
  if (level.operands.empty()) Refuse(kDraftOperatorAlone);
  Toke& node = s.tokens[size_t(op)];
  const int first = level.operands.back();
  level.operands.pop_back();
  if (IsPostfix(node.op)) {
    node.left = first;
  } else {
    if (level.operands.empty()) Refuse(kDraftNoLeftOperand);
    node.right = first;
    node.left = level.operands.back();
    level.operands.pop_back();
  }
  level.operands.push_back(op);
}

void ReduceAll(Level& level) {
  while (!level.operators.empty()) Reduce(level);
}

// Operator-precedence parsing with one pair of stacks per parenthesis level. On return exactly one
// level remains with no operators pending; whether it holds a single operand is left to getpat.
void Parse(const unsigned char* text) {
  DraftState& s = State();
  Scan(text);
  PushLevel();
  for (const int t : s.linetokens) {
    const Toke& token = s.tokens[size_t(t)];
    // A closing parenthesis without a partner removes the outermost level. A token after it is
    // refused here; if it was the last token, the check behind the loop reports it.
    if (s.exprstack.empty()) Refuse(kDraftAfterOutermost);
    Level& level = s.exprstack.back();
    switch (token.kind) {
      case kPattern:
        level.operands.push_back(t);
        break;
      case kOperator: {
        const int p = kPrecedence[size_t(token.op)];
        while (!level.operators.empty()) {
          const int top = s.tokens[size_t(level.operators.back())].op;
          // A waiting operator stays only while the new one binds tighter. Equal precedence
          // reduces at once, so operators group from the left. A postfix operator already has its
          // operand and is reduced before anything else is pushed. In 2*1-3 the repeat (8) waits
          // for the run (16).
          if (!IsPostfix(top) && kPrecedence[size_t(top)] + 1 < p) break;
          Reduce(level);
        }
        if (level.operands.empty()) Refuse(kDraftOperatorFirst);
        level.operators.push_back(t);
        break;
      }
      case kOpen:
        // This may move the levels in memory, so `level` must not be used after it; the next turn
        // fetches it afresh.
        PushLevel();
        break;
      case kClose: {
        ReduceAll(level);
        if (level.operands.empty()) Refuse(kDraftEmptyParens);
        if (level.operands.size() > 1) Refuse(kDraftCrowdedParens);
        // Copied out before the level is destroyed, then handed to the enclosing level as an
        // ordinary operand.
        const int operand = level.operands.front();
        s.exprstack.pop_back();
        if (!s.exprstack.empty()) s.exprstack.back().operands.push_back(operand);
        break;
      }
      default:
        break;
    }
  }
  if (s.exprstack.empty()) Refuse(kDraftUnmatchedClose);
  if (s.exprstack.size() > 1) Refuse(kDraftUnclosedOpen);
  ReduceAll(s.exprstack.back());
}

// ---- Expansion ----

// A result under construction: it stops at `limit` symbols, noting `message` once.
struct Out {
  std::string text;
  int limit = kDraftResultLimit;
  short message = 0;
  bool full = false;
  // Returns false once nothing more fits, which callers use to leave their loops. The message goes
  // out only on the first refused symbol, as later calls stop at `full`; a zero message cuts
  // without a note.
  bool put(char c) {
    if (full) return false;
    if (int(text.size()) >= limit) {
      full = true;
      if (message) Note(message);
      return false;
    }
    text.push_back(c);
    return true;
  }
};

// The remainder in 0 to n-1 for a negative a as well, where % alone would give a negative one:
// Mod(-1, 4) is 3. n must not be zero.
int Mod(long a, long n) { return int(((a % n) + n) % n); }

void NeedSymbols(const std::string& s) {
  if (s.empty()) Refuse(kDraftEmptyOperand);
}

// The next position of a run; a symbol beyond the cycle steps back into it.
int Step(int p, bool up) {
  if (up) return p + 1 > kDraftModulo ? 1 : p + 1;
  return p - 1 < 1 || p - 1 > kDraftModulo ? kDraftModulo : p - 1;
}

// A run from x to y (never writing x, writing y last); false when it stopped at the limit.
bool Run(Out& out, char x, char y, int primes, bool up) {
  const int target = Pos(static_cast<unsigned char>(y));
  int p = Pos(static_cast<unsigned char>(x));
  for (;;) {
    p = Step(p, up);
    if (p == target) {
      if (primes == 0) return out.put(y);
      --primes;
    }
    if (!out.put(Sym(p))) return false;
  }
}

// Reads the digits at the start and ignores what follows; ok is false when there are none. The cap
// at 100000 prevents overflow and lies above the ranges the callers check.
int LeadingNumber(const std::string& b, bool& ok) {
  size_t i = 0;
  long n = 0;
  while (i < b.size() && b[i] >= '0' && b[i] <= '9') n = std::min(n * 10 + (b[i] - '0'), 100000L), ++i;
  ok = i > 0;
  return int(n);
}

std::string Expand(int t);

// Both operands are fully expanded, and charged to the pool, before the operator is applied. The
// recursion ends because the tree has at most as many nodes as the token pool allows.
std::string ExpandOperator(const Toke& node) {
  const std::string a = Expand(node.left);
  const std::string b = IsPostfix(node.op) ? std::string() : Expand(node.right);
  const long na = long(a.size()), nb = long(b.size());
  Out out;
  switch (node.op) {
    case kBlock: {
      NeedSymbols(a);
      NeedSymbols(b);
      std::vector<int> counts;
      for (unsigned char c : b) {
        if (c & 0x80) counts.push_back(c & 127);
        else if (c >= '0' && c <= '9') counts.push_back(c == '0' ? 10 : c - '0');
        else Refuse(kDraftBadBlockCount);
      }
      out.limit = kDraftBlockLimit;
      out.message = kDraftBlockCut;
      // The longer operand sets the length and the shorter is cycled: 123 with count 2 gives
      // 112233, and 12 with counts 312 gives 111211.
      if (na > nb) {
        for (long i = 0; i < na && !out.full; ++i)
          for (int k = counts[size_t(i % nb)]; k > 0 && out.put(a[size_t(i)]); --k) {
          }
      } else {
        for (long j = 0; j < nb && !out.full; ++j)
          for (int k = counts[size_t(j)]; k > 0 && out.put(a[size_t(j % na)]); --k) {
          }
      }
      break;
    }
    case kTemplate: {
      out.message = kDraftTemplateLimit;
      for (unsigned char x : a)
        for (unsigned char y : b) {
          if (Pos(x) == 0 || Pos(y) == 0) Refuse(kDraftOutsideAlphabet);
          // Adds positions with 1 as the neutral element, so each symbol of a carries a shifted
          // copy of b: 3 with 123 gives 345. A sum above 8 is reduced by one cycle, 7 with 4
          // giving 2, and must then still lie within the alphabet.
          int p = Pos(x) + Pos(y) - 1;
          if (p >= kDraftModulo + 1) p -= kDraftModulo;
          if (p >= State().alphabet_length) Refuse(kDraftOutsideAlphabet);
          if (!out.put(Sym(p))) goto done;
        }
      break;
    }
    case kRepeat: {
      const bool digits =
          !b.empty() && std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!digits) Refuse(kDraftRepeatNotNumber);
      bool ok = false;
      const int n = LeadingNumber(b, ok);
      if (n < 1 || n > kDraftBlockLimit) Refuse(kDraftRepeatRange);
      out.message = kDraftRepeatLimit;
      for (int k = 0; k < n && !out.full; ++k)
        for (char c : a)
          if (!out.put(c)) break;
      break;
    }
    case kPalindrome:
      out.message = kDraftPalindromeLimit;
      for (char c : a)
        if (!out.put(c)) break;
      // Leaves out the last and the first symbol, so that the result repeats without doubled ends:
      // 1234 becomes 123432. One or two symbols stay as they are.
      for (long i = na - 2; i >= 1 && out.put(a[size_t(i)]); --i) {
      }
      break;
    case kUpto:
    case kDownto: {
      NeedSymbols(a);
      NeedSymbols(b);
      const bool up = node.op == kUpto;
      out.message = up ? kDraftUpLimit : kDraftDownLimit;
      // The result starts as a itself, because Run does not write its starting symbol. Then 12 up
      // to 56 gives 12, the run 345, and the rest of b, 6.
      out.text = a.substr(0, size_t(kDraftResultLimit));
      if (!Run(out, a.back(), b.front(), node.primes, up)) break;
      if (long(out.text.size()) + nb >= kDraftResultLimit) {
        Note(out.message);
        out.message = 0;  // shown once
      }
      for (long i = 1; i < nb; ++i)
        if (!out.put(b[size_t(i)])) break;
      break;
    }
    case kConcat:
      for (char c : a + b)
        if (!out.put(c)) break;
      break;
    case kDownup:
    case kUpdown: {
      NeedSymbols(a);
      NeedSymbols(b);
      const bool upFirst = node.op == kUpdown;
      const long runs = std::max(na, nb);
      out.message = upFirst ? kDraftUpLimit : kDraftDownLimit;
      out.put(a[0]);
      // Zigzags between the operands: to a symbol of b, back to the next of a, and so on, ending
      // on b. 12 <> 5 gives 12345, down 432, up 345. The message is switched with each leg so that
      // a cut names the right direction.
      for (long i = 0; i < runs && !out.full; ++i) {
        const char to = b[size_t(i % nb)];
        out.message = upFirst ? kDraftUpLimit : kDraftDownLimit;
        if (!Run(out, out.text.back(), to, node.primes, upFirst)) break;
        if (i + 1 == runs) break;
        out.message = upFirst ? kDraftDownLimit : kDraftUpLimit;
        if (!Run(out, to, a[size_t((i + 1) % na)], node.primes, !upFirst)) break;
      }
      break;
    }
    case kInterleave: {
      NeedSymbols(a);
      NeedSymbols(b);
      out.message = kDraftInterleaveLimit;
      const long pairs = na < nb ? nb : na;
      for (long i = 0; i < pairs; ++i)
        if (!out.put(a[size_t(i % na)]) || !out.put(b[size_t(i % nb)])) break;
      break;
    }
    case kPermute: {
      if (na == 0 || nb == 0) Refuse(kDraftEmptyPermute);
      for (long i = 0; i < na; ++i) {
        const int p = Pos(static_cast<unsigned char>(b[size_t(i % nb)]));
        if (p == 0) Refuse(kDraftOutsideAlphabet);
        // b orders a in blocks of its own length: abcd by 21 gives badc. The remainder brings an
        // index past the end of a short last block back to the start of a, so abc by 21 gives baa.
        out.put(a[size_t(Mod(i - (i % nb) + p - 1, na))]);
      }
      break;
    }
    case kExtend: {
      bool ok = false;
      const int n = LeadingNumber(b, ok);
      if (!ok || n < 1 || n > 1023) Refuse(kDraftExtendCount);
      NeedSymbols(a);
      for (long i = 0; i < n && out.put(a[size_t(i % na)]); ++i) {
      }
      break;
    }
    case kPbox:
      for (unsigned char c : a) {
        const int p = Pos(c);
        if (p == 0) Refuse(kDraftOutsideAlphabet);
        // a picks from the table b by position, 1 being its first symbol; a position past its end
        // has nothing to read.
        if (p - 1 >= nb) Refuse(kDraftShortTable);
        out.put(b[size_t(p - 1)]);
      }
      break;
    case kReverse:
      out.message = kDraftReverseLimit;
      for (long i = na - 1; i >= 0 && out.put(a[size_t(i)]); --i) {
      }
      break;
    case kRotate: {
      bool ok = false;
      const int n = LeadingNumber(b, ok);
      if (!ok) Refuse(kDraftExtendCount);
      out.message = kDraftRotateLimit;
      // A positive count moves symbols to the right: 1234 by 1 gives 4123. An empty a never enters
      // the loop, which keeps Mod from dividing by zero.
      for (long i = 0; i < na && out.put(a[size_t(Mod(i - n, na))]); ++i) {
      }
      break;
    }
    default:
      break;
  }
done:
  ChargeStrings(int(out.text.size()) + 1);
  return out.text;
}

std::string Expand(int t) {
  if (t < 0) Refuse(kDraftOperatorAlone);
  const Toke& node = State().tokens[size_t(t)];
  if (node.kind == kPattern) {
    ChargeStrings(int(node.text.size()) + 1);
    return node.text.substr(0, size_t(kDraftResultLimit));
  }
  return ExpandOperator(node);
}

void DefaultSink(short context, short message, char character) {
  const std::string name = material_string(1, context, "The draft");
  const std::string what = message == 0 ? std::string(1, character) : material_string(1, message, "");
  material_note_alert(kDraftAlert, name, what);
}

}  // namespace

DraftAlertSink& draft_alert_sink() {
  static DraftAlertSink sink = DefaultSink;
  return sink;
}

void initpats() {
  DraftState& s = State();
  s.tokens.clear();
  s.tokens.reserve(kDraftTokenPool);
  s.linetokens.clear();
  s.exprstack.clear();
  s.levels_made = 0;
  s.strings_used = 0;
  s.first_message = 0;
}

void sequence_definition(const char* text) {
  DraftState& s = State();
  s.maptrn.fill(0);
  s.seqtrn.fill(0);
  // The cap of 255 lets a position fit its byte and keeps 255 free as the mark string_to_index
  // uses. A null text leaves an empty alphabet.
  const size_t n = text ? std::min<size_t>(std::strlen(text), 255) : 0;
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    s.seqtrn[i] = char(c);
    if (i == 0) continue;  // the placeholder names no symbol
    // A repeated symbol ends up with its last position. Capitals also enter their lower-case form,
    // so with the threading alphabet both A and a are 11.
    s.maptrn[c] = uint8_t(i);
    if (c >= 'A' && c <= 'Z') s.maptrn[size_t(c + 32)] = uint8_t(i);
  }
  s.alphabet_length = int(n);
}

short draft_last_message() { return State().first_message; }

int draft_position(unsigned char c) { return State().maptrn[c]; }

// Failures come back as null, with the reason in draft_last_message. A null text or exhausted
// memory adds no message, so a message of 0 alone does not prove success.
char* getpat(const char* text) {
  initpats();
  if (!text) return nullptr;
  DraftState& s = State();
  try {
    Parse(reinterpret_cast<const unsigned char*>(text));
    if (s.exprstack.empty()) Refuse(kDraftNoLevel);
    Level& level = s.exprstack.back();
    if (level.operands.empty()) Refuse(kDraftNoOperand);
    // Patterns side by side without an operator are not joined; they remain as separate operands
    // and are refused here.
    if (level.operands.size() > 1) Refuse(kDraftTwoOperands);
    const std::string result = Expand(level.operands.front());
    char* copy = new char[result.size() + 1];
    std::memcpy(copy, result.c_str(), result.size() + 1);
    return copy;
  } catch (const Fail& fail) {
    Note(fail.message, fail.character);
    if (s.first_message == 0) s.first_message = fail.message;
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

char* getpat_with_alerts(const char* text, short context) {
  DraftState& s = State();
  s.syntaxalerts = true;
  s.contextstring = context;
  char* result = getpat(text);
  s.syntaxalerts = false;
  return result;
}

void string_to_index(uint8_t* bytes, int count) {
  const DraftState& s = State();
  for (int i = 0; i < count; ++i) {
    const int p = s.maptrn[bytes[i]];
    // The first usable symbol, position 1, becomes 0.
    bytes[i] = p == 0 ? 255 : uint8_t(p - kDraftOrigin);
  }
}

// On failure `out` is left as it was.
bool expand_draft(const std::string& text, std::string& out, short* message) {
  char* result = getpat(text.c_str());
  if (message) *message = State().first_message;
  if (!result) return false;
  out = result;
  delete[] result;
  return true;
}
