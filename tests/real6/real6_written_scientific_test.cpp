// The quick reading of the 17-character form against the full steps it stands for: ParseTypedReal
// of the text (after its blank), then the writer's text of that value compared with the text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "real6/real6.h"

namespace r6 {
namespace {

// What the full steps make of `text`: true with the value when the text is the writer's text of
// the value it reads as.
bool ReadByFullSteps(const std::string& text, Real6& value) {
  Real6 read;
  if (text.size() != static_cast<std::size_t>(kScientificWidth) ||
      !ParseTypedReal(std::string_view(text).substr(text[0] == ' ' ? 1 : 0), read) ||
      FormatScientific(read, kScientificWidth) != text) {
    return false;
  }
  value = read;
  return true;
}

// A value that no reading gives, to see that a refused text leaves the value as it was.
constexpr Real6 kUntouched{(std::uint64_t{1} << kFractionBits) + 12345, 77, true};

void ExpectSameAsFullSteps(const std::string& text) {
  SCOPED_TRACE("'" + text + "'");
  ASSERT_EQ(text.size(), static_cast<std::size_t>(kScientificWidth));
  Real6 quick = kUntouched, full;
  const bool quickOk = ReadWrittenScientific(text.data(), quick);
  const bool fullOk = ReadByFullSteps(text, full);
  EXPECT_EQ(quickOk, fullOk);
  EXPECT_EQ(quick, quickOk && fullOk ? full : kUntouched);
}

// Pseudo-random values of every exponent: both ends of the significands and values between.
std::vector<Real6> ValuesOfEveryExponent(int perExponent) {
  std::vector<Real6> values;
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  constexpr std::uint64_t kTop = std::uint64_t{1} << kFractionBits;
  for (int exponent = kMinExponent; exponent <= kMaxExponent; ++exponent) {
    for (int k = 0; k < perExponent; ++k) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      const std::uint64_t significand = k == 0   ? kTop
                                        : k == 1 ? 2 * kTop - 1
                                                 : kTop | (state % kTop);
      values.push_back(Real6{significand, exponent, (state >> 63) != 0});
    }
  }
  return values;
}

// Texts one step from `text`: every digit one up and one down (a '/' below '0', a ':' above '9'),
// every place given bytes outside the form, the signs swapped and the exponent one up and down.
std::vector<std::string> Neighbours(const std::string& text) {
  std::vector<std::string> near;
  const auto with = [&](std::size_t place, char c) {
    std::string changed = text;
    changed[place] = c;
    near.push_back(changed);
  };
  for (std::size_t place = 0; place < text.size(); ++place) {
    const char c = text[place];
    for (const int step : {1, -1, 0x10, -0x10, 0x80}) with(place, static_cast<char>(c + step));
    for (const char other : {' ', '-', '+', '0', '9', '.', 'E', 'e', '\xFF', '\0'}) {
      with(place, other);
    }
  }
  const int exponent = std::stoi(text.substr(15)) * (text[14] == '-' ? -1 : 1);
  for (const int e : {exponent - 1, exponent + 1, -exponent}) {
    const int magnitude = e < 0 ? -e : e;
    if (magnitude > 99) continue;
    std::string changed = text;
    changed[14] = e < 0 ? '-' : '+';
    changed[15] = static_cast<char>('0' + magnitude / 10);
    changed[16] = static_cast<char>('0' + magnitude % 10);
    near.push_back(changed);
  }
  return near;
}

TEST(Real6WrittenScientific, EveryWrittenTextIsReadAsTheFullStepsReadIt) {
  for (const Real6 value : ValuesOfEveryExponent(200)) {
    const std::string text = FormatScientific(value, kScientificWidth);
    SCOPED_TRACE(text);
    Real6 quick, full;
    ASSERT_TRUE(ReadByFullSteps(text, full));
    ASSERT_TRUE(ReadWrittenScientific(text.data(), quick));
    EXPECT_EQ(quick, full);
  }
}

TEST(Real6WrittenScientific, TextsNearAWrittenOneAreJudgedAsByTheFullSteps) {
  for (const Real6 value : ValuesOfEveryExponent(3)) {
    for (const std::string& text : Neighbours(FormatScientific(value, kScientificWidth))) {
      ExpectSameAsFullSteps(text);
    }
  }
}

TEST(Real6WrittenScientific, TextsAtTheEdgesAreJudgedAsByTheFullSteps) {
  const char* const texts[] = {
      " 0.0000000000E+00", "-0.0000000000E+00", " 0.0000000000E-00", " 0.0000000000E+01",
      " 1.0000000000E-00", " 1.0000000000E+00", " 0.1000000000E+01", " 9.9999999999E+00",
      " 1.0000000000E+01", " 9.9999999999E+11", " 1.0000000000E+12", " 9.9999999999E+12",
      " 1.7014118346E+38", " 1.7014118347E+38", "-1.7014118346E+38", " 9.9999999999E+38",
      " 1.0000000000E+39", " 2.9387358771E-39", " 2.9387358770E-39", " 1.4693679385E-39",
      " 1.0000000000E-39", " 1.0000000000E-45", " 5.0000000000E+63", " 5.0000000000E-63",
      " 5.0000000000E+64", " 5.0000000000E-64", " 1.0000000000E+99", " 1.0000000000E-99",
      " 3.1415926536E+00", " 3.1415926535E+00", " 3.1415926537E+00", "+3.1415926536E+00",
  };
  for (const char* text : texts) ExpectSameAsFullSteps(text);
}

TEST(Real6WrittenScientific, IsScientificOfOnlyTheTextWritten) {
  constexpr std::uint64_t kTenTo10 = 10000000000ULL;
  constexpr std::uint64_t kTenTo11 = 100000000000ULL;
  for (const Real6 value : ValuesOfEveryExponent(20)) {
    const std::string text = FormatScientific(value, kScientificWidth);
    SCOPED_TRACE(text);
    const bool negative = text[0] == '-';
    const std::uint64_t shown = std::stoull(text.substr(1, 1) + text.substr(3, 10));
    const int exponent = std::stoi(text.substr(15)) * (text[14] == '-' ? -1 : 1);
    EXPECT_TRUE(IsScientificOf(value, negative, shown, exponent));
    EXPECT_FALSE(IsScientificOf(value, !negative, shown, exponent));
    for (const int e : {exponent - 2, exponent - 1, exponent + 1, exponent + 2}) {
      EXPECT_FALSE(IsScientificOf(value, negative, shown, e)) << e;
      // The same digits' value at the next exponent: the forms a carry of the rounding gives.
      EXPECT_FALSE(IsScientificOf(value, negative, kTenTo10, e)) << e;
      EXPECT_FALSE(IsScientificOf(value, negative, kTenTo11 - 1, e)) << e;
    }
    for (const std::int64_t step : {-10, -1, 1, 10}) {
      const std::uint64_t other = shown + static_cast<std::uint64_t>(step);
      EXPECT_FALSE(IsScientificOf(value, negative, other, exponent)) << other;
    }
  }
  EXPECT_TRUE(IsScientificOf(Real6{}, false, 0, 0));
  EXPECT_FALSE(IsScientificOf(Real6{}, true, 0, 0));
  EXPECT_FALSE(IsScientificOf(Real6{}, false, 0, 1));
  EXPECT_FALSE(IsScientificOf(Real6{}, false, kTenTo10, 0));
}

}  // namespace
}  // namespace r6
