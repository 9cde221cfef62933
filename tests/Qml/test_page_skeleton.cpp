// The card pages load from the program's resources, without a QML warning, and render: on a fresh simulated
// PC, with the models that the tuning areas' handlers register there, as the program does before it shows a
// page, and the look's stand-ins for the shared models.
#include "AdditionalModelHandler.h"
#include "ApuGfxModelHandler.h"
#include "CoreModelHandler.h"
#include "CpuCurveShaperModelHandler.h"
#include "LiveStatusModelHandler.h"
#include "MemoryModelHandler.h"
#include "OcModelHandler.h"
#include "QuickSupport.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemModelHandler.h"
#include "SystemTuningSources.h"
#include "SystemUtils.h"
#include "common/LookTestSetup.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <memory>

// Loads six pages one after another against a single set of model handlers. The set-up builds a
// simulated PC, then the handlers over its SDK, and last the system handler, which draws on three
// of the others through small source objects. The data function names the pages, and the test
// gives each a view of its own, checks for warnings and saves a picture. The handlers stay alive
// across all the rows and are taken down in the reverse of the order they were made.
class PageSkeletonTest : public QObject {
    Q_OBJECT

    std::unique_ptr<tmtest::SimulatedHardware> hw;
    std::unique_ptr<CoreModelHandler> cores;
    std::unique_ptr<CpuCurveShaperModelHandler> curveShaper;
    std::unique_ptr<SDKAccessor> accessor;
    std::unique_ptr<LiveStatusModelHandler> liveStatus;
    std::unique_ptr<AdditionalModelHandler> additional;
    std::unique_ptr<OcModelHandler> modes;
    std::unique_ptr<ApuGfxModelHandler> graphics;
    std::unique_ptr<MemoryModelHandler> memory;
    std::unique_ptr<LiveStatusOf> liveSource;
    std::unique_ptr<OcModesOf> ocSource;
    std::unique_ptr<MemoryProfilesOf> memorySource;
    std::unique_ptr<SystemModelHandler> system;

private slots:
    void initTestCase()
    {
        registerLookForTests();
        // Cleared before the simulated PC is made, so the processor name and type read below are
        // not answers cached earlier.
        SystemUtils::resetCachesForTesting();
        hw = std::make_unique<tmtest::SimulatedHardware>();
        hw->initialise();
        // The state files' folder is the simulated installation's own directory, and the processor
        // name is read only once the hardware is initialised.
        const StateFileContext context { QString::fromStdString(hw->installation().dir().string()),
            SystemUtils::getProcessorName(), QStringLiteral("1.0.0.0") };
        cores = std::make_unique<CoreModelHandler>(SDKAccessor(&hw->sdk()), nullptr, nullptr, context);
        // A failed check returns from the set-up at once, and Qt Test then runs none of the page
        // rows. The clean-up still runs, where resetting a pointer that was never filled does
        // nothing.
        QCOMPARE(cores->qmlregister(nullptr), 0);
        // The handlers below are given this object's address, unlike the core handler, which got
        // an accessor of its own; it has to exist before their collaborators are filled in.
        accessor = std::make_unique<SDKAccessor>(&hw->sdk());
        CpuCollaborators c;
        c.accessor = accessor.get();
        c.processorType = SystemUtils::getProcessorType();
        c.processorName = SystemUtils::getProcessorName();
        liveStatus = std::make_unique<LiveStatusModelHandler>(c);
        QCOMPARE(liveStatus->qmlregister(nullptr), 0);
        additional
            = std::make_unique<AdditionalModelHandler>(AdditionalModelHandler::Collaborators { c, {} });
        QCOMPARE(additional->qmlregister(nullptr), 0);
        modes = std::make_unique<OcModelHandler>(OcModelHandler::Collaborators { c, nullptr });
        QCOMPARE(modes->qmlregister(nullptr), 0);
        graphics = std::make_unique<ApuGfxModelHandler>(ApuGfxModelHandler::Collaborators { c, nullptr });
        QCOMPARE(graphics->qmlregister(nullptr), 0);
        curveShaper = std::make_unique<CpuCurveShaperModelHandler>(
            CpuCurveShaperModelHandler::Collaborators { c, nullptr });
        QCOMPARE(curveShaper->qmlregister(nullptr), 0);
        MemoryModelHandler::Collaborators m;
        m.accessor = accessor.get();
        m.processorType = c.processorType;
        m.processorFamilyA = bProcessorFamilyA;
        m.processorFamilyB = bProcessorFamilyB;
        m.liveSocVoltage = bLiveSocVoltage;
        // A fixed text, so the set-up does not start the outside tool that answers this question
        // on a PC.
        m.memoryDescription = QStringLiteral("32 GB DDR5");
        memory = std::make_unique<MemoryModelHandler>(m);
        QCOMPARE(memory->qmlregister(nullptr), 0);
        // The system handler takes these sources rather than the handlers themselves. Each wraps a
        // raw pointer to a handler made above, so the handlers must come first and the system
        // handler last.
        liveSource = std::make_unique<LiveStatusOf>(liveStatus.get());
        ocSource = std::make_unique<OcModesOf>(modes.get());
        memorySource = std::make_unique<MemoryProfilesOf>(memory.get());
        SystemModelHandler::Collaborators s;
        s.accessor = accessor.get();
        s.liveStatus = liveSource.get();
        s.ocModes = ocSource.get();
        s.memoryProfiles = memorySource.get();
        s.processorName = c.processorName;
        s.memoryDescription = m.memoryDescription;
        system = std::make_unique<SystemModelHandler>(s);
        QCOMPARE(system->qmlregister(nullptr), 0);
    }
    void cleanupTestCase()
    {
        // Users go before what they use: the system handler before its sources, the sources before
        // the handlers they were given, and the simulated hardware after all the handlers built on
        // its SDK.
        system.reset();
        memorySource.reset();
        ocSource.reset();
        liveSource.reset();
        memory.reset();
        curveShaper.reset();
        graphics.reset();
        modes.reset();
        additional.reset();
        liveStatus.reset();
        cores.reset();
        hw.reset();
    }

