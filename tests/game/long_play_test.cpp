// Whole games of the computer against scripted keyboard players, from the
// title to the result and back through the reset, with the game's invariants
// checked after every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "recorder.h"
#include "sea_checks.h"

namespace {

enum class Style {
    SEEKER,   // knows where the computer's ships are: always wins
    WASTER,   // always fires at empty water: always loses
    READER,   // fires at cells its radar has not cleared, near marks first
};

// Every frame of a test runs through Frame, called directly or by way of Tap, so no state change
// escapes CheckInvariants. PlayGame chains the helpers from title to title, which lets one test
// play several games in a row.
class LongPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameAndRecorder();
        Frame();  // program start: the reset
        ASSERT_EQ(gameState.scene, SCENE_TITLE);
    }

    // Drives the script alone: frame times, cell order, targets and idle looks. The game draws
    // from the generator behind srand, so the two sequences do not disturb each other.
    std::mt19937 dice{1};
    unsigned gameSeed = 1;
    // The state as it was just before the current frame. The checks on changes, such as a shot
    // fired or a ship lost, compare it with gameState.
    GameState before{};
    // Runs on across all games of a test; it labels failures and bounds PlayBattle.
    long frames = 0;

    // ---- Running frames -------------------------------------------------

    void Frame() {
        std::memcpy(&before, &gameState, sizeof before);
        // Frame times from a steady 60 fps to a stuttering 5 fps.
        const float seconds = (float)(1 + dice() % 200) / 1000.0f;
        // The time lies between 0.001 and 0.2 seconds; a draw with remainder 49, for example,
        // gives 0.05.
        RunFrame(seconds);
        ++frames;
        CheckInvariants();
        // The placement seeds with the calendar time; seed again directly so
        // each game is the same on every run.
        if (before.scene == SCENE_PLACEMENT && gameState.scene == SCENE_ENEMY_DEPLOY)
            std::srand(gameSeed);
    }

    // Holds the key for one frame and leaves it up for two, so that a second Tap of the same key
    // counts as a new press. Callers see the state three frames after the press began, possibly in
    // another scene.
    void Tap(int vk) {
        recorder.keyDown[vk] = true;
        Frame();
        recorder.keyDown[vk] = false;
        Frame();
        Frame();
    }

    // Walks the rows first, then the columns, one press per step: from (1, 1) to (3, 2) it taps
    // down, down, right, which takes nine frames.
    void MoveCursorTo(int row, int col) {
        while (gameState.cursorRow != row || gameState.cursorCol != col) {
            // The scene can change during the walk, and then the target may never be reached.
            // Callers that go on to act must look at the scene again.
            if (gameState.scene != SCENE_PLACEMENT && gameState.scene != SCENE_BATTLE) return;
            if (gameState.cursorRow < row) Tap(VK_DOWN);
            else if (gameState.cursorRow > row) Tap(VK_UP);
            else if (gameState.cursorCol < col) Tap(VK_RIGHT);
            else Tap(VK_LEFT);
        }
    }

    // ---- The invariants -------------------------------------------------

    void CheckInvariants() {
        if (HasFatalFailure()) return;  // one report, not one per frame
        const GameState& g = gameState;
        SCOPED_TRACE(::testing::Message() << "frame " << frames << ", scene " << g.scene);
        ASSERT_GE(g.scene, SCENE_RESET);
        ASSERT_LE(g.scene, SCENE_RESULT);

        // The counters are kept apart from the grids, so each must agree with its grid after every
        // frame.
        ASSERT_EQ(g.playerShipCount, CountShips(g.playerFleet));
        ASSERT_EQ(g.enemyShipCount, CountShips(g.enemyFleet));
        ASSERT_TRUE(RingIsZero(g.playerFleet));
        ASSERT_TRUE(RingIsZero(g.enemyFleet));
        // Counted over both mark grids together, for the check on the shot's outcome below.
        int sunkMarks = 0;
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 9; ++c) {
                ASSERT_TRUE(g.playerFleet[r][c] == 0 || g.playerFleet[r][c] == 1);
                ASSERT_TRUE(g.enemyFleet[r][c] == 0 || g.enemyFleet[r][c] == 1);
                for (const SeaGrid* marks : {&g.playerMarks, &g.enemyMarks}) {
                    const int32_t m = (*marks)[r][c];
                    ASSERT_TRUE(m == MARK_UNKNOWN || m == MARK_CLEAR || m == MARK_NEAR || m == MARK_SUNK);
                    sunkMarks += m == MARK_SUNK;
                }
                // Clear is final until the reset.
                if (g.scene != SCENE_TITLE) {
                    // The frame that runs the reset wipes the marks and already ends in the title
                    // scene, hence the exemption for that scene.
                    if (before.playerMarks[r][c] == MARK_CLEAR) {
                        ASSERT_EQ(g.playerMarks[r][c], MARK_CLEAR);
                    }
                    if (before.enemyMarks[r][c] == MARK_CLEAR) {
                        ASSERT_EQ(g.enemyMarks[r][c], MARK_CLEAR);
                    }
                }
            }
        }
        // A sunk mark exists only on the target while its outcome is shown.
        if (g.shotResult == SHOT_SUNK) {
            const SeaGrid& marks = g.turn == TURN_PLAYER ? g.playerMarks : g.enemyMarks;
            // With one sunk mark allowed in both seas together, the mark of an earlier hit must be
            // gone before the next hit is shown.
            ASSERT_EQ(sunkMarks, 1);
            ASSERT_EQ(marks[g.targetRow][g.targetCol], MARK_SUNK);
        } else {
            ASSERT_EQ(sunkMarks, 0);
        }

        ASSERT_TRUE(CursorIsAt(g.cursorRow, g.cursorCol));
        ASSERT_GE(g.cursorRow, 1);
        ASSERT_LE(g.cursorRow, 9);
        ASSERT_GE(g.cursorCol, 1);
        ASSERT_LE(g.cursorCol, 9);

        // One shot at a time, each in one phase.
        const int phases = (g.splashActive != 0) + (g.shotLanded != 0) + (g.shotResult != SHOT_NONE);
        // Splash, landing and outcome exclude each other: a shot marked as landed while its
        // outcome is already set would add up to 2. Zero means that no shot is under way.
        ASSERT_LE(phases, 1);
        // The target is checked only during a shot, because the reset leaves it at (0, 0), outside
        // the playing cells.
        if (phases == 1) {
            ASSERT_GE(g.targetRow, 1);
            ASSERT_LE(g.targetRow, 9);
            ASSERT_GE(g.targetCol, 1);
            ASSERT_LE(g.targetCol, 9);
        }
        if (g.splashActive == 0 && g.shotLanded == 0) {
            ASSERT_EQ(g.nearCount, 0);
        }
        // The timer may run only while an outcome is shown. Exact comparison works because the
        // idle value is a plain zero.
        if (g.shotResult == SHOT_NONE) {
            ASSERT_EQ(g.turnTimer, 0.0f);
        }
        if (g.splashActive == 0) {
            ASSERT_EQ(g.splashFrame, 0);
            ASSERT_EQ(g.splashLatched, 0);
            ASSERT_EQ(g.splashTimer, 0.0f);
        }
        ASSERT_TRUE(g.turn == TURN_PLAYER || g.turn == TURN_ENEMY || g.turn == TURN_ENEMY_FIRED);
        if (g.scene == SCENE_PLACEMENT) {
            ASSERT_EQ(g.seaView, 0);
            ASSERT_EQ(g.splashActive, 0);
        }

        // Looks at the scene before the frame, so the frame that ends the battle is covered too.
        if (before.scene == SCENE_BATTLE) {  // ships are only lost in battle
            ASSERT_LE(g.playerShipCount, before.playerShipCount);
            ASSERT_LE(g.enemyShipCount, before.enemyShipCount);
        }
        // Only the computer's ships must keep apart; the player may place ships side by side.
        if (g.scene == SCENE_BATTLE || g.scene == SCENE_RESULT) {
            ASSERT_FALSE(TwoShipsTouch(g.enemyFleet)) << PictureOf(g.enemyFleet);
        }

        // The computer fired this frame: at a cell it had not cleared, with
        // the aim on that cell and the own sea shown.
        if (before.turn == TURN_ENEMY && g.turn == TURN_ENEMY_FIRED) {
            // The mark is read from the copy because it has to be what the computer knew when it
            // chose, before this frame could alter it.
            const int32_t m = before.enemyMarks[g.targetRow][g.targetCol];
            ASSERT_TRUE(m == MARK_NEAR || m == MARK_UNKNOWN) << "fired at a cell marked " << m;
            // Cells are 32 pixels wide and high: a shot at row 2, column 3 puts the aim at x 136
            // and y 120.
            ASSERT_EQ(g.enemyAimX, 32 * g.targetCol + 40);
            ASSERT_EQ(g.enemyAimY, 32 * g.targetRow + 56);
            ASSERT_EQ(g.seaView, 0);
        }

        if (g.scene == SCENE_RESULT) {
            ASSERT_TRUE(g.playerShipCount == 0 || g.enemyShipCount == 0);
            ASSERT_EQ(g.winner, g.enemyShipCount == 0 ? WINNER_PLAYER : WINNER_ENEMY);
        } else if (g.scene != SCENE_RESET) {  // the reset clears it
            // During the reset scene the winner of a game just left may still be set, so that
            // scene is not checked.
            ASSERT_EQ(g.winner, WINNER_NONE);
        }
        // The frame that takes a side's last ship must therefore also leave the battle.
        if (g.scene == SCENE_BATTLE) {
            ASSERT_GT(g.playerShipCount, 0);
            ASSERT_GT(g.enemyShipCount, 0);
        }
    }

    // ---- The scripted player --------------------------------------------

    void ChooseFleetSize(int size) {
        // Expects the title scene and a size from 1 to 9. Space opens the size selection and Y
        // confirms the number.
        Tap(VK_SPACE);
        ASSERT_EQ(gameState.scene, SCENE_FLEET_SIZE);
        // Odd sizes use the digit row and even sizes the numeric keypad, so both are exercised: 3
        // taps '3', while 4 taps VK_NUMPAD1 + 3, the keypad's 4.
        Tap(size % 2 ? '0' + size : VK_NUMPAD1 + size - 1);
        Tap('Y');
        ASSERT_EQ(gameState.scene, SCENE_PLACEMENT);
        ASSERT_EQ(gameState.fleetSize, size);
    }

    // Shuffles all 81 cells and uses the first ones, so no cell comes up twice and each round must
    // add exactly one ship.
    void PlaceFleet() {
        std::vector<std::pair<int, int>> cells;
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c) cells.emplace_back(r, c);
        std::shuffle(cells.begin(), cells.end(), dice);
        const int size = gameState.fleetSize;
        for (int k = 0; k < size; ++k) {
            MoveCursorTo(cells[k].first, cells[k].second);
            // Now and then press V twice on the same cell, which places one ship.
            if (dice() % 4 == 0) Tap('V');
            Tap('V');
            // When V is doubled on the last cell, the second press comes after placement has
            // ended, and it must not change the count either.
            ASSERT_EQ(gameState.playerShipCount, k + 1);
        }
        ASSERT_NE(gameState.scene, SCENE_PLACEMENT);
    }

    // Collects the cells that suit the style and picks one at random. SEEKER and WASTER look
    // straight into the computer's fleet; READER uses only the marks a player could see. WASTER
    // ignores marks and may hit the same water again.
    std::pair<int, int> ChooseTarget(Style style) {
        const GameState& g = gameState;
        std::vector<std::pair<int, int>> best, fallback;
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 9; ++c) {
                const bool ship = g.enemyFleet[r][c] == 1;
                const int32_t mark = g.playerMarks[r][c];
                switch (style) {
                    case Style::SEEKER:
                        if (ship) best.emplace_back(r, c);
                        break;
                    case Style::WASTER:
                        if (!ship) best.emplace_back(r, c);
                        break;
                    case Style::READER:
                        if (mark == MARK_NEAR) best.emplace_back(r, c);
                        else if (mark == MARK_UNKNOWN) fallback.emplace_back(r, c);
                        break;
                }
            }
        }
        // Only READER fills the fallback, so unknown cells are used once no near mark is left.
        if (best.empty()) best = fallback;
        // With no candidate at all, any cell from (1, 1) to (9, 9) will do.
        if (best.empty()) return {1 + dice() % 9, 1 + dice() % 9};
        return best[dice() % best.size()];
    }

    // Plays the battle to its end; returns the winner.
    int32_t PlayBattle(Style style) {
        while (gameState.scene == SCENE_ENEMY_DEPLOY) Frame();
        EXPECT_EQ(gameState.scene, SCENE_BATTLE);
        int shots = 0;
        // Turns a battle that never ends into a failed scene check in PlayGame instead of a hang.
        // It counts from the current total because frames is not set back between games.
        const long limit = frames + 100000;  // some twenty times the longest game
        while (gameState.scene == SCENE_BATTLE && frames < limit) {
            const GameState& g = gameState;
            // The player may act only on their own turn with no shot in any phase; otherwise the
            // script just lets time pass.
            const bool playersMove = g.turn == TURN_PLAYER && g.splashActive == 0 &&
                                     g.shotLanded == 0 && g.shotResult == SHOT_NONE;
            if (!playersMove) {
                // While an outcome is shown the player sometimes looks at the other sea.
                if (g.turn == TURN_PLAYER && g.shotResult != SHOT_NONE && dice() % 20 == 0)
                    Tap(VK_SPACE);
                else
                    Frame();
            } else if (g.seaView == 0) {
                // The script fires only with the other sea in view. Space switches to it, and the
                // next pass of the loop picks the target.
                Tap(VK_SPACE);
            } else {
                const auto [row, col] = ChooseTarget(style);
                MoveCursorTo(row, col);
                // The walk takes many frames, so the scene is checked again before firing.
                if (gameState.scene != SCENE_BATTLE) break;
                Tap('X');
                ++shots;
            }
            if (::testing::Test::HasFatalFailure()) return WINNER_NONE;
        }
        // The player has the first turn, so even the shortest battle contains one of their shots.
        EXPECT_GE(shots, 1);
        return gameState.winner;
    }

    // Q must lead through the reset to the title within the three frames of a single Tap. The
    // checks then confirm that nothing of the old game is left.
    void BackToTitle() {
        Tap('Q');
        ASSERT_EQ(gameState.scene, SCENE_TITLE);
        const GameState& g = gameState;
        EXPECT_EQ(g.fleetSize, 0);
        EXPECT_EQ(CountShips(g.playerFleet) + CountShips(g.enemyFleet), 0);
        EXPECT_EQ(PictureOf(g.playerMarks), PictureOf(EMPTY_SEA));
        EXPECT_EQ(PictureOf(g.enemyMarks), PictureOf(EMPTY_SEA));
        EXPECT_TRUE(CursorIsAt(1, 1));
        EXPECT_EQ(g.winner, WINNER_NONE);
        EXPECT_EQ(g.turn, TURN_PLAYER);
    }

    // Must start at the title and ends there again. After a fatal failure it returns WINNER_NONE,
    // which no finished game gives.
    int32_t PlayGame(int fleetSize, Style style, unsigned seed) {
        gameSeed = seed;
        // Seeding here makes a game independent of how many draws earlier games used up.
        dice.seed(seed);
        ChooseFleetSize(fleetSize);
        // A failed ASSERT leaves only the helper it stands in, so each step has to be followed by
        // this check.
        if (HasFatalFailure()) return WINNER_NONE;
        PlaceFleet();
        if (HasFatalFailure()) return WINNER_NONE;
        // Kept in a local because BackToTitle clears the winner in gameState.
        const int32_t winner = PlayBattle(style);
        if (HasFatalFailure()) return WINNER_NONE;
        EXPECT_EQ(gameState.scene, SCENE_RESULT);
        // The result stays until Q.
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_EQ(gameState.scene, SCENE_RESULT);
        BackToTitle();
        return winner;
    }
};

