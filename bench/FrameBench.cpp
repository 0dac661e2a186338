// Frames of N textured 64 x 64 quads, each with a texture and a blend change, through the
// engine's render system against the same draws from a bare GL context on the same window.

#include "bench/BenchDisplay.h"
#include "bench/PairedTiming.h"
#include "engine/core/Matrix4.h"
#include "engine/render/Image.h"
#include "engine/render/IndexBufferHandle.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/render/VertexBufferHandle.h"
#include "tools/ImageSynth.h"

#include <SDL.h>
// Has to stand before the GL headers: glext.h declares entry points such as
// glDrawElementsBaseVertex only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The size the window is made with: the offscreen driver never resizes a window's framebuffer,
// so a larger display would be drawn apart from the window and copied.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Must be at least the largest Arg registered below, as both renderers index up to vertex quads *
// 4 - 1 of the 8000 built here.
constexpr std::uint32_t kMaxQuads = 2000;

// Quads spread over the screen in clip space, half transparent, 64 pixels a side.
std::vector<Vertex> QuadVertices()
{
    std::vector<Vertex> v;
    // A fixed seed gives the same layout on each run, so timings stay comparable; the
    // multiplication wraps in unsigned arithmetic, which is well defined.
    std::uint32_t seed = 7;
    for (std::uint32_t q = 0; q < kMaxQuads; ++q) {
        seed = seed * 1103515245u + 12345u;
        // The left edge is a pixel from 0 to 575, mapped to clip space: 320 gives 320 / 640 * 2 -
        // 1 = 0, and the right edge is then 0.2. The largest, 575, ends at about 0.997, so quads
        // stay inside the screen.
        const float x0 = float((seed >> 8) % (kWidth - 64)) / kWidth * 2 - 1;
        const float y0 = float((seed >> 20) % (kHeight - 64)) / kHeight * 2 - 1;
        const float x1 = x0 + 128.0f / kWidth; // 64 pixels: clip space is 2 wide
        const float y1 = y0 + 128.0f / kHeight;
        // The top byte is alpha: 0xC0 is 192 of 255, about three quarters, over white.
        const std::uint32_t colour = 0xC0FFFFFF;
        // Corners go top left, top right, bottom left, bottom right. Clip space points up while v
        // runs down the picture, so y1 takes v = 0.
        v.push_back(Vertex { x0, y1, 0.5f, 0, 0, -1, colour, 0, 0 });
        v.push_back(Vertex { x1, y1, 0.5f, 0, 0, -1, colour, 1, 0 });
        v.push_back(Vertex { x0, y0, 0.5f, 0, 0, -1, colour, 0, 1 });
        v.push_back(Vertex { x1, y0, 0.5f, 0, 0, -1, colour, 1, 1 });
    }
    return v;
}

// Two triangles sharing the edge 1-2, numbered from the quad's own first vertex; each draw adds q
// * 4 as its base, so these six indices serve all quads.
constexpr std::uint16_t kQuadIndices[6] = { 0, 1, 2, 2, 1, 3 };

// The same frame in plain GL: one client array, a bind, a blend function and a draw a quad.
class BareGl
{
public:
    // The engine's context must be current on entry, because it is remembered here as the one to
    // return to. The vertices are held by reference and must outlive this object.
    BareGl(const std::vector<Vertex>& vertices, const Image& a, const Image& b)
        : m_window(SDL_GL_GetCurrentWindow())
        , m_engine(SDL_GL_GetCurrentContext())
        , m_vertices(vertices)
    {
        // SDL makes a new context current, so the state set below lands in it and not in the
        // engine's.
        m_context = SDL_GL_CreateContext(m_window);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glGenTextures(2, m_textures);
        const Image* pictures[2] = { &a, &b };
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Reads 64 rows of 256 bytes in one run from row 0, so both pictures must be 64 x 64
            // at 32 bits with their rows adjacent.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pictures[i]->GetRow(0));
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // The three pointers lead straight into the vector's memory with no buffer object between,
        // so the vector must not reallocate while this object draws.
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &m_vertices[0].x);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &m_vertices[0].diffuse);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &m_vertices[0].u);
        SDL_GL_MakeCurrent(m_window, m_engine);
    }

    ~BareGl()
    {
        // The textures belong to this context, so it has to be current when they are deleted; the
        // engine's is put back before the context itself goes.
        SDL_GL_MakeCurrent(m_window, m_context);
        glDeleteTextures(2, m_textures);
        SDL_GL_MakeCurrent(m_window, m_engine);
        SDL_GL_DeleteContext(m_context);
    }

    void MakeCurrent() { SDL_GL_MakeCurrent(m_window, m_context); }
    void MakeEngineCurrent() { SDL_GL_MakeCurrent(m_window, m_engine); }

    // Expects the bare context to be current. Even quads use the first texture with alpha
    // blending, odd ones the second with additive blending, so texture and blend change at each
    // quad.
    void Frame(std::uint32_t quads)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (std::uint32_t q = 0; q < quads; ++q) {
            glBindTexture(GL_TEXTURE_2D, m_textures[q & 1]);
            if (q & 1)
                glBlendFunc(GL_ONE, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Quad 3, for example, adds 12 to the indices and so draws vertices 12 to 15.
            glDrawElementsBaseVertex(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuadIndices, static_cast<GLint>(q * 4));
        }
        SDL_GL_SwapWindow(m_window);
        // Waits for the drawing to complete, so a frame's time covers more than handing over its
        // commands.
        glFinish();
    }

