// Allocations for the legacy core that first make room in the tile budget.
#pragma once

char* SMmalloc(long n);            // none on failure; the size is kept in front of the block
char* SMrealloc(char* p, long n);  // none on failure, p staying valid
void SMmfree(char* p);
void* FullNewPtr(long n);
char** FullNewHandle(long n);  // a relocatable block: a pointer to the block's pointer
void FullDisposeHandle(char** h);
