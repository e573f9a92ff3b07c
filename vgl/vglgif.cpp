// vglgif: reads one GIF picture into a pixel buffer and a palette.
//
// The reader takes one fixed layout: signature and version, the logical
// screen descriptor, a colour table of 256 entries, one image descriptor, the
// LZW code size and the image data. No flag byte is looked at and no
// extension block is skipped. Pixels are stored one after another from
// buffer[0] in the order the data decode, with no stride and no clipping.
//
// The decoder meets files made by anyone, so it keeps its own bounds: it
// stops, keeping the pixels stored so far, when the data end before the end
// code, when a code is above the next free slot of the string table, or when
// the buffer (width times height bytes, at most one 64 KB segment) is full.
#include <cstring>

#include "pc/machine.h"
#include "vgl/vgl.h"
#include "vgl/vglgifmem.h"

namespace {

// Byte positions of the fixed header.
enum {
    SIGNATURE_BYTES = 6,  // "GIF" and a version that is not examined
    PALETTE_AT = 13,
    WIDTH_AT = 786,
    HEIGHT_AT = 788,
    HEADER_ONLY_BYTES = 790,  // through the height
    SIZE_AT = 791,            // LZW minimum code size
    HEADER_BYTES = 792,
};

enum {
    TABLE_ENTRIES = 4097,  // codes of up to 12 bits, and one past the last
    MAX_CODE_SIZE = 12,
    MAX_PIXELS = 65536,  // the buffer is addressed as one segment
};

// Where the file's bytes come from: the open file, or a block in memory.
struct Source {
    PcFile* fp;  // open only during vglGif
    const uint8_t* at;
    const uint8_t* end;
};
Source src;

size_t take(void* dst, size_t n) {
    if (src.fp) return pcRead(src.fp, dst, n);
    n = n < size_t(src.end - src.at) ? n : size_t(src.end - src.at);
    std::memcpy(dst, src.at, n);
    src.at += n;
    return n;
}

int take_byte() {
    uint8_t b;
    return take(&b, 1) ? b : -1;
}

// The image data come in sub-blocks of up to 255 bytes, each after a length
// byte; they end at a zero-length one. They are gathered into byte_buff so
// that codes can be taken from whole words.
uint8_t byte_buff[4096];
int data_ended;  // the zero-length sub-block or the end of the file has come

const uint32_t code_mask[MAX_CODE_SIZE + 1] = {
    0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F, 0x003F,
    0x007F, 0x00FF, 0x01FF, 0x03FF, 0x07FF, 0x0FFF,
};

// The string table. Every string of the table is the string of an earlier
// code followed by the first pixel of the code decoded after it, and both of
// those were written side by side: so the string of code k is kept as the
// place in the output where it begins, prefix[k], and it runs to
// prefix[k + 1] inclusive. While the table grows, prefix[slot] is where the
// string of the code just decoded begins. Strings are then copied from the
// pixels already stored instead of being walked down a chain of codes, so
// no chain can lead into an entry not yet filled and no string can outgrow a
// stack: checking each code against slot is all the table needs.
// A stack and a suffix table are not needed that way; they are still taken
// from the heap, before prefix, because the program's heap is planned around
// a picture needing 16,388 bytes in these three blocks (the gallery frees the
// document pool for them, and a heap without room ends the program).
uint8_t* stack;
uint8_t* suffix;
uint16_t* prefix;

// A stream that does not begin with a clear code gets its first entry from
// "previous code 0": pixel 0 followed by the first pixel decoded. That pixel
// 0 was never stored; it is taken as sitting just before buffer[0], a
// position that wraps to this value in the 16-bit table.
constexpr uint16_t BEFORE_BUFFER = 0xFFFF;

// The bit reader, kept by the decoding loop in registers. Codes are packed
// least significant bit first.
struct Reader {
    uint64_t b1;             // data bits being taken apart, the next one lowest
    int16_t nbits_left;      // how many of them are not yet used; above those,
                             // b1 holds zeros or the bits that follow
    const uint8_t* pbytes;   // the next byte of byte_buff not yet in b1
    int16_t navail_bytes;    // bytes of byte_buff from pbytes on
};

// The bytes of byte_buff not yet merged into b1.
struct Unread {
    const uint8_t* pbytes;
    int16_t navail_bytes;
};

// Moves the bytes not yet taken to the front of byte_buff and appends
// sub-blocks while a whole one fits and the data go on. A sub-block cut
// short by the end of the file keeps what it has. Kept out of the decoding
// loop, and given only what it changes, so that the loop's reader stays in
// registers.
[[gnu::noinline]] Unread gather(Unread rest) {
    std::memmove(byte_buff, rest.pbytes, size_t(rest.navail_bytes));
    Unread r = {byte_buff, rest.navail_bytes};
    while (!data_ended && r.navail_bytes <= int(sizeof byte_buff) - 255) {
        int length = take_byte();
        if (length <= 0) {
            data_ended = 1;
            break;
        }
        size_t got = take(byte_buff + r.navail_bytes, size_t(length));
        r.navail_bytes = int16_t(r.navail_bytes + int(got));
    }
    return r;
}

// Fills b1 from the next eight bytes, of which it takes the whole ones that
// fit; the rest land above nbits_left, where they are the bits that follow.
inline void merge_word(Reader& r) {
    uint64_t word;
    std::memcpy(&word, r.pbytes, 8);
    r.b1 |= word << r.nbits_left;
    int taken = (63 - r.nbits_left) >> 3;
    r.pbytes += taken;
    r.navail_bytes = int16_t(r.navail_bytes - taken);
    r.nbits_left = int16_t(r.nbits_left + 8 * taken);
}

// Fewer than eight bytes gathered: gathers more, or at the end of the data
// takes the last ones one at a time.
inline void refill(Reader& r) {
    if (!data_ended) {
        Unread more = gather({r.pbytes, r.navail_bytes});
        r.pbytes = more.pbytes;
        r.navail_bytes = more.navail_bytes;
    }
    if (r.navail_bytes >= 8) {
        merge_word(r);
        return;
    }
    for (; r.navail_bytes > 0 && r.nbits_left <= 56; r.navail_bytes--) {
        r.b1 |= uint64_t(*r.pbytes++) << r.nbits_left;
        r.nbits_left = int16_t(r.nbits_left + 8);
    }
}

// The next code of curr_size bits, or -1 when the data end first.
inline int get_next_code(Reader& r, int16_t curr_size) {
    if (r.nbits_left < curr_size) {
        if (r.navail_bytes >= 8) {
            merge_word(r);
        } else {
            refill(r);
            if (r.nbits_left < curr_size) return -1;
        }
    }
    int ret = int(r.b1 & code_mask[curr_size]);
    r.b1 >>= curr_size;
    r.nbits_left = int16_t(r.nbits_left - curr_size);
    return ret;
}

// Copies `length` pixels from out[from] to out[pos] one by one, so that a
// source that runs into the pixels being written repeats them, and stops at
// out[limit - 1]. From BEFORE_BUFFER the string is pixel 0 and buffer[0].
// Returns the new pos.
uint32_t copy_exact(uint8_t* out, uint32_t pos, uint32_t limit, uint32_t from, uint32_t length) {
    if (from == BEFORE_BUFFER) {
        out[pos++] = 0;
        from = 0;
        length = 1;
    }
    uint32_t end = limit - pos < length ? limit : pos + length;
    while (pos < end) out[pos++] = out[from++];
    return end;
}

// Sixteen pixels moved as one.
struct Chunk {
    uint64_t lo, hi;
};

inline Chunk load(const uint8_t* p) {
    Chunk c;
    std::memcpy(&c, p, 16);
    return c;
}

inline void store(uint8_t* p, Chunk c) { std::memcpy(p, &c, 16); }

// Copies 2 * sizeof(T) or fewer bytes, at least sizeof(T), as two words
// that overlap in the middle, both read before either is written.
template <typename T>
inline void copy_pair(uint8_t* dst, const uint8_t* src, uint32_t length) {
    T head, tail;
    std::memcpy(&head, src, sizeof(T));
    std::memcpy(&tail, src + length - sizeof(T), sizeof(T));
    std::memcpy(dst, &head, sizeof(T));
    std::memcpy(dst + length - sizeof(T), &tail, sizeof(T));
}

// Copies out[from, from + length) to out[pos], 2 <= length, a whole word at
// a time and writing nothing outside the destination (nor reading it, which
// would wait for the pixels just stored). The source ends before pos, but
// for the repeated last pixel of a code equal to slot, which the caller sets.
inline void copy_string(uint8_t* out, uint32_t pos, uint32_t from, uint32_t length) {
    uint8_t* dst = out + pos;
    const uint8_t* src = out + from;
    if (length <= 16) {
        if (length >= 8) copy_pair<uint64_t>(dst, src, length);
        else if (length >= 4) copy_pair<uint32_t>(dst, src, length);
        else copy_pair<uint16_t>(dst, src, length);
        return;
    }
    Chunk tail = load(src + length - 16);
    for (uint32_t i = 0; i + 16 < length; i += 16) store(dst + i, load(src + i));
    store(dst + length - 16, tail);
}

// Decodes the image data into out[0, limit). Returns at the end code, when
// the buffer is full, when the data end, or at a code above slot.
void decode(uint8_t* out, uint32_t limit, int size) {
    const int16_t clear = int16_t(1 << size), ending = int16_t(clear + 1), newcodes = int16_t(clear + 2);
    int16_t curr_size = int16_t(size + 1), slot = newcodes, top_slot = int16_t(1 << curr_size);
    // Read once: as far as the compiler knows, any pixel stored could change
    // the global pointer.
    uint16_t* const string_at = prefix;
    Reader reader = {0, 0, byte_buff, 0};
    data_ended = 0;
    string_at[newcodes] = BEFORE_BUFFER;

    uint32_t pos = 0;
    while (pos < limit) {
        const uint32_t at = pos;
        int c = get_next_code(reader, curr_size);
        if (unsigned(c) < unsigned(clear)) {
            out[pos++] = uint8_t(c);
        } else if (unsigned(c - newcodes) <= unsigned(slot - newcodes)) {
            // A code equal to slot is the string of the code just decoded
            // and its first pixel again. The string from BEFORE_BUFFER takes
            // the exact path.
            uint32_t from = string_at[c];
            uint32_t length = (c == slot ? pos : string_at[c + 1]) - from + 1;
            if (from < pos && length <= limit - pos) {
                copy_string(out, pos, from, length);
                if (c == slot) out[pos + length - 1] = out[from];
                pos += length;
            } else {
                pos = copy_exact(out, pos, limit, from, length);
            }
        } else if (c == clear) {
            // A run of clear codes counts as one. The code after it makes no
            // entry; one that is not below slot stands for pixel 0.
            curr_size = int16_t(size + 1);
            slot = newcodes;
            top_slot = int16_t(1 << curr_size);
            do c = get_next_code(reader, curr_size);
            while (c == clear);
            if (c < 0 || c == ending) return;
            if (c >= slot) c = 0;
            string_at[newcodes] = uint16_t(pos);
            out[pos++] = uint8_t(c);
            continue;
        } else {
            return;  // the end code, a code above slot, or the data ended
        }
        // The new entry runs from string_at[slot] to where this code's string
        // began. At 4096 codes the table is full and stays as it is until
        // the next clear code.
        if (slot < top_slot) {
            string_at[++slot] = uint16_t(at);
            if (slot == top_slot && curr_size < MAX_CODE_SIZE) {
                top_slot = int16_t(top_slot << 1);
                curr_size++;
            }
        }
    }
}

// Takes one table from the heap; without it the program cannot go on.
void* heap_table(size_t bytes) {
    void* block = pcMalloc(bytes);
    if (!block) pcExit(2);
    return block;
}

uint16_t word_at(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

int read_gif(uint8_t* buffer, int8_t* pal, int16_t* width, int16_t* height) {
    // A file that ends inside the header reads as if zeros followed, and
    // fails once the header is used.
    uint8_t header[HEADER_BYTES] = {};
    size_t got = take(header, buffer ? HEADER_BYTES : HEADER_ONLY_BYTES);
    if (got < SIGNATURE_BYTES || std::memcmp(header, "GIF", 3) != 0) return 0;
    if (pal) {
        for (int k = 0; k < 768; k++) pal[k] = int8_t(header[PALETTE_AT + k] >> 2);
    }
    uint16_t w = word_at(header + WIDTH_AT), h = word_at(header + HEIGHT_AT);
    if (width) *width = int16_t(w);
    if (height) *height = int16_t(h);
    if (!buffer) return got == HEADER_ONLY_BYTES;
    int size = header[SIZE_AT];
    if (got < HEADER_BYTES || size < 2 || size > 9) return 0;

    stack = static_cast<uint8_t*>(heap_table(TABLE_ENTRIES));
    suffix = static_cast<uint8_t*>(heap_table(TABLE_ENTRIES));
    prefix = static_cast<uint16_t*>(heap_table(TABLE_ENTRIES * sizeof(uint16_t)));

    uint32_t pixels = uint32_t(w) * h;
    decode(buffer, pixels < uint32_t(MAX_PIXELS) ? pixels : uint32_t(MAX_PIXELS), size);

    pcFree(stack);
    pcFree(suffix);
    pcFree(prefix);
    return 1;
}

}  // namespace

int vglGif(const char* file, uint8_t* buffer, int8_t* pal, int16_t* width, int16_t* height) {
    src = {pcOpen(file, 0), nullptr, nullptr};
    if (!src.fp) return 0;
    int result = read_gif(buffer, pal, width, height);
    pcClose(src.fp);
    src.fp = nullptr;
    return result;
}

int vglGifMemory(const uint8_t* data, size_t bytes, uint8_t* buffer, int8_t* pal, int16_t* width, int16_t* height) {
    src = {nullptr, data, data + bytes};
    return read_gif(buffer, pal, width, height);
}
