// SPDX-License-Identifier: MIT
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
// the buffer (width times height bytes, at most the 64,000 of a surface) is
// full. Nothing past the last pixel stored is changed.
#include <cstdio>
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

// What the fixed layout stands for in the format, for saying why a file
// does not have it: the screen descriptor's flags, the image separator and
// the image descriptor's flags.
enum {
    SCREEN_FLAGS_AT = 10,
    IMAGE_AT = 781,
    IMAGE_FLAGS_AT = 790,
    GLOBAL_TABLE = 0x80,
    TABLE_SIZE_BITS = 0x07,  // 2 << n entries
    IMAGE_SEPARATOR = 0x2C,
    EXTENSION = 0x21,
    LOCAL_TABLE = 0x80,
    INTERLACED = 0x40,
    SCREEN_WIDTH = 320,
    SCREEN_HEIGHT = 200,
};

enum {
    TABLE_ENTRIES = 4097,  // codes of up to 12 bits, and one past the last
    MAX_CODE_SIZE = 12,
    // A surface: the most that VGA memory shows and that a caller's block
    // for vglBuffer is asked to hold.
    MAX_PIXELS = 64000,
    GATHERED_BYTES = 4096,  // image data read ahead of the codes
    CHUNK = 16,             // pixels moved as one
};

// The program's heap is planned around a picture taking three tables from
// it: a string stack and a suffix table of 4,097 bytes each, then a prefix
// table of 4,097 words (16,396 bytes with the heap's block headers; the
// gallery frees the document pool to make room). This decoder needs only the
// table of words, but still holds what the other two took, as one block that
// costs as much as both (each was rounded up to even and given a 2-byte
// header), so that a heap that held a picture still does and one that did
// not still ends the program.
constexpr size_t STACK_AND_SUFFIX_BYTES = 2 * ((TABLE_ENTRIES + 1) + 2) - 2;

// Where the file's bytes come from: the open file, or a block in memory.
struct Source {
    PcFile* fp;
    const uint8_t* at;
    const uint8_t* end;
};

// Everything one decode works with, on the stack of the call that reads
// the file.
struct GifDecoder {
    Source src;
    // The image data come in sub-blocks of up to 255 bytes, each after a
    // length byte; they end at a zero-length one. They are gathered here so
    // that codes can be taken from whole words.
    uint8_t byte_buff[GATHERED_BYTES];
    int data_ended;  // the zero-length sub-block or the end of the file has come

    // The string table. Every string of the table is the string of an
    // earlier code followed by the first pixel of the code decoded after it,
    // and both of those were written side by side: so the string of code k
    // is kept as the place in the output where it begins, string_at[k], and
    // it runs to string_at[k + 1] inclusive. While the table grows,
    // string_at[slot] is where the string of the code just decoded begins.
    // Strings are copied from the pixels already stored instead of being
    // walked down a chain of codes, so no chain can lead into an entry not yet
    // filled and no string can outgrow a stack: checking each code against
    // slot is all the table needs.
    uint16_t* string_at;  // TABLE_ENTRIES words from the heap
    void* stack_and_suffix;  // held only for the heap's sake (see above)

    // Short strings are moved CHUNK bytes at a time, so the bytes after one
    // are overwritten before the codes that follow store their pixels
    // there. What the caller had in those bytes is kept here, at the same
    // offsets, and put back if the decode stops first.
    uint8_t under_chunks[MAX_PIXELS];
};

// Why the last vglGif returned 0, or null.
const char* lastError;

size_t take(Source& s, void* dst, size_t n) {
    if (s.fp) return pcRead(s.fp, dst, n);
    n = n < size_t(s.end - s.at) ? n : size_t(s.end - s.at);
    std::memcpy(dst, s.at, n);
    s.at += n;
    return n;
}

int take_byte(Source& s) {
    uint8_t b;
    return take(s, &b, 1) ? b : -1;
}

// A stream that does not begin with a clear code gets its first entry from
// "previous code 0": pixel 0 followed by the first pixel decoded. That pixel
// 0 was never stored; it is taken as sitting just before buffer[0], a
// position that wraps to this value in the 16-bit table.
constexpr uint16_t BEFORE_BUFFER = 0xFFFF;

