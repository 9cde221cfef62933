#include "SystemTuningSources.h"

#include "LiveStatusModel.h"
#include "LiveStatusModelHandler.h"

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
