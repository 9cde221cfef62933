#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// The hand-over between a second start and the running instance. The running instance, once its start-up
// checks passed, listens on a local socket named after its message window and the simulated PC; a second
// start sends its command there and ends.
//
// A message is the record {1024 + command, size, data}: two 32-bit little-endian numbers and `size` bytes.
// The running instance answers every message with a 64-bit 0, so the sender reports -2 even though the
// command was carried out.
class InstanceMessenger : public QObject {
    Q_OBJECT
public:
    // Bring the running instance's window to the front.
    static constexpr int kShowMainWindow = 1000;
    static constexpr quint32 kCommandBase = 1024;
    // The largest data a message may carry; a peer announcing more is dropped.
    static constexpr quint32 kMaxDataBytes = 64 * 1024;
    // Bounds of every wait, so neither side hangs on a silent or broken peer.
    static constexpr int kConnectTimeoutMs = 1000;
    static constexpr int kAnswerTimeoutMs = 3000;
    static constexpr int kPeerTimeoutMs = 2000;

    // The program's messenger, made on first use and never freed.
    static InstanceMessenger* instance();

    explicit InstanceMessenger(QObject* parent = nullptr);
    ~InstanceMessenger() override;

    // The socket name for a window class and title on this simulated PC.
    static QString channelName(const QString& className, const QString& windowName);

    // What the running instance does for 1024 + kShowMainWindow.
    void setShowMainWindowHandler(std::function<void()> handler) { m_showMainWindow = std::move(handler); }

    // 0 when the running instance answered non-zero, -2 when it answered 0 (or not at all), -1 when no
    // running instance listens.
    int sendToRunningInstance(const int& command, quint32 dataSize = 0, const void* data = nullptr);

    // Starts listening once; true while listening.
    bool createMessageWindow();
    bool isListening() const;

    const QString& className() const { return m_className; }
    const QString& windowName() const { return m_windowName; }

private:
    void acceptPeers();
    void readPeer(QLocalSocket* peer);
    void handleMessage(quint32 commandWord, const QByteArray& data);

    QString m_className;
    QString m_windowName;
    QLocalServer* m_server = nullptr;
    std::function<void()> m_showMainWindow;
};
