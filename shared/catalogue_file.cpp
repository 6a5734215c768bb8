/*
 * Reads and writes the catalogue as tagged records, with one table tying each list's tag to its
 * member and its layout. Reading takes a tag, finds it in the table and fills the matching list;
 * writing walks the same table from top to bottom. Both directions therefore change together when
 * a row does. The file position is the only state carried from one record to the next, so each
 * reader must consume exactly what its record holds.
 */
#include "catalogue_file.h"

#include <vector>

#include "record_file.h"

namespace {

constexpr const char* PATH_TAG = "PATH";

struct ListRecord {
    CatalogueRecord record;
    const char* tag;
    // A pointer to member, so one row serves whichever catalogue is being read or written.
    CatalogueList Catalogue::*list;
    bool paired;
};
// The order here is the order of writing; reading accepts the lists in any order. Tags are
// compared exactly, so changing a spelling stops existing files from matching.
constexpr ListRecord LISTS[] = {
    {CatalogueRecord::BACK, "[back]", &Catalogue::backNames, false},
    {CatalogueRecord::BLOCKS, "[blocks]", &Catalogue::blockNames, false},
    {CatalogueRecord::BADDIES, "[bad]", &Catalogue::baddieNames, true},
    {CatalogueRecord::COINS, "[coins]", &Catalogue::coinNames, false},
    {CatalogueRecord::ENERGY, "[energy]", &Catalogue::energyNames, false},
    {CatalogueRecord::MUSIC, "[midi]", &Catalogue::musicNames, true},
    {CatalogueRecord::BACKDROPS, "[backround]", &Catalogue::backdropNames, false},
};

// n, then n names (and a number after each when paired); names past the table are read
// over.
void readList(RecordFile& file, CatalogueList& list, bool paired) {
    list = CatalogueList{};
    const int n = readInteger(file);
    for (int i = 1; i <= n; ++i) {
        std::string name = readText(file);
        int16_t number = paired ? readInteger(file) : 0;
        // Skips only after the name and its number are read. With n = 120, 100 entries are kept
        // and the other 20 are still consumed.
        if (i > CATALOGUE_ENTRIES) continue;
        list.names.at(i) = std::move(name);
        list.numbers.at(i) = number;
        list.count = i;
    }
}

}  // namespace

CatalogueRecord readCatalogueRecord(RecordFile& file, Catalogue& catalogue) {
    const std::string tag = readText(file);
    if (tag == PATH_TAG) {
        catalogue.tileDir = readText(file);
        catalogue.spriteDir = readText(file);
        catalogue.backdropDir = readText(file);
        catalogue.musicDir = readText(file);
        return CatalogueRecord::PATH;
    }
    for (const ListRecord& l : LISTS) {
        if (tag != l.tag) continue;
        readList(file, catalogue.*l.list, l.paired);
        return l.record;
    }
    // Only the tag has been consumed, so the next call takes whatever follows it as a tag.
    return CatalogueRecord::OTHER;
}

Catalogue readCatalogueFile(RecordFile& file) {
    Catalogue catalogue;
    // Unknown and repeated records count towards the eight as well.
    for (int record = 1; record <= CATALOGUE_RECORDS; ++record) readCatalogueRecord(file, catalogue);
    return catalogue;
}

void writeCatalogueFile(RecordFile& file, const Catalogue& catalogue) {
    writeRecord(file, {std::string(PATH_TAG), catalogue.tileDir, catalogue.spriteDir, catalogue.backdropDir,
                       catalogue.musicDir});
    for (const ListRecord& l : LISTS) {
        const CatalogueList& list = catalogue.*l.list;
        std::vector<RecordItem> items;
        items.emplace_back(std::in_place_type<std::string>, l.tag);
        items.emplace_back(std::in_place_type<Integer>, Integer{static_cast<int16_t>(list.count)});
        for (int i = 1; i <= list.count; ++i) {
            items.emplace_back(std::in_place_type<std::string>, list.names.at(i));
            if (l.paired) items.emplace_back(std::in_place_type<Integer>, Integer{list.numbers.at(i)});
        }
        writeRecord(file, items);
    }
}

// Entries are numbered from 1, so count is raised first and then indexes the new one. A full list
// is left unchanged.
bool addCatalogueEntry(CatalogueList& list, const std::string& name, int16_t number) {
    if (list.count >= CATALOGUE_ENTRIES) return false;
    list.count += 1;
    list.names.at(list.count) = name;
    list.numbers.at(list.count) = number;
    return true;
}
