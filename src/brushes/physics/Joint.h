// One rigid joint of a simulated bristle: its world position (and the one before the last move), a
// bone length from its parent along the local z axis, three rotation angles with the rest pose the
// springs pull towards, and the spring's stiffness. Transforms are 4 x 4 row-major doubles used
// with row vectors: a point maps to p T, the translation is row 3, and A B applies A first.
#pragma once

using Transfo = double[4][4];

struct CJoint {
  double position[4] = {0, 0, 0, 1};
  double previous[4] = {0, 0, 0, 1};
  double length = 0;
  double angle[3] = {0, 0, 0};  // about x, y, z
  double rest[3] = {0, 0, 0};
  double stiffness = 0;

  // Sets the length, the angles and the rest angles (equal to them) and the stiffness.
  void Initialize(double boneLength, double ax, double ay, double az, double k);
  // The position moves into the previous one; the new one is T's translation plus p.
  void Update(const double* p, const Transfo T);

  // T = Tz(length) Rx(ax) Ry(ay) Rz(az), through the shared trigonometry tables.
  static void GetTransfo(Transfo T, double length, double ax, double ay, double az);
  // A = A B.
  static void MultTransfo(Transfo A, const Transfo B);
  static double Norm(int n, const double* v);
  static void SetIdentity(Transfo T);
};
