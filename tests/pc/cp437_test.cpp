// SPDX-License-Identifier: MIT
// Code page 437 and UTF-8: every glyph survives the round trip, and the
// decoder tells a character cut by the end of the input from a broken one.
#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"

namespace {

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
    for (int b = 0; b < 256; b++) {
        char utf8[4];
        size_t n = pcCp437Utf8(uint8_t(b), utf8);
        char32_t u = 0;
        ASSERT_EQ(pcUtf8Decode(utf8, n, &u), int(n)) << b;
        EXPECT_EQ(u, pcCp437[b]) << b;
        EXPECT_EQ(pcCp437Byte(u), b ? b : 0x20) << b;  // 00h shows a blank, as 20h does
        EXPECT_EQ(pcCp437Char(u), (b && b < 0x20) || b == 0x7F ? -1 : b ? b : 0x20) << b;
    }
    EXPECT_EQ(pcCp437Byte(U'€'), -1);
}

TEST(Cp437, Utf8DecodesWholeCutAndBrokenInput) {
    const struct {
        std::string bytes;
        int result;
        char32_t u;
    } cases[] = {
        {"A", 1, U'A'},
        {"\xc3\xa9", 2, U'é'},
        {"\xe2\x96\x91", 3, U'░'},
        {"\xf0\x9f\x98\x80", 4, U'\U0001F600'},
        {"\xe2\x96", 0, 0},      // cut: the rest may follow
        {"", 0, 0},
        {"\xe2" "A", -1, 0},     // a lead without its continuation
        {"\x80", -1, 0},         // a stray continuation byte
        {"\xc1\x81", -1, 0},     // an overlong form of ASCII
        {"\xf8\x80\x80", -1, 0}, // no such lead
    };
    for (const auto& c : cases) {
        char32_t u = 0;
        EXPECT_EQ(pcUtf8Decode(c.bytes.data(), c.bytes.size(), &u), c.result) << c.bytes;
        if (c.result > 0) {
            EXPECT_EQ(u, c.u) << c.bytes;
        }
    }
    char out[4];
    EXPECT_EQ(pcUtf8Encode(U'\U0001F600', out), 4u);
    EXPECT_EQ(std::string(out, 4), "\xf0\x9f\x98\x80");
}

}  // namespace
