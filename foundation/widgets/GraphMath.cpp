#include "foundation/widgets/GraphMath.h"

#include <cmath>

float niceAxisLimit(float value)
{
    const double v = value;
    int decade = -1;
    double power = 1.0;
    for (int i = 0; i <= 9; ++i, power *= 10.0) {
        if ((v > 0 && v / power < 1.0) || (v <= 0 && v / power > -1.0)) {
            decade = i;
            break;
        }
    }
    if (decade < 0 || decade >= 8)
        return value;
    if (decade == 0)
        return v > 0 ? value : (v == 0 ? 0.0f : -1.0f);
    if (decade == 1)
        return static_cast<float>(v > 0 ? std::ceil(v) : std::floor(v));
    const double step = decade == 2 ? 10.0 : std::pow(10.0, decade - 1);
    if (v > 0) {
        // Class 2 rounds up to a multiple (10 stays 10); higher classes go to the next one above.
        double k = decade == 2 ? std::ceil(v / step) : std::floor(v / step) + 1.0;
        return static_cast<float>(k * step);
    }
    // The smallest multiple m of the step with v / m > -1, negated.
    double k = std::floor(-v / step) + 1.0;
    return static_cast<float>(-k * step);
}

RoundAxis roundAxis(double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return {};
    if (low > high)
        std::swap(low, high);
    if (high - low <= std::fabs(high) * 1e-9) {
        // No length: one round step on each side of the value (0 gives 0 to 1).
        const double value = high;
        const double magnitude = value == 0 ? 1.0 : std::pow(10.0, std::floor(std::log10(std::fabs(value))));
        low = value == 0 ? 0.0 : value - magnitude;
        high = value == 0 ? 1.0 : value + magnitude;
    }
    static const double kSteps[] = {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.5, 8.0, 10.0};
    double power = std::pow(10.0, std::floor(std::log10((high - low) / 4.0)));
    for (int tries = 0; tries < 3; ++tries, power *= 10.0)
        for (double m : kSteps) {
            const double step = m * power;
            // (Values that come as floats are a few millionths of a step off their round value.)
            const double first = std::floor(low / step + 1e-6) * step;
            if (first + 4.0 * step >= high - step * 1e-6)
                return {first, first + 4.0 * step, step};
        }
    return {low, high, (high - low) / 4.0};
}

void CurveSmoother::smooth(PointList& list) const
{
    switch (mode) {
    case Straight:
        return;
    case Bezier:
        bezier(list);
        return;
    case NaturalSpline:
        naturalSpline(list);
        return;
    case Monotone:
        monotoneCubic(list);
        return;
    default:
        roundCorners(list);
        return;
    }
}

void CurveSmoother::roundCorners(PointList& list)
{
    const auto& p = list.points;
    const size_t n = p.size();
    if (n < 3)
        return;
    std::vector<std::pair<double, double>> out;
    out.reserve(6 * (n - 2) + 2);
    out.push_back(p.front());
    for (size_t i = 1; i + 1 < n; ++i) {
        const auto& a = p[i - 1];
        const auto& c = p[i];
        const auto& b = p[i + 1];
        for (int bw = 0; bw <= 5; ++bw) {
            int aw = 5 - bw;
            double fa = aw * (aw + 1) / 84.0;
            double fb = bw * (bw + 1) / 84.0;
            out.emplace_back(c.first + (a.first - c.first) * fa + (b.first - c.first) * fb,
                             c.second + (a.second - c.second) * fa + (b.second - c.second) * fb);
        }
    }
    out.push_back(p.back());
    list.points = std::move(out);
}

void CurveSmoother::bezier(PointList& list)
{
    const auto& p = list.points;
    const size_t n = p.size();
    if (n < 4)
        return;
    const size_t segments = (n - 1) / 3;  // a trailing group of fewer than four points is dropped
    std::vector<std::pair<double, double>> out;
    out.reserve(1 + 6 * segments);
    out.push_back(p.front());
    for (size_t s = 0; s < segments; ++s) {
        const auto& p0 = p[3 * s];
        const auto& p1 = p[3 * s + 1];
        const auto& p2 = p[3 * s + 2];
        const auto& p3 = p[3 * s + 3];
        // Power form with single-precision coefficients.
        float cx = 3.0f * float(p1.first - p0.first), cy = 3.0f * float(p1.second - p0.second);
        float bx = 3.0f * float(p2.first - p1.first) - cx, by = 3.0f * float(p2.second - p1.second) - cy;
        float ax = float(p3.first - p0.first) - cx - bx, ay = float(p3.second - p0.second) - cy - by;
        for (int k = 1; k <= 5; ++k) {
            float t = 0.2f * k;
            out.emplace_back(ax * t * t * t + bx * t * t + cx * t + p0.first,
                             ay * t * t * t + by * t * t + cy * t + p0.second);
        }
        out.push_back(p3);
    }
    list.points = std::move(out);
}

