/*
 * Exercises the one log sink that Log::write hands its lines to: writing with none attached,
 * nesting, detaching and logging from inside a sink. The tests attach sinks as Log::ScopedSink
 * objects, so the end of a block brings back the sink that was there before and the next test
 * starts with none.
 */
#include "Log.h"

#include <QTest>

class TestLog : public QObject {
    Q_OBJECT

private slots:
    void writesNothingWithoutASink()
    {
        Log::write(QStringLiteral("dropped"));
        Log::write(QString());
        // The result converts to false because no sink was attached before this call.
        QVERIFY(!Log::setSink({}));
    }

    void scopedSinkSeesEveryLineAndIsRestored()
    {
        QStringList outer;
        Log::ScopedSink outerSink([&](const QString& text) { outer << text; });
        {
            QStringList inner;
            Log::ScopedSink innerSink([&](const QString& text) { inner << text; });
            Log::write(QStringLiteral("a"));
            Log::write(QString());
            // An empty line is delivered like another, as an entry of its own.
            QCOMPARE(inner, QStringList({ QStringLiteral("a"), QString() }));
        }
        Log::write(QStringLiteral("b"));
        QCOMPARE(outer, QStringList { QStringLiteral("b") });
    }

    // Callers skip building lines while nobody listens, so the flag must follow every attach and detach.
    void hasSinkFollowsTheSinks()
    {
        QVERIFY(!Log::hasSink());
        {
            Log::ScopedSink sink([](const QString&) { });
            QVERIFY(Log::hasSink());
            {
                // An empty function placed over a live sink counts as no sink.
                Log::ScopedSink detached({});
                QVERIFY(!Log::hasSink());
            }
            QVERIFY(Log::hasSink());
        }
        QVERIFY(!Log::hasSink());
    }

    void aSinkMayLogItself()
    {
        QStringList lines;
        Log::ScopedSink sink([&](const QString& text) {
            lines << text;
            // The condition ends the recursion: "inner" is recorded but logs nothing further.
            if (text == QLatin1String("outer"))
                Log::write(QStringLiteral("inner"));
        });
        Log::write(QStringLiteral("outer"));
        QCOMPARE(lines, QStringList({ QStringLiteral("outer"), QStringLiteral("inner") }));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "test_log.moc"
