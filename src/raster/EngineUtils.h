// Small shared routines of the legacy core: word fills, byte strings and the record sort.
#pragma once

#include <cstdint>

void filllong(void* p, unsigned short n, int32_t v);
void eng_filllong(void* p, unsigned short n, int32_t v);
void longfilllong(void* p, long n, int32_t v);  // nothing for n <= 0

char* cpystr(char* dst, char const* src);  // returns the address of the terminator in dst
bool cmpbuf(char const* a, char const* b, short n);
void lower(char* s, short n);

// Sorts n records of size bytes (at most 256) so that no record is followed by one that after()
// places it after; after(a, b) is true when a belongs after b. Equal records may change order.
void quicksort(char* base, short n, short size, bool (*after)(void*, void*));
void lquicksort(char* base, long n, short size, bool (*after)(void*, void*));
