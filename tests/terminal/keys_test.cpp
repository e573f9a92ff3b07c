// SPDX-License-Identifier: MIT
// The terminal's key sequences, decoded to the PC's key words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/terminal/decoder.h"
#include "pc/terminal/keys.h"
#include "tests/support/bioswords.h"

namespace {

struct Decoded {
    int type;
    uint16_t word;
    uint8_t scan;
    int extended;
};

// Decodes `bytes` as one read and then, unless `quiet` is off, as a
// terminal gone quiet (flush), and returns every key event as a PC key.
std::vector<Decoded> decode(const std::string& bytes, TermDecoder* d, bool quiet = true) {
    termDecoderFeed(d, bytes.data(), bytes.size());
    std::vector<Decoded> out;
    TermEvent ev;
    for (int flush = 0; flush < 1 + quiet; flush++) {
        while (termDecoderNext(d, &ev, flush)) {
            TermPcKey k{};
            if (ev.type > TE_PASTE) {
                out.push_back({ev.type, uint16_t(ev.a), 0, ev.b});
            } else if (termPcKey(ev.key, ev.mods, &k)) {
                out.push_back({ev.type, k.word, k.scan, k.extended});
            }
        }
    }
    return out;
}

std::vector<Decoded> decode(const std::string& bytes) {
    TermDecoder d;
    return decode(bytes, &d);
}

struct KeyCase {
    const char* name;
    std::string bytes;
    const char* press;  // its BIOS word's name in the shared table
};

TEST(TerminalKeys, SequencesGiveTheWindowsKeyWords) {
    const KeyCase cases[] = {
        {"up", "\x1b[A", "Up"},                   {"down", "\x1b[B", "Down"},
        {"left", "\x1b[D", "Left"},               {"right", "\x1b[C", "Right"},
        {"up ss3", "\x1bOA", "Up"},               {"home", "\x1b[H", "Home"},
        {"home ~", "\x1b[1~", "Home"},            {"home rxvt", "\x1b[7~", "Home"},
        {"end", "\x1b[F", "End"},                 {"end ~", "\x1b[4~", "End"},
        {"pgup", "\x1b[5~", "PgUp"},              {"pgdn", "\x1b[6~", "PgDn"},
        {"ins", "\x1b[2~", "Ins"},                {"del", "\x1b[3~", "Del"},
        {"ctrl home", "\x1b[1;5H", "Ctrl+Home"},  {"ctrl end", "\x1b[1;5F", "Ctrl+End"},
        {"ctrl pgup", "\x1b[5;5~", "Ctrl+PgUp"},  {"ctrl pgdn", "\x1b[6;5~", "Ctrl+PgDn"},
        {"ctrl left", "\x1b[1;5D", "Ctrl+Left"},  {"ctrl right", "\x1b[1;5C", "Ctrl+Right"},
        {"alt up", "\x1b[1;3A", "Alt+Up"},        {"shift up", "\x1b[1;2A", "Shift+Up"},
        {"f1", "\x1bOP", "F1"},                   {"f4", "\x1bOS", "F4"},
        {"f5", "\x1b[15~", "F5"},                 {"f10", "\x1b[21~", "F10"},
        {"f11", "\x1b[23~", "F11"},               {"f12", "\x1b[24~", "F12"},
        {"shift f1", "\x1b[1;2P", "Shift+F1"},    {"ctrl f5", "\x1b[15;5~", "Ctrl+F5"},
        {"alt f12", "\x1b[24;3~", "Alt+F12"},     {"shift tab", "\x1b[Z", "Shift+Tab"},
        {"enter", "\r", "Enter"},                 {"ctrl enter", "\n", "Ctrl+Enter"},
        {"tab", "\t", "Tab"},                     {"backspace", "\x7f", "Backspace"},
        {"backspace ^H", "\x08", "Backspace"},    {"space", " ", "Space"},
        {"a", "a", "a"},                          {"A", "A", "A"},
        {"z", "z", "z"},                          {"7", "7", "7"},
        {"!", "!", "!"},                          {"?", "?", "?"},
        {"ctrl a", "\x01", "Ctrl+A"},             {"ctrl c", "\x03", "Ctrl+C"},
        {"ctrl z", "\x1a", "Ctrl+Z"},             {"alt x", "\x1bx", "Alt+X"},
        {"alt 1", "\x1b" "1", "Alt+1"},           {"e acute", "\xc3\xa9", "Alt+Keypad 130"},
        {"modifyOtherKeys ctrl a", "\x1b[27;5;97~", "Ctrl+A"},
        {"kitty escape", "\x1b[27u", "Esc"},
        {"kitty enter", "\x1b[13u", "Enter"},
        {"kitty ctrl c", "\x1b[99;5u", "Ctrl+C"},
        {"kitty shift a", "\x1b[97;2u", "A"},
        {"kitty text", "\x1b[49;2;33u", "!"},
        {"kitty caps lock", "\x1b[97;65u", "A"},
        {"kitty keypad up", "\x1b[57419u", "Keypad 8"},
        {"kitty ctrl pgup", "\x1b[5;5~", "Ctrl+PgUp"},
    };
    for (const KeyCase& c : cases) {
        auto keys = decode(c.bytes);
        ASSERT_EQ(keys.size(), 1u) << c.name;
        EXPECT_EQ(keys[0].type, TE_PRESS) << c.name;
        EXPECT_EQ(keys[0].word, biosWord(c.press)) << c.name << std::hex << " got " << keys[0].word;
    }
}

TEST(TerminalKeys, GreyKeysCarryTheirMakeCodes) {
    TermPcKey k;
    ASSERT_TRUE(termPcKey(TK_HOME, TM_CTRL, &k));
    EXPECT_EQ(k.scan, 0x47);  // the Home key, though Ctrl+Home queues 77h
    EXPECT_EQ(k.extended, 1);
    ASSERT_TRUE(termPcKey('q', 0, &k));
    EXPECT_EQ(k.scan, 0x10);
    EXPECT_EQ(k.extended, 0);
    ASSERT_TRUE(termPcKey(TK_LSHIFT, 0, &k));
    EXPECT_EQ(k.scan, 0x2A);
    EXPECT_EQ(k.word, 0);
    EXPECT_FALSE(termPcKey('5', TM_CTRL, &k));  // Ctrl+5 gives the BIOS nothing
}

TEST(TerminalKeys, LoneEscapeWaitsForQuietThenIsEscape) {
    TermDecoder d;
    TermEvent ev;
    termDecoderFeed(&d, "\x1b", 1);
    EXPECT_EQ(termDecoderNext(&d, &ev, 0), 0);  // may be the start of a sequence
    EXPECT_TRUE(termDecoderWaiting(&d));
    ASSERT_EQ(termDecoderNext(&d, &ev, 1), 1);
    EXPECT_EQ(ev.key, TK_ESCAPE);
    EXPECT_FALSE(termDecoderWaiting(&d));

    // A sequence split across reads is still one key.
    termDecoderFeed(&d, "\x1b[", 2);
    EXPECT_EQ(termDecoderNext(&d, &ev, 0), 0);
    termDecoderFeed(&d, "1;5", 3);
    EXPECT_EQ(termDecoderNext(&d, &ev, 0), 0);
    termDecoderFeed(&d, "H", 1);
    ASSERT_EQ(termDecoderNext(&d, &ev, 0), 1);
    EXPECT_EQ(ev.key, TK_HOME);
    EXPECT_EQ(ev.mods, TM_CTRL);

    // Escape pressed twice, and Escape followed by a cut-off start.
    auto twice = decode("\x1b\x1b");
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0].word, 0x011B);
    EXPECT_EQ(twice[1].word, 0x011B);
    auto cut = decode("\x1b[");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].word, 0x011B);
    EXPECT_EQ(cut[1].word, 0x1A5B);
}

