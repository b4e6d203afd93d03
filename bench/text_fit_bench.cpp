// Fitting a comment to the list's comment column, for a short comment and for a 50 MB one: the
// work must follow the width asked, not the comment's length.
#include "core/text_fit.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

void BM_FlattenAndFit(benchmark::State& state)
{
    const QString comment = QStringLiteral("映画\r\n") + QString(static_cast<qsizetype>(state.range(0)), QChar(u'あ'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillan::FlattenAndFit(comment, 18));
    }
}
// 20 characters, then 25 million: about 50 MB of code-page-932 text.
BENCHMARK(BM_FlattenAndFit)->Arg(20)->Arg(25'000'000)->Unit(benchmark::kMicrosecond);

} // namespace
