// The defaults a book and its pages start from: the page size and resolution from the screen,
// the user's Documents folder, untitled book names, the book file extension and the default book
// parameters. Each is worked out on first use and kept for the run.
#pragma once

#include <string>

#include "sketchbook/SketchbookPersistentData.h"

// The book file type code 'QLBK' read as a signed number: the key of the book file extension.
constexpr int kSketchbookFileType = 0x514C424B;

// Monitor 0's resolution in pixels per inch.
double getMonitorDefaultDPI();
// Three quarters of the active monitor's width and height, truncated.
int getMonitorDefaultWidth();
int getMonitorDefaultHeight();
// The user's Documents folder ending with "/", made when missing; empty (and looked up again next
// time) when it cannot be had.
std::wstring const& getDocumentsFolder();
// "Sketchbook Strings|Default_Sketchbook_Format" with "{0}" the untitled counter (from 1); with
// `advance` the counter then moves on.
std::wstring getUntitledSketchbookName(bool advance);
// "." and the book file type's extension from the string table.
std::wstring getScrivelleExtension();
// The parameters of a new book: the default size and resolution, in pixels and per inch.
Vonti::Tessary::Quillard::SketchbookPersistentData& getDefaultParams();

// Forgets every cached default (a new run, or a test that changes the screen or the folders).
void resetSketchbookDefaults();
