/*
 * Checks the binary level format by writing boards to memory and reading them back. Most tests
 * start from one sample board, turn it into bytes for a chosen version, perhaps damage the board
 * or the bytes, and then look at the result, the record and the captured log together. Damaging
 * bytes needs the position of each list, which is computed from the record sizes and verified
 * before use. A refused file must leave an empty record and name the resource in the log.
 */
#include "game/board/LevelData.h"

#include "engine/core/cMemoryStream.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

// A root above a column of two cells beside a third: one move line down the column, one link
// across the bottom row and one along the column, every consecutive pair joined.
LevelData SampleBoard()
{
    LevelData level;
    // A cell's position in this list is the index that connections, move lines and links use, so
    // reordering the cells changes the meaning of everything below.
    level.cells = {
        { 0, 100, kCellNotPlayable, 0, 0, 0, 0, 0 },
        { 0, 50, 0, 2, 1, 0, 0, 0 },
        { 0, 0, 0, 0, 0, 3, 1, 0 },
        { 50, 0, 0, 0, 0, 0, 0, 2 },
    };
    // These joins, 0-1, 1-2 and 2-3, are the ones the move line and links depend on; 1-3 and 0-2
    // are left unjoined, which the corrupt cases use.
    level.connections = {
        { 0, 1, { 0, -10 }, { 0, 10 }, 1 },
        { 1, 2, { 0, -10 }, { 0, 10 }, 0 },
        { 2, 3, { 10, 0 }, { -10, 0 }, 0 },
    };
    level.moveLines = { { 0, 1, 2 } };
    level.links = { { 2, 3 }, { 1, 2 } };
    level.pathFormName = "forms\\path_1";
    // The option and trailer values differ from each other and from zero, so a field skipped or
    // read at the wrong width shows up.
    level.optionValue1 = 7;
    level.optionValue2 = 0xdeadbeef;
    level.optionBytes = { 1, 2, 3, 4, 5, 6 };
    level.trailerValue = 0x0102030405060708ull;
    return level;
}

// Writing does not validate, so a broken board can be turned into bytes as well and left for Read
// to refuse.
std::string Bytes(const LevelData& level, std::uint32_t version = LevelData::kCurrentVersion)
{
    cMemoryStream stream;
    level.Write(stream, version);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

struct ReadResult {
    bool ok { false };
    LevelData level;
    std::string log;
};

// Runs one read on a fresh stream and keeps the outcome, the record and everything logged
// meanwhile.
ReadResult Read(const std::string& bytes, const std::string& name = "levels\\sample")
{
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the stream at its end, so without this the read would find no bytes.
    stream.Seek(0, SEEK_FROM_START);
    ReadResult result;
    result.level = SampleBoard(); // a refusal must empty what was there
    result.log = CaptureLog([&] { result.ok = result.level.Read(stream, name); });
    return result;
}

// Overwrites four bytes in place, so the file keeps its length. The caller must keep at + 4 within
// the string.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

// Where each counted list of a version-11 file of `level` begins.
struct Offsets {
    std::size_t cells;
    std::size_t connections;
    std::size_t moveLines;
    std::size_t firstMoveLine;
    std::size_t links;
    std::size_t formName;
};

// A list of lists is a 4-byte count, then for each list a 4-byte length and 4 bytes per index. The
// sample's one move line of three cells takes 4 + 4 + 12 = 20 bytes, its two links 4 + 12 + 12 =
// 28.
std::size_t ListsSize(const std::vector<CellIndexList>& lists)
{
    std::size_t size = 4;
    for (const CellIndexList& list : lists) {
        size += 4 + 4 * list.size();
    }
    return size;
}

Offsets OffsetsOf(const LevelData& level)
{
    Offsets at {};
    at.cells = 13;
    at.connections = at.cells + 4 + 32 * level.cells.size();
    at.moveLines = at.connections + 4 + 28 * level.connections.size();
    at.firstMoveLine = at.moveLines + 4;
    at.links = at.moveLines + ListsSize(level.moveLines);
    at.formName = at.links + ListsSize(level.links);
    return at;
}

} // namespace

