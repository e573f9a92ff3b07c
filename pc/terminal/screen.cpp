// The screen writer. It keeps a shadow of what the terminal shows (cells,
// palette) and of the state its next bytes depend on (the pen: cursor,
// colours, scrolling region), and sends the difference by the plan of
// fewest bytes. Plans are tried on copies of the pen and only read the
// shadow; after the one chosen the terminal shows the frame.
#include "pc/terminal/screen.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/terminal/colour.h"

namespace {

constexpr size_t kSynchronizedFrom = 4096;  // bytes; small updates are not worth 16 more
constexpr size_t kPlanSteps = 4;            // up to this many steps, every order is tried

bool isBlank(const TermCell& c) { return c.ch == U' '; }

// Two cells look the same: a blank shows only its background.
bool same(const TermCell& a, const TermCell& b) {
    if (a.ch != b.ch || a.bg != b.bg) return false;
    return isBlank(a) || (a.fg == b.fg && a.blink == b.blink);
}

void appendUtf8(std::string& out, char32_t u) {
    char bytes[4];
    out.append(bytes, pcUtf8Encode(u, bytes));
}

// ---- colours (RGB cells in 256 or 16 colours take the nearest by eye)

int channel(uint32_t rgb, int shift) { return int(rgb >> shift & 0xFF); }

void colourParam(const TermScreen* s, uint32_t c, bool fg, std::string& out) {
    if (!out.empty()) out += ';';
    if (c & TERM_DEFAULT) {
        out += fg ? "39" : "49";
        return;
    }
    int index;
    if (c & TERM_INDEXED) {
        index = int(c & 0xFF);
    } else if (s->caps.colours == TERM_COLOURS_RGB) {
        out += fg ? "38;2;" : "48;2;";
        out += std::to_string(channel(c, 16)) + ';' + std::to_string(channel(c, 8)) + ';' +
               std::to_string(channel(c, 0));
        return;
    } else {
        index = s->caps.colours == TERM_COLOURS_256 ? termNearest256(c) : termNearest16(c);
    }
    if (index < 8) {
        out += fg ? '3' : '4';
        out += char('0' + index);
    } else if (index < 16) {
        out += fg ? "9" : "10";
        out += char('0' + index - 8);
    } else {
        out += fg ? "38;5;" : "48;5;";
        out += std::to_string(index);
    }
}

bool inPenColours(const TermPen* pen, const TermCell& c) {
    if (!pen->sgrKnown || c.bg != pen->sgrBg) return false;
    return isBlank(c) || (c.fg == pen->sgrFg && c.blink == pen->sgrBlink);
}

// Sets the colours for writing `c`; a blank needs only its background.
void setColours(const TermScreen* s, TermPen* pen, const TermCell& c, std::string& out) {
    if (inPenColours(pen, c)) return;
    std::string p;
    if (!pen->sgrKnown) {
        p = "0";
        pen->sgrKnown = 1;
        pen->sgrFg = pen->sgrBg = TERM_DEFAULT;
        pen->sgrBlink = 0;
    }
    bool blank = isBlank(c);
    if (!blank && c.fg != pen->sgrFg) colourParam(s, c.fg, true, p), pen->sgrFg = c.fg;
    if (c.bg != pen->sgrBg) colourParam(s, c.bg, false, p), pen->sgrBg = c.bg;
    if (!blank && c.blink != pen->sgrBlink) {
        p += p.empty() ? "" : ";";
        p += c.blink ? "5" : "25";
        pen->sgrBlink = c.blink;
    }
    if (!p.empty()) out += "\x1b[" + p + "m";
}

// ---- cursor

std::string cup(int col, int row) {
    if (!col && !row) return "\x1b[H";
    std::string s = "\x1b[" + std::to_string(row + 1);
    if (col) s += ';' + std::to_string(col + 1);
    return s + 'H';
}

// A control sequence with a count that may be left out when it is 1.
std::string csi(int n, char final) { return "\x1b[" + (n > 1 ? std::to_string(n) : std::string()) + final; }

void keepShorter(std::string& best, const std::string& candidate) {
    if (candidate.size() < best.size()) best = candidate;
}

// The bytes that move the cursor along its row from column `from`.
std::string alongRow(const TermScreen* s, int from, int to) {
    if (from == to) return "";
    std::string best = to ? "\r" + csi(to, 'C') : "\r";
    if (to > from) keepShorter(best, csi(to - from, 'C'));
    else keepShorter(best, from - to <= 3 ? std::string(size_t(from - to), '\b') : csi(from - to, 'D'));
    if (s->caps.axisMoves) keepShorter(best, csi(to + 1, 'G'));
    return best;
}

// The bytes that move the cursor up or down its column, or false when the
// margins leave no safe way: a line feed on the bottom margin and a reverse
// index on the top one scroll, and cursor up and down stop at them.
bool upDown(const TermScreen* s, const TermPen* pen, int from, int to, std::string* bytes) {
    bytes->clear();
    if (from == to) return true;
    std::string best;
    auto offer = [&best](const std::string& c) {
        if (best.empty() || c.size() < best.size()) best = c;
    };
    if (s->caps.axisMoves) offer(csi(to + 1, 'd'));
    if (pen->marginTop >= 0) {
        int top = pen->marginTop, bottom = pen->marginBottom, n = std::abs(to - from);
        if (to > from) {
            if (from > bottom || to <= bottom) offer(csi(n, 'B'));
            if (bottom < from || bottom >= to) offer(std::string(size_t(n), '\n'));
        } else {
            if (from < top || to >= top) offer(csi(n, 'A'));
            if (top > from || top <= to) {
                std::string ri;
                for (int k = 0; k < n; k++) ri += "\x1bM";
                offer(ri);
            }
        }
    }
    *bytes = best;
    return !best.empty();
}

// The bytes that move the terminal cursor to (col, row) by the shortest
// means. `writing`: a character in the current colours follows, so a cursor
// waiting to wrap needs no move to the start of the next row. (Only a
// character is sure to wrap it: other sequences may leave it on the last
// column or not.)
std::string moveBytes(const TermScreen* s, const TermPen* pen, int col, int row, bool writing) {
    if (pen->curRow == row && pen->curCol == col) return "";
    std::string best = cup(col, row);
    if (pen->curCol == s->cols) {
        if (writing && col == 0 && row == pen->curRow + 1 && row < s->rows && pen->marginBottom >= 0 &&
            pen->curRow != pen->marginBottom) {
            best.clear();
        }
    } else if (pen->curCol >= 0) {
        std::string vertical;
        if (upDown(s, pen, pen->curRow, row, &vertical)) keepShorter(best, alongRow(s, pen->curCol, col) + vertical);
    }
    return best;
}

void moveTo(const TermScreen* s, TermPen* pen, int col, int row, std::string& out, bool writing = false) {
    out += moveBytes(s, pen, col, row, writing);
    pen->curCol = col;
    pen->curRow = row;
}

// ---- cells

// A row of the frame area as the terminal shows it at some point of an
// update.
struct RowView {
    const TermCell* cells;
    const uint8_t* known;  // 0 where we do not know
};

RowView shownRow(const TermScreen* s, int row) {
    size_t at = size_t(row * s->frameCols);
    return {&s->shown[at], &s->known[at]};
}

bool cellDiffers(const RowView& was, const TermCell* want, int col) {
    return !was.known[col] || !same(was.cells[col], want[col]);
}

// The first cell where frame row `row` differs from `was`, or -1.
int firstChange(const TermFrame& f, int row, const RowView& was) {
    const TermCell* want = &f.cells[size_t(row * f.cols)];
    for (int c = 0; c < f.cols; c++) {
        if (cellDiffers(was, want, c)) return c;
    }
    return -1;
}

void putCell(const TermScreen* s, TermPen* pen, int col, int row, const TermCell& c, std::string& out) {
    int x = s->left + col, y = s->top + row;
    if (pen->curCol != x || pen->curRow != y) moveTo(s, pen, x, y, out, inPenColours(pen, c));
    setColours(s, pen, c, out);
    appendUtf8(out, c.ch);
    // After the last column the cursor waits to wrap where the terminal
    // says so; elsewhere its position is unclear, so the next write places
    // it afresh.
    if (++pen->curCol >= s->cols && !s->caps.pendingWrap) pen->curCol = pen->curRow = -1;
}

// Blanks `n` cells from (col, row) in `c`'s background with one erase.
void eraseCells(const TermScreen* s, TermPen* pen, int col, int row, int n, const TermCell& c, std::string& out) {
    moveTo(s, pen, s->left + col, s->top + row, out);
    setColours(s, pen, c, out);
    if (s->left + col + n == s->cols) out += "\x1b[K";  // to the end of the line
    else out += "\x1b[" + std::to_string(n) + 'X';
}

// Writes frame row `row` where it differs from `was`, on row `at` (another
// row when a block move is to bring it into place). Runs of changes a few
// cells apart are written as one (rewriting a cell is cheaper than a cursor
// move), and a run that ends in blanks erases them where erasing paints
// the background.
void drawRow(const TermScreen* s, TermPen* pen, const TermFrame& f, int row, int at, const RowView& was, std::string& out) {
    const TermCell* cells = &f.cells[size_t(row * f.cols)];
    int col = 0;
    while (col < f.cols) {
        if (!cellDiffers(was, cells, col)) {
            col++;
            continue;
        }
        int end = col + 1, gap = 0;  // run [col, end)
        for (int k = end; k < f.cols && gap <= 3; k++) {
            if (cellDiffers(was, cells, k)) end = k + 1, gap = 0;
            else gap++;
        }
        int blanks = 0;
        while (blanks < end - col && isBlank(cells[end - 1 - blanks]) && cells[end - 1 - blanks].bg == cells[end - 1].bg) {
            blanks++;
        }
        if (!s->caps.bce || blanks < 5) blanks = 0;
        for (int k = col; k < end - blanks; k++) putCell(s, pen, k, at, cells[k], out);
        if (blanks) eraseCells(s, pen, end - blanks, at, blanks, cells[end - 1], out);
        col = end;
    }
}

// ---- block moves

// How a block of rows is moved: by SU/SD, by line feeds at the bottom
// margin or reverse indexes at the top one, or by deleting or inserting
// lines at the block's top (which needs no region of its own when the block
// ends on the bottom margin). Erasing from the region's top to the end of
// the screen (or the whole screen) in one colour counts as a move too: the
// region moves out by its whole height and blank lines come in.
enum { MOVE_COMMANDS, MOVE_FEEDS, MOVE_LINES, MOVE_ERASE, MOVE_ERASE_ALL };

struct Scroll {
    int first = 0, last = 0;  // region, frame rows
    int by = 0;               // > 0: content moves up; 0: no move
    int gain = 0;
    int how = MOVE_FEEDS;
    int paint = 0;    // first take the colours of the lines that come in
    uint32_t bg = 0;  // the colour an erase paints
};

// A row's look as one number, equal for rows that look the same; a row
// with a cell we do not know gets a number of its own.
uint64_t rowHash(const TermCell* cells, const uint8_t* known, int cols, uint64_t unknown) {
    uint64_t h = 1469598103934665603u;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211u; };
    for (int c = 0; c < cols; c++) {
        if (known && !known[c]) return unknown;
        mix(cells[c].ch);
        mix(cells[c].bg);
        if (!isBlank(cells[c])) mix(uint64_t(cells[c].fg) << 1 | cells[c].blink);
    }
    return h;
}

