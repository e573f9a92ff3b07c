// The document viewer: the line pool, its loader and the pager.
#pragma once

#include <cstdint>

extern int16_t MaxFileSize;  // 550 lines
extern char* filebuf[550];   // 86-byte line buffers while the pool is allocated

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
