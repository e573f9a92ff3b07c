// SPDX-License-Identifier: MIT
// Key delivery from the terminal to the emulated keyboard: break codes,
// the Escape wait and the pacing of pastes, on the real machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/terminal/input.h"

namespace {

std::vector<uint8_t> tapped;
int recordCode(uint8_t code) {
    tapped.push_back(code);
    return 0;
}

struct Delivery : ::testing::Test {
    TermInput in;
    void SetUp() override {
        pcReset();
        tapped.clear();
        pcSetScanTap(recordCode);
    }
    void type(const std::string& bytes, long long at) {
        termInputBytes(&in, bytes.data(), bytes.size(), at);
        termInputService(&in, at);
    }
    std::vector<uint16_t> drainQueue() {
        std::vector<uint16_t> words;
        while (pcKeysQueued()) words.push_back(pcReadKey());
        return words;
    }
};

constexpr long long ms = 1'000'000;

TEST_F(Delivery, PressWithoutReleaseReportsBreaksShortlyAfter) {
    type("\x1b[A", 0);
    EXPECT_EQ(tapped, (std::vector<uint8_t>{0xE0, 0x48}));
    EXPECT_EQ(drainQueue(), (std::vector<uint16_t>{0x4800}));
    // The terminal repeats the held key: the key stays down.
    type("\x1b[A", 60 * ms);
    termInputService(&in, 120 * ms);
    EXPECT_EQ(tapped.size(), 4u);  // a second make, no break yet
    EXPECT_EQ(termInputDeadline(&in), 160 * ms);
    termInputService(&in, 160 * ms);
    EXPECT_EQ(tapped, (std::vector<uint8_t>{0xE0, 0x48, 0xE0, 0x48, 0xE0, 0xC8}));
    EXPECT_EQ(drainQueue(), (std::vector<uint16_t>{0x4800}));
}

TEST_F(Delivery, ReportedReleasesAreTheOnlyBreaks) {
    in.releases = 1;
    type("\x1b[97;1:1u", 0);
    termInputService(&in, 500 * ms);
    EXPECT_EQ(tapped, (std::vector<uint8_t>{0x1E}));
    type("\x1b[97;1:3u", 600 * ms);
    EXPECT_EQ(tapped, (std::vector<uint8_t>{0x1E, 0x9E}));
    EXPECT_EQ(drainQueue(), (std::vector<uint16_t>{0x1E61}));
}

TEST_F(Delivery, LoneEscapeArrivesAfterTheWait) {
    type("\x1b", 0);
    EXPECT_EQ(pcKeysQueued(), 0);
    EXPECT_EQ(termInputDeadline(&in), TERM_ESCAPE_WAIT_NS);
    termInputService(&in, TERM_ESCAPE_WAIT_NS - 1);
    EXPECT_EQ(pcKeysQueued(), 0);
    termInputService(&in, TERM_ESCAPE_WAIT_NS);
    EXPECT_EQ(drainQueue(), (std::vector<uint16_t>{0x011B}));
}

TEST_F(Delivery, LongPasteIsFedAsTheQueueEmpties) {
    std::string text;
    for (int k = 0; k < 300; k++) text += char('a' + k % 26);
    type("\x1b[200~" + text + "\x1b[201~", 0);
    EXPECT_EQ(pcKeysQueued(), TERM_QUEUE_AHEAD);
    std::string got;
    for (long long t = 1; got.size() < text.size() && t < 100; t++) {
        for (uint16_t w : drainQueue()) got += char(w & 0xFF);
        termInputService(&in, t * ms);
    }
    EXPECT_EQ(got, text);
    EXPECT_EQ(tapped.size(), 600u);  // each pasted key made and broken at once
    EXPECT_TRUE(in.held.empty());
}

TEST_F(Delivery, ControlBytesInAPasteAreText) {
    type("\x1b[200~a\x03" "b\x1a\x08\x1b" "c\x1b[201~", 0);
    std::string got;
    for (uint16_t w : drainQueue()) got += char(w & 0xFF);
    EXPECT_EQ(got, "abc");  // no Ctrl-C, no Ctrl-Z, no Backspace, no Escape
    EXPECT_EQ(in.suspend, 0);
    pcKeyWaiting();  // and no break pending: the test goes on
}

TEST_F(Delivery, CtrlCActsAheadOfEveryQueuedKey) {
    EXPECT_EXIT(
        {
            type(std::string(1000, 'a') + "\x03", 0);
            pcKeyWaiting();
        },
        ::testing::ExitedWithCode(130), "");
}

int bells;
void countBell() { bells++; }

TEST_F(Delivery, AFloodIsHeldWithinTheBoundAndDroppedWithOneBell) {
    const PcHost host = {nullptr, countBell, nullptr, nullptr};
    pcSetHost(&host);
    bells = 0;
    for (int k = 0; k < 40; k++) type(std::string(1000, '\r'), k * ms);
    EXPECT_EQ(in.backlog.size(), TERM_BACKLOG_MAX);
    EXPECT_EQ(pcKeysQueued(), TERM_QUEUE_AHEAD);
    EXPECT_EQ(bells, 1);
    // Once the program has read the backlog down, keys are taken again.
    for (long long t = 41; !in.backlog.empty(); t++) {
        drainQueue();
        termInputService(&in, t * ms);
    }
    drainQueue();
    type("x", 10'000 * ms);
    EXPECT_EQ(drainQueue(), (std::vector<uint16_t>{0x2D78}));
    pcSetHost(nullptr);
}

TEST_F(Delivery, APasteWithoutItsEndIsOverAfterQuiet) {
    type("\x1b[200~abc", 0);
    drainQueue();
    type("\x1b[B", TERM_PASTE_QUIET_NS - 1);  // still pasted text: [ B
    EXPECT_EQ(drainQueue(), (std::vector<uint16_t>{0x1A5B, 0x3042}));
    type("\x1b[B", 2 * TERM_PASTE_QUIET_NS);
    EXPECT_EQ(drainQueue(), (std::vector<uint16_t>{0x5000}));
}

TEST(PasteBound, APasteLongerThanAnyoneMakesEndsItsPasteState) {
    TermDecoder d;
    const std::string start = "\x1b[200~", text(TERM_PASTE_MAX_BYTES, 'a');
    termDecoderFeed(&d, start.data(), start.size());
    termDecoderFeed(&d, text.data(), text.size());
    termDecoderFeed(&d, "\x1b[B", 3);
    TermEvent ev{}, last{};
    size_t pasted = 0;
    while (termDecoderNext(&d, &ev, 0)) {
        pasted += ev.type == TE_PASTE;
        last = ev;
    }
    EXPECT_EQ(pasted, TERM_PASTE_MAX_BYTES);
    EXPECT_EQ(last.type, TE_PRESS);  // the cursor key after it is a key again
    EXPECT_EQ(last.key, TK_DOWN);
}

TEST_F(Delivery, ASlowCursorKeyIsNotEscape) {
    type("\x1b[", 0);
    termInputService(&in, 60 * ms);
    EXPECT_EQ(pcKeysQueued(), 0);
    type("B", 60 * ms);
    EXPECT_EQ(drainQueue(), (std::vector<uint16_t>{0x5000}));
    // The kitty protocol's Escape is a sequence of its own: no wait.
    type("\x1b[27u", 100 * ms);
    EXPECT_EQ(drainQueue(), (std::vector<uint16_t>{0x011B}));
}

TEST_F(Delivery, CtrlZAsksForASuspendAndIsNoKey) {
    for (const char* bytes : {"\x1a", "\x1b[122;5u"}) {
        in.suspend = 0;
        type(bytes, 0);
        EXPECT_EQ(in.suspend, 1) << bytes + 1;
        EXPECT_EQ(pcKeysQueued(), 0);
    }
}

}  // namespace
