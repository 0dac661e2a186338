/*
 * Simulates a heap of sand as a row of column heights and draws it as a mesh on the panel's sand
 * window. DropSand works out a drop's landing column and fall time and queues it; Update lands due
 * drops through AddSand, then leaks, slides and smooths the heap and writes the mesh. m_heights
 * holds the simulated heap, m_shown_heights trails it for drawing, and m_level is the average
 * height, where 1 is full. SetFull switches between filling and draining.
 */
#include "game/flow/Sand.h"

#include "engine/core/Matrix4.h"
#include "engine/core/cLog.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Vertex.h"
#include "engine/sound/cSoundManager.h"
#include "game/flow/DustParticle.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr std::uint32_t kSandMeshFlags = 0x100011;
constexpr float kFullLevel = 0.999999f;
constexpr float kTiny = 0.00001f;

} // namespace

Sand::Sand()
    : m_bonus_sound("audio\\game\\bonus_sand")
    , m_shader("sand\\sand")
{
    if (GamePanel::Exists())
        m_sand_window = GamePanel::Instance()->GetSandWindow();
    if (m_sand_window && m_sand_window->GetParent()) {
        if (const RenderObject* back = m_sand_window->GetParent()->GetVisual().GetModel()) {
            m_centre_x = back->m_box.GetCenter().x;
            m_centre_y = back->m_box.GetCenter().y;
            m_width = back->m_box.GetSize().x;
            m_height = back->m_box.GetSize().y;
        }
    }
    if (GUISystem::Exists())
        if (const RenderObject* coin = GUISystem::Instance()->FindModel("chips\\chips\\i_coin"))
            m_coin_box = coin->m_box;
    m_drops.reserve(128);
    const GameLogicConfig* config = GameLogicConfig::Instance();
    m_max_diff = config->m_max_diff;
    m_leak_speed = config->m_leak_speed;
    m_mass_speed = config->m_mass_speed;
    m_column_speed = config->m_column_speed;
    // A negative setting becomes 0 before the cast, which would otherwise turn it into a huge
    // count; SetColumnCount then raises it to 2.
    SetColumnCount(static_cast<std::uint32_t>(std::max(config->m_column_count, 0)));
    Reset();
}

Sand::~Sand()
{
    RemoveModel();
}

// Sand owns the model and the window's visual holds a plain pointer to it, so the model leaves the
// visual before it is freed.
void Sand::RemoveModel()
{
    // The window tree goes first at exit, and the window with it.
    if (m_sand_model && m_sand_window && GUIWindowManager::Exists())
        m_sand_window->GetVisual().RemoveModel(m_sand_model.get());
    m_sand_model.reset();
}

void Sand::SetColumnCount(std::uint32_t count)
{
    if (count < 2) {
        LOG_WARNING("Sand: %u columns are too few; the meter has 2", count);
        count = 2;
    }
    // WriteMesh locks 2 * n vertices, so a new count needs BuildMesh or Reset before the next
    // Update.
    m_column_count = count;
    m_heights.assign(count, 0.0f);
    m_shown_heights.assign(count, 0.0f);
    m_level = 0.0f;
}

void Sand::Reset()
{
    m_grains.clear();
    m_state = FILLING;
    std::fill(m_heights.begin(), m_heights.end(), 0.0f);
    std::fill(m_shown_heights.begin(), m_shown_heights.end(), 0.0f);
    m_level = 0.0f;
    m_drops.clear();
    BuildMesh();
}

void Sand::BuildMesh()
{
    RemoveModel();
    const std::uint32_t n = m_column_count;
    // Two vertices per column: 2 * i at the bottom, 2 * i + 1 at the top. The 16-bit indices reach
    // 32768 columns.
    Mesh* mesh = new Mesh("sand_model", 2 * n, 2 * n, kSandMeshFlags);
    std::vector<std::uint16_t> indices(2 * n);
    std::iota(indices.begin(), indices.end(), std::uint16_t { 0 });
    mesh->GetIndexBuffer()->Write(0, 2 * n, 2, indices.data());
    if (auto* vertices = static_cast<Vertex*>((*mesh->GetVertexBuffer())->Lock(0, 2 * n))) {
        // The white colour is set only here; WriteMesh reads it back from the buffer and keeps it.
        for (std::uint32_t i = 0; i < 2 * n; ++i)
            vertices[i] = Vertex { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f };
        (*mesh->GetVertexBuffer())->Unlock();
    }
    m_sand_model = std::make_unique<RenderObject>(cResourceObjectPtr<Mesh>(mesh), 0);
    m_sand_model->SetShader(cResourceObjectPtr<Shader>(m_shader));
    if (m_sand_window)
        m_sand_window->GetVisual().AddModel(m_sand_model.get());
}

