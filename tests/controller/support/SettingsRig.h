#pragma once

#include "CorvidApiInterface.h"
#include "CorvidHandler.h"
#include "SDKAccessor.h"
#include "SettingsAccess.h"
#include "SettingsIOHandler.h"
#include "SettingsModelHandler.h"
#include "SimulatedHardware.h"
#include "StateFile.h"
#include "StateFileContext.h"

#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <string>

namespace tmtest {

// Keeps every usage record as "section|key|kind|value" instead of writing a file.
class RecordingTelemetry : public CorvidApiInterface {
public:
    QStringList records;
    void createFiles() override { }
    void addJSONInfo(const QString& c_strSection, const QString& c_strKey, const QString& c_strValType,
        const QString& c_strValue) override
    {
        records << c_strSection + QLatin1Char('|') + c_strKey + QLatin1Char('|') + c_strValType
                + QLatin1Char('|') + c_strValue;
    }
    void flushFiles() override { }
};

// The tuning controller as the settings pages see it: a log of what applying asked of it.
class SettingsControllerLog : public SettingsControllerHooks {
public:
    QStringList calls;
    void setWriteQbxToBios(const bool& c_bValue) override { add("setWriteQbxToBios", c_bValue); }
    void setWriteCoToBios(const bool& c_bValue) override { add("setWriteCoToBios", c_bValue); }
    void setWriteCsToBios(const bool& c_bValue) override { add("setWriteCsToBios", c_bValue); }
    void notifyClockUnitTypeChanged(const int& c_iUnit) override
    {
        add("notifyClockUnitTypeChanged", c_iUnit);
    }
    void setDontShowDiscardPopUp(const bool& c_bShow) override { add("setDontShowDiscardPopUp", c_bShow); }
    void handleBIsAppModeSet(const bool& c_bValue) override { add("handleBIsAppModeSet", c_bValue); }
    void handleAppModeChange(const int& c_iValue) override { add("handleAppModeChange", c_iValue); }

private:
    void add(const char* name, const QVariant& c_value)
    {
        calls << QString::fromLatin1(name) + QLatin1Char('(') + c_value.toString() + QLatin1Char(')');
    }
};

// The settings pages' handler on a fresh simulated PC: "Settings.json" in the PC's installation folder, a
// telemetry handler of that PC that records into a list (switched on), and the controller log. build()
// makes the handler; anything a test changes in the machine or the file before it counts.
class SettingsRig {
public:
    explicit SettingsRig(const std::string& profile = "default.json", bool supported = true)
        : hw(profile)
        , sdk(&hw.sdk())
        , context { QString::fromStdString(hw.installation().dir().string()),
            QStringLiteral("Valmor Simulated Processor"), QStringLiteral("1.0.0.0") }
        , file(context)
        , m_bSupported(supported)
    {
        if (supported)
            hw.initialise();
        auto c = CorvidHandler::Collaborators::simulatedPc();
        c.recorder = &recorder;
        c.appDir = context.folder;
        telemetry = std::make_unique<CorvidHandler>(std::move(c));
        telemetry->setCorvidRegFlag(true);
    }

    SettingsModelHandler::Collaborators collaborators()
    {
        SettingsModelHandler::Collaborators c;
        c.sdk = &sdk;
        c.telemetry = telemetry.get();
        c.file = &file;
        c.controller = &controller;
        c.processorSupported = m_bSupported;
        c.processorType = 1;
        c.installedVersion = QStringLiteral("1.0.0.0");
        return c;
    }
    SettingsModelHandler* build()
    {
        handler = std::make_unique<SettingsModelHandler>(collaborators());
        handler->initialize(nullptr);
        return handler.get();
    }
    SettingsModel* model() const { return handler->model(); }
    SettingsComponent* control(int id) const
    {
        SettingsComponent* found = handler->findControl(SettingsModel::kPreferencesPage, id);
        return found ? found : handler->findControl(SettingsModel::kGeneralPage, id);
    }
    // The stored file's JSON object; empty when there is none.
    QJsonObject stored() const
    {
        const StateFile::Content content = StateFile::read(file.filePath());
        return content.ok() ? content.object() : QJsonObject();
    }
    QJsonObject storedPreference() const { return stored().value(QStringLiteral("Preference")).toObject(); }
    // Writes "Settings.json" as an earlier run would have left it.
    void store(const QJsonObject& c_preference, const QJsonObject& c_general = {})
    {
        QJsonObject root;
        root.insert(QStringLiteral("Preference"), c_preference);
        if (!c_general.isEmpty())
            root.insert(QStringLiteral("General"), c_general);
        root.insert(QStringLiteral("APPLICATION_MODE_IS_SET"), true);
        StateFile::write(file.filePath(), root);
    }

    SimulatedHardware hw;
    SDKAccessor sdk;
    StateFileContext context;
    SettingsIOHandler file;
    RecordingTelemetry recorder;
    std::unique_ptr<CorvidHandler> telemetry;
    SettingsControllerLog controller;
    std::unique_ptr<SettingsModelHandler> handler;

private:
    bool m_bSupported;
};

} // namespace tmtest
