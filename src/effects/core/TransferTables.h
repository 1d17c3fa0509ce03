// The transfer tables of the colour-correction and equalize previews: 256 entries per channel that the
// display shows the document through while a dialog is open. The tables are made here; the record
// that points at them belongs to the picture model, which the display reads.
#pragma once

#include <cstdint>

// The tables, each 256 bytes; null until setup_transfer_tables has run.
extern uint8_t*& transfer_table_red;
extern uint8_t*& transfer_table_green;
extern uint8_t*& transfer_table_blue;
extern uint8_t*& transfer_table_alpha;
// True while the tables are the identity; a dialog that fills them clears it.
extern bool& unity_transfer;

// Makes the tables (the identity) unless they exist; false when memory for them cannot be had.
bool setup_transfer_tables();
// Resets the tables to the identity.
void set_unity_transfer();
// Gives the tables back (at quit); the display then shows every pixel unchanged.
void dispose_transfer_tables();

// Maps red, green and blue of `count` pixels through their tables; dst's top byte is not
// written. src and dst may be the same row.
void transfer_pixels(const uint32_t* src, uint32_t* dst, short count);
// Maps the top byte (transparency or selection) through the alpha table; the colour is not written.
void transfer_mask(const uint32_t* src, uint32_t* dst, short count);
// Maps the top byte through `table` in place: a mask channel's values as the effect rows carry them.
void transfer_top_byte(uint32_t* row, short count, const uint8_t* table);