void CurveSmoother::naturalSpline(PointList& list)
{
    const auto& p = list.points;
    const size_t n = p.size();
    if (n < 2)
        return;
    for (size_t i = 1; i < n; ++i) {
        if (p[i].first <= p[i - 1].first)
            return;  // decreasing or repeated x: no spline through these points
    }
    // Second derivatives of the natural spline (zero at both ends), tridiagonal solution.
    std::vector<double> m(n, 0.0), u(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i) {
        double sig = (p[i].first - p[i - 1].first) / (p[i + 1].first - p[i - 1].first);
        double q = sig * m[i - 1] + 2.0;
        m[i] = (sig - 1.0) / q;
        double d = (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first) -
                   (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first);
        u[i] = (6.0 * d / (p[i + 1].first - p[i - 1].first) - sig * u[i - 1]) / q;
    }
    m[n - 1] = 0.0;
    for (size_t k = n - 1; k-- > 0;)
        m[k] = m[k] * m[k + 1] + u[k];
    m[0] = 0.0;

    std::vector<std::pair<double, double>> out;
    out.reserve(6 * n - 5);
    for (size_t i = 0; i + 1 < n; ++i) {
        double x0 = p[i].first, x1 = p[i + 1].first, h = x1 - x0;
        out.push_back(p[i]);
        for (int k = 1; k <= 5; ++k) {
            double x = x0 + h * k / 6.0;
            double a = (x1 - x) / h, b = (x - x0) / h;
            double y = a * p[i].second + b * p[i + 1].second +
                       ((a * a * a - a) * m[i] + (b * b * b - b) * m[i + 1]) * h * h / 6.0;
            out.emplace_back(x, y);
        }
    }
    out.push_back(p.back());
    list.points = std::move(out);
}

void CurveSmoother::monotoneCubic(PointList& list)
{
    const auto& p = list.points;
    const size_t n = p.size();
    if (n < 3)
        return;
    for (size_t i = 1; i < n; ++i)
        if (p[i].first <= p[i - 1].first)
            return;  // decreasing or repeated x: the points stay joined straight
    // The secants, then a slope at each point: 0 at a peak or a flat, else the weighted harmonic
    // mean of the two secants (Fritsch and Butland's form of Fritsch and Carlson's conditions),
    // one-sided at the ends and kept within three secants so the ends do not overshoot either.
    std::vector<double> h(n - 1), secant(n - 1), slope(n, 0.0);
    for (size_t i = 0; i + 1 < n; ++i) {
        h[i] = p[i + 1].first - p[i].first;
        secant[i] = (p[i + 1].second - p[i].second) / h[i];
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        const double a = secant[i - 1], b = secant[i];
        if (a * b <= 0.0)
            continue;
        const double wa = 2.0 * h[i] + h[i - 1], wb = h[i] + 2.0 * h[i - 1];
        slope[i] = (wa + wb) / (wa / a + wb / b);
    }
    auto endSlope = [](double h0, double h1, double s0, double s1) {
        double d = ((2.0 * h0 + h1) * s0 - h0 * s1) / (h0 + h1);
        if (d * s0 <= 0.0)
            d = 0.0;
        else if (s0 * s1 <= 0.0 && std::fabs(d) > std::fabs(3.0 * s0))
            d = 3.0 * s0;
        return d;
    };
    slope[0] = endSlope(h[0], h[1], secant[0], secant[1]);
    slope[n - 1] = endSlope(h[n - 2], h[n - 3], secant[n - 2], secant[n - 3]);

    std::vector<std::pair<double, double>> out;
    out.reserve(6 * n - 5);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double x0 = p[i].first, y0 = p[i].second, y1 = p[i + 1].second;
        out.push_back(p[i]);
        for (int k = 1; k <= 5; ++k) {
            const double t = k / 6.0, t2 = t * t, t3 = t2 * t;
            const double y = (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h[i] * slope[i] +
                             (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * h[i] * slope[i + 1];
            out.emplace_back(x0 + h[i] * t, y);
        }
    }
    out.push_back(p.back());
    list.points = std::move(out);
}