TEST_F(LongPlayTest, PlayerWhoFindsEveryShipWinsWhateverTheFleetSize) {
    for (int size : {1, 4, 9}) {
        EXPECT_EQ(PlayGame(size, Style::SEEKER, 100u + size), WINNER_PLAYER) << size << " ships";
        if (HasFatalFailure()) return;
    }
}

// Shots at water never shrink the computer's fleet, so only the player's fleet can reach zero.
TEST_F(LongPlayTest, ComputerWinsAgainstAPlayerWhoNeverHits) {
    for (int size : {1, 5, 9}) {
        EXPECT_EQ(PlayGame(size, Style::WASTER, 200u + size), WINNER_ENEMY) << size << " ships";
        if (HasFatalFailure()) return;
    }
}

TEST_F(LongPlayTest, RadarReadingPlayerAgainstTheComputerWinsSomeAndLosesSome) {
    // Fixed seeds, every fleet size: an even match, with both results among them.
    int wins[3] = {};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Seeds 1 to 8 give sizes 2 to 9, seed 9 gives size 1, and seeds 10 to 12 repeat sizes 2
        // to 4.
        const int32_t winner = PlayGame(1 + (int)seed % 9, Style::READER, 300u + seed);
        if (HasFatalFailure()) return;
        // Also keeps the index into wins within its three entries.
        ASSERT_TRUE(winner == WINNER_PLAYER || winner == WINNER_ENEMY);
        ++wins[winner];
    }
    EXPECT_GE(wins[WINNER_PLAYER], 1);
    EXPECT_GE(wins[WINNER_ENEMY], 1);
}

TEST_F(LongPlayTest, QuittingInTheMiddleOfABattleStartsTheNextGameAfresh) {
    gameSeed = 7;
    ChooseFleetSize(3);
    PlaceFleet();
    while (gameState.scene == SCENE_ENEMY_DEPLOY) Frame();
    ASSERT_EQ(gameState.scene, SCENE_BATTLE);
    Tap(VK_SPACE);
    Tap('X');
    // The splash has to outlast the three frames of the Tap, so that the quit below really
    // interrupts a shot. The frame times repeat on every run because dice starts from a fixed
    // seed.
    ASSERT_EQ(gameState.splashActive, 1);
    BackToTitle();
    EXPECT_EQ(gameState.splashActive, 0);
    EXPECT_EQ(PlayGame(2, Style::SEEKER, 8), WINNER_PLAYER);
}

}  // namespace
