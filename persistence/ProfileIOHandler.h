#pragma once

#include "HandlerConfiguration.h"
#include "StateFile.h"
#include "StateFileContext.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class HardwareData;
class ModelBaseHandler;
class ProfileModel;

// The profile files: one container file per profile, "<name>.json" in the "Profiles" folder of the
// installation, plus exported copies at paths the user chooses. Every operation returns a status and
// shows nothing; the callers pick the messages:
//   0 success, 1 no such profile/file, -1 unreadable (checksum, shape or size), 2 write failed,
//   3 delete failed, 6 (load) some profile was made for another processor.
// Profile names match "^[\p{L}\p{N}_ ]+$" and are unique ignoring case; a profile's file is found by a
// case-insensitive match against the folder listing, so "A" finds "a.json" on any file system.
// No profile is written that its readers would refuse: a description longer than kMaxDescriptionLength or a
// file larger than kMaxProfileFileBytes fails the write (2, or -1 for a duplicate) and leaves the old file.
class ProfileIOHandler : public QObject {
    Q_OBJECT

public:
    // Files larger than this are refused as unreadable: a real profile is a few kilobytes, and an
    // imported file must not be able to exhaust memory. No profile larger is written either.
    static constexpr qint64 kMaxProfileFileBytes = StateFile::kMaxFileBytes;
    // The longest description a profile takes, in characters, here and in the description boxes. Even at
    // the widest encoding it leaves a profile far below kMaxProfileFileBytes.
    static constexpr int kMaxDescriptionLength = 10000;

    static ProfileIOHandler* getInstance();

    explicit ProfileIOHandler(const StateFileContext& context);
    ~ProfileIOHandler() override;

    QString profilesFolder() const { return m_strProfilesFolder; }
    // The Profiles folder of an installation folder.
    static QString profilesFolderIn(const QString& folder);
    static bool isValidProfileName(const QString& name);

