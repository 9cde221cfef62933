/*
 * Holds what one generic pop-up shows and takes back what the user chose in it. The fixed parts,
 * such as texts, icon and captions, are stored without a signal, so a write after a QML binding
 * has read them does not reach it. The content list and the two values QML writes are stored first
 * and signalled after, so a slot that calls the getter already sees the new value.
 */
#include "PopUpDialogDataModel.h"

namespace {
void assignIfDifferent(QString& field, const QString& value)
{
    if (field != value)
        field = value;
}
} // namespace

void PopUpDialogDataModel::setStrPopUpDialogTitle(const QString& c_strValue)
{
    assignIfDifferent(m_strPopUpDialogTitle, c_strValue);
}

void PopUpDialogDataModel::setStrPopUpHeaderMsg(const QString& c_strValue)
{
    assignIfDifferent(m_strPopUpHeaderMsg, c_strValue);
}

void PopUpDialogDataModel::setStrPopUpSubHeaderMsg(const QString& c_strValue)
{
    assignIfDifferent(m_strPopUpSubHeaderMsg, c_strValue);
}

void PopUpDialogDataModel::setStrPopUpMsg(const QString& c_strValue)
{
    assignIfDifferent(m_strPopUpMsg, c_strValue);
}

void PopUpDialogDataModel::setStrPopUpDialogWarningText(const QString& c_strValue)
{
    assignIfDifferent(m_strPopUpDialogWarningText, c_strValue);
}

void PopUpDialogDataModel::setStrPopUpDialogAdditionalInfoText(const QString& c_strValue)
{
    assignIfDifferent(m_strPopUpDialogAdditionalInfoText, c_strValue);
}

void PopUpDialogDataModel::setStrPopUpIcon(const QString& c_strValue)
{
    assignIfDifferent(m_strPopUpIcon, c_strValue);
}

void PopUpDialogDataModel::setBShowPopUpDialogWarningIcon(const bool& c_bValue)
{
    m_bShowPopUpDialogWarningIcon = c_bValue;
}

void PopUpDialogDataModel::setObjPopUpDialogContent(QObject* content)
{
    // Only the pointer is kept: the object is neither reparented nor deleted here, and null clears
    // the content.
    m_objPopUpDialogContent = content;
}

void PopUpDialogDataModel::setListPopUpDialogButtons(const QStringList& c_listValue)
{
    if (!c_listValue.isEmpty())
        m_listPopUpDialogButtons = c_listValue;
}

void PopUpDialogDataModel::setListPopUpDialogContent(const QList<QObject*>& c_listValue)
{
    if (c_listValue.isEmpty())
        return;
    // The old list is not compared, so the same objects set twice signal twice; replaced objects
    // are dropped, not deleted.
    m_listPopUpDialogContent = c_listValue;
    emit listPopUpDialogContentChanged();
}

void PopUpDialogDataModel::appendPopUpDialogContent(QObject* content)
{
    if (!content)
        return;
    // Duplicates are not filtered: an object appended twice is listed twice.
    m_listPopUpDialogContent.append(content);
    emit listPopUpDialogContentChanged();
}

void PopUpDialogDataModel::setBPopUpDialogDontShowFlag(const bool& c_bValue)
{
    if (m_bPopUpDialogDontShowFlag == c_bValue)
        return;
    m_bPopUpDialogDontShowFlag = c_bValue;
    emit bPopUpDialogDontShowFlagChanged();
}

void PopUpDialogDataModel::setIPopUpDialogButtonSelected(const int& c_iValue)
{
    // The field starts at 0, so a first choice of 0 emits nothing while a first choice of 1 does.
    if (m_iPopUpDialogButtonSelected == c_iValue)
        return;
    m_iPopUpDialogButtonSelected = c_iValue;
    emit iPopUpDialogButtonSelectedChanged();
}
