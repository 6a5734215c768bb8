/*
 * Checks that a catalogue, four directory names and seven lists, keeps its contents through
 * writing and reading, and that odd records are read without losing the place in the file. The
 * catalogue is written to a record file in memory, its bytes are compared, and the same bytes are
 * read back. The other tests feed text of their own to readCatalogueRecord, which takes one record
 * per call, so the order of calls follows the order of the records. Lists and whole catalogues are
 * compared as flat text.
 */
#include "shared/catalogue_file.h"

#include <gtest/gtest.h>

#include "shared/record_file.h"

namespace {

std::string written(const Catalogue& catalogue) {
    RecordFile out = recordFileInMemory();
    writeCatalogueFile(out, catalogue);
    return out.data;
}

// The lists as "name:number name:number ..." for comparing.
std::string shown(const CatalogueList& list) {
    std::string text = std::to_string(list.count);
    // Entries count from 1. An entry added without a number shows 0, so a list of two reads "2 y:0
    // z:0".
    for (int i = 1; i <= list.count; ++i) text += " " + list.names.at(i) + ":" + std::to_string(list.numbers.at(i));
    return text;
}

std::string shown(const Catalogue& c) {
    return c.tileDir + "|" + c.spriteDir + "|" + c.backdropDir + "|" + c.musicDir + "|" + shown(c.backNames) + "|" +
           shown(c.blockNames) + "|" + shown(c.baddieNames) + "|" + shown(c.coinNames) + "|" + shown(c.energyNames) +
           "|" + shown(c.musicNames) + "|" + shown(c.backdropNames);
}

TEST(CatalogueFile, ReadsBackAsItWasWritten) {
    Catalogue c;
    c.tileDir = "lib\\gfx\\";
    c.spriteDir = "lib\\sprites\\";
    c.backdropDir = "backdrop\\";
    c.musicDir = "music\\";
    addCatalogueEntry(c.backNames, "grass");
    addCatalogueEntry(c.blockNames, "brick");
    addCatalogueEntry(c.blockNames, "stone");
    // Of the lists filled here, baddies and music carry a number after each name in the file. The
    // energy list gets no entry, so its record is the tag and a count of 0.
    addCatalogueEntry(c.baddieNames, "bat", 4);
    addCatalogueEntry(c.coinNames, "coin");
    addCatalogueEntry(c.musicNames, "dusk", 70);
    addCatalogueEntry(c.backdropNames, "cave");
    const std::string text = written(c);
    // A backslash just before a closing quote is plain text in this format and does not escape the
    // quote. The tag "[backround]" must keep this spelling to match.
    EXPECT_EQ(text,
              "\"PATH\",\"lib\\gfx\\\",\"lib\\sprites\\\",\"backdrop\\\",\"music\\\"\r\n"
              "\"[back]\",1,\"grass\"\r\n\"[blocks]\",2,\"brick\",\"stone\"\r\n\"[bad]\",1,\"bat\",4\r\n"
              "\"[coins]\",1,\"coin\"\r\n\"[energy]\",0\r\n\"[midi]\",1,\"dusk\",70\r\n\"[backround]\",1,\"cave\"\r\n");
    RecordFile file = recordFileFromData(text);
    EXPECT_EQ(shown(readCatalogueFile(file)), shown(c));
    EXPECT_TRUE(atEnd(file));
}

TEST(CatalogueFile, EachRecordSaysWhatItWas) {
    RecordFile file = recordFileFromData("PATH,a\\,b\\,c\\,d\\\r\n[coins],1,x\r\nnote\r\n[coins],2,y,z\r\n");
    Catalogue c;
    EXPECT_EQ(readCatalogueRecord(file, c), CatalogueRecord::PATH);
    EXPECT_EQ(readCatalogueRecord(file, c), CatalogueRecord::COINS);
    EXPECT_EQ(readCatalogueRecord(file, c), CatalogueRecord::OTHER);  // a record of the tag alone
    EXPECT_EQ(readCatalogueRecord(file, c), CatalogueRecord::COINS);  // a list met again replaces it
    EXPECT_EQ(shown(c.coinNames), "2 y:0 z:0");
    EXPECT_EQ(c.musicDir, "d\\");
}

TEST(CatalogueFile, AListLongerThanItsTableIsReadOver) {
    std::string text = "\"[blocks]\"," + std::to_string(CATALOGUE_ENTRIES + 3);
    for (int i = 1; i <= CATALOGUE_ENTRIES + 3; ++i) text += ",n" + std::to_string(i);
    text += "\r\n\"[midi]\",1,\"tune\",5\r\n";
    RecordFile file = recordFileFromData(text);
    Catalogue c;
    // The first call must also take in the three names that do not fit. Otherwise the second would
    // start at a leftover name and not at "[midi]".
    readCatalogueRecord(file, c);
    readCatalogueRecord(file, c);
    EXPECT_EQ(c.blockNames.count, CATALOGUE_ENTRIES);
    EXPECT_EQ(c.blockNames.names.at(CATALOGUE_ENTRIES), "n" + std::to_string(CATALOGUE_ENTRIES));
    EXPECT_EQ(shown(c.musicNames), "1 tune:5");
    CatalogueList full = c.blockNames;
    // A full list refuses another entry and says so by returning false.
    EXPECT_FALSE(addCatalogueEntry(full, "more"));
}

}  // namespace