private:
    SDL_Window* m_window;
    SDL_GLContext m_engine;
    SDL_GLContext m_context { nullptr };
    const std::vector<Vertex>& m_vertices;
    GLuint m_textures[2] {};
};

void BM_FrameOfStateChangingQuads(benchmark::State& state)
{
    const auto quads = static_cast<std::uint32_t>(state.range(0));
    RenderSystem* system = RenderManager::Instance()->GetRenderSystem();
    const std::vector<Vertex> vertices = QuadVertices();
    const Image a = imagegen::PatternPicture(64, 64, 32);
    Image b = imagegen::SpotPicture(64);
    Image b32;
    // The bare upload reads four bytes a pixel, so this picture is brought to 32 bits, and both
    // renderers get the same converted copy.
    b.ConvertDepth(32, &b32);
    Texture first("\\bench_a", &a, false);
    Texture second("\\bench_b", &b32, false);
    VertexBufferHandle vertexBuffer(static_cast<std::uint32_t>(vertices.size()), 0);
    vertexBuffer->Resize(static_cast<std::uint32_t>(vertices.size()));
    std::copy(vertices.begin(), vertices.end(),
        static_cast<Vertex*>(vertexBuffer.Lock(0, static_cast<std::uint32_t>(vertices.size()))));
    vertexBuffer.Unlock();
    IndexBufferHandle indexBuffer(6, 0, 0);
    indexBuffer.Write(0, 6, 2, kQuadIndices);
    // Built while the engine's context is still current, as the constructor requires.
    BareGl bare(vertices, a, b32);

    auto projectFrame = [&] {
        system->BeginFrame();
        // Identity transforms pass the clip-space positions through unchanged, matching the
        // matrices a fresh GL context starts with.
        m_device->SetTransform(platform::D3DTRANSFORMSTATE_VIEW, Matrix4::Identity.m);
        m_device->SetTransform(platform::D3DTRANSFORMSTATE_PROJECTION, Matrix4::Identity.m);
        system->SetWorldTransform(Matrix4::Identity);
        system->SetLighting(false);
        system->SetZEnable(false);
        system->SetAlphaBlend(true);
        system->SetTextureFilter(0, 1);
        vertexBuffer->MakeCurrent();
        indexBuffer->MakeCurrent();
        for (std::uint32_t q = 0; q < quads; ++q) {
            ((q & 1) ? second : first).GetDeviceTexture()->Bind(0);
            // Follows the same odd/even split as BareGl::Frame; a change to one pattern must be
            // made in the other or the two no longer draw alike.
            if (q & 1)
                system->SetBlendFunc(1, 1);
            else
                system->SetBlendFunc(4, 5);
            system->DrawIndexed(false, q * 4, 0, 4, 0, 2);
        }
        system->EndFrame();
        system->Present();
        // Matches the glFinish in BareGl::Frame, so both sides wait for their drawing.
        glFinish();
    };
    // The first frames compile the rasteriser's shaders: not what is measured.
    for (int i = 0; i < 3; ++i) {
        projectFrame();
        bare.MakeCurrent();
        bare.Frame(quads);
        bare.MakeEngineCurrent();
    }
    bench::PairedTiming timing(state);
    // The context switches are handed over apart from the two frames, since each frame draws into
    // whichever context is current.
    timing.Run(
        projectFrame, [&] { bare.Frame(quads); }, [&] { bare.MakeEngineCurrent(); }, [&] { bare.MakeCurrent(); });
    // Puts the engine's context back whichever side ran last. Locals then go in reverse order:
    // bare first, whose destructor also ends on the engine's context, then the engine's buffers
    // and textures.
    bare.MakeEngineCurrent();
}
// Iterations shrink as frames grow: 40 of 100 quads, 20 of 500, 10 of 2000.
BENCHMARK(BM_FrameOfStateChangingQuads)->Apply(bench::Repeated)->Arg(100)->Iterations(40);
BENCHMARK(BM_FrameOfStateChangingQuads)->Apply(bench::Repeated)->Arg(500)->Iterations(20);
BENCHMARK(BM_FrameOfStateChangingQuads)->Apply(bench::Repeated)->Arg(2000)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    bench::PrepareProcess();
    benchmark::Initialize(&argc, argv);
    {
        // The inner scope destroys the display before the benchmark library shuts down.
        bench::BenchDisplay display(kWidth, kHeight);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
