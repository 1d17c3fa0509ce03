// Finding a script text keyword's entry of the keyword table while a text file is imported: the
// keywords hashed into 47 buckets, built when an import starts and freed when it ends.
#pragma once

constexpr int kKeywordBuckets = 47;

// The 15-bit hash of a keyword: rotate the 16-bit sum left by 3, add each character as a signed
// byte, keep the low 15 bits.
short scriptin_hash_function(const char* text);
// Builds the buckets from every entry of the keyword table, in table order; false (nothing left
// built) when memory runs out.
bool init_scriptin_hash_table();
// The keyword table index of `text` (exact and case-sensitive); the entry registered first wins.
// False when it is not registered or the buckets are not built.
bool lookup_opcode(const char* text, short* index);
void term_scriptin_hash_table();
// The bucket `text` falls in, for the tests of the hash.
int scriptin_bucket(const char* text);
