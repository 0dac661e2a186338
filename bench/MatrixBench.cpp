/*
 * Times Matrix4's multiplication and inversion on fixed transforms, keeping each result observable
 * so the compiler cannot drop the work.
 */
#include "engine/core/Matrix4.h"

#include <benchmark/benchmark.h>

namespace {

Matrix4 SomeTransform()
{
    Matrix4 m;
    m.MakeScaleTranslation({ 1.0f, 2.0f, 3.0f }, { 2.0f, 2.0f, 2.0f });
    m.Rotate({ 0.3f, 1.0f, -0.2f }, 0.8f);
    return m;
}

void BM_Matrix4Multiply(benchmark::State& state)
{
    const Matrix4 a = SomeTransform();
    Matrix4 b;
    b.RotateZ(0.4f);
    Matrix4 out;
    for (auto _ : state) {
        a.Multiply(out, b);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Matrix4Multiply);

void BM_Matrix4Invert(benchmark::State& state)
{
    const Matrix4 original = SomeTransform();
    for (auto _ : state) {
        // Each pass inverts a fresh copy, so the input never drifts; the copy's cost is part of
        // the time.
        Matrix4 m = original;
        benchmark::DoNotOptimize(m.Invert());
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_Matrix4Invert);

} // namespace
