/*
 * Carries one command from a second start to the running instance over a local socket. Both sides
 * get the socket name from channelName(), so they meet only when window class, title and system
 * root agree. The sender works without an event loop, in blocking waits, and turns the outcome
 * into a return code. The receiver is driven by socket signals: acceptPeers() adopts a connection,
 * readPeer() runs again on further input until a whole record is there and answers it, and
 * handleMessage() then runs the stored handler.
 */
#include "InstanceMessenger.h"

#include "Log.h"

#include "platform/SimulatedPc.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <exception>

namespace {
const QString kWindowClass = QStringLiteral("TQWindowParent");
const QString kWindowTitle = QStringLiteral("Valmor:TQParentWindow");
constexpr int kHeaderBytes = 8;
constexpr int kAnswerBytes = 8;
// More peers than this at once are turned away: no honest sender needs a queue.
constexpr int kMaxPeers = 8;

// Normalised first, so that "/pc/./a" and "/pc/a" lead to the same channel. A std::exception gives
// an empty text instead of leaving the caller without a name.
QString systemRootText()
{
    try {
        return QString::fromStdString(plat::systemRoot().lexically_normal().string());
    } catch (const std::exception&) {
        return QString();
    }
}
} // namespace

InstanceMessenger* InstanceMessenger::instance()
{
    static InstanceMessenger* messenger = new InstanceMessenger;
    return messenger;
}

InstanceMessenger::InstanceMessenger(QObject* parent)
    : QObject(parent)
{
}

InstanceMessenger::~InstanceMessenger() = default;

QString InstanceMessenger::channelName(const QString& className, const QString& windowName)
{
    // In the abstract namespace: nothing is left on disk when a process dies, and each simulated PC has
    // its own channel, as each real PC has its own windows.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(className.toUtf8());
    // The separator keeps the parts apart: without it class "AB" with title "C" would hash the
    // same bytes as class "A" with title "BC".
    hash.addData(QByteArrayView("\n"));
    hash.addData(windowName.toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(systemRootText().toUtf8());
    // 32 hex digits are the first 16 bytes of the digest. With the 16-character prefix the name is
    // 48 characters long whatever the length of the path, well inside the limit for a Unix socket
    // name.
    return QStringLiteral("tunemark-window-") + QString::fromLatin1(hash.result().toHex().left(32));
}

int InstanceMessenger::sendToRunningInstance(const int& command, quint32 dataSize, const void* data)
{
    // Only the show command has a known window. For another command both names are empty, which
    // gives a channel that createMessageWindow() does not listen on.
    if (command == kShowMainWindow) {
        m_className = kWindowClass;
        m_windowName = kWindowTitle;
    } else {
        m_className.clear();
        m_windowName.clear();
    }
    // Data that is too large or null is left out, but the command still goes: 70000 bytes exceed
    // the 65536 allowed, so a bare header with size 0 is sent.
    if (dataSize > kMaxDataBytes || (dataSize > 0 && !data))
        dataSize = 0;

    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(channelName(m_className, m_windowName));
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        Log::write(QStringLiteral("Find Window Failed for ") + m_windowName);
        return -1;
    }

    QByteArray message(kHeaderBytes, Qt::Uninitialized);
    // For kShowMainWindow this is 1024 + 1000 = 2024, sent as the bytes E8 07 00 00.
    qToLittleEndian<quint32>(kCommandBase + quint32(command), message.data());
    qToLittleEndian<quint32>(dataSize, message.data() + 4);
    if (dataSize > 0)
        message.append(static_cast<const char*>(data), qsizetype(dataSize));
    socket.write(message);

    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    // The request is flushed first, then the answer is collected, possibly in pieces. One clock
    // covers both, so each wait gets only what is left of the 3000 ms.
    while (answer.size() < kAnswerBytes && clock.elapsed() < kAnswerTimeoutMs) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(int(kAnswerTimeoutMs - clock.elapsed()));
        else if (!socket.waitForReadyRead(int(std::max<qint64>(1, kAnswerTimeoutMs - clock.elapsed()))))
            break;
        answer.append(socket.read(kAnswerBytes - answer.size()));
    }
    // An answer cut short counts as 0, so the caller cannot tell it from a real 0.
    const qint64 result = answer.size() == kAnswerBytes ? qFromLittleEndian<qint64>(answer.constData()) : 0;
    if (result == 0)
        Log::write(QStringLiteral("SendMessage Failed for ") + m_windowName);
    Log::write(QStringLiteral("Send Message Status ") + QString::number(int(socket.error())));
    socket.abort();
    return result != 0 ? 0 : -2;
}

bool InstanceMessenger::createMessageWindow()
{
    // The server object is kept even when listening failed, so a later call reports that state and
    // does not try again.
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    m_server->setMaxPendingConnections(kMaxPeers);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceMessenger::acceptPeers);
    if (!m_server->listen(channelName(kWindowClass, kWindowTitle))) {
        Log::write(QStringLiteral("CreateWindow failed! ") + m_server->errorString());
        return false;
    }
    return true;
}

bool InstanceMessenger::isListening() const
{
    return m_server && m_server->isListening();
}

void InstanceMessenger::acceptPeers()
{
    // One newConnection signal may stand for several peers, so the queue is emptied.
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        if (findChildren<QLocalSocket*>(QString(), Qt::FindDirectChildrenOnly).size() > kMaxPeers) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        // Until here the socket is a child of the server. As a direct child of the messenger it is
        // counted by the check above for later peers.
        peer->setParent(this);
        // A peer that does not finish its message in time is dropped.
        auto* deadline = new QTimer(peer);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, peer, [peer] {
            peer->abort();
            peer->deleteLater();
        });
        deadline->start(kPeerTimeoutMs);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { readPeer(peer); });
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // read now. The peer stays valid even if this call drops it, because deleteLater() waits
        // for the event loop.
        readPeer(peer);
    }
}

void InstanceMessenger::readPeer(QLocalSocket* peer)
{
    if (peer->bytesAvailable() < kHeaderBytes)
        return;
    char header[kHeaderBytes];
    // Peeking leaves the header in the buffer. With 100 data bytes announced and 60 bytes present,
    // the function returns and the next readyRead parses the same header again, until 108 bytes
    // are there.
    peer->peek(header, kHeaderBytes);
    const quint32 commandWord = qFromLittleEndian<quint32>(header);
    const quint32 size = qFromLittleEndian<quint32>(header + 4);
    if (size > kMaxDataBytes) {
        Log::write(QStringLiteral("Message window: dropped a peer announcing %1 bytes").arg(size));
        peer->abort();
        peer->deleteLater();
        return;
    }
    if (peer->bytesAvailable() < kHeaderBytes + qint64(size))
        return;
    peer->skip(kHeaderBytes);
    const QByteArray data = peer->read(size);
    // Disconnected before the command runs: the command may take its time, the peer is done.
    disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
    QByteArray answer(kAnswerBytes, '\0');
    peer->write(answer);
    // The answer leaves before the handler runs, so the sender does not wait for the command. The
    // disconnected signal then deletes the socket.
    peer->flush();
    peer->disconnectFromServer();
    handleMessage(commandWord, data);
}

void InstanceMessenger::handleMessage(quint32 commandWord, const QByteArray&)
{
    // Other command words, and a command that comes while no handler is set, are ignored although
    // they were answered.
    if (commandWord == kCommandBase + kShowMainWindow && m_showMainWindow)
        m_showMainWindow();
}
