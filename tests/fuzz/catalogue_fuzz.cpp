// Random "files.lib": the editor's eight records never fill a list past its table, and
// a catalogue read whole writes and reads back the same.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "fuzz_text.h"
#include "shared/catalogue_file.h"
#include "shared/record_file.h"

namespace {

// Puts the four folders and the counted entries of the lists into one string, so that two
// catalogues compare with ==. Entries start at 1, and whatever lies past a list's count plays no
// part.
std::string shown(const Catalogue& c) {
    std::string text = c.tileDir + "|" + c.spriteDir + "|" + c.backdropDir + "|" + c.musicDir;
    for (const CatalogueList* list : {&c.backNames, &c.blockNames, &c.baddieNames, &c.coinNames, &c.energyNames,
                                      &c.musicNames, &c.backdropNames}) {
        text += "\n" + std::to_string(list->count) + ":";
        for (int i = 1; i <= list->count; ++i) text += list->names.at(i) + "=" + std::to_string(list->numbers.at(i)) + ";";
    }
    return text;
}

// Works on a copy and gives the catalogue as it should come back from a file: asWritten turns a
// name like a"b into a'b, and numbers that are not stored become 0. Baddie and music numbers stay
// as read, so the round trip checks them.
Catalogue normalised(Catalogue c) {
    for (std::string* text : {&c.tileDir, &c.spriteDir, &c.backdropDir, &c.musicDir}) *text = asWritten(*text);
    for (CatalogueList* list : {&c.backNames, &c.blockNames, &c.baddieNames, &c.coinNames, &c.energyNames, &c.musicNames,
                                &c.backdropNames})
        for (int i = 1; i <= list->count; ++i) list->names.at(i) = asWritten(list->names.at(i));
    // Only the paired lists carry their numbers.
    for (CatalogueList* list : {&c.backNames, &c.blockNames, &c.coinNames, &c.energyNames, &c.backdropNames})
        for (int i = 1; i <= list->count; ++i) list->numbers.at(i) = 0;
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string data = inputBytes(bytes, size);
    RecordFile file = recordFileFromData(data);
    Catalogue catalogue;
    try {
        catalogue = readCatalogueFile(file);
    } catch (const BasicError&) {
        // Refusing random bytes is a proper outcome, so there is nothing left to check.
        return 0;
    }
    for (const CatalogueList* list : {&catalogue.backNames, &catalogue.blockNames, &catalogue.baddieNames,
                                      &catalogue.coinNames, &catalogue.energyNames, &catalogue.musicNames,
                                      &catalogue.backdropNames})
        require(list->count >= 0 && list->count <= CATALOGUE_ENTRIES, "a list stays within its table");
    // The bound above is checked for every catalogue read; only the round trip is skipped for data
    // with NUL bytes.
    if (holdsNul(data)) return 0;
    RecordFile out = recordFileInMemory();
    writeCatalogueFile(out, catalogue);
    RecordFile back = recordFileFromData(out.data);
    try {
        require(shown(readCatalogueFile(back)) == shown(normalised(catalogue)), "a catalogue written reads back as it was");
    } catch (const BasicError&) {
        // Here a BasicError is a finding, unlike above, because the bytes come from
        // writeCatalogueFile itself.
        fuzzFinding("what the writer wrote does not read back");
    }
    return 0;
}