TEST(TerminalKeys, KittyReportsPressRepeatAndRelease) {
    auto keys = decode("\x1b[1;1:1A\x1b[1;1:2A\x1b[1;1:3A\x1b[97;1:3u\x1b[57441;2:3u");
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].type, TE_PRESS);
    EXPECT_EQ(keys[1].type, TE_REPEAT);
    EXPECT_EQ(keys[2].type, TE_RELEASE);
    EXPECT_EQ(keys[2].scan, 0x48);
    EXPECT_EQ(keys[2].extended, 1);
    EXPECT_EQ(keys[3].type, TE_RELEASE);
    EXPECT_EQ(keys[3].scan, 0x1E);
    EXPECT_EQ(keys[4].type, TE_RELEASE);
    EXPECT_EQ(keys[4].scan, 0x2A);  // left Shift
}

TEST(TerminalKeys, PastesAreKeysAndNotSequences) {
    auto keys = decode("\x1b[200~Ab\r\nc\n\x1b[A\x1b[201~\x1b[B");
    std::vector<uint16_t> words;
    for (auto& k : keys) words.push_back(k.word);
    // The ESC inside the paste is dropped and "[A" arrives as characters.
    std::vector<uint16_t> want = {0x1E41, 0x3062, 0x1C0D, 0x2E63, 0x1C0D, 0x1A5B, 0x1E41, 0x5000};
    EXPECT_EQ(words, want);
    EXPECT_EQ(keys[0].type, TE_PASTE);
    EXPECT_EQ(keys.back().type, TE_PRESS);

    // The end marker split across reads still ends the paste.
    TermDecoder d;
    decode("\x1b[200~x\x1b[20", &d, false);
    auto rest = decode("1~y", &d);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].type, TE_PRESS);

    // A start of the end marker that the terminal never finishes is pasted
    // text once it is quiet, not a wait for ever.
    TermDecoder cut;
    auto tail = decode("\x1b[200~x\x1b[20", &cut);
    EXPECT_EQ(tail.size(), 4u);  // x [ 2 0; the ESC is dropped
    EXPECT_FALSE(termDecoderWaiting(&cut));
}

