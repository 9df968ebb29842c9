#include "zqboard/query.h"

#include <gtest/gtest.h>

namespace zq::zqboard {
namespace {

TEST(BoardQuery, RunIdsAndIndexesAreReadStrictly) {
  const std::string id = "5e0c4a1f9b2d47e8a3c6d1f0b7e29a54";
  EXPECT_EQ(run_id_value(id), id);
  for (const std::string& bad :
       {std::string(), id.substr(1), id + "0", std::string("5E0C4A1F9B2D47E8A3C6D1F0B7E29A54"),
        id.substr(0, 31) + "g", id.substr(0, 31) + '\0', std::string("../../etc/passwd")})
    EXPECT_EQ(run_id_value(bad), std::nullopt) << bad;
  struct Case {
    std::string text;
    std::optional<int> value;
  };
  const Case cases[] = {{"1", 1},
                        {"42", 42},
                        {"1000", 1000},
                        {"1001", std::nullopt},
                        {"0", std::nullopt},
                        {"01", std::nullopt},
                        {"-1", std::nullopt},
                        {"+1", std::nullopt},
                        {" 1", std::nullopt},
                        {"1 ", std::nullopt},
                        {"", std::nullopt},
                        {std::string("1\0", 2), std::nullopt},
                        {"1e3", std::nullopt},
                        {"99999999999999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(index_value(c.text, 1000), c.value) << c.text;
}

TEST(BoardQuery, TheTokenIsTheWholeTokenAndNothingElse) {
  const std::string token = "0123456789abcdef0123456789abcdef";
  EXPECT_TRUE(token_matches(token, token));
  for (const std::string& other :
       {std::string(), token.substr(1), token + "0", "1" + token.substr(1), std::string(token.size(), '0')})
    EXPECT_FALSE(token_matches(other, token)) << other;
  EXPECT_FALSE(token_matches("", ""));  // no token set is never a match
  EXPECT_EQ(bearer_token("Bearer " + token), token);
  EXPECT_EQ(bearer_token("bearer " + token), token);
  for (const char* header : {"", "Bearer", "Bearer ", "Basic dXNlcjpwYXNz", "Bearer_x"})
    EXPECT_EQ(bearer_token(header), std::nullopt) << header;
}

}  // namespace
}  // namespace zq::zqboard
