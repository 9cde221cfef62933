/*
 * Stores the change tree and the pop-up flags and tells QML about them. The flag setters rely on
 * storeIfChanged writing the field before it returns true, so a slot that reads the getter during
 * the signal gets the new value.
 */
#include "QmlCompModel.h"

#include "ModelValue.h"

void QmlCompModel::setApplyDataModel(const QList<QmlHardwareData*>& c_listValue)
{
    // Only the pointers are replaced; the nodes of the previous tree are not deleted here.
    m_applyDataModel = c_listValue;
    emit applyDataModelChanged();
}

void QmlCompModel::setBException(const bool& c_bValue)
{
    if (storeIfChanged(m_bException, c_bValue))
        emit bExceptionChanged();
}

void QmlCompModel::setStrlExceptions(const QStringList& c_strlValue)
{
    // Order counts in the comparison: going from {a, b} to {b, a} is a change and signals.
    if (storeIfChanged(m_strlExceptions, c_strlValue))
        emit strlExceptionsChanged();
}

void QmlCompModel::setBRestartReq(const bool& c_bValue)
{
    if (storeIfChanged(m_bRestartReq, c_bValue))
        emit bRestartReqChanged();
}

void QmlCompModel::setBIsPopUpPrimaryButtonEnabled(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsPopUpPrimaryButtonEnabled, c_bValue))
        emit bIsPopUpPrimaryButtonEnabledChanged();
}

void QmlCompModel::setBShowAlertSymbol(const bool& c_bValue)
{
    if (storeIfChanged(m_bShowAlertSymbol, c_bValue))
        emit bShowAlertSymbolChanged();
}

void QmlCompModel::setBApplyPopupMaximized(const bool& c_bValue)
{
    if (storeIfChanged(m_bApplyPopupMaximized, c_bValue))
        emit bApplyPopupMaximizedChanged();
}
