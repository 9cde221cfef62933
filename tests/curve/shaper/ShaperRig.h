#pragma once

#include "CpuCurveShaperModelHandler.h"
#include "FakeSettings.h"
#include "PreferencesIOHandler.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemUtils.h"

#include <QStringList>

#include <memory>
#include <string>

namespace tmtest {

// The curve shaper handler on a simulated PC of its own, with settings the test sets and the preferences
// file in the temporary installation folder.
class ShaperRig {
public:
    explicit ShaperRig(const std::string& profile = "default.json")
        : hw(profile)
    {
        SystemUtils::resetCachesForTesting();
        context.folder = QString::fromStdString(hw.installation().dir().string());
        context.processorName = SystemUtils::getProcessorName();
        context.appVersion = QStringLiteral("1.2.3.4");
    }

    ~ShaperRig() { handler.reset(); }

    // Starts the wrapper (once) and registers a handler on it; the call record then holds only what follows.
    CpuCurveShaperModelHandler& start()
    {
        initialise();
        preferences = std::make_unique<PreferencesIOHandler>(context);
        SDKAccessor accessor(&hw.sdk());
        CpuCurveShaperModelHandler::Collaborators c;
        c.accessor = &accessor; // the handler keeps a copy
        c.settings = &settings;
        c.preferences = preferences.get();
        c.processorName = context.processorName;
        handler = std::make_unique<CpuCurveShaperModelHandler>(c);
        status = handler->qmlregister(nullptr);
        hw.record().clear();
        return *handler;
    }

    void initialise()
    {
        if (!started)
            hw.initialise();
        started = true;
    }

    // Puts a table in force before the handler starts: one list of Low, Medium, High per band.
    void tableInForce(const QList<QList<int>>& bands)
    {
        initialise();
        SDKAccessor accessor(&hw.sdk());
        for (qsizetype band = 0; band < bands.size(); ++band)
            accessor.setCurveShaper(4103 + static_cast<int>(band), bands.at(band), WriteTargetImmediate);
    }

    // The table the hardware holds now.
    CurveShaperTable hardwareTable()
    {
        CurveShaperTable table;
        SDKAccessor(&hw.sdk()).getCurveShaper(4102, table);
        return table;
    }

    // The band writes since the record was last cleared, as "device row [a b c]" (device "cpu0" for the
    // processor, "bios" for the firmware); only those of `device` when one is named.
    QStringList writes(const std::string& device = {})
    {
        QStringList out;
        for (const HwplatCall& call : hw.calls("SetCurveShaper", device)) {
            QString arguments = QString::fromStdString(call.arguments);
            arguments.replace(',', ' ');
            out << QString::fromStdString(call.device) + ' ' + arguments;
        }
        return out;
    }

    CpuCurveShaperModel& model() { return *handler->model(); }

    // The editable cell of temperature row `row` (1..3) in band column `column` (1..5).
    CurveShaperCell* tuningCell(int row, int column)
    {
        return model().listTuningRows().at(row)->listCells().at(column);
    }
    CurveShaperCell* metricsCell(int row, int column)
    {
        return model().listMetricsRows().at(row)->listCells().at(column);
    }

    SimulatedHardware hw;
    FakeSettings settings;
    StateFileContext context;
    std::unique_ptr<PreferencesIOHandler> preferences;
    std::unique_ptr<CpuCurveShaperModelHandler> handler;
    int status = 0;
    bool started = false;
};

// The default machine with fields replaced.
inline std::string machine(const nlohmann::json& patch)
{
    return SimulatedHardware::profileWith("default.json", patch);
}

// Five writes of one device, all of the same three values: "cpu0 0 [0 0 0]" ... "cpu0 4 [0 0 0]".
inline QStringList fiveWrites(const QString& device, const QString& values = QStringLiteral("[0 0 0]"))
{
    QStringList out;
    for (int row = 0; row < 5; ++row)
        out << device + ' ' + QString::number(row) + ' ' + values;
    return out;
}

} // namespace tmtest
