/*
 * Draws the status overlay on the work layer and turns cash counted in hundredths into text.
 * drawStatusLine first makes the cash non-negative, which the conversion relies on, and settles
 * the energy's limits before the bar is drawn. The border follows, and the exit marks come last
 * because they lie on the border's own lines and must show over it.
 */
#include "engine/status_line.h"

#include <algorithm>
#include <cstring>

#include "engine/game.h"
#include "engine/game_over.h"
#include "engine/shots.h"
#include "platform/kit.h"
#include "shared/record_file.h"

namespace engine {

namespace {

// A count larger than its table makes its term negative and lowers the sum.
int freeTableEntries(const Game& game) {
    const RoomContent& r = game.room;
    return (MAX_BLOCKS - r.blockCount) + (MAX_COINS - r.coinCount) + (MAX_ENERGY_ITEMS - r.energyCount) +
           (MAX_BACK_ITEMS - r.backCount) + (MAX_BADDIES - r.baddieCount);
}

int freeShotSlots(const Game& game) {
    int free = 0;
    for (int slot = 1; slot <= SHOT_SLOTS; ++slot)
        if (!game.shots.at(slot).active) ++free;
    return free;
}

void drawDebugLine(Game& game) {
    const std::string text = displayNumber(static_cast<long long>(freeTableEntries(game))) + "," +
                             displayNumber(static_cast<long long>(freeShotSlots(game))) + "," +
                             displayNumber(static_cast<long long>(game.player.x)) + "," +
                             displayNumber(static_cast<long long>(game.player.y));
    print(game.pc, WORK_LAYER, 130, 3, text, 121);
}

// The longest part is painted first and each shorter one covers its left end, leaving bands that
// end at 75, 150 and 225. An energy of 100 draws 1 to 100 in colour 110, then 1 to 75 over it in
// colour 123.
void drawEnergyBar(Game& game) {
    Pc& pc = game.pc;
    const int e = game.energy;
    if (e > 225) line(pc, WORK_LAYER, 1, 199, e, 199, 102);
    if (e > 150) line(pc, WORK_LAYER, 1, 199, e > 225 ? 225 : e, 199, 105);
    if (e > 75) line(pc, WORK_LAYER, 1, 199, e > 150 ? 150 : e, 199, 110);
    line(pc, WORK_LAYER, 1, 199, e > 75 ? 75 : e, 199, 123);
}

void drawExitMarks(Game& game) {
    Pc& pc = game.pc;
    for (int edge = EDGE_LEFT; edge <= EDGE_DOWN; ++edge) {
        const EdgeOpenings& list = game.room.edgeOpenings.at(edge);
        for (int k = 1; k <= list.count; ++k) {
            const EdgeOpening& o = list.openings.at(k);
            switch (edge) {
                case EDGE_LEFT: line(pc, WORK_LAYER, 1, o.from, 1, o.to, 200); break;
                case EDGE_UP: line(pc, WORK_LAYER, o.from + 20, 1, o.to + 20, 1, 200); break;
                case EDGE_RIGHT: line(pc, WORK_LAYER, 319, o.from, 319, o.to, 200); break;
                case EDGE_DOWN: line(pc, WORK_LAYER, o.from + 20, 198, o.to + 20, 198, 200); break;
            }
        }
    }
}

}  // namespace

// A cash of 1234 has four digits and gives "$ 12.34", 7 characters. A cash of 5 has one digit, so
// only three characters of " .05" are kept and the text is "$ .0".
int cashTextOf(int32_t cash, char* out) {
    // The digits of the cash, lowest first: its cents are the first two.
    char digits[10];
    int count = 0;
    // The count == 0 test makes a cash of 0 still yield one digit. The largest int32_t has ten,
    // which just fills the array.
    for (auto v = static_cast<uint32_t>(cash); count == 0 || v != 0; v /= 10) digits[count++] = static_cast<char>('0' + v % 10);
    const bool whole = count > 2, cents = cash % 100 != 0;
    // The amount: a space, the whole part, the cents.
    char amount[16];
    int length = 0;
    amount[length++] = ' ';
    if (whole || !cents) {
        if (!whole) amount[length++] = '0';
        for (int d = count - 1; d >= 2; --d) amount[length++] = digits[d];
    }
    if (cents) {
        amount[length++] = '.';
        amount[length++] = count > 1 ? digits[1] : '0';
        // A zero in the last place is dropped: 1250 becomes "$ 12.5".
        if (digits[0] != '0') amount[length++] = digits[0];
    }
    // "$" and as many characters of it as the display form of the cash has, and one more.
    const int shown = std::min(length, count + 2);
    out[0] = '$';
    std::memcpy(out + 1, amount, static_cast<size_t>(shown));
    return shown + 1;
}

std::string cashText(int32_t cash) {
    char text[CASH_TEXT_ROOM];
    return std::string(text, static_cast<size_t>(cashTextOf(cash, text)));
}

void drawStatusLine(Game& game) {
    Pc& pc = game.pc;
    // INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX rather than
    // overflowing when negated.
    if (game.cash < 0) game.cash = game.cash == INT32_MIN ? INT32_MAX : -game.cash;
    print(pc, WORK_LAYER, 1, 3, "CA$H", 105);
    char cash[CASH_TEXT_ROOM];
    print(pc, WORK_LAYER, 40, 3, std::string_view(cash, static_cast<size_t>(cashTextOf(game.cash, cash))), 92);
    if (game.showDebugLine) drawDebugLine(game);
    if (game.energy != 0) {
        // drawEnergyBar paints only as far as the current energy, so the row is blanked up to x
        // 300 beforehand.
        line(pc, WORK_LAYER, 1, 199, 300, 199, 0);
        if (game.energy < 0) gameOver(game);
        if (game.energy > MAX_ENERGY) game.energy = MAX_ENERGY;
        drawEnergyBar(game);
    }
    line(pc, WORK_LAYER, 1, 1, 320, 1, 126);
    line(pc, WORK_LAYER, 1, 1, 1, 198, 126);
    line(pc, WORK_LAYER, 319, 1, 319, 198, 126);
    line(pc, WORK_LAYER, 1, 198, 320, 198, 126);
    drawExitMarks(game);
}

}  // namespace engine
