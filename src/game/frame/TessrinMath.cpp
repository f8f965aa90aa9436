/*
 * Builds tables of curve weights and blends four control points with them. MakeRows fills the
 * static tables during static initialisation, Rows picks the table for a subdivision, and
 * PointOnCurve applies it row by row. The named wrappers only fix the count and let the span's
 * type guarantee the output length, so they share that one path.
 */
#include "game/frame/TessrinMath.h"

#include "base/Numbers.h"

namespace ostras {

std::vector<TessrinMath::Weights> TessrinMath::MakeRows(int n, int decimals) {
    // Only 4 is told apart; any other value rounds to five places.
    const double scale = decimals == 4 ? 1e4 : 1e5;
    std::vector<Weights> rows;
    // Both ends are left out, as t = 0 and t = 1 are p1 and p2 themselves.
    for (int k = 1; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double t2 = t * t;
        const double t3 = t2 * t;
        // Before rounding the four weights sum to 1 for every t, so moving all the points moves
        // the curve equally. At t = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
        const std::array<double, 4> exact{(-t3 + 2.0 * t2 - t) / 2.0, (3.0 * t3 - 5.0 * t2 + 2.0) / 2.0,
                                          (-3.0 * t3 + 4.0 * t2 + t) / 2.0, (t3 - t2) / 2.0};
        Weights row{};
        // For t = 1/3 at four decimals, the first weight -0.07407 becomes -741 / 10000 = -0.0741.
        for (size_t i = 0; i < 4; ++i)
            row[i] = static_cast<float>(static_cast<double>(RoundToLong(exact[i] * scale)) / scale);
        rows.push_back(row);
    }
    return rows;
}

std::span<const TessrinMath::Weights> TessrinMath::Rows(int n) {
    switch (n) {
        case 2: return CR_Halves;
        case 3: return CR_Thirds;
        case 4: return CR_Fourths;
        case 5: return CR_Fifths;
        case 6: return CR_Sixths;
        case 7: return CR_Sevenths;
        case 8: return CR_Eighths;
        case 9: return CR_Nineths;
        case 10: return CR_Tenths;
        default: return {};
    }
}

void TessrinMath::PointOnCurve(int n, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3> out) {
    const std::span<const Weights> rows = Rows(n);
    // A short output is left wholly untouched rather than partly filled; slots beyond the last row
    // are not written.
    if (rows.empty() || out.size() < rows.size()) return;
    for (size_t j = 0; j < rows.size(); ++j) {
        CR_Precalc = rows[j];
        const float w0 = CR_Precalc[0];
        const float w1 = CR_Precalc[1];
        const float w2 = CR_Precalc[2];
        const float w3 = CR_Precalc[3];
        out[j] = Vec3{w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y,
                      w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z};
    }
}

void TessrinMath::PointOnCurveHalf(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3& out) {
    // Halves have a single row, so one point can stand as a span of length 1.
    PointOnCurve(2, p0, p1, p2, p3, std::span<Vec3>(&out, 1));
}
void TessrinMath::PointOnCurveThirds(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 2> out) {
    PointOnCurve(3, p0, p1, p2, p3, out);
}
void TessrinMath::PointOnCurveFourths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 3> out) {
    PointOnCurve(4, p0, p1, p2, p3, out);
}
void TessrinMath::PointOnCurveFifths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 4> out) {
    PointOnCurve(5, p0, p1, p2, p3, out);
}
void TessrinMath::PointOnCurveSixths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 5> out) {
    PointOnCurve(6, p0, p1, p2, p3, out);
}
void TessrinMath::PointOnCurveSevenths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 6> out) {
    PointOnCurve(7, p0, p1, p2, p3, out);
}
void TessrinMath::PointOnCurveEighths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 7> out) {
    PointOnCurve(8, p0, p1, p2, p3, out);
}
void TessrinMath::PointOnCurveNineths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 8> out) {
    PointOnCurve(9, p0, p1, p2, p3, out);
}
void TessrinMath::PointOnCurveTenths(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3, 9> out) {
    PointOnCurve(10, p0, p1, p2, p3, out);
}

} // namespace ostras
