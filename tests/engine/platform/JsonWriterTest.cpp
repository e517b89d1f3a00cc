/*
 * Checks JsonWriter by parsing its output with the tests' own JsonValue reader, so escapes and
 * layout may vary as long as the meaning comes back. The parameterised cases send single strings
 * through Quote, and the last test builds one nested document with chained calls and looks its
 * members up again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/platform/JsonWriter.h"
#include "tests/engine/platform/JsonValue.h"

using engine::JsonWriter;
using platformtest::JsonValue;

namespace {

// readBack differs from input only where the input is not valid UTF-8.
struct QuoteCase {
  const char* label;
  std::string input;
  std::string readBack;
};

class JsonQuoteTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(JsonQuoteTest, ReadsBackAsTheSameText) {
  const auto& c = GetParam();
  const std::string quoted = JsonWriter::Quote(c.input);
  for (char ch : quoted) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "raw control byte in output";
  auto v = JsonValue::Parse(quoted);
  ASSERT_TRUE(v) << quoted;
  EXPECT_EQ(v->AsString(), c.readBack);
}

// Each byte of a bad sequence is expected back as its own U+FFFD (EF BF BD): the cut-off E2 82
// gives two, the encoded surrogate three. The label becomes part of the test name, so it must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Strings, JsonQuoteTest,
    testing::Values(QuoteCase{"plain", "DiamondsChanged", "DiamondsChanged"},
                    QuoteCase{"quoteAndBackslash", "a\"b\\c", "a\"b\\c"},
                    QuoteCase{"newlineTabReturn", "a\nb\tc\rd", "a\nb\tc\rd"},
                    QuoteCase{"otherControl", std::string("x\x01y\x1fz", 5), std::string("x\x01y\x1fz", 5)},
                    QuoteCase{"utf8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x80",
                              "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x80"},
                    QuoteCase{"strayContinuation", "a\x80z", "a\xef\xbf\xbdz"},
                    QuoteCase{"truncatedSequence", "a\xe2\x82", "a\xef\xbf\xbd\xef\xbf\xbd"},
                    QuoteCase{"overlongSlash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
                    QuoteCase{"surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(JsonWriterTest, NestedStructureParsesBackWithItsValues) {
  JsonWriter w;
  w.BeginObject().Key("n").Int(-9007199254740993LL).Key("d").Double(0.1).Key("list").BeginArray();
  w.Int(1).BeginObject().Key("k").Bool(true).EndObject().Null().EndArray();
  w.Key("empty").BeginObject().EndObject().Key("inf").Double(std::numeric_limits<double>::infinity());
  w.Key("nan").Double(std::numeric_limits<double>::quiet_NaN()).EndObject();

  auto v = JsonValue::Parse(w.Text());
  ASSERT_TRUE(v) << w.Text();
  // Searched in the text because the reader stores doubles: 9007199254740993 is 2^53 + 1, which a
  // double cannot hold, so a parsed value could not show a lost digit.
  EXPECT_NE(w.Text().find("-9007199254740993"), std::string::npos) << "integers are written exactly";
  EXPECT_DOUBLE_EQ((*v)["d"].AsNumber(), 0.1);
  const auto& list = (*v)["list"].AsArray();
  // Asserted, not just expected, because the lines below index into the list.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[1]["k"].AsBool());
  EXPECT_TRUE(list[2].IsNull());
  EXPECT_TRUE((*v)["empty"].AsObject().empty());
  EXPECT_TRUE((*v)["inf"].IsNull()) << "non-finite numbers have no JSON form";
  EXPECT_TRUE((*v)["nan"].IsNull());
}

}  // namespace