void Sand::WriteMesh()
{
    const std::uint32_t n = m_column_count;
    Mesh* mesh = m_sand_model->GetMesh().Get();
    if (!mesh || !mesh->GetVertexBuffer())
        return;
    auto* vertices = static_cast<Vertex*>((*mesh->GetVertexBuffer())->Lock(0, 2 * n));
    if (!vertices)
        return;
    for (std::uint32_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const float x = -m_width / 2.0f + m_width * t;
        const float h = m_shown_heights[i];
        vertices[2 * i] = Vertex { x, -m_height / 2.0f, 0.0f, 0.0f, 0.0f, 1.0f, vertices[2 * i].diffuse, t, 0.0f };
        // The texture coordinate rises together with the vertex, so a growing column uncovers the
        // texture instead of stretching it.
        vertices[2 * i + 1]
            = Vertex { x, -m_height / 2.0f + m_height * h, 0.0f, 0.0f, 0.0f, 1.0f, vertices[2 * i + 1].diffuse, t, h };
    }
    (*mesh->GetVertexBuffer())->Unlock();
}

void Sand::DropSand(float x, float y, float amount)
{
    // A meter of no width has no columns to drop into.
    if (!(m_width > 0.0f))
        return;
    const float n = static_cast<float>(m_column_count);
    // Maps the left edge to column 0 and the right edge to n - 1. With centre 500, width 400 and
    // 11 columns, x = 420 gives (420 - 300) * 10 / 400 = 3.
    const float column = (x - (m_centre_x - m_width / 2.0f)) * (n - 1.0f) / m_width;
    if (column < 0.0f || column > n - 1.0f)
        return;
    const float fall = y - m_centre_y;
    const GameLogicConfig* config = GameLogicConfig::Instance();
    const float v = config->m_dust_speed;
    const float a = config->m_dust_acceleration;
    // Solves fall = v * t + a * t * t / 2 for t: v = 10, a = 10 and fall = 40 give (sqrt(100 +
    // 800) - 10) / 10 = 2 seconds. A start below the meter's centre leaves 0, so the drop is due
    // at the next Update.
    float time = 0.0f;
    if (fall >= 0.0f) {
        if (std::fabs(a) < kTiny && std::fabs(v) > kTiny)
            time = fall / v;
        else if (std::fabs(a) > kTiny)
            time = (std::sqrt(v * v + 2.0f * a * fall) - v) / a;
    }
    m_drops.push_back(SandDrop { time, column, amount });
    m_grains.push_back(std::make_unique<DustParticle>(x, y, x, m_centre_y));
}

// Hands out `rest`, measured in column heights, to the nearest columns with room on each side.
// While the two cannot hold it they are filled and the search moves outward; the last portion is
// split between them.
void Sand::Spread(float rest, std::size_t left, std::size_t right)
{
    // `left` and `right` are the columns beside the filled run, one past the ends as n.
    const std::size_t n = m_heights.size();
    // Below column 0 the unsigned index wraps past n, which ends the loop and returns n, the mark
    // for no column.
    auto nextLeft = [&](std::size_t from) {
        for (std::size_t j = from; j < n; --j)
            if (m_heights[j] < 1.0f)
                return j;
        return n;
    };
    auto nextRight = [&](std::size_t from) {
        for (std::size_t j = from; j < n; ++j)
            if (m_heights[j] < 1.0f)
                return j;
        return n;
    };
    std::size_t l = nextLeft(left);
    std::size_t r = nextRight(right);
    while (rest > 0.0f) {
        if (l == n && r == n)
            return; // lost over both ends
        const float roomL = l < n ? 1.0f - m_heights[l] : 0.0f;
        const float roomR = r < n ? 1.0f - m_heights[r] : 0.0f;
        if (rest > roomL + roomR) {
            if (l < n)
                m_heights[l] = 1.0f;
            if (r < n)
                m_heights[r] = 1.0f;
            rest -= roomL + roomR;
            l = l < n ? nextLeft(l - 1) : n;
            r = r < n ? nextRight(r + 1) : n;
            continue;
        }
        // Here rest fits into both rooms together, so when one side has less than half, the other
        // exists and can take the remainder. With rest 0.6, roomL 0.2 and roomR 0.5, the right
        // gains 0.4.
        if (roomL < rest / 2.0f) {
            if (l < n)
                m_heights[l] = 1.0f;
            m_heights[r] += rest - roomL;
        } else if (roomR < rest / 2.0f) {
            if (r < n)
                m_heights[r] = 1.0f;
            m_heights[l] += rest - roomR;
        } else {
            m_heights[l] += rest / 2.0f;
            m_heights[r] += rest / 2.0f;
        }
        return;
    }
}

