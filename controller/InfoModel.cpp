/*
 * Signals the two changeable values only when they differ from what is stored, and logs the
 * drawer's button as a user action when a telemetry handler was given.
 */
#include "InfoModel.h"

#include "CorvidHandler.h"
#include "ModelValue.h"

InfoModel::InfoModel(CorvidHandler* telemetry)
    : m_pTelemetry(telemetry)
{
}

void InfoModel::setBShowInfoDetails(const bool& c_bValue)
{
    if (storeIfChanged(m_bShowInfoDetails, c_bValue))
        emit showInfoDetailsChanged();
}

void InfoModel::setIQBXScalar(const int& c_iValue)
{
    if (storeIfChanged(m_iQBXScalar, c_iValue))
        emit iQBXScalarChanged();
}

void InfoModel::updateCorvidClick()
{
    if (m_pTelemetry)
        m_pTelemetry->logUserAction(QStringLiteral("Info Button"));
}
