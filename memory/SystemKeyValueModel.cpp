/*
 * Keeps one name/value line for QML and rebuilds its tooltip from both parts when the value
 * changes.
 */
#include "SystemKeyValueModel.h"

#include "PropertyAssign.h"

SystemKeyValueModel::SystemKeyValueModel(QObject* parent)
    : QObject(parent)
{
}

SystemKeyValueModel::~SystemKeyValueModel() = default;

void SystemKeyValueModel::setStrDisplayIconName(const QString& c_strValue)
{
    assignProperty(m_strIconName, c_strValue, [this] { emit strDisplayIconNameChanged(); });
}

void SystemKeyValueModel::handleUpdateKeyValue(QString c_strValue)
{
    if (m_strValue == c_strValue)
        return;
    m_strValue = c_strValue;
    // The name must be set by now: setting it later does not rebuild the tooltip.
    assignProperty(m_strToolTip, m_strKeyName + QStringLiteral(": ") + m_strValue,
        [this] { emit strDisplayToolTipChanged(); });
    emit strDisplayKeyValueChanged();
}
