// An exact oracle for Real6 results on GMP integers: the rounding rules written from scratch on
// unbounded numbers, with none of the library's fixed-width shortcuts.
#pragma once

#include <gmpxx.h>

#include <random>

#include "real6/real6.h"

namespace r6::oracle {

struct Expected {
  Real6 value;
  Status status = Status::rsOk;
};

inline mpz_class PowerOfTwo(unsigned long k) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 2, k);
  return p;
}

inline mpz_class Shifted(const mpz_class& v, long k) {  // v * 2^k for k >= 0
  mpz_class r;
  mpz_mul_2exp(r.get_mpz_t(), v.get_mpz_t(), static_cast<mp_bitcnt_t>(k));
  return r;
}

inline mpz_class SignificandOf(Real6 a) {
  return mpz_class(static_cast<unsigned long>(a.significand));
}
inline long ScaleOf(Real6 a) {
  return a.exponent - 168;
}  // a = significand * 2^scale

// Rounds (-1)^negative * num / den * 2^scale (num >= 0, den > 0) to 40 significant bits, nearest,
// ties away from zero; then above the largest magnitude is an overflow, below the smallest 0.
inline Expected RoundExact(bool negative, const mpz_class& num, const mpz_class& den, long scale) {
  if (num == 0) return {};
  // Find k with 2^39 <= num / den * 2^(scale - k) < 2^40.
  long k = static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2)) -
           static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 2)) + scale - 40;
  mpz_class n, d;
  for (;;) {
    n = scale - k >= 0 ? Shifted(num, scale - k) : num;
    d = scale - k >= 0 ? den : Shifted(den, k - scale);
    if (n < Shifted(d, 39)) {
      --k;
    } else if (n >= Shifted(d, 40)) {
      ++k;
    } else {
      break;
    }
  }
  mpz_class sig = (2 * n + d) / (2 * d);  // floor(n / d + 1/2)
  if (sig == PowerOfTwo(40)) {
    sig = PowerOfTwo(39);
    ++k;
  }
  const long exponent = k + 168;
  if (exponent > 255) return {Real6{}, Status::rsOverflow};
  if (exponent < 1) return {};
  return {Real6{sig.get_ui(), static_cast<std::int32_t>(exponent), negative}};
}

// A random Real6 with an exponent uniform over 1..255, or one of the boundary significands.
inline Real6 RandomReal6(std::mt19937_64& rng, int lowExponent = 1, int highExponent = 255) {
  std::uniform_int_distribution<int> exponent(lowExponent, highExponent);
  std::uint64_t sig = (std::uint64_t{1} << 39) | (rng() & ((std::uint64_t{1} << 39) - 1));
  switch (rng() % 16) {
    case 0:
      sig = std::uint64_t{1} << 39;
      break;
    case 1:
      sig = (std::uint64_t{1} << 40) - 1;
      break;
    case 2:
      sig = (std::uint64_t{1} << 39) | (rng() & 0xFF);
      break;
    default:
      break;
  }
  return Real6{sig, exponent(rng), (rng() & 1) != 0};
}

}  // namespace r6::oracle
