#include "game/frame/TessrinMath.h"

#include <vector>

#include "base/Numbers.h"

namespace ostras {
namespace {

/// Rows k = 1..n−1 of the weights for t = k/n, each rounded to `decimals`.
std::vector<TessrinMath::Weights> MakeRows(int n, int decimals) {
    const double scale = decimals == 4 ? 1e4 : 1e5;
    std::vector<TessrinMath::Weights> rows;
    for (int k = 1; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double t2 = t * t;
        const double t3 = t2 * t;
        const std::array<double, 4> exact{(-t3 + 2.0 * t2 - t) / 2.0, (3.0 * t3 - 5.0 * t2 + 2.0) / 2.0,
                                          (-3.0 * t3 + 4.0 * t2 + t) / 2.0, (t3 - t2) / 2.0};
        TessrinMath::Weights row{};
        for (size_t i = 0; i < 4; ++i)
            row[i] = static_cast<float>(static_cast<double>(RoundToLong(exact[i] * scale)) / scale);
        rows.push_back(row);
    }
    return rows;
}

const std::array<std::vector<TessrinMath::Weights>, 11>& Tables() {
    static const std::array<std::vector<TessrinMath::Weights>, 11> tables{std::vector<TessrinMath::Weights>{},
                                                                          std::vector<TessrinMath::Weights>{},
                                                                          MakeRows(2, 5),
                                                                          MakeRows(3, 4),
                                                                          MakeRows(4, 4),
                                                                          MakeRows(5, 5),
                                                                          MakeRows(6, 5),
                                                                          MakeRows(7, 5),
                                                                          MakeRows(8, 5),
                                                                          MakeRows(9, 5),
                                                                          MakeRows(10, 5)};
    return tables;
}

} // namespace

std::span<const TessrinMath::Weights> TessrinMath::Rows(int n) {
    if (n < 2 || n > 10) return {};
    return Tables()[static_cast<size_t>(n)];
}

const TessrinMath::Weights& TessrinMath::CR_Half() {
    return Rows(2)[0];
}
std::span<const TessrinMath::Weights> TessrinMath::CR_Thirds() {
    return Rows(3);
}
std::span<const TessrinMath::Weights> TessrinMath::CR_Fourths() {
    return Rows(4);
}
std::span<const TessrinMath::Weights> TessrinMath::CR_Fifths() {
    return Rows(5);
}
std::span<const TessrinMath::Weights> TessrinMath::CR_Sixths() {
    return Rows(6);
}
std::span<const TessrinMath::Weights> TessrinMath::CR_Sevenths() {
    return Rows(7);
}
std::span<const TessrinMath::Weights> TessrinMath::CR_Eighths() {
    return Rows(8);
}
std::span<const TessrinMath::Weights> TessrinMath::CR_Nineths() {
    return Rows(9);
}
std::span<const TessrinMath::Weights> TessrinMath::CR_Tenths() {
    return Rows(10);
}

void TessrinMath::PointOnCurve(int n, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3> out) {
    const std::span<const Weights> rows = Rows(n);
    if (rows.empty() || out.size() < rows.size()) return;
    for (size_t j = 0; j < rows.size(); ++j) {
        _precalc = rows[j];
        const float w0 = _precalc[0];
        const float w1 = _precalc[1];
        const float w2 = _precalc[2];
        const float w3 = _precalc[3];
        out[j] = Vec3{w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y,
                      w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z};
    }
}

void TessrinMath::PointOnCurveHalf(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3& out) {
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
