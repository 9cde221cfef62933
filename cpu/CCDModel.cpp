/*
 * Stores the state of one CCD and signals a property when its value changes. Most setters do
 * nothing more. Two carry a rule: the Dashboard's selection button passes its state on to the
 * Workspace's, and the common speed is pushed down to the CCXs and cores while mirroring is on.
 */
#include "CCDModel.h"

#include "ModelValue.h"

CCDModel::CCDModel()
    : QObject(nullptr)
{
}

CCDModel::~CCDModel() = default;

void CCDModel::setBCCDMetricsVisible(bool value)
{
    if (modelvalue::change(m_bCCDMetricsVisible, value))
        emit bCCDMetricsVisibleChanged();
}

void CCDModel::setBCCDMetricsSelectionPanelEnable(bool value)
{
    if (!modelvalue::change(m_bCCDMetricsSelectionPanelEnable, value))
        return;
    // Runs before the signal, so a listener finds both buttons in step. It is reached only when
    // the Dashboard's flag changes, so a Workspace button set on its own stays as it is until
    // then.
    setBCCDWorkSpaceSelectionPanelEnable(value);
    emit bCCDMetricsSelectionPanelEnableChanged();
}

void CCDModel::setBCCDWorkSpaceVisible(bool value)
{
    if (modelvalue::change(m_bCCDWorkSpaceVisible, value))
        emit bCCDWorkSpaceVisibleChanged();
}

void CCDModel::setBCCDWorkSpaceSelectionPanelEnable(bool value)
{
    if (modelvalue::change(m_bCCDWorkSpaceSelectionPanelEnable, value))
        emit bCCDWorkSpaceSelectionPanelEnableChanged();
}

void CCDModel::setBCCDTuningVisible(bool value)
{
    if (modelvalue::change(m_bCCDTuningVisible, value))
        emit bCCDTuningVisibleChanged();
}

void CCDModel::setBCCDTuningSelectionPanelEnable(bool value)
{
    if (modelvalue::change(m_bCCDTuningSelectionPanelEnable, value))
        emit bCCDTuningSelectionPanelEnableChanged();
}

void CCDModel::setBMirrorCCD(bool value)
{
    if (modelvalue::change(m_bMirrorCCD, value))
        emit bMirrorCCDChanged();
}

void CCDModel::setIActiveCores(int value)
{
    if (modelvalue::change(m_iActiveCores, value))
        emit iActiveCoresChanged();
}

void CCDModel::setIAllCoreSpeedTuning(int value)
{
    if (!modelvalue::change(m_iAllCoreSpeedTuning, value))
        return;
    if (m_bMirrorCCD) {
        // The cores are written directly as well, because a CCX passes the speed on only with its
        // own mirror flag on and only when its stored speed changes.
        for (CCXModel* ccx : std::as_const(m_listCCXModel)) {
            ccx->setIAllCoreSpeedTuning(value);
            for (CCXCoresModel* core : ccx->listCCXCoreModel())
                core->setITuningSpeed(value);
        }
    }
    emit iAllCoreSpeedTuningChanged();
}

void CCDModel::setBCCDTuningEnable(bool value)
{
    if (modelvalue::change(m_bCCDTuningEnable, value))
        emit bCCDTuningEnableChanged();
}

void CCDModel::setBMetricsLCMDisabled(bool value)
{
    if (modelvalue::change(m_bMetricsLCMDisabled, value))
        emit bMetricsLCMDisabledChanged();
}

void CCDModel::setBTuningLCMDisabled(bool value)
{
    if (modelvalue::change(m_bTuningLCMDisabled, value))
        emit bTuningLCMDisabledChanged();
}

void CCDModel::appendCcx(CCXModel* ccx)
{
    // The pointer is taken without a null or duplicate check, and the mirror loop dereferences
    // each entry, so pass a live CCX once.
    m_listCCXModel.append(ccx);
    emit listCCXModelChanged();
}
