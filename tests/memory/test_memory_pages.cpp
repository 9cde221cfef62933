// The RAM card's pages on the memory handler's models, on the simulated PC the environment names
// (TM_MEMORY_PAGES_PROFILE, a shipped machine profile): Qt Quick tests under qml/ with screenshots.
#include "FontSubstitution.h"
#include "MemoryPageRig.h"
#include "QuickSupport.h"
#include "Style.h"

#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuickTest>

#include <memory>

// What the QML tests ask of the C++ side: the view, the warning before a profile load, screenshots and the
// QML warnings seen so far.
class PageProbe : public QObject {
    Q_OBJECT
public:
    // The probe keeps references to the rig and the catcher, so both must outlive it; only the
    // profile name is its own copy.
    PageProbe(
        tmtest::MemoryPageRig& rig, tmtest::QmlWarningCatcher& catcher, QString profile, QObject* parent)
        : QObject(parent)
        , m_rig(rig)
        , m_catcher(catcher)
        , m_profile(std::move(profile))
    {
    }

    Q_INVOKABLE QString profile() const { return m_profile; }
    Q_INVOKABLE void setAdvancedView(bool advanced)
    {
        m_rig.handler->handleHardwareViewChanged(4, advanced ? 1 : 0);
    }
    Q_INVOKABLE void setWarnBeforeLoading(bool warn) { m_rig.settings.loadXprfProfileWarning = warn; }
    Q_INVOKABLE int discard() { return m_rig.handler->discardTuning(4); }
    Q_INVOKABLE bool screenshot(QQuickItem* item, const QString& name)
    {
        // Works on a copy because remove() edits the string in place. With profile ddr4-older.json
        // and name "x" the shot is called memory-ddr4-older-x, so runs on different profiles get
        // different names.
        const QString base = QString(m_profile).remove(QStringLiteral(".json"));
        return tmtest::grabToPng(item, tmtest::screenshotPath(QStringLiteral("memory-") + base + '-' + name));
    }
    Q_INVOKABLE QStringList warnings() const { return m_catcher.warnings(); }

private:
    tmtest::MemoryPageRig& m_rig;
    tmtest::QmlWarningCatcher& m_catcher;
    QString m_profile;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    // Qt Quick Test calls this once the application object exists and before it hands over an
    // engine, so the style, the singletons and the handler are in place when the first QML loads.
    void applicationAvailable()
    {
        // Number and date formatting then does not depend on the language of the machine running
        // the tests.
        QLocale::setDefault(QLocale::c());
        m_catcher = std::make_unique<tmtest::QmlWarningCatcher>();
        Look::installFontSubstitutions();
        Look::registerStyle();
        qmlRegisterSingletonType(
            QUrl::fromLocalFile(QStringLiteral(QUICK_TEST_SOURCE_DIR "/CommonModel.qml")), "IXUCommonModel",
            1, 0, "CommonModel");
        qmlRegisterSingletonType(
            QUrl::fromLocalFile(QStringLiteral(QUICK_TEST_SOURCE_DIR "/SettingsModel.qml")), "IXUCommonModel",
            1, 0, "SettingsModel");
        // The fallback applies only when the variable is unset; one set to an empty string gives
        // an empty profile name.
        m_profile = qEnvironmentVariable("TM_MEMORY_PAGES_PROFILE", QStringLiteral("default.json"));
        m_rig = std::make_unique<tmtest::MemoryPageRig>(m_profile.toStdString());
        m_rig->memoryDescription = m_profile == QLatin1String("ddr4-older.json")
            ? QStringLiteral("16 GB DDR4")
            : QStringLiteral("32 GB DDR5");
        m_rig->handler = std::make_unique<MemoryModelHandler>(m_rig->collaborators());
        m_rig->handler->qmlregister(nullptr);
        m_rig->handler->refreshValues();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // The engine is the probe's parent and deletes it.
        engine->rootContext()->setContextProperty(
            QStringLiteral("probe"), new PageProbe(*m_rig, *m_catcher, m_profile, engine));
    }
    void cleanupTestCase()
    {
        // The setup object outlives the application that Qt Quick Test creates, so these are
        // released here, not in its destructor. The rig goes first, leaving the catcher alive
        // while the handler is torn down.
        m_rig.reset();
        m_catcher.reset();
    }

private:
    QString m_profile;
    std::unique_ptr<tmtest::QmlWarningCatcher> m_catcher;
    std::unique_ptr<tmtest::MemoryPageRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(test_memory_pages, Setup)

#include "test_memory_pages.moc"
