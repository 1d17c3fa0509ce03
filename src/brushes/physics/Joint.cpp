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
  for (int i = 0; i < 4; ++i) previous[i] = position[i];
  position[0] = T[3][0] + p[0];
  position[1] = T[3][1] + p[1];
  position[2] = T[3][2] + p[2];
}

void CJoint::SetIdentity(Transfo T) { Eigen::Map<RowMatrix4>(&T[0][0]).setIdentity(); }

void CJoint::MultTransfo(Transfo A, const Transfo B) {
  Eigen::Map<RowMatrix4> a(&A[0][0]);
  a = a * Eigen::Map<const RowMatrix4>(&B[0][0]);
}

void CJoint::GetTransfo(Transfo T, double d, double ax, double ay, double az) {
  const double cx = glbFastTrig.cosFine(ax), sx = glbFastTrig.sinFine(ax);
  const double cy = glbFastTrig.cosFine(ay), sy = glbFastTrig.sinFine(ay);
  const double cz = glbFastTrig.cosFine(az), sz = glbFastTrig.sinFine(az);
  const Transfo tz = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, d, 1}};
  const Transfo rx = {{1, 0, 0, 0}, {0, cx, sx, 0}, {0, -sx, cx, 0}, {0, 0, 0, 1}};
  const Transfo ry = {{cy, 0, -sy, 0}, {0, 1, 0, 0}, {sy, 0, cy, 0}, {0, 0, 0, 1}};
  const Transfo rz = {{cz, sz, 0, 0}, {-sz, cz, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  SetIdentity(T);
  MultTransfo(T, tz);
  MultTransfo(T, rx);
  MultTransfo(T, ry);
  MultTransfo(T, rz);
}

double CJoint::Norm(int n, const double* v) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += v[i] * v[i];
  return std::sqrt(sum);
}
