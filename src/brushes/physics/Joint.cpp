/*
 * Turns joint lengths and angles into world positions for the bristle chains. A caller builds a
 * local transform with GetTransfo, appends the parent's with MultTransfo, and gives the product to
 * Update. Sines and cosines come from shared tables, so the frames carry their precision.
 */
#include "brushes/physics/Joint.h"

#include <Eigen/Core>
#include <cmath>

#include "brushes/physics/FastTrig.h"

namespace {
using RowMatrix4 = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;
}  // namespace

void CJoint::Initialize(double boneLength, double ax, double ay, double az, double k) {
  length = boneLength;
  angle[0] = rest[0] = ax;
  angle[1] = rest[1] = ay;
  angle[2] = rest[2] = az;
  stiffness = k;
}

void CJoint::Update(const double* p, const Transfo T) {
  // Saved before the overwrite below, so that position minus previous is the joint's last move.
  for (int i = 0; i < 4; ++i) previous[i] = position[i];
  position[0] = T[3][0] + p[0];
  position[1] = T[3][1] + p[1];
  position[2] = T[3][2] + p[2];
}

void CJoint::SetIdentity(Transfo T) { Eigen::Map<RowMatrix4>(&T[0][0]).setIdentity(); }

void CJoint::MultTransfo(Transfo A, const Transfo B) {
  Eigen::Map<RowMatrix4> a(&A[0][0]);
  // Eigen evaluates a matrix product into a temporary before assigning, so a can stand on both
  // sides.
  a = a * Eigen::Map<const RowMatrix4>(&B[0][0]);
}

void CJoint::GetTransfo(Transfo T, double d, double ax, double ay, double az) {
  const CFastTrigLUT& trig = glbFastTrig();
  const double cx = trig.cosFine(ax), sx = trig.sinFine(ax);
  const double cy = trig.cosFine(ay), sy = trig.sinFine(ay);
  const double cz = trig.cosFine(az), sz = trig.sinFine(az);
  // Tz(d) Rx Ry Rz multiplied out: the rotation rows, and d times the third as the translation.
  T[0][0] = cy * cz, T[0][1] = cy * sz, T[0][2] = -sy, T[0][3] = 0;
  T[1][0] = sx * sy * cz - cx * sz, T[1][1] = sx * sy * sz + cx * cz, T[1][2] = sx * cy, T[1][3] = 0;
  T[2][0] = cx * sy * cz + sx * sz, T[2][1] = cx * sy * sz - sx * cz, T[2][2] = cx * cy, T[2][3] = 0;
  // With d = 2, ax = pi/2 and the other angles 0, row 2 is (0, -1, 0) and the translation (0, -2,
  // 0).
  T[3][0] = d * T[2][0], T[3][1] = d * T[2][1], T[3][2] = d * T[2][2], T[3][3] = 1;
}

double CJoint::Norm(int n, const double* v) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += v[i] * v[i];
  return std::sqrt(sum);
}
