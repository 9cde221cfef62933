#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// One tile of the System dashboard, or one control of the system tuning view: its title lines, whether it
// can be collapsed and is open, and the object it shows (the live-status model, a key/value line, the
// tuning-mode switch, the operating-mode model or the memory model).
class SystemModelControlComp : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iSystemModelControlCompIndex READ getISystemModelControlCompIndex CONSTANT)
    Q_PROPERTY(QString strSystemModelControlCompName READ getStrSystemModelControlCompName CONSTANT)
    Q_PROPERTY(QString strSystemModelControlCompAdditionalText READ getStrSystemModelControlCompAdditionalText
            CONSTANT)
    Q_PROPERTY(bool bSystemModelControlCompExpanderButtonVisible READ
            getBSystemModelControlCompExpanderButtonVisible CONSTANT)
    Q_PROPERTY(bool bIsSystemModelControlCompExpanded READ getBIsSystemModelControlCompExpanded WRITE
            setBIsSystemModelControlCompExpanded NOTIFY bIsSystemModelControlCompExpandedChanged)
    Q_PROPERTY(QObject* objSystemModelControlComp READ getObjSystemModelControlComp NOTIFY
            objSystemModelControlCompChanged)

public:
    // Tile and control indexes.
    enum Index { LiveStatus = 0, System = 1, Cpu = 2, Ram = 3 };

    explicit SystemModelControlComp(QObject* parent = nullptr);
    ~SystemModelControlComp() override;

    int getISystemModelControlCompIndex() const { return m_iIndex; }
    QString getStrSystemModelControlCompName() const { return m_strName; }
    QString getStrSystemModelControlCompAdditionalText() const { return m_strAdditionalText; }
    bool getBSystemModelControlCompExpanderButtonVisible() const { return m_bExpanderButtonVisible; }
    bool getBIsSystemModelControlCompExpanded() const { return m_bExpanded; }
    QObject* getObjSystemModelControlComp() const { return m_content; }
    // The name of the tile's expanded state ("SystemControlRAMExpandedState", ...).
    QString expandedStateKey() const { return m_strExpandedStateKey; }

    // Set while the handler builds the tile, before QML reads it.
    void setISystemModelControlCompIndex(const int& c_iValue) { m_iIndex = c_iValue; }
    void setStrSystemModelControlCompName(const QString& c_strValue) { m_strName = c_strValue; }
    void setStrSystemModelControlCompAdditionalText(const QString& c_strValue)
    {
        m_strAdditionalText = c_strValue;
    }
    void setBSystemModelControlCompExpanderButtonVisible(const bool& c_bValue)
    {
        m_bExpanderButtonVisible = c_bValue;
    }
    void setExpandedStateKey(const QString& c_strValue) { m_strExpandedStateKey = c_strValue; }

    // A tile without its expander stays as it is. A change is also announced with the tile's index, for the
    // handler to keep it.
    void setBIsSystemModelControlCompExpanded(const bool& c_bValue);
    // Null is ignored: a tile always shows something once it shows anything.
    void setObjSystemModelControlComp(QObject* content);

signals:
    void bIsSystemModelControlCompExpandedChanged();
    void objSystemModelControlCompChanged();
    void notifyBSystemModelControlCompExpandedChanged(
        const int& c_iControlIndex, const bool& c_bExpandedState);

private:
    int m_iIndex = 0;
    QString m_strExpandedStateKey;
    QString m_strName;
    QString m_strAdditionalText;
    bool m_bExpanderButtonVisible = false;
    bool m_bExpanded = false;
    // The content belongs to another model (or to the handler); it may go before the tile does.
    QPointer<QObject> m_content;
};