    void pagesLoadWithoutWarnings_data()
    {
        // A row holds the path below qrc:/Qml/ without its extension: "CPU/CpuMetricsPage" is
        // loaded as qrc:/Qml/CPU/CpuMetricsPage.qml. It is also the row's name, so a failure tells
        // which page it was.
        QTest::addColumn<QString>("page");
        for (const char* page : { "CPU/CpuMetricsPage", "CPU/CpuTuningPage", "Memory/MemoryMetricsPage",
                 "Memory/MemoryTuningPage", "System/SystemMetricsPage", "System/SystemTuningPage" })
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    void pagesLoadWithoutWarnings()
    {
        QFETCH(QString, page);
        // Made anew for each row and ahead of the view, so it is in place during loading.
        tmtest::QmlWarningCatcher catcher;
        QQuickView view;
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        view.setSource(QUrl(QStringLiteral("qrc:/Qml/") + page + QStringLiteral(".qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        QVERIFY(view.rootObject());
        // Has to follow setSource, since in this resize mode loading fits the view to the page.
        // Resizing the view afterwards does not stretch the page, which keeps its own size.
        view.resize(1200, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join(QLatin1Char('\n'))));
        // Only the part after the slash goes into the name, so "CPU/CpuMetricsPage" gives
        // "skeleton-CpuMetricsPage" and no subfolder. A page with warnings has already failed
        // above and gets no picture.
        QVERIFY(tmtest::grabToPng(
            &view, tmtest::screenshotPath(QStringLiteral("skeleton-") + page.section(QLatin1Char('/'), 1))));
    }
};

QTEST_MAIN(PageSkeletonTest)
#include "test_page_skeleton.moc"
