// SPDX-License-Identifier: MIT
// The document viewer: the line pool, its loader and the pager.
#pragma once

#include <cstddef>
#include <cstdint>

// The line pool: a buffer for each line of a document.
constexpr int16_t LIST_POOL_LINES = 550;
constexpr size_t LIST_LINE_BUFFER = 86;  // bytes of a line's buffer

extern int16_t MaxFileSize;  // LIST_POOL_LINES
extern char* filebuf[LIST_POOL_LINES];  // line buffers while the pool is allocated

int load_filebuf();
int Free_file();
int16_t Getfile(char** filebuf, const char* filename);
// As Getfile, but -1 when the file cannot be opened.
int16_t Load_document(char** filebuf, const char* filename);
int initfilebuf(char** filebuf);
int list(const char* txtfile, char** filebuf);
int Draw_buffer(char** filebuf, const char* filename, int16_t linecount);
// As list, but opens the document at the first match of `words`, where F3
// goes on from.
int List_found(const char* txtfile, char** filebuf, const char* words);
