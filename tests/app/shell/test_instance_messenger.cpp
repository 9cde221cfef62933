// The hand-over from a second start to the running instance: the message record, the answer, the bounded
// waits and what happens to peers that do not follow the record.
#include "InstanceMessenger.h"
#include "Log.h"
#include "TempInstallation.h"
#include "WaitBound.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMutex>
#include <QtEndian>
#include <QtTest>

#include <future>

namespace {

// The sender blocks while it waits for the answer; the running instance answers from the event loop of
// this thread. So the sender runs on a thread of its own while the test spins the loop.
int sendFromAnotherThread(int command, const QByteArray& data = {})
{
    auto sent = std::async(std::launch::async, [command, data] {
        InstanceMessenger sender;
        return sender.sendToRunningInstance(
            command, quint32(data.size()), data.isEmpty() ? nullptr : data.constData());
    });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return sent.get();
}

QByteArray record(quint32 word, quint32 size)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian<quint32>(word, bytes.data());
    qToLittleEndian<quint32>(size, bytes.data() + 4);
    return bytes;
}

QLocalSocket* connectRaw(QObject* parent)
{
    auto* socket = new QLocalSocket(parent);
    socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket->connectToServer(InstanceMessenger::channelName(
        QStringLiteral("TQWindowParent"), QStringLiteral("Valmor:TQParentWindow")));
    return socket;
}

} // namespace

class TestInstanceMessenger : public QObject {
    Q_OBJECT

    std::unique_ptr<tmtest::TempInstallation> m_install;
    std::unique_ptr<InstanceMessenger> m_running;
    int m_shown = 0;
    // Written by the sender's thread and this one.
    QMutex m_logMutex;
    QStringList m_log;

private slots:
    void init()
    {
        m_install = std::make_unique<tmtest::TempInstallation>();
        m_running = std::make_unique<InstanceMessenger>();
        m_shown = 0;
        m_running->setShowMainWindowHandler([this] { ++m_shown; });
        m_log.clear();
        Log::setSink([this](const QString& line) {
            QMutexLocker lock(&m_logMutex);
            m_log.append(line);
        });
    }
    void cleanup()
    {
        Log::setSink({});
        m_running.reset();
        m_install.reset();
    }

    // The command is carried out, and the sender still reports -2: the answer is always 0.
    void aSecondStartBringsTheWindowForward()
    {
        QVERIFY(m_running->createMessageWindow());
        QVERIFY(m_running->createMessageWindow()); // once is enough; a second call keeps the first
        QCOMPARE(sendFromAnotherThread(InstanceMessenger::kShowMainWindow), -2);
        QTRY_COMPARE(m_shown, 1);
        QVERIFY(m_log.contains(QStringLiteral("SendMessage Failed for Valmor:TQParentWindow")));
        QVERIFY(!m_log.filter(QStringLiteral("Send Message Status ")).isEmpty());

        // Data travels with the record and is not looked at.
        QCOMPARE(sendFromAnotherThread(InstanceMessenger::kShowMainWindow, QByteArray(100, 'x')), -2);
        QTRY_COMPARE(m_shown, 2);
    }

    void withoutARunningInstanceNothingIsFound()
    {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(sendFromAnotherThread(InstanceMessenger::kShowMainWindow), -1);
        QVERIFY(clock.elapsed() < InstanceMessenger::kConnectTimeoutMs + 1000);
        QCOMPARE(m_log, QStringList({ QStringLiteral("Find Window Failed for Valmor:TQParentWindow") }));
    }

    // Any other command names no window, so it finds none.
    void anotherCommandFindsNoWindow()
    {
        QVERIFY(m_running->createMessageWindow());
        QCOMPARE(sendFromAnotherThread(7), -1);
        QCOMPARE(m_shown, 0);
    }

    // Each simulated PC has its own running instance.
    void anotherSimulatedPcHasItsOwnChannel()
    {
        QVERIFY(m_running->createMessageWindow());
        tmtest::TempInstallation other;
        QCOMPARE(sendFromAnotherThread(InstanceMessenger::kShowMainWindow), -1);
        QCOMPARE(m_shown, 0);
    }

    // A peer that announces too much, one that stays silent and one that sends an unknown command: none
    // of them shows the window or holds the channel up for an honest sender.
    void peersThatBreakTheRecordAreDropped()
    {
        QVERIFY(m_running->createMessageWindow());
        QObject peers;

        QLocalSocket* greedy = connectRaw(&peers);
        QVERIFY(greedy->waitForConnected(1000));
        greedy->write(record(2024, InstanceMessenger::kMaxDataBytes + 1));
        QTRY_COMPARE(greedy->state(), QLocalSocket::UnconnectedState);

        QLocalSocket* silent = connectRaw(&peers);
        QVERIFY(silent->waitForConnected(1000));
        QLocalSocket* halfway = connectRaw(&peers);
        QVERIFY(halfway->waitForConnected(1000));
        halfway->write(record(2024, 16).append("abc"));

        QLocalSocket* unknown = connectRaw(&peers);
        QVERIFY(unknown->waitForConnected(1000));
        unknown->write(record(1024 + 5, 0));
        QTRY_COMPARE(unknown->bytesAvailable(), qint64(8));
        QCOMPARE(unknown->readAll(), QByteArray(8, '\0'));

        QCOMPARE(sendFromAnotherThread(InstanceMessenger::kShowMainWindow), -2);
        QTRY_COMPARE(m_shown, 1);

        QTRY_COMPARE_WITH_TIMEOUT(silent->state(), QLocalSocket::UnconnectedState,
            InstanceMessenger::kPeerTimeoutMs + tmtest::kEventBoundMs);
        QTRY_COMPARE(halfway->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(m_shown, 1);
    }
};

QTEST_GUILESS_MAIN(TestInstanceMessenger)
#include "test_instance_messenger.moc"
