/*
 * Times parsing and saving of an XML document of about 1 MB, held in memory streams so that no
 * file access is measured. Both benchmarks generate the same text; one parses it again in each
 * iteration, the other parses it once before the loop and times only the save.
 */
#include "engine/core/XmlDocument.h"
#include "engine/core/cMemoryStream.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A resource list of about 1 MB, the largest kind of document the program reads.
std::string MakeResourceList()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n";
    // The size is tested before an entry is added, so the text passes 1,048,576 bytes by less than
    // one entry, plus the closing tag.
    for (int index = 0; text.size() < (1u << 20); ++index) {
        text += "\t<resource name=\"gui\\forms\\window_" + std::to_string(index)
            + "\" type=\"form\" shader=\"gui_alpha\" blend=\"1\">\n\t\t<text id=\"caption\" text=\"Hello\"/>\n"
              "\t</resource>\n";
    }
    text += "</resources>\n";
    return text;
}

void BM_XmlParseResourceList(benchmark::State& state)
{
    const std::string text = MakeResourceList();
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    for (auto _ : state) {
        // Each parse has to start at the first byte, so the rewind belongs inside the loop.
        stream.Seek(0, SEEK_FROM_START);
        // A new document each time keeps iterations independent; its construction and destruction
        // are timed with the parse.
        XmlDocument document;
        benchmark::DoNotOptimize(document.Parse(stream));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_XmlParseResourceList)->Unit(benchmark::kMillisecond);

void BM_XmlSaveResourceList(benchmark::State& state)
{
    const std::string text = MakeResourceList();
    cMemoryStream source;
    source.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    source.Seek(0, SEEK_FROM_START);
    XmlDocument document;
    document.Parse(source);
    cMemoryStream target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.Save(target));
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(target.GetSize()));
}
BENCHMARK(BM_XmlSaveResourceList)->Unit(benchmark::kMillisecond);

} // namespace