TEST(TerminalKeys, AnswersToQueriesAreRepliesNotKeys) {
    auto got = decode(
        "\x1b[?62;4;22c"                     // device attributes with sixel
        "\x1b[?1u"                           // kitty keyboard flags
        "\x1b_Gi=31;OK\x1b\\"                // kitty graphics
        "\x1b]4;1;rgb:aaaa/0000/0000\x1b\\"  // a palette colour
        "\x1b[4;400;720t"                    // text area pixels
        "\x1b[?2;0;480;312S"                 // sixel geometry
        "\x1b[?1;2c"                         // device attributes without sixel
        "\x1b[1$y"                           // something we never asked for
        "x");
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0].type, TE_REPLY_DA);
    EXPECT_EQ(got[0].word, 1);
    EXPECT_EQ(got[1].type, TE_REPLY_KEYBOARD);
    EXPECT_EQ(got[1].word, 1);
    EXPECT_EQ(got[2].type, TE_REPLY_GRAPHICS);
    EXPECT_EQ(got[2].word, 1);
    EXPECT_EQ(got[3].type, TE_REPLY_PALETTE);
    EXPECT_EQ(got[3].word, 1);
    EXPECT_EQ(got[4].type, TE_REPLY_PIXELS);
    EXPECT_EQ(got[4].word, 720);
    EXPECT_EQ(got[4].extended, 400);
    EXPECT_EQ(got[5].type, TE_REPLY_GEOMETRY);
    EXPECT_EQ(got[5].word, 480);
    EXPECT_EQ(got[5].extended, 312);
    EXPECT_EQ(got[6].type, TE_REPLY_DA);
    EXPECT_EQ(got[6].word, 0);
    EXPECT_EQ(got[7].word, 0x2D78);
}

