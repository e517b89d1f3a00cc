/*
 * Checks how Uri::Parse splits and normalises a link and which texts it refuses, then how LogSafe
 * makes text fit for one log line. The deep link cases are rows of a table run through a single
 * test body; the refusals and the LogSafe checks are plain tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/LogSafe.h"
#include "engine/platform/Uri.h"

using engine::Uri;

namespace {

// query and fragment keep their leading '?' and '#', and are empty when the link has none.
// absolute is the whole link put together again after normalising.
struct UriCase {
  const char* name;
  const char* input;
  const char* scheme;
  const char* path;
  const char* query;
  const char* fragment;
  const char* absolute;
};

class UriTest : public testing::TestWithParam<UriCase> {};

TEST_P(UriTest, SplitsIntoItsParts) {
  const auto& c = GetParam();
  auto uri = Uri::Parse(c.input);
  ASSERT_TRUE(uri);
  EXPECT_EQ(uri->GetScheme(), c.scheme);
  EXPECT_EQ(uri->GetAbsolutePath(), c.path);
  EXPECT_EQ(uri->GetQuery(), c.query);
  EXPECT_EQ(uri->GetFragment(), c.fragment);
  EXPECT_EQ(uri->GetAbsoluteUri(), c.absolute);
}

INSTANTIATE_TEST_SUITE_P(DeepLinks, UriTest,
                         testing::Values(UriCase{"InviteWithQueryAndFragment",
                                                 "https://Play.RimRivals.example/invite/AbC?code=7&x=1#top",
                                                 "https", "/invite/AbC", "?code=7&x=1", "#top",
                                                 "https://play.rimrivals.example/invite/AbC?code=7&x=1#top"},
                                         UriCase{"UpperCaseSchemeNoPath", "HTTPS://example.com", "https", "/",
                                                 "", "", "https://example.com/"},
                                         UriCase{"GameSchemeWithQuery", "rimrivals://match?x=1", "rimrivals",
                                                 "/", "?x=1", "", "rimrivals://match/?x=1"},
                                         UriCase{"OpaqueMailAddress", "mailto:Someone@Example.com", "mailto",
                                                 "Someone@Example.com", "", "", "mailto:Someone@Example.com"},
                                         UriCase{"UserInfoAndQuestionMarkInFragment",
                                                 "https://User@Host.example/p#a?b", "https", "/p", "", "#a?b",
                                                 "https://User@host.example/p#a?b"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UriTest, RelativeOrEmptyTextIsNoUri) {
  // None of these starts with a usable scheme: "://x" has an empty one and "1abc:x" begins with a
  // digit.
  for (const char* text : {"", "/just/a/path", "://x", "1abc:x", "no scheme here"}) {
    EXPECT_FALSE(Uri::Parse(text)) << text;
  }
}

TEST(LogSafeTest, EscapesControlCharactersAndCapsLength) {
  EXPECT_EQ(engine::LogSafe("plain text"), "plain text");
  EXPECT_EQ(engine::LogSafe("a\nFAKE LINE\r\x1b[31m"), "a\\x0aFAKE LINE\\x0d\\x1b[31m");
  EXPECT_EQ(engine::LogSafe("back\\x0a"), "back\\x5cx0a") << "an escaped-looking input stays distinguishable";
  // The cap of 4 cuts the text and adds its full length; the next line shows that text exactly at
  // the cap is left whole.
  EXPECT_EQ(engine::LogSafe(std::string(10, 'z'), 4), "zzzz... (10 bytes)");
  EXPECT_EQ(engine::LogSafe(std::string(4, 'z'), 4), "zzzz");
}

}  // namespace
