// The screen writer's shadow of what the terminal shows (cells, palette)
// and of the state its next bytes depend on (the pen: cursor, colours,
// scrolling region). Each draw lays the frame on the surround to make the
// whole terminal's picture, and the planner sends the difference.
#include "pc/terminal/screen.h"

#include <algorithm>

#include "pc/terminal/escapes.h"
#include "pc/terminal/moves.h"
#include "pc/terminal/planner.h"
#include "pc/terminal/sgr.h"

namespace {

// Updates from this many bytes are wrapped in synchronized output: smaller
// ones are not worth its 16 bytes.
constexpr size_t kSynchronizedFrom = 4096;

const TermCell kSurroundCell = {U' ', TERM_SURROUND, TERM_SURROUND, 0};

void drawPalette(TermScreen* s, const TermFrame& f, std::string& out) {
    std::string entries;
    for (int n = 0; n < f.paletteCount; n++) {
        uint32_t c = f.palette[n];
        if (s->paletteKnown[n] && s->palette[n] == c) continue;
        if (!entries.empty()) entries += ';';
        entries += esc::paletteEntry(n, c);
        s->palette[n] = c;
        s->paletteKnown[n] = 1;
    }
    if (entries.empty()) return;
    out += esc::kPaletteSet + entries + esc::kPaletteEnd;
    s->paletteChanged = 1;
}

// Clears the terminal, where erasing paints in `bg` (else in the default
// colours), and makes the shadow a screen of blanks; a region of unknown
// extent is reset to the whole screen (a known one is kept).
void clearTerminal(TermScreen* s, uint32_t bg, std::string& out) {
    TermPen& pen = s->pen;
    out += esc::kResetAttributes;
    pen.sgrKnown = 1;
    pen.sgrFg = pen.sgrBg = TERM_DEFAULT;
    pen.sgrBlink = 0;
    if (pen.marginTop < 0) termSetRegion(s, &pen, 0, s->rows - 1, out);
    if (s->caps.bce) termSetColours(s->caps, &pen, TermCell{U' ', TERM_DEFAULT, bg, 0}, out);
    out += esc::kEraseScreen;
    TermCell blank = {U' ', TERM_DEFAULT, s->caps.bce ? bg : TERM_DEFAULT, 0};
    s->shown.assign(size_t(s->cols * s->rows), blank);
    s->known.assign(s->shown.size(), 1);
}

// The whole terminal: the surround with `f` centred on it (cut where the
// terminal is smaller).
TermFrame onSurround(const TermScreen* s, const TermFrame& f) {
    TermFrame t;
    t.cols = s->cols;
    t.rows = s->rows;
    t.cells.assign(size_t(t.cols * t.rows), kSurroundCell);
    int cols = std::min(f.cols, s->cols - s->left), rows = std::min(f.rows, s->rows - s->top);
    for (int r = 0; r < rows; r++) {
        std::copy_n(&f.cells[size_t(r * f.cols)], cols, &t.cells[size_t((s->top + r) * t.cols + s->left)]);
    }
    t.cursorVisible = f.cursorVisible && f.cursorCol >= 0 && f.cursorCol < cols && f.cursorRow >= 0 && f.cursorRow < rows;
    t.cursorCol = s->left + f.cursorCol;
    t.cursorRow = s->top + f.cursorRow;
    return t;
}

}  // namespace

void termScreenReset(TermScreen* s, int cols, int rows) {
    s->cols = cols;
    s->rows = rows;
    s->frameCols = s->frameRows = 0;
    s->shown.clear();
    s->known.clear();
    int shapeSet = s->pen.shapeSet;  // a new size leaves the cursor's shape as it was
    s->pen = TermPen{};
    s->pen.shapeSet = shapeSet;
    s->notice.clear();
}

void termScreenDraw(TermScreen* s, const TermFrame& f, std::string& out) {
    int left = std::max(0, (s->cols - f.cols) / 2), top = std::max(0, (s->rows - f.rows) / 2);
    if (f.cols != s->frameCols || f.rows != s->frameRows || left != s->left || top != s->top || !s->notice.empty() ||
        s->shown.size() != size_t(s->cols * s->rows)) {
        clearTerminal(s, TERM_SURROUND, out);
        s->notice.clear();
        s->frameCols = f.cols;
        s->frameRows = f.rows;
        s->left = left;
        s->top = top;
    }
    size_t start = out.size();
    drawPalette(s, f, out);
    termDrawChanges(s, onSurround(s, f), out);
    // Between draws other output may come (a bell, a palette change):
    // rely on a cursor waiting to wrap only within one draw.
    if (s->pen.curCol == s->cols) s->pen.curCol = s->pen.curRow = -1;
    // A large update is shown at once where the terminal can hold its
    // display for it.
    if (out.size() - start > kSynchronizedFrom) {
        out.insert(start, esc::kSynchronizedBegin);
        out += esc::kSynchronizedEnd;
    }
}

void termScreenBlank(TermScreen* s, std::string& out) {
    termScreenReset(s, s->cols, s->rows);
    out += esc::kResetRegion;
    s->pen.marginTop = 0;
    s->pen.marginBottom = s->rows - 1;
    s->pen.curCol = s->pen.curRow = 0;
    clearTerminal(s, TERM_SURROUND, out);
    if (!s->caps.bce) {  // erasing left the terminal's own background: paint over it
        TermFrame none;
        termDrawChanges(s, onSurround(s, none), out);
    }
    if (s->pen.cursorState != 0) out += esc::kHideCursor;
    s->pen.cursorState = 0;
    // A frame drawn next clears the terminal afresh.
    s->frameCols = s->frameRows = 0;
}

void termScreenNotice(TermScreen* s, const std::string& text, std::string& out) {
    if (s->notice == text) return;
    clearTerminal(s, TERM_DEFAULT, out);
    s->frameCols = s->frameRows = 0;
    s->notice = text;
    // Word-wrapped to the terminal's width, centred as a block.
    std::vector<std::string> lines;
    std::string line, word;
    int width = std::max(1, s->cols);
    auto flushWord = [&] {
        if (word.empty()) return;
        if (!line.empty() && int(line.size() + 1 + word.size()) > width) lines.push_back(line), line.clear();
        if (!line.empty()) line += ' ';
        line += word.substr(0, size_t(width));
        word.clear();
    };
    for (char c : text + " ") {
        if (c == ' ') flushWord();
        else word += c;
    }
    if (!line.empty()) lines.push_back(line);
    int top = std::max(0, (s->rows - int(lines.size())) / 2);
    for (size_t k = 0; k < lines.size() && int(top + k) < s->rows; k++) {
        out += esc::cursorTo(std::max(0, (width - int(lines[k].size())) / 2), top + int(k)) + lines[k];
    }
    out += esc::kHideCursor;
    s->pen.cursorState = 0;
    s->pen.curCol = s->pen.curRow = -1;
}