TEST(LevelDataTest, OldAndNewLayoutsOfOneBoardReadAlike)
{
    const LevelData board = SampleBoard();
    const ReadResult old = Read(Bytes(board, 10));
    const ReadResult current = Read(Bytes(board, 11));
    ASSERT_TRUE(old.ok) << old.log;
    ASSERT_TRUE(current.ok) << current.log;
    EXPECT_EQ(old.log, "");
    EXPECT_EQ(current.log, "");

    // The two records differ in form name and still count as the same board, so HasSameBoard does
    // not compare that name.
    EXPECT_TRUE(old.level.HasSameBoard(current.level));
    EXPECT_TRUE(current.level.HasSameBoard(board));
    // Only the new layout names a form.
    EXPECT_EQ(current.level.pathFormName, "forms\\path_1");
    EXPECT_EQ(old.level.pathFormName, "");

    for (const LevelData* read : { &old.level, &current.level }) {
        EXPECT_EQ(read->optionValue1, 7u);
        EXPECT_EQ(read->optionValue2, 0xdeadbeefu);
        EXPECT_EQ(read->optionBytes, board.optionBytes);
        EXPECT_EQ(read->trailerValue, board.trailerValue);
    }
    // Every version above 10 takes the new layout.
    EXPECT_TRUE(Read(Bytes(board, 0x80000000u)).level.HasSameBoard(board));
    // Version 0 is on the other side of that boundary and has to survive the round trip as well.
    EXPECT_TRUE(Read(Bytes(board, 0)).level.HasSameBoard(board));
}

TEST(LevelDataTest, HeaderCarriesTheTotalSizeAndTheMagic)
{
    const std::string bytes = Bytes(SampleBoard());
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data(), 4);
    // The size in the first four bytes counts the whole file, those four bytes included.
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(bytes.substr(4, 5), "XJBLF");
}

TEST(LevelDataTest, WrongMagicIsRefusedWithTheFormatErrorNamingTheResource)
{
    for (std::uint32_t version : { 10u, 11u }) {
        std::string bytes = Bytes(SampleBoard(), version);
        // Byte 8 is the last letter of the magic, so all five letters have to be compared to
        // notice the change.
        bytes[8] = 'G';
        const ReadResult result = Read(bytes, "levels\\broken");
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(Contains(result.log, ": Error: Incorrect \"levels\\broken\" file format")) << result.log;
        EXPECT_TRUE(result.level.cells.empty());
    }
}

// Every prefix of a valid file, whatever section it ends in, is refused: a file cut short
// never loads as a smaller board.
TEST(LevelDataTest, TruncatedFileIsRefusedWhereverItEnds)
{
    for (std::uint32_t version : { 10u, 11u }) {
        const std::string bytes = Bytes(SampleBoard(), version);
        // Starts with an empty stream and stops one byte short of the whole file, which is the
        // only length that may load.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const ReadResult result = Read(bytes.substr(0, length));
            // ASSERT ends the test at the first prefix accepted, and the message gives the version
            // and length needed to repeat it.
            ASSERT_FALSE(result.ok) << "version " << version << ", " << length << " bytes";
            ASSERT_TRUE(Contains(result.log, "Incorrect \"levels\\sample\" file format")) << result.log;
            ASSERT_TRUE(result.level.cells.empty());
            ASSERT_TRUE(result.level.links.empty());
        }
    }
}

