// Qt Quick tests of the shared look (tst_*.qml under common/): the style, the window chrome, the dialogs
// and the controls, run against stand-ins for the models that the program registers later.
#include "common/LookTestSetup.h"

#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtQuickTest>

namespace {

QStringList qmlFilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, { QStringLiteral("*.qml") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QStringLiteral("qrc") + it.next());
    files.sort();
    return files;
}

} // namespace

// What the QML tests cannot find out by themselves: how a family resolves, which files the resources hold.
class LookProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QString resolvedFamily(const QString& family) const
    {
        QFont font(family);
        font.setPixelSize(14);
        return QFontInfo(font).family();
    }

    // Every QML file of the shared look, as "qrc:/Qml/Common/...".
    Q_INVOKABLE QStringList commonQmlFiles() const { return qmlFilesUnder(QStringLiteral(":/Qml/Common")); }

    // Every "qrc:/Img/..." that a QML or JS file of the program names and the resources lack.
    Q_INVOKABLE QStringList missingImages() const
    {
        static const QRegularExpression imageName(QStringLiteral("qrc:/Img/[^\"'\\s)]+\\.png"));
        QStringList missing;
        QDirIterator it(QStringLiteral(":/Qml"), { QStringLiteral("*.qml"), QStringLiteral("*.js") },
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return { path + QStringLiteral(": unreadable") };
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = imageName.globalMatch(text); match.hasNext();) {
                const QString name = match.next().captured();
                if (!QFile::exists(name.mid(3)))
                    missing.append(path + QStringLiteral(": ") + name);
            }
        }
        return missing;
    }

    Q_INVOKABLE int imageCount() const
    {
        int count = 0;
        for (QDirIterator it(QStringLiteral(":/Img"), { QStringLiteral("*.png") }, QDir::Files); it.hasNext();
             it.next())
            ++count;
        return count;
    }
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { registerLookForTests(); }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("lookProbe"), new LookProbe(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(test_common_look, Setup)

#include "test_common_look.moc"
