// Real roots of polynomials up to the third degree, in double precision, for the curve drags.
#pragma once

// a x + b = 0: 0 roots when a is 0, else 1.
short solve_linear(double a, double b, double* x);
// a x^2 + b x + c = 0: -1 when a is 0 (not a quadratic); 2 real roots; or 0 with the complex
// pair's real part in x1 = x2 and imaginary parts in im1, im2.
short solve_quadratic(double a, double b, double c, double* x1, double* x2, double* im1, double* im2);
// The real cube root; 0 for 0.
double cube_root(double x);
// a x^3 + b x^2 + c x + d = 0: -1 when a is 0; 3 real roots; 2 when two coincide (x2 = x3); or 1
// real root x1 with the complex pair's real part in x2 = x3 and imaginary parts in im2, im3. With
// d = 0 the root 0 is x1 and the quadratic gives the others (3 when it has real roots, else 1).
short solve_cubic(double a, double b, double c, double d, double* x1, double* x2, double* x3, double* im2,
                  double* im3);