// Whether a row of the new frame looks as a row the terminal shows: by the
// rows' numbers first, cell by cell only when those are equal; each answer
// kept for the rest of the update.
struct RowMatcher {
    const TermScreen* s;
    const TermFrame* f;
    std::vector<uint64_t> newHash, oldHash;
    std::vector<int8_t> answers;  // -1: not asked yet

    RowMatcher(const TermScreen* screen, const TermFrame& frame) : s(screen), f(&frame) {
        size_t rows = size_t(frame.rows);
        newHash.resize(rows);
        oldHash.resize(rows);
        answers.assign(rows * rows, -1);
        for (size_t r = 0; r < rows; r++) {
            size_t at = r * size_t(frame.cols);
            newHash[r] = rowHash(&frame.cells[at], nullptr, frame.cols, 0);
            oldHash[r] = rowHash(&s->shown[at], &s->known[at], frame.cols, ~newHash[r]);
        }
    }
    bool operator()(int newRow, int oldRow) {
        int8_t& a = answers[size_t(newRow * f->rows + oldRow)];
        if (a < 0) {
            a = newHash[size_t(newRow)] == oldHash[size_t(oldRow)] && firstChange(*f, newRow, shownRow(s, oldRow)) < 0;
        }
        return a;
    }
};

// Finds the block move of rows that saves the most rewritten rows: rows
// that the new frame has `by` rows higher (or lower) than the terminal.
Scroll findScroll(const TermFrame& f, RowMatcher& matches) {
    std::vector<uint8_t> inPlace(size_t(f.rows));
    for (int r = 0; r < f.rows; r++) inPlace[size_t(r)] = matches(r, r);
    Scroll best;
    for (int d = 1; d < f.rows - 1; d++) {
        for (int dir = -1; dir <= 1; dir += 2) {
            int by = d * dir;
            int r = 0;
            while (r < f.rows) {
                int from = r + by;
                if (from < 0 || from >= f.rows || !matches(r, from)) {
                    r++;
                    continue;
                }
                int first = r, gain = 0;
                while (r < f.rows && r + by >= 0 && r + by < f.rows && matches(r, r + by)) {
                    gain += !inPlace[size_t(r)];
                    r++;
                }
                // The region covers the moved rows and the rows they leave;
                // rows that matched in place there are lost.
                Scroll sc;
                sc.by = by;
                sc.first = by > 0 ? first : first + by;
                sc.last = by > 0 ? r - 1 + by : r - 1;
                int lostFrom = by > 0 ? r : sc.first, lostTo = by > 0 ? sc.last : first - 1;
                for (int k = lostFrom; k <= lostTo; k++) gain -= inPlace[size_t(k)];
                sc.gain = gain;
                if (gain > best.gain) best = sc;
            }
        }
    }
    return best;
}