    // Appends one entry per profile file, newest first, and adds 1 to incompatibleCount for each
    // profile made for another processor. -1 when the folder was missing (it is created) or empty;
    // 6 when some profile was made for another processor; else 0. The caller owns the entries.
    int loadProfiles(QList<ProfileModel*>& out, int& incompatibleCount);
    // Whether the profile of that name can be loaded on this processor: the entry is marked with the
    // processor error of a profile made for another one, or with the read error of a file that cannot be read
    // (or of none), and is compatible otherwise, as loadProfiles marks it. Its user mode is the caller's.
    void judgeProfile(const QString& c_strName, ProfileModel& profile) const;
    // Creates or overwrites the profile from the handlers' tuning values. 0, or 2.
    int saveProfile(const QString& c_strName, const QList<ModelBaseHandler*>& c_listHandlers,
        const QList<HardwareData*>& c_listHardware, const QString& c_strDescription);
    // Creates or overwrites the profile with these sections. 0, or 2.
    int saveProfileSections(const QString& c_strName, const QList<HandlerConfiguration>& c_listSections,
        const QList<HardwareData*>& c_listHardware, const QString& c_strDescription);
    // The handlers' tuning values, one section for each handler that gives one, as a profile holds them.
    static QList<HandlerConfiguration> tuningSections(const QList<ModelBaseHandler*>& c_listHandlers);
    // Writes a profile file at any path from the given sections. 0, or 2.
    int exportProfile(const QString& c_strFilePath, const QString& c_strDescription,
        const QList<HandlerConfiguration>& c_listConfigurations, const QList<HardwareData*>& c_listHardware);
    // Reads a profile file at any path. 1 missing; -1 failed checksum, too large or no "ProfileData"
    // array (cards already read stay appended); else 0. The caller owns the cards.
    int readProfileFile(const QString& c_strFilePath, QString& description,
        QList<HandlerConfiguration>& configurations, QList<HardwareData*>& hardware);
    // Checks the profile's sections as an imported file's (checkSections) and offers what the checks let
    // through to the handlers. `checked`, when given, receives the checked sections, so that the caller can
    // say what was not taken and why; `stored`, when given, the sections as the file holds them. 1, -1 or 0.
    int readProfileData(const QString& c_strName, const QList<ModelBaseHandler*>& c_listHandlers,
        QList<HandlerConfiguration>* checked = nullptr, QList<HandlerConfiguration>* stored = nullptr);
    // The import check of a file's sections, the same for every file a user gives: each section goes to the
    // first handler not yet given one whose check takes it, after the repeats of a setting are folded; a
    // section no handler takes (another owner's, or a second of the same owner's) is refused whole, with
    // all its records.
    static void checkSections(
        QList<HandlerConfiguration>& sections, const QList<ModelBaseHandler*>& handlers);
    // Offers what the check let through of a section to the handlers in their order until one takes it
    // (returns 0). A section the check found unsupported is offered to none. A handler may follow a section
    // it declines, as the cores follow the LCM of the additional controls'.
    static void offerSection(const HandlerConfiguration& checked, const QList<ModelBaseHandler*>& handlers);
    // Checks the sections (checkSections) and offers each to the handlers (offerSection): the page takes them
    // as it takes a profile's.
    static void takeSections(QList<HandlerConfiguration>& sections, const QList<ModelBaseHandler*>& handlers);
    // 1 missing; -1 failed checksum or no "HardwareData" array; else 0. The caller owns the cards.
    int readProfileHardwareData(
        const QString& c_strName, QList<HardwareData*>& hardware, QString& description);
    // Copies the profile under a new name with a new description. -1 when nothing was written; a
    // failed duplicate leaves no copy behind.
    int duplicateProfile(
        const QString& c_strName, const QString& c_strNewName, const QString& c_strDescription);
    // Renames and sets the description; with an unchanged name only the description. 1 when no such
    // profile; 2 when the new name is taken or invalid, or the file could not be renamed or rewritten;
    // -1 when only the description was to change and the file is unreadable; else 0. A damaged file
    // renamed to a new name keeps its bytes and its old description.
    int renameProfile(const QString& c_strName, const QString& c_strNewName, const QString& c_strDescription);
    // 0 removed, 1 no such profile, 3 removing failed.
    int deleteProfile(const QString& c_strName);
    // Removes the profile files, the temporaries of their writers and then the Profiles folder when nothing
    // else is left in it, and "Default.json" of the installation folder. Nothing is followed: a link in a
    // profile's place, or a Profiles that is a link, is removed as the link; other files and folders stay.
    void deleteAllProfiles();

    // The controller's "copy a profile under a new name": from the profile `source`, or, with an empty
    // source, from the handlers' current values and the given cards. Refused when the new name is
    // taken. 0 on success.
    int importProfile(const QString& c_strSource, const QString& c_strNewName,
        const QString& c_strDescription, const QList<ModelBaseHandler*>& c_listHandlers = {},
        const QList<HardwareData*>& c_listHardware = {});
    // The controller's import read: the description, sections and cards of a profile file anywhere.
    // Same results as readProfileFile.
    int readHardwareDataFromFile(const QString& c_strFilePath, const QList<ModelBaseHandler*>& c_listHandlers,
        QString& description, QList<HandlerConfiguration>& sections, QList<HardwareData*>& hardware);

private:
    // The file of a profile by case-insensitive match in the folder; empty when there is none.
    QString findProfileFile(const QString& name) const;
    QString newProfilePath(const QString& name) const;
    // The stored object of a named profile: 1 no such profile, -1 unreadable, else 0.
    int readNamedProfile(const QString& name, QJsonObject& object) const;
    // judgeProfile for the file at `path` (empty: no file).
    void judgeProfileFile(const QString& path, ProfileModel& profile) const;
    int writeProfile(const QString& path, const QJsonArray& profileData, const QList<HardwareData*>& hardware,
        const QString& description) const;
    // Writes a profile's object, unless its readers would refuse it. False when it was not written.
    bool writeProfileObject(const QString& path, const QJsonObject& object) const;

    StateFileContext m_context;
    QString m_strProfilesFolder;
};
