/*
 * Gives the persistence tests fixed processor and version names, raw byte access to files, and a
 * folder in which fixtures can be planted under a state file's name and read back through
 * StateFile. A file that cannot be opened reads as empty bytes, just like an empty one.
 */
#pragma once

#include "StateFile.h"
#include "StateFileContext.h"
#include "FileSizeLimit.h"
#include "TempInstallation.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QString>
#include <QTest>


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
    // A failed QVERIFY returns from this helper only; the calling test is marked failed but
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A fresh installation folder with the test processor and version.
struct TestFolder {
    TempInstallation installation;
    // Built from installation's directory, so it must stay declared after that member, as members
    // initialise in declaration order.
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
