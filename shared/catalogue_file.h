#pragma once
// "files.lib", the editor's catalogue of the pictures and music a room may use: a PATH
// record with four folders, then lists of names, each its own record. The editor reads
// exactly eight records; the demo builder writes them.
#include <cstdint>
#include <string>

#include "platform/table.h"

struct RecordFile;

inline constexpr int CATALOGUE_RECORDS = 8;
// Entries kept per list; a longer list is read over so the file stays in step.
inline constexpr int CATALOGUE_ENTRIES = 100;

// Names, and for baddies and music the number beside each (a baddie's frame count, not
// used by the editor; a tune's repeat period).
struct CatalogueList {
    int count = 0;
    Table<std::string, CATALOGUE_ENTRIES> names;
    Table<int16_t, CATALOGUE_ENTRIES> numbers;
};

struct Catalogue {
    std::string tileDir, spriteDir, backdropDir, musicDir;
    CatalogueList backNames, blockNames, baddieNames, coinNames, energyNames, musicNames, backdropNames;
};

enum class CatalogueRecord { PATH, BACK, BLOCKS, BADDIES, COINS, ENERGY, MUSIC, BACKDROPS, OTHER };

// One record: its tag and what follows it (a list met again replaces the one before; a
// tag of no record is the record alone). Returns which record it was.
CatalogueRecord readCatalogueRecord(RecordFile& file, Catalogue& catalogue);
// The eight records, without testing for the end of the file.
Catalogue readCatalogueFile(RecordFile& file);
// PATH, then the seven lists (back, blocks, baddies, coins, energy, music, backdrops),
// each list on one line.
void writeCatalogueFile(RecordFile& file, const Catalogue& catalogue);

// Appends a name (and its number) to a list; false when the list is full.
bool addCatalogueEntry(CatalogueList& list, const std::string& name, int16_t number = 0);
