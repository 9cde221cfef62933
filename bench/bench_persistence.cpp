// Throughput of the state-file codec on one core, for a 1 MB JSON text: the largest state files
// (profiles with every handler, the memory store) are far smaller, so this bounds the cost of a save.
#include "ValueCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {
QString jsonText(qsizetype bytes)
{
    QJsonArray records;
    QByteArray json;
    for (int id = 0; json.size() < bytes; ++id) {
        records.append(
            QJsonArray { 5000 + id, 1, 4500.5 + id, QStringLiteral("CPU - Zyrex \u00e9 %1").arg(id) });
        if (id % 512 == 0)
            json = QJsonDocument(QJsonObject { { "5000", records } }).toJson(QJsonDocument::Compact);
    }
    return QString::fromUtf8(json.left(bytes));
}

const QString& oneMegabyte()
{
    static const QString text = jsonText(1 << 20);
    return text;
}

void encode(benchmark::State& state)
{
    const QString& text = oneMegabyte();
    const qsizetype bytes = text.toUtf8().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(ValueCodec::encode(text));
    state.SetBytesProcessed(state.iterations() * bytes);
}

void decode(benchmark::State& state)
{
    const QString& text = oneMegabyte();
    const QByteArray body = ValueCodec::encode(text);
    const qsizetype bytes = text.toUtf8().size();
    QString out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ValueCodec::decode(body, out));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
} // namespace

BENCHMARK(encode)->Unit(benchmark::kMicrosecond);
BENCHMARK(decode)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
