// The length factor of a spine at normalised distance t (0 centre, 1 rim) from the brush centre,
// by the variant's profile number and amount a; the fourth argument is not read.
#pragma once

double GetSpineNormalizedLength(long profile, double amount, double t, double extra);
