// SPDX-License-Identifier: MIT
// The emulated PC's services: DOS names and opens, the heap, keys, modes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/host.h"
#include "tests/support/scratch.h"

namespace {

class Machine : public ::testing::Test {
protected:
    void SetUp() override { pcReset(); }
};

// A scratch directory that is the current directory for one test.
class InDir : public Machine {
protected:
    void SetUp() override {
        Machine::SetUp();
        ASSERT_FALSE(dir.path.empty());
    }
    static void write(const char* name, const std::string& bytes) {
        FILE* f = std::fopen(name, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static std::string readAll(const char* name, int text) {
        PcFile* f = pcOpen(name, text);
        if (!f) return "<fail>";
        std::string out;
        for (int c; (c = pcGetc(f)) >= 0;) out += char(c);
        pcClose(f);
        return out;
    }
    harness::ScratchCwd dir{"machine"};
};

TEST(DosName, ShortensStemAndExtension) {
    struct Case {
        const char* name;
        const char* dos;
    } cases[] = {
        {"coastline.txt", "coastlin.txt"}, {"readfile.doc", "readfile.doc"}, {"fractals.faqs", "fractals.faq"},
        {"averylongname", "averylon"},     {"a.pt1", "a.pt1"},               {"dim.pt1.bak", "dim.pt1"},
    };
    for (const Case& c : cases) {
        char out[13];
        pcDosName(c.name, out);
        EXPECT_STREQ(out, c.dos) << c.name;
    }
}

TEST_F(InDir, OpensByDosNameRegardlessOfCase) {
    write("COASTLIN.TXT", "short");
    write("coastline.txt", "long");  // DOS never sees a name this long
    EXPECT_EQ(readAll("coastline.txt", 0), "short");
    EXPECT_EQ(readAll("Coastlin.Txt", 0), "short");
    EXPECT_EQ(readAll("missing.txt", 0), "<fail>");
    EXPECT_EQ(readAll("", 0), "<fail>");
}

// The name as spelt is tried before the directory is searched: every
// spelling must still open what the search alone would pick.
TEST_F(InDir, EverySpellingOpensWhatTheDirectorySearchPicks) {
    write("plate1.pic", "lower");
    write("PLATE1.PIC", "upper");
    write("Mixed.Txt", "mixed");
    write("LONGNAME.DOC", "short");
    write("longname.document", "long");  // DOS never sees a name this long
    const struct {
        const char* name;
        const char* opened;
    } cases[] = {
        {"plate1.pic", "lower"},        {"PLATE1.PIC", "upper"},     // the exact spelling wins
        {"Mixed.Txt", "mixed"},         {"MIXED.TXT", "mixed"},      {"mixed.txt", "mixed"},
        {"longname.doc", "short"},      {"LongName.Document", "short"},
        {"longname.document", "short"}, {"missing.pic", "<fail>"},   {"plate1.pi", "<fail>"},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(c.name, 0), c.opened) << c.name;
    // A name that exists as spelt but cannot be opened is not looked up in
    // another case.
    ASSERT_EQ(mkdir("adir.pic", 0755), 0);
    write("ADIR.PIC", "file");
    EXPECT_EQ(readAll("adir.pic", 0), "<fail>");
    EXPECT_EQ(readAll("ADIR.PIC", 0), "file");
}

TEST_F(InDir, RefusesWhatIsNotARegularFile) {
    ASSERT_EQ(mkdir("adir.txt", 0755), 0);
    ASSERT_EQ(mkfifo("pipe.txt", 0644), 0);
    ASSERT_EQ(symlink("loop.txt", "loop.txt"), 0);
    write("real.txt", "x");
    ASSERT_EQ(symlink("real.txt", "link.txt"), 0);
    EXPECT_EQ(readAll("adir.txt", 1), "<fail>");
    EXPECT_EQ(readAll("pipe.txt", 1), "<fail>");  // must not block waiting for a writer
    EXPECT_EQ(readAll("loop.txt", 1), "<fail>");
    EXPECT_EQ(readAll("link.txt", 1), "x");
}

TEST_F(InDir, TextModeDropsCarriageReturnsAndStopsAtCtrlZ) {
    write("t.txt", std::string("ab\r\ncd\rx\x1Arest", 13));
    EXPECT_EQ(readAll("t.txt", 1), "ab\ncdx");
    EXPECT_EQ(readAll("t.txt", 0), std::string("ab\r\ncd\rx\x1Arest", 13));
    // Across buffer refills too.
    std::string big(40000, 'a');
    big[16383] = '\r';
    big[16384] = '\x1A';
    write("big.txt", big);
    EXPECT_EQ(readAll("big.txt", 1), std::string(16383, 'a'));
    // A refill of nothing but CRs reads on rather than ending the file.
    write("cr.txt", std::string(16384, '\r') + "z\r\nw");
    EXPECT_EQ(readAll("cr.txt", 1), "z\nw");
    // Block reads see the text the byte reader sees.
    PcFile* f = pcOpen("t.txt", 1);
    ASSERT_NE(f, nullptr);
    char buf[16];
    EXPECT_EQ(pcRead(f, buf, sizeof buf), 6u);
    EXPECT_EQ(std::string(buf, 6), "ab\ncdx");
    pcClose(f);
}

// A read limit counts the file's bytes, those text mode drops included.
TEST_F(InDir, AReadLimitEndsTheStream) {
    write("crs.txt", std::string(100000, '\r') + "late\n");
    PcFile* f = pcOpen("crs.txt", 1);
    ASSERT_NE(f, nullptr);
    pcLimitRead(f, 50000);
    EXPECT_EQ(pcGetc(f), -1);
    pcClose(f);
    write("ab.bin", "abcdef");
    f = pcOpen("ab.bin", 0);
    ASSERT_NE(f, nullptr);
    pcLimitRead(f, 4);
    char buf[8];
    EXPECT_EQ(pcRead(f, buf, sizeof buf), 4u);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    pcClose(f);
}

TEST_F(InDir, BlockReadsStopAtTheEnd) {
    write("b.bin", "0123456789");
    PcFile* f = pcOpen("b.bin", 0);
    ASSERT_NE(f, nullptr);
    char buf[16];
    EXPECT_EQ(pcRead(f, buf, 4), 4u);
    EXPECT_EQ(pcRead(f, buf, 16), 6u);
    EXPECT_EQ(pcRead(f, buf, 16), 0u);
    EXPECT_EQ(pcGetc(f), -1);
    pcClose(f);
}

TEST_F(Machine, HeapCountsBlocksAgainstItsCapacity) {
    pcSetHeapCapacity(100);
    size_t before = pcHeapUsed();
    void* a = pcMalloc(47);  // costs 48 + 2
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pcHeapUsed() - before, 50u);
    void* b = pcMalloc(48);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pcMalloc(1), nullptr);
    pcFree(a);
    EXPECT_NE(a = pcMalloc(40), nullptr);
    pcFree(a);
    pcFree(b);
    EXPECT_EQ(pcHeapUsed(), before);
}

int swallowUp(uint8_t code) { return code == 0x48 || code == 0xC8; }

TEST_F(Machine, TapSeesCodesBeforeTheQueue) {
    pcSetScanTap(swallowUp);
    pcKeyDown(0x48, 1, 0x4800);  // swallowed: nothing queued
    pcKeyUp(0x48, 1);
    pcKeyDown(0x50, 1, 0x5000);
    pcRawScan(0x1E);  // 'a'
    pcRawScan(0x9E);  // its release: nothing
    pcRawScan(0x48);  // swallowed
    pcRawScan(0x3B);  // F1
    EXPECT_EQ(pcKeysQueued(), 3);
    EXPECT_EQ(pcReadKey(), 0x5000);
    EXPECT_EQ(pcReadKey(), 0x1E61);
    EXPECT_EQ(pcReadKey(), 0x3B00);
}

TEST_F(Machine, CtrlCEndsTheProgramAtTheKeyCheck) {
    EXPECT_EXIT(
        {
            pcKeyDown(0x2E, 0, PC_KEY_CTRL_C);
            pcKeyWaiting();
        },
        ::testing::ExitedWithCode(130), "");
    EXPECT_EXIT(
        {
            pcCtrlBreak();
            pcKeyWaiting();
        },
        ::testing::ExitedWithCode(130), "");
    // While breaks are ignored, the key check drops Ctrl-C; what follows it stays.
    pcSetBreakIgnored(1);
    pcKeyDown(0x2E, 0, PC_KEY_CTRL_C);
    pcCtrlBreak();
    EXPECT_FALSE(pcKeyWaiting());
    pcKeyDown(0x2E, 0, PC_KEY_CTRL_C);
    pcKeyDown(0x1E, 0, 0x1E61);
    EXPECT_TRUE(pcKeyWaiting());
    EXPECT_EQ(pcReadKey(), 0x1E61);
}

int bellsRung;
void countBell() { bellsRung++; }

// A full BIOS buffer loses further keys and beeps, once a retrace at most;
// the keys already queued stay as they were.
TEST_F(Machine, AFullKeyBufferLosesKeysWithOneBellAFrame) {
    const PcHost host = {nullptr, countBell, nullptr, nullptr};
    pcSetHost(&host);
    bellsRung = 0;
    int room = 0;
    while (pcKeysQueued() == room && room < 100000) pcKeyDown(0x1E, 0, uint16_t(0x1E00 | (room++ & 0xFF)));
    const int size = pcKeysQueued();
    EXPECT_GE(size, 15);  // at least what a PC holds
    EXPECT_EQ(bellsRung, 1);
    pcKeyDown(0x30, 0, 0x3062);
    pcRawScan(0x30);
    EXPECT_EQ(bellsRung, 1);  // the same retrace
    pcWaitRetrace();
    pcKeyDown(0x30, 0, 0x3062);
    EXPECT_EQ(bellsRung, 2);
    EXPECT_EQ(pcKeysQueued(), size);
    for (int k = 0; k < size; k++) ASSERT_EQ(pcReadKey(), 0x1E00 | (k & 0xFF)) << k;
    pcKeyDown(0x30, 0, 0x3062);  // room again: queued, no bell
    EXPECT_EQ(pcReadKey(), 0x3062);
    EXPECT_EQ(bellsRung, 2);
    pcSetHost(nullptr);
}

TEST_F(Machine, ModeSetsLoadTheirScreensAndColours) {
    pcSetMode(PC_MODE_VGA);
    pcVgaMem[5] = 9;
    pcSetMode(PC_MODE_VGA);
    EXPECT_EQ(pcVgaMem[5], 0);
    auto dac = [](int k) { return std::to_string(pcDac[k * 3]) + "," + std::to_string(pcDac[k * 3 + 1]) + "," +
                                  std::to_string(pcDac[k * 3 + 2]); };
    EXPECT_EQ(dac(6), "42,21,0");     // brown
    EXPECT_EQ(dac(15), "63,63,63");
    EXPECT_EQ(dac(16), "0,0,0");      // the grey ramp
    EXPECT_EQ(dac(31), "63,63,63");
    EXPECT_EQ(dac(32), "0,0,63");     // the hue rings start at blue
    EXPECT_EQ(dac(40), "63,0,0");
    EXPECT_EQ(dac(104), "0,0,28");
    EXPECT_EQ(dac(255), "0,0,0");

    pcTextMem[0] = 'x';
    pcSetCursor(5, 5);
    pcSetCursorShape(PC_CURSOR_HIDDEN);
    pcSetMode(PC_MODE_TEXT);
    EXPECT_EQ(pcTextMem[0], 0x20);
    EXPECT_EQ(pcTextMem[1], 0x07);
    EXPECT_EQ(pcTextMem[PC_TEXT_SIZE - 1], 0x07);
    EXPECT_EQ(pcCursorCol() + pcCursorRow(), 0);
    EXPECT_EQ(pcCursorShape(), PC_CURSOR_UNDERLINE);
    EXPECT_EQ(dac(0x14), "42,21,0");  // text colour 6 goes through register 14h
    EXPECT_EQ(dac(0x3F), "63,63,63");
}

TEST_F(Machine, DacLoadsKeepSixBitsAndTheirRange) {
    uint8_t rgb[6] = {0xFF, 1, 2, 3, 4, 5};
    pcLoadDac(255, 2, rgb);  // runs past the last register: cut
    EXPECT_EQ(pcDac[765], 0x3F);
    EXPECT_EQ(pcDac[767], 2);
}

}  // namespace
