#pragma once

#include <array>
#include <span>
#include <vector>

#include "base/Math.h"

/// The inside points of a uniform Catmull-Rom segment, at fixed subdivisions from halves to tenths, for the weapon
/// trail that smooths its ribbon with it every frame. The weights of each subdivision are worked out once, when the
/// class is first used, and rounded (thirds and fourths to four decimals, the rest to five), so an evaluation is four
/// multiply-adds a coordinate in the order w0·p0 + w1·p1 + w2·p2 + w3·p3, with no powers and no allocation.
///
/// For control points p0..p3 the curve runs from p1 (t = 0) to p2 (t = 1); output j of a subdivision into n is the
/// point at t = j/n, so the outputs run from next to p1 towards p2. Main thread only: the scratch row is shared.
namespace ostras {

class TessrinMath {
public:
    using Weights = std::array<float, 4>;

    /// Rows k = 1..n−1 of the weights for t = k/n, rounded to `decimals`.
    static std::vector<Weights> MakeRows(int n, int decimals);

    static inline const std::vector<Weights> CR_Halves = MakeRows(2, 5);
    static inline const Weights CR_Half = CR_Halves[0];
    static inline const std::vector<Weights> CR_Thirds = MakeRows(3, 4);
    static inline const std::vector<Weights> CR_Fourths = MakeRows(4, 4);
    static inline const std::vector<Weights> CR_Fifths = MakeRows(5, 5);
    static inline const std::vector<Weights> CR_Sixths = MakeRows(6, 5);
    static inline const std::vector<Weights> CR_Sevenths = MakeRows(7, 5);
    static inline const std::vector<Weights> CR_Eighths = MakeRows(8, 5);
    static inline const std::vector<Weights> CR_Nineths = MakeRows(9, 5);
    static inline const std::vector<Weights> CR_Tenths = MakeRows(10, 5);
    /// The row being evaluated.
    static inline Weights CR_Precalc{};

    /// The rows of a subdivision into n = 2..10; empty for any other n.
    static std::span<const Weights> Rows(int n);

    static void PointOnCurveHalf(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3& out);
    static void PointOnCurveThirds(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 2> out);
    static void PointOnCurveFourths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 3> out);
    static void PointOnCurveFifths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 4> out);
    static void PointOnCurveSixths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 5> out);
    static void PointOnCurveSevenths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 6> out);
    static void PointOnCurveEighths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 7> out);
    static void PointOnCurveNineths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 8> out);
    static void PointOnCurveTenths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 9> out);
    /// Any subdivision n = 2..10 into n − 1 outputs; nothing for another n or too short an output.
    static void PointOnCurve(int n, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3> out);
};

} // namespace ostras
