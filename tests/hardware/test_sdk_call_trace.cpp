// The call trace: the shape of the line and that lines built at the same time on two threads stay whole.
#include "Log.h"
#include "SDKCallTrace.h"

#include <QMutex>
#include <QStringList>
#include <QTest>

#include <string>
#include <thread>

namespace {
QMutex g_linesLock;
QStringList g_lines;

void collect(const QString& line)
{
    QMutexLocker lock(&g_linesLock);
    g_lines << line;
}
} // namespace

class SdkCallTraceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_lines.clear();
        Log::setSink(collect);
    }
    void cleanup() { Log::setSink(nullptr); }

    void lineShape_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        // Each row traces with the arguments the wrapper uses and keeps the line it produced.
        const auto traced = [](auto... args) {
            QString line;
            Log::ScopedSink sink([&line](const QString& text) { line = text; });
            SDKCallTrace::trace(QStringLiteral("getCoreCount"), 0, args...);
            return line;
        };
        QTest::newRow("one value has no comma") << traced(8) << "getCoreCount;;8";
        QTest::newRow("no value") << traced() << "getCoreCount;;";
        QTest::newRow("several values") << traced(1, 2, 3) << "getCoreCount;;1,2,3";
        QTest::newRow("bool and double") << traced(true, 1.35, false) << "getCoreCount;;true,1.35,false";
        QTest::newRow("bytes are numbers")
            << traced(uint8_t(65), uint16_t(65535)) << "getCoreCount;;65,65535";
        QTest::newRow("text as is") << traced(QStringLiteral("2024/03/15")) << "getCoreCount;;2024/03/15";
        QTest::newRow("std::string") << traced(std::string("abc")) << "getCoreCount;;abc";
        QTest::newRow("float") << traced(0.5f) << "getCoreCount;;0.5";
    }
    void lineShape()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    void failingCallIsTracedLikeASuccessfulOne()
    {
        SDKCallTrace::trace(QStringLiteral("setPPT"), 0, 88000, 0, 2);
        SDKCallTrace::trace(QStringLiteral("setPPT"), 5, 88000, 0, 2);
        QCOMPARE(g_lines.size(), 2);
        QCOMPARE(g_lines[0], g_lines[1]);
        QCOMPARE(g_lines[1], QStringLiteral("setPPT;;88000,0,2"));
    }

    void concurrentTracesStayWhole()
    {
        // The power notification traces from its own thread while the GUI thread traces; each line is
        // built in a buffer of its own call.
        constexpr int rounds = 2000;
        std::thread other([] {
            for (int i = 0; i < rounds; ++i)
                SDKCallTrace::trace(QStringLiteral("setEnabeledOverclockingStatusFlag"), 0, false);
        });
        for (int i = 0; i < rounds; ++i)
            SDKCallTrace::trace(QStringLiteral("getCoreCount"), 0, 16, 2, 8);
        other.join();
        QCOMPARE(g_lines.size(), 2 * rounds);
        for (const QString& line : std::as_const(g_lines)) {
            QVERIFY2(line == QLatin1String("setEnabeledOverclockingStatusFlag;;false")
                    || line == QLatin1String("getCoreCount;;16,2,8"),
                qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(SdkCallTraceTest)
#include "test_sdk_call_trace.moc"