// The bit reader, kept by the decoding loop in registers. Codes are packed
// least significant bit first. The counts are full-width ints: 16-bit ones
// cost a sign extension at every use.
struct Reader {
    uint64_t b1;            // data bits being taken apart, the next one lowest
    int nbits_left;         // how many of them are not yet used; above those,
                            // b1 holds zeros or the bits that follow
    const uint8_t* pbytes;  // the next byte of byte_buff not yet in b1
    int navail_bytes;       // bytes of byte_buff from pbytes on
};

// The bytes of byte_buff not yet merged into b1.
struct Unread {
    const uint8_t* pbytes;
    int navail_bytes;
};

// Moves the bytes not yet taken to the front of byte_buff and appends
// sub-blocks while a whole one fits and the data go on. A sub-block cut
// short by the end of the file keeps what it has. Kept out of the decoding
// loop, and given only what it changes, so that the loop's reader stays in
// registers.
[[gnu::noinline]] Unread gather(GifDecoder& d, Unread rest) {
    std::memmove(d.byte_buff, rest.pbytes, size_t(rest.navail_bytes));
    Unread r = {d.byte_buff, rest.navail_bytes};
    while (!d.data_ended && r.navail_bytes <= int(sizeof d.byte_buff) - 255) {
        int length = take_byte(d.src);
        if (length <= 0) {
            d.data_ended = 1;
            break;
        }
        r.navail_bytes += int(take(d.src, d.byte_buff + r.navail_bytes, size_t(length)));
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
    r.navail_bytes -= taken;
    r.nbits_left += 8 * taken;
}

// Fewer than eight bytes gathered: gathers more, or at the end of the data
// takes the last ones one at a time.
inline void refill(GifDecoder& d, Reader& r) {
    if (!d.data_ended) {
        Unread more = gather(d, {r.pbytes, r.navail_bytes});
        r.pbytes = more.pbytes;
        r.navail_bytes = more.navail_bytes;
    }
    if (r.navail_bytes >= 8) {
        merge_word(r);
        return;
    }
    for (; r.navail_bytes > 0 && r.nbits_left <= 56; r.navail_bytes--) {
        r.b1 |= uint64_t(*r.pbytes++) << r.nbits_left;
        r.nbits_left += 8;
    }
}

// The next code of curr_size bits (code_mask is 2 to the curr_size, less
// 1), or -1 when the data end first.
inline int get_next_code(GifDecoder& d, Reader& r, int curr_size, uint32_t code_mask) {
    if (r.nbits_left < curr_size) {
        if (r.navail_bytes >= 8) {
            merge_word(r);
        } else {
            refill(d, r);
            if (r.nbits_left < curr_size) return -1;
        }
    }
    int ret = int(uint32_t(r.b1) & code_mask);
    r.b1 >>= curr_size;
    r.nbits_left -= curr_size;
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

struct Chunk {
    uint64_t lo, hi;
};

inline Chunk load(const uint8_t* p) {
    Chunk c;
    std::memcpy(&c, p, sizeof c);
    return c;
}

inline void store(uint8_t* p, Chunk c) { std::memcpy(p, &c, sizeof c); }

// Copies out[from, from + length) to out[pos], length > CHUNK, whole chunks
// and writing nothing outside the destination. The source ends before pos.
inline void copy_long(uint8_t* out, uint32_t pos, uint32_t from, uint32_t length) {
    uint8_t* dst = out + pos;
    const uint8_t* src = out + from;
    Chunk tail = load(src + length - CHUNK);
    for (uint32_t i = 0; i + CHUNK < length; i += CHUNK) store(dst + i, load(src + i));
    store(dst + length - CHUNK, tail);
}

// Decodes the image data into out[0, limit). Returns at the end code, when
// the buffer is full, when the data end, or at a code above slot, with
// every byte from the last pixel stored on as the caller left it.
void decode(GifDecoder& d, uint8_t* out, uint32_t limit, int size) {
    const int clear = 1 << size, ending = clear + 1, newcodes = clear + 2;
    int curr_size = size + 1, slot = newcodes, top_slot = 1 << curr_size;
    uint32_t code_mask = uint32_t(top_slot - 1);
    // Read once: as far as the compiler knows, any pixel stored could change
    // what the struct holds.
    uint16_t* const string_at = d.string_at;
    uint8_t* const under = d.under_chunks;
    Reader reader = {0, 0, d.byte_buff, 0};
    d.data_ended = 0;
    string_at[newcodes] = BEFORE_BUFFER;

    // A chunk at pos reads the caller's bytes after it, up to pos + 2 * CHUNK,
    // to keep them; closer to the end, strings take the exact copy.
    const uint32_t chunk_limit = limit > 2 * CHUNK ? limit - 2 * CHUNK : 0;
    uint32_t untouched = 0;  // every byte from here on is the caller's
    uint32_t pos = 0;
    while (pos < limit) {
        const uint32_t at = pos;
        int c = get_next_code(d, reader, curr_size, code_mask);
        if (unsigned(c) < unsigned(clear)) {
            out[pos++] = uint8_t(c);  // single pixels are the commonest code of all on noise
        } else if (unsigned(c - newcodes) <= unsigned(slot - newcodes)) {
            // A code equal to slot is the string of the code just decoded
            // and its first pixel again. The string from BEFORE_BUFFER takes
            // the exact path.
            uint32_t from = string_at[c];
            uint32_t length = (c == slot ? pos : string_at[c + 1]) - from + 1;
            if (length <= CHUNK && from < pos && pos <= chunk_limit) {
                // One move whatever the length: which of the short lengths
                // comes next is what a branch would fail to predict.
                uint32_t fresh = untouched > pos ? untouched : pos;
                store(under + fresh, load(out + fresh));
                store(out + pos, load(out + from));
                untouched = pos + CHUNK;
            } else if (length > CHUNK && from < pos && length <= limit - pos) {
                copy_long(out, pos, from, length);
            } else {
                pos = copy_exact(out, pos, limit, from, length);
                goto table;
            }
            if (c == slot) out[pos + length - 1] = out[from];
            pos += length;
        } else if (c == clear) {
            // A run of clear codes counts as one. The code after it makes no
            // entry; one that is not below slot stands for pixel 0.
            curr_size = size + 1;
            slot = newcodes;
            top_slot = 1 << curr_size;
            code_mask = uint32_t(top_slot - 1);
            do c = get_next_code(d, reader, curr_size, code_mask);
            while (c == clear);
            if (c < 0 || c == ending) break;
            if (c >= slot) c = 0;
            string_at[newcodes] = uint16_t(pos);
            out[pos++] = uint8_t(c);
            continue;
        } else {
            break;  // the end code, a code above slot, or the data ended
        }
    table:
        // The new entry runs from string_at[slot] to where this code's string
        // began. At 4096 codes the table is full and stays as it is until
        // the next clear code.
        if (slot < top_slot) {
            string_at[++slot] = uint16_t(at);
            if (slot == top_slot && curr_size < MAX_CODE_SIZE) {
                top_slot <<= 1;
                code_mask = uint32_t(top_slot - 1);
                curr_size++;
            }
        }
    }
    if (untouched > pos) std::memcpy(out + pos, under + pos, untouched - pos);
}

// Takes a block from the heap; without it the program cannot go on.
void* heap_block(size_t bytes) {
    void* block = pcMalloc(bytes);
    if (!block) pcExit(PC_EXIT_OUT_OF_HEAP);
    return block;
}

uint16_t word_at(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

char faultWords[96];  // a fault's words with its numbers in them

// Where the file's descriptors and tables are not where the fixed layout
// reads them: the first such fault, or null.
const char* structure_fault(const uint8_t* data) {
    const uint8_t screen = data[SCREEN_FLAGS_AT], image = data[IMAGE_FLAGS_AT];
    if (!(screen & GLOBAL_TABLE)) return "no global colour table; the reader takes one of 256 entries";
    if ((screen & TABLE_SIZE_BITS) != TABLE_SIZE_BITS) {
        std::snprintf(faultWords, sizeof faultWords, "a colour table of %d entries; the reader takes 256",
                      2 << (screen & TABLE_SIZE_BITS));
        return faultWords;
    }
    if (data[IMAGE_AT] == EXTENSION) {
        std::snprintf(faultWords, sizeof faultWords,
                      "an extension block (label %02Xh) before the image; the reader takes none", data[IMAGE_AT + 1]);
        return faultWords;
    }
    if (data[IMAGE_AT] != IMAGE_SEPARATOR) return "no image right after the colour table";
    if (image & LOCAL_TABLE) return "a local colour table; the reader takes the global one only";
    return nullptr;
}

const char* code_size_fault(int size) {
    if (size >= 2 && size <= 9) return nullptr;
    std::snprintf(faultWords, sizeof faultWords, "an LZW code size of %d; the reader takes 2 to 9", size);
    return faultWords;
}

int read_gif(GifDecoder& d, uint8_t* buffer, int8_t* pal, int16_t* width, int16_t* height) {
    // A file that ends inside the header reads as if zeros followed, and
    // fails once the header is used.
    uint8_t header[HEADER_BYTES] = {};
    size_t got = take(d.src, header, buffer ? HEADER_BYTES : HEADER_ONLY_BYTES);
    if (got < SIGNATURE_BYTES || std::memcmp(header, "GIF", 3) != 0) {
        lastError = "not a GIF file";
        return 0;
    }
    if (pal) {
        for (int k = 0; k < 768; k++) pal[k] = int8_t(header[PALETTE_AT + k] >> 2);
    }
    if (got < (buffer ? HEADER_BYTES : HEADER_ONLY_BYTES)) {
        lastError = "the file ends inside the header";
        return 0;
    }
    int size = header[SIZE_AT];
    if (buffer && code_size_fault(size)) {
        // Mostly a file laid out otherwise, whose code size is elsewhere.
        const char* fault = structure_fault(header);
        lastError = fault ? fault : code_size_fault(size);
        return 0;
    }
    // The size is written only for a picture taken: what a file laid out
    // otherwise holds at these places means nothing.
    uint16_t w = word_at(header + WIDTH_AT), h = word_at(header + HEIGHT_AT);
    if (width) *width = int16_t(w);
    if (height) *height = int16_t(h);
    if (!buffer) return 1;

    d.stack_and_suffix = heap_block(STACK_AND_SUFFIX_BYTES);
    d.string_at = static_cast<uint16_t*>(heap_block(TABLE_ENTRIES * sizeof(uint16_t)));
    uint32_t pixels = uint32_t(w) * h;
    decode(d, buffer, pixels < uint32_t(MAX_PIXELS) ? pixels : uint32_t(MAX_PIXELS), size);
    pcFree(d.stack_and_suffix);
    pcFree(d.string_at);
    return 1;
}

}  // namespace

int vglGif(const char* file, uint8_t* buffer, int8_t* pal, int16_t* width, int16_t* height) {
    lastError = nullptr;
    GifDecoder d;
    d.src = {pcOpen(file, 0), nullptr, nullptr};
    if (!d.src.fp) {
        lastError = "cannot open the file: none of that name in the current folder, or not a regular file";
        return 0;
    }
    int result = read_gif(d, buffer, pal, width, height);
    pcClose(d.src.fp);
    return result;
}

int vglGifMemory(const uint8_t* data, size_t bytes, uint8_t* buffer, int8_t* pal, int16_t* width, int16_t* height) {
    lastError = nullptr;
    GifDecoder d;
    d.src = {nullptr, data, data + bytes};
    return read_gif(d, buffer, pal, width, height);
}

const char* vglGifError() { return lastError; }

const char* vglGifLayoutFault(const uint8_t* data, size_t bytes) {
    if (bytes < SIGNATURE_BYTES || std::memcmp(data, "GIF", 3) != 0) return "not a GIF file";
    if (bytes < HEADER_BYTES) return "the file ends inside the header";
    if (const char* fault = structure_fault(data)) return fault;
    if (data[IMAGE_FLAGS_AT] & INTERLACED) return "interlaced rows; the reader takes them in order";
    const int w = word_at(data + WIDTH_AT), h = word_at(data + HEIGHT_AT);
    if (w != SCREEN_WIDTH || h > SCREEN_HEIGHT || h == 0) {
        std::snprintf(faultWords, sizeof faultWords,
                      "%d x %d pixels; the reader shows pictures 320 wide and at most 200 high", w, h);
        return faultWords;
    }
    return code_size_fault(data[SIZE_AT]);
}