TEST(TerminalKeys, DescriptionStringsComeFirst) {
    TermDecoder d;
    d.strings.push_back({"\x1b[[A", TK_F1, 0});      // the Linux console's F1
    d.strings.push_back({"\x1b[5^", TK_PGUP, TM_CTRL});  // rxvt's Ctrl+PgUp
    auto keys = decode("\x1b[[A\x1b[5^\x1b[A", &d);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].word, 0x3B00);
    EXPECT_EQ(keys[1].word, 0x8400);
    EXPECT_EQ(keys[2].word, 0x4800);
}

// Mouse reports in the SGR form and the older one: a press of the first
// button and the wheel's notches are kept, with their 0-based cell; the
// rest (releases, drags, other buttons) are dropped, and the keys around
// them stay keys.
TEST(TerminalKeys, MouseReportsArePointerEventsNotKeys) {
    struct Case {
        std::string bytes;
        std::vector<std::vector<int>> want;  // {kind, column, row}, or {0, key word} for a key
    } cases[] = {
        {"\x1b[<0;10;5M", {{TP_TAP, 9, 4}}},
        {"\x1b[<0;10;5m", {}},                       // the release
        {"\x1b[<16;3000;1500M", {{TP_TAP, 2999, 1499}}},  // with Ctrl, far out
        {"\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<32;4;4M", {}},  // right, middle, a drag
        {"\x1b[<64;1;2M\x1b[<65;1;2M", {{TP_WHEEL_UP, 0, 1}, {TP_WHEEL_DOWN, 0, 1}}},
        {"\x1b[<0;0;5M\x1b[<0;;M", {}},              // no cell
        {"\x1b[M !%", {{TP_TAP, 0, 4}}},              // the older form
        {"\x1b[M#!%", {}},                            // its release
        {"\x1b[Ma!!", {{TP_WHEEL_DOWN, 0, 0}}},
        {"a\x1b[<0;2;2Mb", {{0, 'a'}, {TP_TAP, 1, 1}, {0, 'b'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        TermDecoder d;
        termDecoderFeed(&d, c.bytes.data(), c.bytes.size());
        std::vector<std::vector<int>> got;
        TermEvent ev;
        for (int flush = 0; flush < 2; flush++) {
            while (termDecoderNext(&d, &ev, flush)) {
                if (ev.type == TE_POINTER) got.push_back({ev.key, ev.a, ev.b});
                else if (ev.type == TE_PRESS) got.push_back({0, ev.key});
            }
        }
        EXPECT_EQ(got, c.want);
    }
    // A report cut in two is one report.
    TermDecoder d;
    termDecoderFeed(&d, "\x1b[<0;7", 6);
    TermEvent ev;
    EXPECT_EQ(termDecoderNext(&d, &ev, 0), 0);
    termDecoderFeed(&d, ";3M", 3);
    ASSERT_EQ(termDecoderNext(&d, &ev, 0), 1);
    EXPECT_EQ(ev.type, TE_POINTER);
    EXPECT_EQ(ev.a, 6);
}

TEST(TerminalKeys, BrokenInputIsDroppedNotStuck) {
    // A stray lead byte, a cut UTF-8 character, an overlong CSI.
    auto keys = decode("\x80q\xe2\x86" "q");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].word, 0x1071);
    TermDecoder d;
    EXPECT_EQ(decode("\x1b[" + std::string(100, '1'), &d).size(), 0u);
    auto after = decode("q", &d);  // the noise is gone, not the start of a sequence
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].word, 0x1071);
    // An SS3 start that never ends in its final byte is dropped as soon as it
    // is too long to be a key, not kept growing while the digits come.
    TermDecoder ss3;
    EXPECT_EQ(decode("\x1bO" + std::string(100, '5'), &ss3, false).size(), 0u);
    EXPECT_FALSE(termDecoderWaiting(&ss3));
    TermDecoder latin;
    latin.utf8 = 0;
    auto l = decode("\xe9", &latin);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].word, 0x0082);
}

}  // namespace
