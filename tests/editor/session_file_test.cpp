/*
 * Writes an editor's session to a record file held in memory and reads it into a second, fresh
 * editor, so that the values checked there have come through the records. Unlike a room file, a
 * session keeps free slots and slot positions, and it restores the chosen names. Input that is not
 * a whole session makes the reader throw BasicError.
 */
#include "editor/session_file.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "shared/record_file.h"

using namespace editor;

TEST(Session, ComesBackAsItWasWrittenFreeSlotsAndAll) {
    EditorFixture f;
    Editor& e = *f.editor;
    e.choice.blocks.count = 2;
    e.choice.blocks.names.at(1) = "brick";
    e.choice.blocks.names.at(2) = "stone";
    e.choice.coins.count = 1;
    e.choice.coins.names.at(1) = "gold \"bar\"";  // written as the record writer writes texts
    e.choice.baddieKindCount = 2;
    e.choice.baddieKinds.at(1).name = "bat";
    e.choice.baddieKinds.at(2).name = "imp";
    // The last slot is used here and in other tables below, so that a table cut short or packed
    // together would show.
    e.room.blocks.at(BLOCK_SLOTS) = {-1, 300, 200, 2};
    e.room.blocks.at(3) = {0, 45, 100, 1};  // freed, where the next block starts
    e.room.backItems.at(BACK_SLOTS) = {-1, -5, 7, 2};
    e.room.coins.at(1) = {-1, 1, 2, 1, -250};
    e.room.energyItems.at(ENERGY_SLOTS) = {-1, 4, 4, 4, 300};
    Baddie& b = e.room.baddies.at(BADDIE_SLOTS);
    b = Baddie{-1, 10, 20, 8, -300, -1, -1, 4, 3, -32, -32, 320, 200, 2, 9, 200};
    e.room.backdropName = "dusk";
    // Index 0 with a name set is a song without a place in the catalogue, so the name must be
    // stored itself and not looked up from the index.
    e.room.musicIndex = 0;
    e.room.musicPeriod = 70;
    e.room.musicName = "storm";
    e.room.hasEdges = true;
    e.room.edges = edgeSectionOf({std::vector<EdgeOpening>{{120, 168}}, {}, {{1, 2}, {3, 4}}, {}});
    e.place = RoomPlace{3, 2, "rooms\\room0302.dat"};
    e.tryX = 45;
    e.tryY = 160;
    e.baddieKind = 2;
    e.backdropEntry = 3;
    // Differs from the room's own backdrop, dusk, so mixing up the two would show.
    e.shownBackdrop = "lake";

    RecordFile out = recordFileInMemory();
    writeSession(out, e);
    EditorFixture g;
    Editor& r = *g.editor;
    RecordFile in = recordFileFromData(out.data);
    readSession(in, r);
    // The reader must use up exactly what the writer wrote; anything left over means that the two
    // no longer agree on the fields.
    EXPECT_TRUE(atEnd(in));
    EXPECT_EQ(r.choice.blocks.count, 2);
    EXPECT_EQ(r.choice.blocks.names.at(2), "stone");
    EXPECT_EQ(r.choice.coins.names.at(1), "gold 'bar'");
    EXPECT_EQ(r.choice.baddieKindCount, 2);
    EXPECT_EQ(r.choice.baddieKinds.at(2).name, "imp");
    EXPECT_EQ(r.room.blocks.items, e.room.blocks.items);
    EXPECT_EQ(r.room.backItems.items, e.room.backItems.items);
    EXPECT_EQ(r.room.coins.items, e.room.coins.items);
    EXPECT_EQ(r.room.energyItems.items, e.room.energyItems.items);
    EXPECT_EQ(r.room.baddies.items, e.room.baddies.items);
    EXPECT_EQ(r.room.backdropName, "dusk");
    EXPECT_EQ(r.room.musicPeriod, 70);
    EXPECT_EQ(r.room.musicName, "storm");
    EXPECT_TRUE(r.room.hasEdges);
    EXPECT_EQ(r.room.edges, e.room.edges);
    EXPECT_EQ(r.place.fileName, "rooms\\room0302.dat");
    EXPECT_EQ(r.place.column, 3);
    EXPECT_EQ(r.tryY, 160);
    EXPECT_EQ(r.baddieKind, 2);
    EXPECT_EQ(r.backdropEntry, 3);
    EXPECT_EQ(r.shownBackdrop, "lake");
}

TEST(Session, AFileOfAnotherKindOrCutShortIsRefused) {
    EditorFixture f;
    RecordFile out = recordFileInMemory();
    writeSession(out, *f.editor);
    // In turn a text with another tag, a session cut at half its bytes, and an empty one; the size
    // in the failure message tells them apart.
    for (const std::string& text : {std::string("\"[edges]\"\r\n"), out.data.substr(0, out.data.size() / 2), std::string()}) {
        EditorFixture g;
        RecordFile in = recordFileFromData(text);
        EXPECT_THROW(readSession(in, *g.editor), BasicError) << text.size();
    }
}
