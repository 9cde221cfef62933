/*
 * Gives QML a tab's index, name and tooltip as constants, and its selected and modified flags as
 * writable properties with change signals. The constants have plain setters that emit nothing, so
 * they must be filled in before QML first reads them; a binding would not see a later change.
 */
#pragma once

#include <QObject>
#include <QString>

// One tab of the tuning page (Workspace, Profile). Built once with the common model and kept until exit.
class TuningDataModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iIndex READ getIIndex CONSTANT)
    Q_PROPERTY(QString strName READ getStrName CONSTANT)
    Q_PROPERTY(QString strTooltip READ getStrTooltip CONSTANT)
    Q_PROPERTY(bool bTuningDataModelSelected READ getBTuningDataModelSelected WRITE
            setBTuningDataModelSelected NOTIFY bTuningDataModelSelectedChanged)
    Q_PROPERTY(bool bTuningDataModelModified READ getBTuningDataModelModified WRITE
            setBTuningDataModelModified NOTIFY bTuningDataModelModifiedChanged)

public:
    TuningDataModel() = default;
    ~TuningDataModel() override = default;

    int getIIndex() const { return m_iIndex; }
    QString getStrName() const { return m_strName; }
    QString getStrTooltip() const { return m_strTooltip; }
    bool getBTuningDataModelSelected() const { return m_bTuningDataModelSelected; }
    bool getBTuningDataModelModified() const { return m_bTuningDataModelModified; }

    // For the builder only: constant to QML.
    void setIIndex(const int& c_iValue) { m_iIndex = c_iValue; }
    void setStrName(const QString& c_strValue) { m_strName = c_strValue; }
    void setStrTooltip(const QString& c_strValue) { m_strTooltip = c_strValue; }

    void setBTuningDataModelSelected(const bool& c_bValue);
    void setBTuningDataModelModified(const bool& c_bValue);

signals:
    // Carries no value: a slot reads the getter, which already returns the new state.
    void bTuningDataModelSelectedChanged();
    void bTuningDataModelModifiedChanged();

private:
    // Holds -1 until setIIndex() is called.
    int m_iIndex = -1;
    QString m_strName;
    QString m_strTooltip;
    // Starts false, so a first call of the setter with false emits nothing, and one with true
    // does.
    bool m_bTuningDataModelSelected = false;
    bool m_bTuningDataModelModified = false;
};
