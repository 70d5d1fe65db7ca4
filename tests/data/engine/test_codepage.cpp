#include "data/engine/Ucodepage.h"

#include <gtest/gtest.h>

using namespace dbf;

TEST(Codepage, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_EQ(utf8ToCp1252(utf8), std::optional<std::string>(all));
}

TEST(Codepage, KnownCharacters)
{
    const struct {
        const char* utf8;
        const char* cp1252;
    } cases[] = {{"Fürth", "F\xFCrth"}, {"€5", "\x80" "5"}, {"Œuvre – “x”", "\x8C" "uvre \x96 \x93x\x94"},
                 {"Señor Ñ", "Se\xF1or \xD1"}, {"plain", "plain"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), std::optional<std::string>(c.cp1252)) << c.utf8;
    }
}

TEST(Codepage, TextOutsideTheCodePageIsRefused)
{
    for (const char* text : {"Ωmega", "日本", "dog 🐕", "\xC3", "\xE2\x82", "\xFF\xFE", "a\x80z"})
        EXPECT_EQ(utf8ToCp1252(text), std::nullopt) << text;
}

TEST(Codepage, UpperCase)
{
    const std::string lower = "abcxyz\xE0\xE9\xF1\xFE\x9A\x9C\x9E\xFF";
    const std::string upper = "ABCXYZ\xC0\xC9\xD1\xDE\x8A\x8C\x8E\x9F";
    for (std::size_t i = 0; i < lower.size(); ++i)
        EXPECT_EQ(upperCp1252(static_cast<unsigned char>(lower[i])), static_cast<unsigned char>(upper[i])) << i;
    for (const unsigned char same : std::string("A1 -\xF7\xDF"))
        EXPECT_EQ(upperCp1252(same), same);
}
