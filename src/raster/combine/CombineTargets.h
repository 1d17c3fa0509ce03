// The combine procedures are also built for AVX2, picked at load time where
// the processor has it: their loops then run eight pixels at a time. AVX2
// alone, without fused multiply-add, so every build rounds the same way.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define JOT_FC_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define JOT_FC_CLONES
#endif
