// SPDX-License-Identifier: MIT
#include "pc/display.h"

#include "pc/machine.h"
#include "pc/render.h"

namespace {

constexpr uint32_t kCursorFrames = 8;  // the cursor toggles every 8 frames
constexpr uint32_t kBlinkFrames = 16;  // attribute bit 7 every 16

template <class T>
void append(std::vector<uint8_t>& out, const T* p, size_t n) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n * sizeof(T));
}

bool cursorOnPage() {
    return pcCursorShape() == PC_CURSOR_UNDERLINE && pcCursorCol() >= 0 && pcCursorCol() < PC_TEXT_COLS &&
           pcCursorRow() >= 0 && pcCursorRow() < PC_TEXT_ROWS;
}

bool pageBlinks() {
    for (int k = 1; k < PC_TEXT_PAGE; k += 2) {
        if (pcTextMem[k] & 0x80) return true;
    }
    return false;
}

uint32_t nextMultiple(uint32_t frame, uint32_t period) { return (frame / period + 1) * period; }

}  // namespace

void pcDisplayTake(PcDisplay* out, int flags) {
    const int mode = pcMode();
    const int fields[] = {mode, pcCursorShape(), pcCursorCol(), pcCursorRow(),
                          flags & PC_DISPLAY_WITH_PHASES ? pcBlinkVisible() : 0,
                          flags & PC_DISPLAY_WITH_PHASES ? pcCursorVisible() : 0};
    std::vector<uint8_t>& b = out->bytes;
    b.clear();
    append(b, fields, sizeof fields / sizeof *fields);
    append(b, pcDac, sizeof pcDac);
    if (mode == PC_MODE_VGA) append(b, pcVgaMem, size_t(PC_GFX_WIDTH) * PC_GFX_HEIGHT);
    else append(b, pcTextMem, size_t(PC_TEXT_PAGE));
}

bool pcDisplaySame(const PcDisplay& a, const PcDisplay& b) { return !a.bytes.empty() && a.bytes == b.bytes; }

uint32_t pcDisplayNextPhase(uint32_t frame) {
    if (pcMode() != PC_MODE_TEXT) return UINT32_MAX;
    if (cursorOnPage() && !pcCursorSteady()) return nextMultiple(frame, kCursorFrames);
    if (pageBlinks()) return nextMultiple(frame, kBlinkFrames);
    return UINT32_MAX;
}
