// Real6 to and from its six bytes, whole numbers and the binary floating-point types of the host.
// Every Real6 is exactly a double: 40 significant bits and binary exponents -128..126.
#include <bit>
#include <cmath>

#include "real6/real6.h"

namespace r6 {

Real6Bytes ToBytes(Real6 a) {
  Real6Bytes bytes{};
  if (a.IsZero()) return bytes;
  const std::uint64_t fraction = a.significand - detail::kLeadingBit;
  bytes[0] = static_cast<std::uint8_t>(a.exponent);
  for (int i = 0; i < 4; ++i) bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  bytes[5] = static_cast<std::uint8_t>(((fraction >> 32) & 0x7F) | (a.negative ? 0x80 : 0));
  return bytes;
}

Real6 FromBytes(const Real6Bytes& bytes) {
  if (bytes[0] == 0) return {};
  std::uint64_t fraction = static_cast<std::uint64_t>(bytes[5] & 0x7F) << 32;
  for (int i = 0; i < 4; ++i) fraction |= static_cast<std::uint64_t>(bytes[1 + i]) << (8 * i);
  return {detail::kLeadingBit | fraction, bytes[0], (bytes[5] & 0x80) != 0};
}

Real6 FromInteger(std::int64_t v) {
  if (v == 0) return {};
  const bool negative = v < 0;
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
  const int zeros = std::countl_zero(magnitude);
  // magnitude = m * 2^(1 - zeros) with m's leading bit at 62; the bit shifted out never decides a
  // tie away from zero.
  const std::uint64_t m = (magnitude << zeros) >> 1;
  return detail::RoundToNearest(negative, kExponentBias + 63 - zeros, m, detail::kMaxRoundShift)
      .value;
}

Result FromDouble(double d) {
  return detail::RoundDoubleBits(std::bit_cast<std::uint64_t>(d));
}

Result FromLongDouble(long double d) {
  if (!std::isfinite(d)) return {Real6{}, Status::rsOverflow};
  if (d == 0) return {};
  int binaryExponent = 0;
  const long double fraction = std::frexp(std::fabs(d), &binaryExponent);
  // |d| = m * 2^(binaryExponent - 63), m's leading bit at 62 and its last bit cut: it never
  // decides a tie away from zero.
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 63));
  return detail::RoundToNearest(d < 0, binaryExponent + kExponentBias - 1, m,
                                detail::kMaxRoundShift);
}

}  // namespace r6
