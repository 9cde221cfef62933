#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The content of one generic pop-up: texts, an optional warning, a list of content objects, the button
// captions and what the user chose. A plain value holder with no parent; whoever creates it owns it. The
// texts are constant to QML: the producer fills them before the pop-up is shown. The property order is the
// QML meta-object order; keep it.
class PopUpDialogDataModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strPopUpDialogTitle READ getStrPopUpDialogTitle CONSTANT)
    Q_PROPERTY(QString strPopUpHeaderMsg READ getStrPopUpHeaderMsg CONSTANT)
    Q_PROPERTY(QString strPopUpSubHeaderMsg READ getStrPopUpSubHeaderMsg CONSTANT)
    Q_PROPERTY(QString strPopUpMsg READ getStrPopUpMsg CONSTANT)
    Q_PROPERTY(QObject* objPopUpDialogContent READ getObjPopUpDialogContent CONSTANT)
    Q_PROPERTY(QList<QObject*> listPopUpDialogContent READ getListPopUpDialogContent NOTIFY
            listPopUpDialogContentChanged)
    Q_PROPERTY(bool bShowPopUpDialogWarningIcon READ getBShowPopUpDialogWarningIcon CONSTANT)
    Q_PROPERTY(QString strPopUpDialogWarningText READ getStrPopUpDialogWarningText CONSTANT)
    Q_PROPERTY(QString strPopUpDialogAdditionalInfoText READ getStrPopUpDialogAdditionalInfoText CONSTANT)
    // Written by QML; the setters emit the signals below, so QML bindings on them still update.
    Q_PROPERTY(
        bool bPopUpDialogDontShowFlag READ getBPopUpDialogDontShowFlag WRITE setBPopUpDialogDontShowFlag)
    Q_PROPERTY(QStringList listPopUpDialogButtons READ getListPopUpDialogButtons CONSTANT)
    Q_PROPERTY(
        int iPopUpDialogButtonSelected READ getIPopUpDialogButtonSelected WRITE setIPopUpDialogButtonSelected)
    Q_PROPERTY(QString strPopUpIcon READ getStrPopUpIcon CONSTANT)

public:
    PopUpDialogDataModel() = default;
    ~PopUpDialogDataModel() override = default;

    QString getStrPopUpDialogTitle() const { return m_strPopUpDialogTitle; }
    QString getStrPopUpHeaderMsg() const { return m_strPopUpHeaderMsg; }
    QString getStrPopUpSubHeaderMsg() const { return m_strPopUpSubHeaderMsg; }
    QString getStrPopUpMsg() const { return m_strPopUpMsg; }
    QObject* getObjPopUpDialogContent() const { return m_objPopUpDialogContent; }
    QList<QObject*> getListPopUpDialogContent() const { return m_listPopUpDialogContent; }
    bool getBShowPopUpDialogWarningIcon() const { return m_bShowPopUpDialogWarningIcon; }
    QString getStrPopUpDialogWarningText() const { return m_strPopUpDialogWarningText; }
    QString getStrPopUpDialogAdditionalInfoText() const { return m_strPopUpDialogAdditionalInfoText; }
    bool getBPopUpDialogDontShowFlag() const { return m_bPopUpDialogDontShowFlag; }
    QStringList getListPopUpDialogButtons() const { return m_listPopUpDialogButtons; }
    int getIPopUpDialogButtonSelected() const { return m_iPopUpDialogButtonSelected; }
    QString getStrPopUpIcon() const { return m_strPopUpIcon; }

    // The constant texts: assigned only when different, never signalled.
    void setStrPopUpDialogTitle(const QString& c_strValue);
    void setStrPopUpHeaderMsg(const QString& c_strValue);
    void setStrPopUpSubHeaderMsg(const QString& c_strValue);
    void setStrPopUpMsg(const QString& c_strValue);
    void setStrPopUpDialogWarningText(const QString& c_strValue);
    void setStrPopUpDialogAdditionalInfoText(const QString& c_strValue);
    void setStrPopUpIcon(const QString& c_strValue);
    void setBShowPopUpDialogWarningIcon(const bool& c_bValue);
    void setObjPopUpDialogContent(QObject* content);
    // An empty list keeps the captions already set, so a producer that edits one caption and writes the
    // list back can never blank the buttons.
    void setListPopUpDialogButtons(const QStringList& c_listValue);
    // An empty list is ignored; otherwise the list is replaced and listPopUpDialogContentChanged emitted.
    void setListPopUpDialogContent(const QList<QObject*>& c_listValue);
    // A null object is ignored.
    void appendPopUpDialogContent(QObject* content);

    // Emit their signal only on a real change.
    void setBPopUpDialogDontShowFlag(const bool& c_bValue);
    void setIPopUpDialogButtonSelected(const int& c_iValue);

signals:
    void bPopUpDialogDontShowFlagChanged();
    void iPopUpDialogButtonSelectedChanged();
    void listPopUpDialogContentChanged();

private:
    QString m_strPopUpDialogTitle;
    QString m_strPopUpHeaderMsg;
    QString m_strPopUpSubHeaderMsg;
    QString m_strPopUpMsg;
    QObject* m_objPopUpDialogContent = nullptr;
    QList<QObject*> m_listPopUpDialogContent;
    bool m_bShowPopUpDialogWarningIcon = false;
    QString m_strPopUpDialogWarningText;
    QString m_strPopUpDialogAdditionalInfoText;
    bool m_bPopUpDialogDontShowFlag = false;
    QStringList m_listPopUpDialogButtons;
    int m_iPopUpDialogButtonSelected = 0;
    QString m_strPopUpIcon;
};
