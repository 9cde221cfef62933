#pragma once

#include "InfoModel.h"
#include "ShellHooks.h"

#include <QObject>
#include <QString>

#include <functional>

class CorvidHandler;
class SDKAccessor;

// Makes the information drawer's model, fills it once at start-up from the hardware and the system, and
// refreshes the boost-overdrive scalar on every tick of the refresh timer. On a processor the hardware
// library does not support the model stays empty. GUI thread only.
class InfoModelHandler : public QObject, public InfoHandlerHooks {
    Q_OBJECT
public:
    struct Collaborators {
        SDKAccessor* sdk = nullptr; // null: no hardware fact is read
        CorvidHandler* telemetry = nullptr;
        // The hardware library was initialised at start-up: the model is filled.
        bool processorSupported = false;
        std::function<QString()> processorName;
        std::function<QString()> installedVersion;
        // The memory queries run a child process each: asked once, during the fill.
        std::function<QString()> memoryType;
        std::function<QString()> memoryCapacity;
        std::function<QString()> operatingSystemName;
        std::function<QString()> operatingSystemVersion;
        std::function<QString()> architecture;

        // The program's: the shared accessor, the system services and the simulated PC's system facts.
        static Collaborators program();
    };

    explicit InfoModelHandler(Collaborators collaborators, QObject* parent = nullptr);
    ~InfoModelHandler() override;

    static InfoModelHandler* getInstance();

    // Makes and registers the model; fills it when the processor is supported.
    void initialize(QQmlApplicationEngine* engine) override;
    void fillInfoModel();
    // Re-reads the scalar; the model signals only a change.
    void updateQBXScalar() override;

    QString getStrPhysicalSize() const;
    QString getStrRAMType() const;
    InfoModel* model() const { return m_pModel; }

    // "<physical>\<logical>" over "(Physical\Logical)": with multithreading on, two logical processors
    // share a core, and an odd count rounds down.
    static QString coresText(int logicalCount, bool smtOn);

private:
    Collaborators m_c;
    InfoModel* m_pModel = nullptr;
    bool m_bFilled = false;
};
