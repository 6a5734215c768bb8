/*
 * Checks the openings in a room's four edges: typing them in, keeping them in the room's edge
 * section, saving them and drawing their marks. Edges are numbered 1 left, 2 right, 3 up and 4
 * down, both as keys and as arguments. Text goes in through an in-memory record file or typed
 * keys, and comes out as the saved section, which is compared character by character. A room
 * without openings ever set has no section, which differs from a section whose counts are zero.
 */
#include "editor/edges.h"

#include <gtest/gtest.h>

#include "editor/editor_helpers.h"
#include "editor/room_file.h"
#include "platform/pc_state.h"
#include "shared/record_file.h"

using namespace editor;

namespace {

EdgeSection sectionOf(const std::string& text) {
    RecordFile file = recordFileFromData(text);
    EdgeSection s;
    readEdgeSection(file, s);
    return s;
}

// Returns the text from the tag to the end of the file, so a comparison also fails if something is
// written after the edges. An empty result means that no section was saved.
std::string savedEdges(Editor& e, const TempDir& folder) {
    saveRoom(e);
    const std::string text = folder.read("test.dat");
    const size_t at = text.find("\"[edges]\"");
    return at == std::string::npos ? "" : text.substr(at);
}

}  // namespace

TEST(EditEdges, SetsAnOpeningPerEdgeAsTheGameReadsThem) {
    struct Case {
        const char* what;
        std::string keys;
        std::string saved;
    };
    // A digit picks the edge, then two lines give the start and end: 2, 120, 168 sets the right
    // edge. The later 200 and 230 for up replace 10 and 40. Empty lines count as 0. The pair 50
    // and 51 has no pixel between and is dropped, while -1 and 2 is kept. Both 0 and Escape leave.
    const Case cases[] = {
        {"nothing set: no section", "0", ""},
        {"the right edge", "2120\r168\r0",
         "\"[edges]\"\r\n\"left\",0\r\n\"right\",1\r\n120,168\r\n\"up\",0\r\n\"down\",0\r\n"},
        {"up and down, then up again", "310\r40\r45\r50\r3200\r230\r\x1b",
         "\"[edges]\"\r\n\"left\",0\r\n\"right\",0\r\n\"up\",1\r\n200,230\r\n\"down\",1\r\n5,50\r\n"},
        {"0 and 0 make none", "1\r\r0", "\"[edges]\"\r\n\"left\",0\r\n\"right\",0\r\n\"up\",0\r\n\"down\",0\r\n"},
        {"no pixel between is none", "150\r51\r0", "\"[edges]\"\r\n\"left\",0\r\n\"right\",0\r\n\"up\",0\r\n\"down\",0\r\n"},
        {"other keys do nothing", "x5\r2-1\r2\r0", "\"[edges]\"\r\n\"left\",0\r\n\"right\",1\r\n-1,2\r\n\"up\",0\r\n\"down\",0\r\n"},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        f.type(c.keys);
        editEdges(*f.editor);
        EXPECT_TRUE(f.allTyped()) << c.what;
        EXPECT_EQ(savedEdges(*f.editor, f.folder), c.saved) << c.what;
    }
}

