/*
 * Adapts the live-status, operating-mode and memory-profile handlers to the interfaces the system
 * page works with. Calls go down to the wrapped handler and its signals come back up, re-emitted
 * as the interface's own, so listeners connect to the adapter alone. The adapters cache nothing,
 * so each getter asks the handler anew. The handler pointer is raw and used unchecked: it must be
 * non-null and outlive the adapter's last call.
 */
#include "SystemTuningSources.h"

#include "LiveStatusModel.h"
#include "LiveStatusModelHandler.h"
#include "MemoryModel.h"
#include "MemoryModelHandler.h"
#include "OcModelHandler.h"

LiveStatusOf::LiveStatusOf(LiveStatusModelHandler* handler, QObject* parent)
    : SystemLiveStatus(parent)
    , m_handler(handler)
{
    connect(handler, &LiveStatusModelHandler::notifyLiveStatusSystemCompVisiblity, this,
        &SystemLiveStatus::notifyLiveStatusSystemCompVisiblity);
}

void LiveStatusOf::emitSystemCompVisibility()
{
    m_handler->emitSystemCompVisibility();
}

void LiveStatusOf::toggleAllLiveStatusSystemComponentVisiblity(const bool& c_bValue)
{
    m_handler->toggleAllLiveStatusSystemComponentVisiblity(c_bValue);
}

QObject* LiveStatusOf::model() const
{
    return m_handler->getModel();
}

OcModesOf::OcModesOf(OcModelHandler* handler, QObject* parent)
    : SystemOcModes(parent)
    , m_handler(handler)
{
    // All three relays carry a mode ID, so crossing two targets could still compile while mixing
    // up the mode in force, the user's pick and the tuning choice.
    connect(handler, &OcModelHandler::notifyCurrentOCModeChanged, this,
        &SystemOcModes::notifyCurrentOCModeChanged);
    connect(handler, &OcModelHandler::notifySystemTuningOCModeSelectedChanged, this,
        &SystemOcModes::notifySystemTuningOCModeSelectedChanged);
    connect(
        handler, &OcModelHandler::notifyTuningOCModeChanged, this, &SystemOcModes::notifyTuningOCModeChanged);
}

bool OcModesOf::isFeatureSupported() const
{
    return m_handler->isFeatureSupported();
}

int OcModesOf::getTuningOcMode() const
{
    return m_handler->getTuningOcMode();
}

// The relay is synchronous when both objects share a thread: if the handler emits during this
// call, listeners run before it returns.
void OcModesOf::setTuningOcMode(const int& c_iModeId)
{
    m_handler->setTuningOcMode(c_iModeId);
}

void OcModesOf::emitCurrentOCMode()
{
    m_handler->emitCurrentOCMode();
}

QObject* OcModesOf::model() const
{
    return m_handler->model();
}

MemoryProfilesOf::MemoryProfilesOf(MemoryModelHandler* handler, QObject* parent)
    : SystemMemoryProfiles(parent)
    , m_handler(handler)
{
    connect(handler, &MemoryModelHandler::notifyXPRFModeChange, this,
        &SystemMemoryProfiles::notifyXPRFModeChange);
}

bool MemoryProfilesOf::isXPRFSupported() const
{
    return m_handler->isXPRFSupported();
}

bool MemoryProfilesOf::isXPRFOTFSupported() const
{
    return m_handler->isXPRFOTFSupported();
}

int MemoryProfilesOf::getCurrentXPRFMode() const
{
    return m_handler->getCurrentXPRFMode();
}

int MemoryProfilesOf::getTuningXPRFMode() const
{
    return m_handler->getTuningXPRFMode();
}

void MemoryProfilesOf::setTuningXPRFMode(const int& c_iModeId)
{
    m_handler->setTuningXPRFMode(c_iModeId);
}

// The implicit conversion to QObject* needs the model's full class definition; a forward
// declaration would not compile.
QObject* MemoryProfilesOf::model() const
{
    return m_handler->model();
}
