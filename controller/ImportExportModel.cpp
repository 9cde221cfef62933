/*
 * Holds the state the pop-up binds to and signals each change. The scalar fields signal through
 * storeIfChanged, the tree on every publish or clear. Clearing from QML goes to the handler, which
 * releases its nodes and then calls back into the setters here.
 */
#include "ImportExportModel.h"

#include "ImportExportHandler.h"
#include "ModelValue.h"

ImportExportModel::ImportExportModel(ImportExportHandler* handler)
    : m_pHandler(handler)
{
}

void ImportExportModel::setStrFileLocation(const QString& c_strValue)
{
    if (storeIfChanged(m_strFileLocation, c_strValue))
        emit strFileLocationChanged();
}

void ImportExportModel::setStrFileDescription(const QString& c_strValue)
{
    if (storeIfChanged(m_strFileDescription, c_strValue))
        emit strFileDescriptionChanged();
}

void ImportExportModel::setBIsPopUpPrimaryButtonEnabled(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsPopUpPrimaryButtonEnabled, c_bValue))
        emit bIsPopUpPrimaryButtonEnabledChanged();
}

void ImportExportModel::setBIsImportFileError(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsImportFileError, c_bValue))
        emit bIsImportFileErrorChanged();
}

void ImportExportModel::setImportExportHardwareModel(const QList<QmlHardwareData*>& c_listValue)
{
    // Returning here keeps the earlier tree and sends no signal, so emptying the tree takes
    // clearImportExportHardwareModel.
    if (c_listValue.isEmpty())
        return;
    m_importExportHardwareModel = c_listValue;
    emit importExportHardwareModelChanged();
}

void ImportExportModel::clearImportExportHardwareModel()
{
    // Drops the pointers only; deleting the nodes is left to their owner.
    m_importExportHardwareModel.clear();
    emit importExportHardwareModelChanged();
}

void ImportExportModel::clearImportExportData()
{
    if (m_pHandler)
        m_pHandler->clearImportExportData();
}

void ImportExportModel::clearImportExportModel()
{
    if (m_pHandler)
        m_pHandler->clearImportExportModel();
}
