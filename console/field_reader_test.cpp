/*
 * Reads short records through FieldReader to check how columns are cut and that a bad number stops
 * the later reads.
 */
#include "console/field_reader.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(FieldReader, ReadsFieldsInTheirColumns) {
  int16_t number = 0;
  float real = 0;
  std::string text;
  FieldReader in(" 12 7020ABC");
  in.Int(1, 3, number);
  // Columns 4 to 8 hold 7020 without a point, so two implied decimals give 70.20.
  in.Real(4, 5, 2, real);
  in.Text(9, 4, text);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(number, 12);
  EXPECT_FLOAT_EQ(real, 70.20f);
  EXPECT_EQ(text, "ABC ");
}

TEST(FieldReader, AFieldThatIsNotANumberLeavesItAndEveryLaterFieldCleared) {
  int16_t first = 0, second = 0;
  float third = 0;
  std::string fourth = "    ";
  FieldReader in(" 12 XY 3.5ABCD");
  in.Int(1, 3, first);
  in.Int(4, 3, second);
  // Columns 7 to 10 hold a valid 3.5, left unread because XY failed before it.
  in.Real(7, 4, 1, third);
  in.Text(11, 4, fourth);
  EXPECT_FALSE(in.ok());
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 0.0f);
  EXPECT_EQ(fourth, "    ");
}

}  // namespace
}  // namespace console
