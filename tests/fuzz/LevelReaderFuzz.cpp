// libFuzzer target for the level reader: any bytes must be read or refused without a fault, a
// level that is read must survive writing and reading again unchanged, and the curves of its
// connections must be buildable (their subdivision is bounded whatever the offsets).

#include "engine/core/cMemoryStream.h"
#include "game/board/LevelData.h"
#include "game/board/Path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    cMemoryStream stream;
    stream.Write(data, static_cast<std::uint32_t>(size));
    stream.Seek(0, SEEK_FROM_START);

    LevelData level;
    if (!level.Read(stream, "levels\\fuzz")) {
        if (!level.cells.empty() || !level.connections.empty() || !level.moveLines.empty() || !level.links.empty()) {
            std::abort(); // a refused file must leave nothing behind
        }
        return 0;
    }

    cMemoryStream written;
    level.Write(written);
    written.Seek(0, SEEK_FROM_START);
    LevelData again;
    if (!again.Read(written, "levels\\fuzz") || !again.HasSameBoard(level)
        || again.pathFormName != level.pathFormName) {
        std::abort();
    }

    for (const ConnectionRecord& connection : level.connections) {
        const CellRecord& a = level.cells[static_cast<std::size_t>(connection.cellA)];
        const CellRecord& b = level.cells[static_cast<std::size_t>(connection.cellB)];
        const Vector3 p0 { a.x, a.y, 0.0f };
        const Vector3 p3 { b.x, b.y, 0.0f };
        const Vector3 p1 { a.x + connection.offsetA.x, a.y + connection.offsetA.y, 0.0f };
        const Vector3 p2 { b.x + connection.offsetB.x, b.y + connection.offsetB.y, 0.0f };
        Path path;
        path.AddCubicAdaptive(p0, p1, p2, p3, 2.5f, 3.0f);
        path.Advance(path.GetLength() * 0.5f);
    }
    return 0;
}
