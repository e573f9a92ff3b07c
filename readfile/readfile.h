// SPDX-License-Identifier: MIT
// The application shell: start-up, the intro page, the menus and the gallery.
#pragma once

#include <cstdint>

struct MenuView;

extern int8_t Palette[768];  // the colours of the last decoded picture

int Intro_Page();
int Getcommands(const char** commands, int16_t titlelength);
// The catalogue's menu and gallery of index `menu` (Current_catalogue().menus).
int Show_menu(int16_t menu);
int Images(int16_t gallery);
// What Enter does on `entry` of a document menu: opens its document, menu
// or gallery, then repaints; 0 on the entry that ends the menu (back, quit).
int Enter_entry(const MenuView& menu, int16_t entry);