// Sets the scrolling region (which homes the cursor) unless it is set.
void setRegion(const TermScreen* s, TermPen* pen, int top, int bottom, std::string& out) {
    if (pen->marginTop == top && pen->marginBottom == bottom) return;
    out += "\x1b[" + (top ? std::to_string(top + 1) : std::string()) +
           (bottom == s->rows - 1 ? std::string() : ';' + std::to_string(bottom + 1)) + 'r';
    pen->marginTop = top;
    pen->marginBottom = bottom;
    pen->curCol = pen->curRow = 0;
}

bool inBlock(const Scroll& sc, int row) { return sc.by && row >= sc.first && row <= sc.last; }

// The first row that a block move leaves blank.
int firstNewRow(const Scroll& sc) { return sc.by > 0 ? sc.last + 1 - sc.by : sc.first; }

void moveBlock(const TermScreen* s, TermPen* pen, const TermFrame& f, const Scroll& sc, std::string& out) {
    int top = s->top + sc.first, bottom = s->top + sc.last, n = std::abs(sc.by);
    if (sc.how == MOVE_ERASE || sc.how == MOVE_ERASE_ALL) {
        setColours(s, pen, TermCell{U' ', pen->sgrFg, sc.bg, 0}, out);
        if (sc.how == MOVE_ERASE) {
            moveTo(s, pen, 0, top, out);
            out += "\x1b[J";
        } else {
            out += "\x1b[2J";
            if (pen->curCol == s->cols) pen->curCol = pen->curRow = -1;  // whether it still waits to wrap is unclear
        }
        return;
    }
    // Lines that come in take the current background: keep it from
    // painting the terminal outside the frame.
    bool fullWidth = s->left == 0 && f.cols == s->cols;
    if (!fullWidth && pen->sgrKnown && pen->sgrBg != TERM_DEFAULT) {
        out += "\x1b[49m";
        pen->sgrBg = TERM_DEFAULT;
    } else if (fullWidth && sc.paint) {
        setColours(s, pen, f.cells[size_t(firstNewRow(sc) * f.cols)], out);
    }
    if (sc.how == MOVE_LINES) {
        moveTo(s, pen, 0, top, out);  // some terminals also put the cursor on the first column
        out += csi(n, sc.by > 0 ? 'M' : 'L');
    } else if (sc.how == MOVE_COMMANDS) {
        setRegion(s, pen, top, bottom, out);
        out += csi(n, sc.by > 0 ? 'S' : 'T');
        if (pen->curCol == s->cols) pen->curCol = pen->curRow = -1;  // whether it still waits to wrap is unclear
    } else {
        setRegion(s, pen, top, bottom, out);
        // To the margin in the cursor's column or in the first, whichever is shorter.
        int row = sc.by > 0 ? bottom : top;
        int col = pen->curCol >= 0 && pen->curCol < s->cols ? pen->curCol : 0;
        if (moveBytes(s, pen, 0, row, false).size() <= moveBytes(s, pen, col, row, false).size()) col = 0;
        moveTo(s, pen, col, row, out);
        for (int k = 0; k < n; k++) out += sc.by > 0 ? "\n" : "\x1bM";
    }
}