void Sand::AddSand(float amount, float column)
{
    const std::size_t n = m_heights.size();
    if (amount + m_level > 1.0f)
        amount = 1.0f - m_level;
    // Amount is a share of the whole meter: with 10 columns, 0.05 is half a column's height. The
    // cap above keeps the average from passing 1.
    const float h = amount * static_cast<float>(n);
    auto pourAtEnd = [&](std::size_t end) {
        if (m_heights[end] + h <= 1.0f) {
            m_heights[end] += h;
            return;
        }
        const float rest = h - (1.0f - m_heights[end]);
        m_heights[end] = 1.0f;
        Spread(rest, end == 0 ? n : end - 1, end + 1);
    };
    if (column <= 0.0f) {
        pourAtEnd(0);
    } else if (column >= static_cast<float>(n - 1)) {
        pourAtEnd(n - 1);
    } else {
        const auto i = static_cast<std::size_t>(std::floor(column));
        const float g = column - static_cast<float>(i);
        float& t = m_heights[i];
        float& u = m_heights[i + 1];
        // The nearer column gets more: at column 3.25 with h 0.5, column 3 gains 0.375 and column
        // 4 gains 0.125. The pair has room for all of h, so what spills from one fits into the
        // other.
        if (2.0f - t - u >= h) {
            t += h * (1.0f - g);
            u += h * g;
            if (t > 1.0f) {
                u += t - 1.0f;
                t = 1.0f;
            }
            if (u > 1.0f) {
                t += u - 1.0f;
                u = 1.0f;
            }
        } else {
            const float rest = h - (2.0f - t - u);
            t = 1.0f;
            u = 1.0f;
            Spread(rest, i == 0 ? n : i - 1, i + 2);
        }
    }
    LimitSlopes();
    m_level = AverageLevel();
}

// Moves neighbours that differ by more than m_max_diff toward their mean, which keeps the total.
// With a limit of 0.2, heights 0.9 and 0.3 become 0.7 and 0.5. Correcting one pair can steepen the
// pair before it, hence the repeated passes.
void Sand::LimitSlopes()
{
    const std::size_t n = m_heights.size();
    if (n < 2)
        return;
    // Each pass makes every over-steep step exactly max diff, so the passes settle; the bound
    // only guards against a max diff that floating point cannot meet.
    for (int pass = 0; pass < 10000; ++pass) {
        bool changed = false;
        for (std::size_t j = 0; j + 1 < n; ++j) {
            float& a = m_heights[j];
            float& b = m_heights[j + 1];
            if (std::fabs(a - b) > m_max_diff) {
                const float mean = (a + b) / 2.0f;
                const float low = mean - m_max_diff / 2.0f;
                const float high = mean + m_max_diff / 2.0f;
                if (a > b) {
                    a = high;
                    b = low;
                } else {
                    a = low;
                    b = high;
                }
                changed = true;
            }
        }
        if (!changed)
            return;
    }
}

float Sand::AverageLevel() const
{
    if (m_heights.empty())
        return 0.0f;
    return std::accumulate(m_heights.begin(), m_heights.end(), 0.0f) / static_cast<float>(m_heights.size());
}

