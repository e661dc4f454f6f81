// The cold paths of the double form: results beyond the Real6 range, sums whose smaller operand
// loses bits, and double results exactly on a midpoint, decided by the Real6 operation.
#include "real6/real6_double_form.h"

#include <utility>

namespace r6::detail {

DoubleResult RoundOutOfRange(double y) {
  const auto bits = std::bit_cast<std::uint64_t>(y);
  if (((bits >> kDoubleFractionBits) & 0x7FF) == 0x7FF) return {0, Status::rsOverflow};
  const std::uint64_t rounded = ((bits & ~kSignBit) + kDoubleDroppedHalf) & ~kDoubleDroppedMask;
  if (rounded < kLowestField) return {};
  return {0, Status::rsOverflow};
}

// The operand of the larger magnitude (so of the larger exponent) fixes the register of its 40
// bits and 8 guard bits, and the other loses its bits below the guard bits, as Add does; the sum
// of the two, at most 49 bits wide, is then exact in double and needs the one rounding. From an
// exponent difference of 41 on the larger operand comes back unchanged.
DoubleResult AddApart(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return {0, Status::rsOverflow};
  auto bitsA = std::bit_cast<std::uint64_t>(a) & ~kSignBit;
  auto bitsB = std::bit_cast<std::uint64_t>(b) & ~kSignBit;
  if (bitsA < bitsB) {
    std::swap(a, b);
    std::swap(bitsA, bitsB);
  }
  if (bitsB == 0) return {a};
  const auto shift =
      static_cast<int>((bitsA >> kDoubleFractionBits) - (bitsB >> kDoubleFractionBits));
  if (shift > kSignificandBits) return {a};
  constexpr int kKeptBelow = 8;  // the guard bits of Add
  if (shift > kKeptBelow) {
    const std::uint64_t cut = ((std::uint64_t{1} << (shift - kKeptBelow)) - 1)
                              << kDoubleDroppedBits;
    b = std::bit_cast<double>(std::bit_cast<std::uint64_t>(b) & ~cut);
  }
  return RoundToDoubleForm(a + b);
}

DoubleResult MulOnMidpoint(double a, double b) {
  return DoubleFormOf(Mul(FromDoubleForm(a), FromDoubleForm(b)));
}

DoubleResult DivOnMidpoint(double a, double b) {
  return DoubleFormOf(Div(FromDoubleForm(a), FromDoubleForm(b)));
}

DoubleResult DivOutOfRange(double quotient, double b) {
  if (b == 0) return {0, Status::rsDivisionByZero};
  return RoundOutOfRange(quotient);
}

DoubleResult SqrtOnMidpoint(double a) {
  return DoubleFormOf(Sqrt(FromDoubleForm(a)));
}

}  // namespace r6::detail