// The blank lines a block move brings in: erasing paints the current
// background where the terminal does that, else the default one.
struct BlankLine {
    std::vector<TermCell> cells;
    std::vector<uint8_t> known;
    void take(const TermScreen* s, const TermPen& pen, int cols) {
        cells.assign(size_t(cols), TermCell{U' ', pen.sgrFg, s->caps.bce ? pen.sgrBg : TERM_DEFAULT, 0});
        known.assign(size_t(cols), uint8_t(pen.sgrKnown));
    }
    RowView view() const { return {cells.data(), known.data()}; }
};

// What the terminal shows on frame row `row` once the block has moved.
RowView rowAfterMove(const TermScreen* s, const Scroll& sc, int row, const BlankLine& blank) {
    if (!inBlock(sc, row)) return shownRow(s, row);
    return inBlock(sc, row + sc.by) ? shownRow(s, row + sc.by) : blank.view();
}

// The ways to make the block move found: over the rows found, widened on
// the side where the blank lines come in to the frame's edge (moving rows
// that are rewritten anyway costs nothing, and a region that reaches the
// screen's edge is shorter to ask for), or widened to the region the
// terminal has set; by each means the terminal has; in the colours set or
// in those of the lines that come in.
std::vector<Scroll> scrollChoices(const TermScreen* s, const TermFrame& f, const Scroll& found) {
    std::vector<Scroll> choices(1);  // no move
    if (found.gain < 1) return choices;
    const TermPen& pen = s->pen;
    int setTop = pen.marginTop - s->top, setBottom = pen.marginBottom - s->top;  // in frame rows
    bool fullWidth = s->left == 0 && f.cols == s->cols;
    std::pair<int, int> regions[] = {{found.first, found.last},
                                     {found.by > 0 ? found.first : 0, found.by > 0 ? f.rows - 1 : found.last},
                                     {setTop, setBottom}};
    for (auto [top, bottom] : regions) {
        if (top < 0 || top > found.first || bottom < found.last || bottom >= f.rows) continue;
        for (int how : {MOVE_FEEDS, MOVE_COMMANDS, MOVE_LINES}) {
            if (how == MOVE_COMMANDS && !s->caps.scrollCommands) continue;
            bool linesReach = pen.marginTop >= 0 && bottom == setBottom && top >= setTop;
            if (how == MOVE_LINES && (!s->caps.insertLines || !linesReach)) continue;
            for (int paint = 0; paint <= (s->caps.bce && fullWidth); paint++) {
                Scroll sc = found;
                sc.first = top, sc.last = bottom, sc.how = how, sc.paint = paint;
                bool seen = false;
                for (const Scroll& c : choices) {
                    seen = seen || (c.first == top && c.last == bottom && c.how == how && c.paint == paint);
                }
                if (!seen) choices.push_back(sc);
            }
        }
    }
    return choices;
}