TEST(SetOpenings, KeepsASectionOfFourNamesAndRebuildsAnyOtherAsTheGameTookIt) {
    struct Case {
        const char* what;
        std::string read;
        std::string after;  // once the left edge is set to 1..9
    };
    // The first section names the four edges once, so its order stays and the new opening replaces
    // both old ones on the left. The other two are rebuilt as left, right, up, down; a missing
    // edge gets 0, and of the two groups for up the later 7,8 survives.
    const Case cases[] = {
        {"four names in their own order keep it", "\"down\",1,5,6,\"up\",0,\"right\",0,\"left\",2,1,2,3,4",
         "\"down\",1\r\n5,6\r\n\"up\",0\r\n\"right\",0\r\n\"left\",1\r\n1,9\r\n"},
        {"a name twice: the last one counted", "\"up\",1,5,6,\"left\",0,\"up\",1,7,8,\"down\",0",
         "\"left\",1\r\n1,9\r\n\"right\",0\r\n\"up\",1\r\n7,8\r\n\"down\",0\r\n"},
        {"a group of no edge's name", "\"north\",\"right\",1,30,40,\"up\",0,\"down\",0",
         "\"left\",1\r\n1,9\r\n\"right\",1\r\n30,40\r\n\"up\",0\r\n\"down\",0\r\n"},
    };
    for (const Case& c : cases) {
        EditorRoom room;
        room.hasEdges = true;
        room.edges = sectionOf(c.read);
        setOpenings(room, 1, {{1, 9}});
        RecordFile out = recordFileInMemory();
        writeRoomSection(out, room.edges);
        EXPECT_EQ(out.data, "\"[edges]\"\r\n" + c.after) << c.what;
    }
}

TEST(OpeningsOf, TakesAsManyAsTheGamesTableHolds) {
    EditorRoom room;
    // Without a section the list is simply empty, whatever the edge.
    EXPECT_TRUE(openingsOf(room, 2).empty());
    room.hasEdges = true;
    // Seven pairs are given for the right edge, but the fifth, 9 and 10, is the last one kept; 11
    // to 14 are dropped.
    room.edges = sectionOf("\"left\",0,\"right\",7,1,2,3,4,5,6,7,8,9,10,11,12,13,14,\"up\",0,\"down\",0");
    EXPECT_EQ(openingsOf(room, 2).size(), static_cast<size_t>(MAX_OPENINGS));
    EXPECT_EQ(openingsOf(room, 2).back(), (EdgeOpening{9, 10}));
}

TEST(DrawEdgeMarks, MarksTheBorderWhereTheGameDoes) {
    EditorRoom room;
    room.hasEdges = true;
    // The lists stand in the order left, right, up, down. The upper opening 200 to 230 is drawn
    // from 220 to 250, and the lower one, 0 to 300, would reach 320 and is cut at 319.
    room.edges = edgeSectionOf({std::vector<EdgeOpening>{{120, 168}}, {{10, 12}}, {{200, 230}}, {{0, 300}}});
    std::array<uint8_t, 64000> picture{};
    drawEdgeMarks(picture.data(), room);
    auto at = [&](int x, int y) { return picture[static_cast<size_t>(y * 320 + x)]; };
    EXPECT_EQ(at(1, 120), OUTLINE_COLOUR);
    EXPECT_EQ(at(1, 168), OUTLINE_COLOUR);
    EXPECT_EQ(at(1, 169), 0);
    EXPECT_EQ(at(319, 11), OUTLINE_COLOUR);
    EXPECT_EQ(at(219, 1), 0);  // the upper and lower marks stand 20 pixels to the right
    EXPECT_EQ(at(220, 1), OUTLINE_COLOUR);
    EXPECT_EQ(at(250, 1), OUTLINE_COLOUR);
    EXPECT_EQ(at(20, 198), OUTLINE_COLOUR);
    EXPECT_EQ(at(319, 198), OUTLINE_COLOUR);  // clipped at the screen's edge
    EXPECT_EQ(at(0, 0), 0);
}

TEST(EditEdges, ShowsTheRoomWithItsMarksAtOnce) {
    EditorFixture f;
    f.editor->backdropPicture.fill(7);
    f.editor->room.hasEdges = true;
    f.editor->room.edges = edgeSectionOf({std::vector<EdgeOpening>{{120, 168}}, {}, {}, {}});
    // The key 0 leaves at once, so the picture and the title line seen below must have been shown
    // before a key was handled.
    f.type("0");
    editEdges(*f.editor);
    EXPECT_EQ(f.screenAt(1, 150), OUTLINE_COLOUR);
    EXPECT_EQ(f.screenAt(100, 180), 7);
    EXPECT_EQ(f.pc->title.line, "edges: left 120-168, right none, up none, down none");
}
