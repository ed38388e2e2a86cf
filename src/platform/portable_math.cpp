#include "platform/portable_math.h"

#include <cmath>
#include <cstdint>

namespace simit::portable {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
// pi/2 in two parts: the first has 33 significant bits, so that k times it is exact for
// |k| < 2^20; the second is the rest.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kTwoPi = 6.28318530717958623200e+00;
// Beyond this the split above loses its exactness; such angles come from no play and are
// first brought down by a whole number of turns (exact, if not to the last bit of the truth).
constexpr double kReduceLimit = 1.0e6;

// x = q * pi/2 + r with |r| <= pi/4 (give or take the rounding of q).
struct Reduced {
    double r;
    int quadrant;  // q mod 4
};

Reduced reduce(double x) {
    if (std::fabs(x) > kReduceLimit) x = std::fmod(x, kTwoPi);
    // The nearest whole number of quarter turns (halves away from zero), by an exact conversion.
    const double y = x * kTwoOverPi;
    const auto q = static_cast<std::int64_t>(y < 0 ? y - 0.5 : y + 0.5);
    const auto k = static_cast<double>(q);
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    return {r, static_cast<int>(q & 3)};
}

// Taylor series to the 11th and 12th powers: below 1e-11 off for |r| <= pi/4, far inside a
// float's last bit, in the fewest steps (the camera's fit asks for many a frame).
double sinKernel(double r) {
    constexpr double c3 = -1.0 / 6.0, c5 = 1.0 / 120.0, c7 = -1.0 / 5040.0, c9 = 1.0 / 362880.0,
                     c11 = -1.0 / 39916800.0;
    const double r2 = r * r;
    return r + r * r2 * (c3 + r2 * (c5 + r2 * (c7 + r2 * (c9 + r2 * c11))));
}

double cosKernel(double r) {
    constexpr double c2 = -1.0 / 2.0, c4 = 1.0 / 24.0, c6 = -1.0 / 720.0, c8 = 1.0 / 40320.0, c10 = -1.0 / 3628800.0,
                     c12 = 1.0 / 479001600.0;
    const double r2 = r * r;
    return 1.0 + r2 * (c2 + r2 * (c4 + r2 * (c6 + r2 * (c8 + r2 * (c10 + r2 * c12)))));
}

double sinD(double x) {
    const Reduced v = reduce(x);
    switch (v.quadrant) {
        case 0: return sinKernel(v.r);
        case 1: return cosKernel(v.r);
        case 2: return -sinKernel(v.r);
        default: return -cosKernel(v.r);
    }
}

double cosD(double x) {
    const Reduced v = reduce(x);
    switch (v.quadrant) {
        case 0: return cosKernel(v.r);
        case 1: return -sinKernel(v.r);
        case 2: return -cosKernel(v.r);
        default: return sinKernel(v.r);
    }
}

// atan(k/8) for k = 0 .. 8.
constexpr double kAtanEighths[9] = {0,
                                    0.12435499454676144,
                                    0.24497866312686414,
                                    0.35877067027057225,
                                    0.46364760900080609,
                                    0.55859931534356244,
                                    0.64350110879328437,
                                    0.71882999962162453,
                                    0.78539816339744828};

// atan(t) for t >= 0, infinity included: t folded into [0, 1], then atan(t) = atan(c) +
// atan((t - c) / (1 + t c)) with c the nearest eighth, whose rest (|u| < 0.07) the series
// takes to the 11th power, below 1e-14 off.
double atanPositive(double t) {
    if (std::isinf(t)) return kHalfPi;
    const bool inverted = t > 1.0;
    if (inverted) t = 1.0 / t;
    const int k = static_cast<int>(t * 8.0 + 0.5);
    const double c = k / 8.0;
    const double u = (t - c) / (1.0 + t * c);
    const double u2 = u * u;
    constexpr double c3 = -1.0 / 3.0, c5 = 1.0 / 5.0, c7 = -1.0 / 7.0, c9 = 1.0 / 9.0, c11 = -1.0 / 11.0;
    const double a = kAtanEighths[k] + (u + u * u2 * (c3 + u2 * (c5 + u2 * (c7 + u2 * (c9 + u2 * c11)))));
    return inverted ? kHalfPi - a : a;
}

// atan2 on doubles, with the C library's results for zeros and infinities.
double atan2D(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    double a;
    if (x == 0 && y == 0) a = std::signbit(x) ? kPi : 0.0;
    else if (std::isinf(x) && std::isinf(y)) a = std::signbit(x) ? 3 * kPi / 4 : kPi / 4;
    else if (std::isinf(x)) a = std::signbit(x) ? kPi : 0.0;
    else if (std::isinf(y)) a = kHalfPi;
    else {
        a = atanPositive(std::fabs(y) / std::fabs(x));
        if (std::signbit(x)) a = kPi - a;
    }
    return std::signbit(y) ? -a : a;
}

}  // namespace

float sin(float x) {
    if (!std::isfinite(x)) return x - x;
    if (x == 0) return x;  // a zero keeps its sign
    return static_cast<float>(sinD(x));
}

float cos(float x) {
    if (!std::isfinite(x)) return x - x;
    return static_cast<float>(cosD(x));
}

void sincos(float x, float& sine, float& cosine) {
    if (!std::isfinite(x)) {
        sine = cosine = x - x;
        return;
    }
    if (x == 0) {
        sine = x;
        cosine = 1;
        return;
    }
    const Reduced v = reduce(x);
    const double s = sinKernel(v.r), c = cosKernel(v.r);
    switch (v.quadrant) {
        case 0: sine = static_cast<float>(s), cosine = static_cast<float>(c); break;
        case 1: sine = static_cast<float>(c), cosine = static_cast<float>(-s); break;
        case 2: sine = static_cast<float>(-s), cosine = static_cast<float>(-c); break;
        default: sine = static_cast<float>(-c), cosine = static_cast<float>(s); break;
    }
}

float tan(float x) {
    if (!std::isfinite(x)) return x - x;
    if (x == 0) return x;
    const Reduced v = reduce(x);
    const double s = sinKernel(v.r), c = cosKernel(v.r);
    return static_cast<float>((v.quadrant & 1) ? -c / s : s / c);
}

float atan(float x) {
    if (std::isnan(x)) return x;
    const double a = atanPositive(std::fabs(static_cast<double>(x)));
    return static_cast<float>(std::signbit(x) ? -a : a);
}

float atan2(float y, float x) { return static_cast<float>(atan2D(y, x)); }

float asin(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::nanf("");
    return static_cast<float>(atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float acos(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::nanf("");
    return static_cast<float>(atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

}  // namespace simit::portable