void Sand::Update(float dt)
{
    const std::size_t n = m_heights.size();
    if (m_state == FILLING) {
        std::vector<SandDrop> waiting;
        std::vector<SandDrop> landed;
        for (SandDrop& drop : m_drops) {
            drop.m_time -= dt;
            (drop.m_time <= 0.0f ? landed : waiting).push_back(drop);
        }
        m_drops = std::move(waiting);
        for (const SandDrop& drop : landed)
            AddSand(drop.m_amount, drop.m_column);
        // Taken before the leak, which would pull the level back under the threshold in the same
        // frame.
        const bool full = m_level > kFullLevel;

        // Leak, from the left column upward.
        const float leak = std::min(m_leak_speed * dt, m_level);
        // Converts level to column heights: a leak of 0.02 over 10 columns takes 0.2, and if
        // column 0 holds 0.15 the other 0.05 comes from column 1.
        float total = leak * static_cast<float>(n);
        for (std::size_t j = 0; j < n && total > 0.0f; ++j) {
            const float taken = std::min(total, m_heights[j]);
            m_heights[j] -= taken;
            total -= taken;
        }
        // Slide to the left.
        const float k = std::min(m_mass_speed * dt, 1.0f);
        // Going left to right moves sand by one column per frame at most. With k 0.1, heights 0.5
        // and 0.8 become 0.58 and 0.72.
        for (std::size_t j = 0; j + 1 < n; ++j) {
            const float m = std::min(k * m_heights[j + 1], 1.0f - m_heights[j]);
            m_heights[j] += m;
            m_heights[j + 1] -= m;
        }
        LimitSlopes();
        m_level = AverageLevel();
        const float step = m_column_speed * dt;
        for (std::size_t j = 0; j < n; ++j) {
            float& shown = m_shown_heights[j];
            if (shown < m_heights[j])
                shown = std::min(shown + step, m_heights[j]);
            else
                shown = std::max(shown - step, m_heights[j]);
        }
        if (full && m_level != 0.0f)
            SetFull(true);
    } else {
        // Drops that come due while the meter drains are thrown away; the rest keep falling and
        // may land once it fills again.
        for (SandDrop& drop : m_drops)
            drop.m_time -= dt;
        std::erase_if(m_drops, [](const SandDrop& drop) { return drop.m_time <= 0.0f; });
        // At the default speed of 0.1 a full meter empties in 10 seconds. Clamping gives exactly
        // 0, which the equality test below needs.
        m_level = std::max(m_level - m_drain_speed * dt, 0.0f);
        std::fill(m_heights.begin(), m_heights.end(), m_level);
        std::fill(m_shown_heights.begin(), m_shown_heights.end(), m_level);
        if (m_level == 0.0f)
            SetFull(false);
    }
    WriteMesh();
    for (auto& grain : m_grains)
        grain->Update();
    std::erase_if(m_grains, [](const std::unique_ptr<DustParticle>& grain) { return grain->IsFinished(); });
    if (m_sand_window) {
        Matrix4 world;
        world.MakeTranslation(Vector3(m_centre_x, m_centre_y, 0.0f));
        m_sand_window->SetWorldMatrix(world);
    }
}

void Sand::SetFull(bool full)
{
    if (!full) {
        m_state = FILLING;
        std::fill(m_heights.begin(), m_heights.end(), 0.0f);
        std::fill(m_shown_heights.begin(), m_shown_heights.end(), 0.0f);
        m_level = 0.0f;
        return;
    }
    // State and heights change first, so the meter drains even when a missing panel or coin width
    // ends the method early.
    m_state = FULL;
    std::fill(m_heights.begin(), m_heights.end(), 1.0f);
    std::fill(m_shown_heights.begin(), m_shown_heights.end(), 1.0f);
    m_level = 1.0f;
    m_sand_model->UpdateBounds(Matrix4::Identity);
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Play(m_bonus_sound, SoundLoop::Once);
    if (!GamePanel::Exists())
        return;
    GamePanel* panel = GamePanel::Instance();
    panel->SandBonus();
    const float coin = m_coin_box.GetSize().x;
    // A coin of no width would make the row endless; then the meter pays none.
    if (!(coin > 0.0f) || !(m_width > 0.0f))
        return;
    // Rounded down to whole coins: width 430 and coin 50 give 8. The first sits half a coin in
    // from the model's left edge, and the fourth argument climbs 1.0, 1.1, 1.2 along the row.
    const int count = static_cast<int>(m_width / coin);
    const float model_width = m_sand_model->m_box.GetSize().x;
    for (int i = 0; i < count; ++i) {
        const float x = m_centre_x - model_width / 2.0f + coin * (static_cast<float>(i) + 0.5f);
        panel->AddCoins(x, m_centre_y, 1, 1.0f + 0.1f * static_cast<float>(i), false);
    }
}

void Sand::RenderGrains()
{
    // Grains are created with board positions, so they are drawn without a transform set earlier
    // for something else.
    RenderManager::Instance()->GetRenderSystem()->SetWorldTransform(Matrix4::Identity);
    for (const auto& grain : m_grains)
        grain->Render();
}