// ---- palette

void appendHex(std::string& out, int v) {
    static const char hex[] = "0123456789abcdef";
    out += hex[v >> 4];
    out += hex[v & 15];
}

void drawPalette(TermScreen* s, const TermFrame& f, std::string& out) {
    std::string osc;
    for (int n = 0; n < f.paletteCount; n++) {
        uint32_t c = f.palette[n];
        if (s->paletteKnown[n] && s->palette[n] == c) continue;
        osc += osc.empty() ? "\x1b]4;" : ";";
        osc += std::to_string(n) + ";rgb:";
        appendHex(osc, channel(c, 16));
        osc += '/';
        appendHex(osc, channel(c, 8));
        osc += '/';
        appendHex(osc, channel(c, 0));
        s->palette[n] = c;
        s->paletteKnown[n] = 1;
    }
    if (osc.empty()) return;
    out += osc + "\x07";
    s->paletteChanged = 1;
}

// Clears the terminal in its default colours; a region of unknown extent
// is reset to the whole screen (a known one is kept).
void clearTerminal(TermScreen* s, std::string& out) {
    TermPen& pen = s->pen;
    out += "\x1b[m";
    if (pen.marginTop < 0) setRegion(s, &pen, 0, s->rows - 1, out);
    out += "\x1b[2J";
    pen.sgrKnown = 1;
    pen.sgrFg = pen.sgrBg = TERM_DEFAULT;
    pen.sgrBlink = 0;
}

