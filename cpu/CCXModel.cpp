/*
 * Holds the cores of one CCX and signals a property when its value changes. With mirroring on, a
 * new common speed is written to the cores first and signalled afterwards.
 */
#include "CCXModel.h"

#include "ModelValue.h"

CCXModel::CCXModel()
    : QObject(nullptr)
{
}

CCXModel::~CCXModel() = default;

void CCXModel::setIActiveCores(int value)
{
    if (modelvalue::change(m_iActiveCores, value))
        emit iActiveCoresChanged();
}

void CCXModel::setBMirrorCCX(bool value)
{
    if (modelvalue::change(m_bMirrorCCX, value))
        emit bMirrorCCXChanged();
}

void CCXModel::setISpeed(int value)
{
    if (modelvalue::change(m_iSpeed, value))
        emit iSpeedChanged();
}

void CCXModel::setIAllCoreSpeedTuning(int value)
{
    if (!modelvalue::change(m_iAllCoreSpeedTuning, value))
        return;
    // A repeated speed never gets here, so it does not overwrite cores tuned one by one since.
    if (m_bMirrorCCX) {
        for (CCXCoresModel* core : std::as_const(m_listCCXCoreModel))
            core->setITuningSpeed(value);
    }
    emit iAllCoreSpeedTuningChanged();
}

void CCXModel::appendCore(CCXCoresModel* core)
{
    m_listCCXCoreModel.append(core);
    emit listCCXCoreModelChanged();
}
