// A work file's text: its lines kept whole however far the buffer grows, and handed over by a move.
#include <gtest/gtest.h>

#include <string>

#include "real6/real6.h"
#include "workfile/writer.h"

namespace calc {
namespace {

TEST(WorkFileText, KeepsEveryLineAsTheBufferGrows) {
  for (const std::size_t reserved : {0u, 2u, 1001u}) {
    WorkFileText text;
    text.Reserve(reserved);
    std::string want;
    for (int i = 0; i < 1000; ++i) {
      const r6::Real6 value = r6::FromInteger(i * 37 - 500);
      if (i % 3 == 0) {
        text.AppendLine(r6::FormatInteger(i));
        want += r6::FormatInteger(i) + "\r\n";
      }
      text.AppendNumber(r6::MakeDecimalDigits(value));
      want += r6::FormatScientific(value, r6::kScientificWidth) + "\r\n";
    }
    EXPECT_EQ(text.Bytes(), want) << reserved << " lines reserved";
  }
}

TEST(WorkFileText, AMoveHandsTheBytesOverAndLeavesAnEmptyText) {
  WorkFileText text;
  text.AppendLine("2");
  text.AppendLine("");
  WorkFileText moved(std::move(text));
  EXPECT_EQ(moved.Bytes(), "2\r\n\r\n");
  EXPECT_EQ(text.Bytes(), "");  // a moved text is empty
  text.AppendLine("3");
  WorkFileText assigned;
  assigned.AppendLine("old");
  assigned = std::move(text);
  EXPECT_EQ(assigned.Bytes(), "3\r\n");
  EXPECT_EQ(text.Bytes(), "");
  EXPECT_EQ(moved.Bytes(), "2\r\n\r\n");
}

}  // namespace
}  // namespace calc