void drawCursor(const TermScreen* s, TermPen* pen, const TermFrame& f, std::string& out) {
    if (f.cursorVisible && f.cursorCol >= 0 && f.cursorCol < f.cols && f.cursorRow >= 0 && f.cursorRow < f.rows) {
        moveTo(s, pen, s->left + f.cursorCol, s->top + f.cursorRow, out);
        if (s->caps.cursorShape && !pen->shapeSet) out += "\x1b[3 q", pen->shapeSet = 1;  // blinking underline
        if (pen->cursorState != 1) out += "\x1b[?25h", pen->cursorState = 1;
    } else if (pen->cursorState != 0) {
        out += "\x1b[?25l";
        pen->cursorState = 0;
    }
}

// The erases that can make many rows ready at once, where erasing paints
// and the frame fills the terminal: from row `from` to the end of the
// screen, in the commonest blank colour of those rows, for each row that
// changes (starting on a row that stays would only wipe it), and the whole
// screen. They are judged as plans like the block moves, by their bytes.
std::vector<Scroll> eraseChoices(const TermScreen* s, const TermFrame& f, RowMatcher& matches) {
    std::vector<Scroll> choices;
    if (!s->caps.bce || s->left || s->top || f.cols != s->cols || f.rows != s->rows) return choices;
    std::vector<std::pair<uint32_t, int>> blanks;  // colour, count in the rows from `from` down
    for (int from = f.rows - 1; from >= 0; from--) {
        const TermCell* row = &f.cells[size_t(from * f.cols)];
        for (int c = 0; c < f.cols; c++) {
            if (!isBlank(row[c])) continue;
            auto it = std::find_if(blanks.begin(), blanks.end(), [&](const auto& b) { return b.first == row[c].bg; });
            if (it == blanks.end()) blanks.push_back({row[c].bg, 1});
            else it->second++;
        }
        if (blanks.empty() || (from && matches(from, from))) continue;
        Scroll sc;
        sc.first = from;
        sc.last = f.rows - 1;
        sc.by = f.rows - from;
        sc.bg = std::max_element(blanks.begin(), blanks.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                })->first;
        sc.how = MOVE_ERASE;
        choices.push_back(sc);
        if (!from) {
            sc.how = MOVE_ERASE_ALL;
            choices.push_back(sc);
        }
    }
    return choices;
}

// ---- plans: the order of an update's parts

// The steps of an update with block move `sc`: the move (-1) and the rows
// that differ once it is made, from the top.
std::vector<int> stepsFor(const TermScreen* s, const TermFrame& f, const Scroll& sc, RowMatcher& matches) {
    std::vector<int> steps;
    BlankLine blank;
    if (sc.by) {
        TermPen pen = s->pen;
        std::string ignored;
        moveBlock(s, &pen, f, sc, ignored);
        blank.take(s, pen, f.cols);
        steps.push_back(-1);
    }
    for (int r = 0; r < f.rows; r++) {
        bool unchanged = inBlock(sc, r) && !inBlock(sc, r + sc.by) ? firstChange(f, r, blank.view()) < 0
                                                                     : matches(r, inBlock(sc, r) ? r + sc.by : r);
        if (!unchanged) steps.push_back(r);
    }
    return steps;
}

// A row of the block can be drawn before the move only where it comes from
// another row of the block, not from the blank lines the move brings in.
bool stepsValid(const Scroll& sc, const std::vector<int>& steps) {
    for (int r : steps) {
        if (r < 0) return true;
        if (inBlock(sc, r) && !inBlock(sc, r + sc.by)) return false;
    }
    return true;
}

