#pragma once

#include "StateFile.h"
#include "StateFileContext.h"
#include "TempInstallation.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QString>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace tmtest {

inline const QString kTestProcessor = QStringLiteral("Zyrex 9 Test");
inline const QString kTestVersion = QStringLiteral("1.0");

inline QString fixturePath(const QString& name)
{
    return QStringLiteral(TM_PERSISTENCE_FIXTURES "/") + name;
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// While it lives, no file of this process may grow beyond `bytes`: a write past it fails as it would
// on a full disk (root ignores permissions, so this is how a test makes a write fail midway).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Without this the kernel stops the process instead of failing the write.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = SIG_DFL;
};

// A fresh installation folder with the test processor and version.
struct TestFolder {
    TempInstallation installation;
    StateFileContext context {
        QString::fromStdString(installation.dir().string()),
        kTestProcessor,
        kTestVersion,
    };

    QString path(const QString& name) const { return context.pathOf(name); }
    void copyFixture(const QString& fixture, const QString& name) const
    {
        writeBytes(path(name), readBytes(fixturePath(fixture)));
    }
    // The stored object of a container file, or {} when it does not pass.
    QJsonObject stored(const QString& name) const
    {
        const StateFile::Content content = StateFile::read(path(name));
        return content.ok() ? content.object() : QJsonObject();
    }
};

} // namespace tmtest