TEST(LevelDataTest, CorruptFilesAreRefusedWithOneErrorAndAnEmptyRecord)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const LevelData board = SampleBoard();
    const Offsets at = OffsetsOf(board);
    {
        // The offsets point at the counts they name.
        const std::string bytes = Bytes(board);
        // Offsets such as 13 are not aligned for a 32-bit read, so the value is copied out
        // bytewise.
        const auto u32At = [&](std::size_t offset) {
            std::uint32_t value = 0;
            std::memcpy(&value, bytes.data() + offset, 4);
            return value;
        };
        // If the layout changes, these fail first. Without them a patch could land on other bytes
        // and the file might still be refused, for a reason the case does not mean to test.
        ASSERT_EQ(u32At(at.cells), board.cells.size());
        ASSERT_EQ(u32At(at.connections), board.connections.size());
        ASSERT_EQ(u32At(at.moveLines), board.moveLines.size());
        ASSERT_EQ(u32At(at.firstMoveLine), board.moveLines[0].size());
        ASSERT_EQ(u32At(at.links), board.links.size());
        ASSERT_EQ(u32At(at.formName), board.pathFormName.size());
    }

    struct Case {
        const char* what;
        // Each case sets one of the two edits and leaves the other null: editBoard changes the
        // record before it is written, editBytes patches the finished file.
        std::function<void(LevelData&)> editBoard;
        std::function<void(std::string&)> editBytes;
        const char* message;
    };
    // Counts too large, indices outside the cells and numbers that are not finite all give this
    // general error. Lines and links whose cells exist but do not form a proper chain get a
    // message of their own.
    const char* format = "Incorrect \"levels\\sample\" file format";
    // The huge counts also try the size arithmetic: 0x40000000 lists of at least 4 bytes come to
    // exactly 2^32, which is 0 in 32 bits and would look as if it fitted. A count of 5 cells
    // instead makes the reader take the start of the connections for a cell.
    const Case cases[] = {
        { "huge cell count", nullptr, [&](std::string& b) { PutU32(b, at.cells, 0xFFFFFFFFu); }, format },
        { "cell count one too many", nullptr, [&](std::string& b) { PutU32(b, at.cells, 5); }, format },
        { "huge connection count", nullptr, [&](std::string& b) { PutU32(b, at.connections, 0x10000000u); }, format },
        { "huge move-line count", nullptr, [&](std::string& b) { PutU32(b, at.moveLines, 0x40000000u); }, format },
        { "huge move-line length", nullptr, [&](std::string& b) { PutU32(b, at.firstMoveLine, 0xFFFFFFF0u); }, format },
        { "huge link count", nullptr, [&](std::string& b) { PutU32(b, at.links, 0xFFFFFFFFu); }, format },
        { "huge form name", nullptr, [&](std::string& b) { PutU32(b, at.formName, 0x7FFFFFFFu); }, format },
        { "connection past the cells", [](LevelData& l) { l.connections[1].cellB = 4; }, nullptr, format },
        { "negative connection cell", [](LevelData& l) { l.connections[0].cellA = -1; }, nullptr, format },
        { "move line past the cells", [](LevelData& l) { l.moveLines[0][2] = 99; }, nullptr, format },
        { "link with a negative cell", [](LevelData& l) { l.links[1][0] = -7; }, nullptr, format },
        { "NaN offset", [&](LevelData& l) { l.connections[2].offsetB.y = nan; }, nullptr, format },
        { "infinite offset", [&](LevelData& l) { l.connections[0].offsetA.x = -infinity; }, nullptr, format },
        { "NaN position", [&](LevelData& l) { l.cells[3].x = nan; }, nullptr, format },
        { "unjoined link",
            [](LevelData& l) {
                // Both cells exist, but the way from 1 to 3 leads through 2, so the step itself
                // has no connection.
                l.links[0] = { 1, 3 };
            },
            nullptr, "Level \"levels\\sample\": link 0 goes from cell 1 to cell 3, which no connection joins" },
        { "link through one cell twice",
            [](LevelData& l) {
                // A cell is never joined to itself, so the first step, 1 to 1, is the one reported
                // and the valid step to 2 does not matter.
                l.links[1] = { 1, 1, 2 };
            },
            nullptr, "Level \"levels\\sample\": link 1 goes from cell 1 to cell 1" },
        { "unjoined move line",
            [](LevelData& l) {
                // Leaves out cell 1, the middle of the column, so the single step from 0 to 2
                // jumps over it.
                l.moveLines[0] = { 0, 2 };
            },
            nullptr, "Level \"levels\\sample\": move line 0 goes from cell 0 to cell 2" },
        { "move line of one cell", [](LevelData& l) { l.moveLines.push_back({ 3 }); }, nullptr,
            "Level \"levels\\sample\": move line 1 has fewer than two cells" },
    };
    for (const Case& c : cases) {
        for (std::uint32_t version : { 10u, 11u }) {
            if (c.editBytes && version != 11) {
                continue; // the offsets are those of the new layout
            }
            // Every run edits its own copy, so the damage of one case does not carry over to the
            // next.
            LevelData level = board;
            if (c.editBoard) {
                c.editBoard(level);
            }
            std::string bytes = Bytes(level, version);
            if (c.editBytes) {
                c.editBytes(bytes);
            }
            const ReadResult result = Read(bytes);
            EXPECT_FALSE(result.ok) << c.what;
            EXPECT_TRUE(Contains(result.log, c.message)) << c.what << ": " << result.log;
            // The first and the last match being the same place means that no second error was
            // logged.
            EXPECT_EQ(result.log.find(": Error: "), result.log.rfind(": Error: ")) << c.what;
            EXPECT_TRUE(result.level.cells.empty()) << c.what;
            EXPECT_TRUE(result.level.connections.empty()) << c.what;
        }
    }
}

TEST(LevelDataTest, ClosedLinkAndReversedConnectionsAreJoined)
{
    LevelData level = SampleBoard();
    // Adds the missing side 1-3, which turns cells 1, 2 and 3 into a ring.
    level.connections.push_back({ 1, 3, { 0, 0 }, { 0, 0 }, 0 });
    // 3 -> 2 runs against the stored direction of its connection; 1 closes the ring.
    level.links.push_back({ 1, 3, 2, 1 });
    const ReadResult result = Read(Bytes(level));
    EXPECT_TRUE(result.ok) << result.log;
    EXPECT_EQ(result.log, "");
    // The sample's two links and the ring. Cell 1 appears twice in the ring and is accepted,
    // because only neighbouring entries have to be different, joined cells.
    EXPECT_EQ(result.level.links.size(), 3u);
}

TEST(LevelDataTest, EmptyBoardAndEmptyFormNameReadSilently)
{
    // A default record has no cells, lists or form name, so every count is written as 0; zero
    // counts are valid and not a sign of damage.
    LevelData empty;
    const ReadResult result = Read(Bytes(empty));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.log, "");
    EXPECT_TRUE(result.level.cells.empty());
    EXPECT_EQ(result.level.pathFormName, "");
}