// Carries out the steps in order. A row of the block drawn before the move
// is drawn where it is now, for the move to carry it into place. With
// `byColour`, rows whose first change is not in the colours set then wait
// until the others are drawn (a colour change saved where two kinds of rows
// change, as the pager's status bar and text). The blank lines the move
// brings in are right for the order that gave the steps; in another order
// they may come in in other colours, so those that are no step are drawn
// last where they differ. A plan that reaches `limit` bytes is given up.
void runSteps(const TermScreen* s, TermPen* pen, const TermFrame& f, const Scroll& sc, const std::vector<int>& steps,
              bool byColour, size_t limit, std::string& out) {
    BlankLine blank;
    bool moved = !sc.by;
    std::vector<int> later;
    for (int r : steps) {
        if (out.size() >= limit) return;
        if (r < 0) {
            moveBlock(s, pen, f, sc, out);
            blank.take(s, *pen, f.cols);
            moved = true;
        } else if (!moved) {
            int at = inBlock(sc, r) ? r + sc.by : r;
            drawRow(s, pen, f, r, at, shownRow(s, at), out);
        } else {
            RowView was = rowAfterMove(s, sc, r, blank);
            int c = firstChange(f, r, was);
            if (byColour && c >= 0 && !inPenColours(pen, f.cells[size_t(r * f.cols + c)])) later.push_back(r);
            else drawRow(s, pen, f, r, r, was, out);
        }
    }
    for (int r : later) {
        if (out.size() >= limit) return;
        drawRow(s, pen, f, r, r, rowAfterMove(s, sc, r, blank), out);
    }
    for (int r = firstNewRow(sc); sc.by && r < firstNewRow(sc) + std::abs(sc.by); r++) {
        if (std::find(steps.begin(), steps.end(), r) == steps.end()) drawRow(s, pen, f, r, r, blank.view(), out);
    }
    drawCursor(s, pen, f, out);
}

// Sends the frame's changes by the plan of fewest bytes: each way of making
// the block move found, then none; with a few steps every order of them,
// so that cursor moves and colour changes fall where they cost least; with
// more, the move and then the rows by colour. Every plan leaves the frame
// on the terminal.
void drawChanges(TermScreen* s, const TermFrame& f, std::string& out) {
    std::string best;
    TermPen bestPen;
    bool have = false;
    auto tryPlan = [&](const Scroll& sc, const std::vector<int>& steps, bool byColour) {
        TermPen pen = s->pen;
        std::string o;
        runSteps(s, &pen, f, sc, steps, byColour, have ? best.size() : SIZE_MAX, o);
        if (have && o.size() >= best.size()) return;
        best = std::move(o);
        bestPen = pen;
        have = true;
    };
    RowMatcher matches(s, f);
    std::vector<Scroll> choices = scrollChoices(s, f, findScroll(f, matches));
    std::rotate(choices.begin(), choices.begin() + 1, choices.end());  // no move last: it is seldom best
    for (const Scroll& sc : eraseChoices(s, f, matches)) choices.push_back(sc);
    for (const Scroll& sc : choices) {
        std::vector<int> steps = stepsFor(s, f, sc, matches);
        if (steps.size() > kPlanSteps) {
            tryPlan(sc, steps, true);
            continue;
        }
        do {  // the steps start sorted: the move, then the rows from the top
            if (stepsValid(sc, steps)) tryPlan(sc, steps, false);
        } while (std::next_permutation(steps.begin(), steps.end()));
    }
    out += best;
    s->pen = bestPen;
    s->shown = f.cells;
    s->known.assign(s->shown.size(), 1);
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
    if (f.cols != s->frameCols || f.rows != s->frameRows || left != s->left || top != s->top || !s->notice.empty()) {
        clearTerminal(s, out);
        s->notice.clear();
        s->frameCols = f.cols;
        s->frameRows = f.rows;
        s->left = left;
        s->top = top;
        s->shown.assign(f.cells.size(), TermCell{U' ', TERM_DEFAULT, TERM_DEFAULT, 0});
        s->known.assign(f.cells.size(), 1);
    }
    size_t start = out.size();
    drawPalette(s, f, out);
    drawChanges(s, f, out);
    // Between draws other output may come (a bell, a palette change):
    // rely on a cursor waiting to wrap only within one draw.
    if (s->pen.curCol == s->cols) s->pen.curCol = s->pen.curRow = -1;
    // A large update is shown at once where the terminal can hold its
    // display for it (synchronized output; others ignore the mode).
    if (out.size() - start > kSynchronizedFrom) {
        out.insert(start, "\x1b[?2026h");
        out += "\x1b[?2026l";
    }
}

void termScreenNotice(TermScreen* s, const std::string& text, std::string& out) {
    if (s->notice == text) return;
    clearTerminal(s, out);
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
        out += cup(std::max(0, (width - int(lines[k].size())) / 2), top + int(k)) + lines[k];
    }
    out += "\x1b[?25l";
    s->pen.cursorState = 0;
    s->pen.curCol = s->pen.curRow = -1;
}
