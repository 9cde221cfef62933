/*
 * Stores each profile as one JSON object of sections, cards, program version and description, and
 * reads, judges, copies, renames and deletes these files. A profile name reaches its file through
 * a fresh folder listing in findProfileFile, so no index is kept and outside changes to the folder
 * are seen at the next call. Profile writes pass through writeProfileObject, which applies the
 * size limits, and profile reads pass through readProfile. On loading, sections are decoded,
 * checked together against the handlers, and only then offered to them. The check must come first,
 * because it marks in the sections what the offer may pass on.
 */
#include "ProfileIOHandler.h"

#include "HandlerConfigJson.h"
#include "HardwareData.h"
#include "ImportedValues.h"
#include "ModelBaseHandler.h"
#include "ProfileModel.h"
#include "StateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include "platform/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// These are the member names inside stored files; with a changed name, profiles already on disk
// would no longer be found to hold that member.
const QString kProfileData = QStringLiteral("ProfileData");
const QString kProfileDescription = QStringLiteral("ProfileDescription");
const QString kHardwareData = QStringLiteral("HardwareData");
const QString kAppVersion = QStringLiteral("AppVersion");
const QString kExtension = QStringLiteral(".json");

bool isProfileFileName(const QString& fileName)
{
    return fileName.endsWith(kExtension, Qt::CaseInsensitive);
}

// Gives the name to show for a listed file, so "Game.JSON" becomes "Game"; the letter case of the
// rest is kept.
QString profileNameOf(const QString& fileName)
{
    QString name = fileName;
    name.remove(kExtension, Qt::CaseInsensitive);
    return name;
}

// A profile in the Profiles folder is the program's own: a link there is refused. A file to import is one
// the user picked, reached however the user's folders are laid out.
StateFile::Content readProfile(const QString& path, StateFile::Links links = StateFile::Links::Refuse)
{
    return StateFile::read(path, ProfileIOHandler::kMaxProfileFileBytes, links);
}

// Removes a file or a link as itself, in the folder open as `folder`; a folder of that name stays.
void removeEntryAt(int folder, const char* name)
{
    struct stat info { };
    // Without AT_SYMLINK_NOFOLLOW a link to a folder would be judged as that folder and stay.
    // `folder` may also be AT_FDCWD, with a path as the name.
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
        ::unlinkat(folder, name, 0);
}

// Cards from the "HardwareData" member: [iType, iHardwareId, strName, iHardwareView], each element
// optional; elements that are no arrays are skipped.
void appendCards(const QJsonArray& array, QList<HardwareData*>& hardware)
{
    // Each card is allocated here and passes to whoever owns the list. Cards are appended, so what
    // the list held before stays. A field of the wrong JSON type reads as 0 or an empty string
    // rather than failing the card.
    for (const QJsonValue value : array) {
        if (!value.isArray())
            continue;
        const QJsonArray entry = value.toArray();
        auto* card = new HardwareData;
        if (entry.size() > 0)
            card->setIType(entry.at(0).toInt());
        if (entry.size() > 1)
            card->setIHardwareId(entry.at(1).toInt());
        if (entry.size() > 2)
            card->setStrName(entry.at(2).toString());
        if (entry.size() > 3)
            card->setIHardwareView(entry.at(3).toInt());
        hardware.append(card);
    }
}

QJsonArray cardsToJson(const QList<HardwareData*>& hardware)
{
    QJsonArray array;
    for (const HardwareData* card : hardware) {
        if (card == nullptr) {
            // A null card keeps its place as an empty array. It reads back as a HardwareData with
            // none of its fields set, not as a null pointer.
            array.append(QJsonArray());
            continue;
        }
        array.append(QJsonArray {
            card->getIType(), card->getIHardwareId(), card->getStrName(), card->getIHardwareView() });
    }
    return array;
}

void appendSection(QJsonArray& profileData, const HandlerConfiguration& configuration)
{
    const QJsonObject object = HandlerConfigJson::toJson(configuration);
    // A configuration that gives an empty object is left out, so the stored array can be shorter
    // than the list it came from.
    if (!object.isEmpty())
        profileData.append(object);
}
} // namespace

ProfileIOHandler* ProfileIOHandler::getInstance()
{
    static ProfileIOHandler* instance = new ProfileIOHandler(StateFileContext::fromSystem());
    return instance;
}

ProfileIOHandler::ProfileIOHandler(const StateFileContext& context)
    : m_context(context)
    , m_strProfilesFolder(profilesFolderIn(context.folder))
{
}

QString ProfileIOHandler::profilesFolderIn(const QString& folder)
{
    return folder + QStringLiteral("/Profiles");
}

ProfileIOHandler::~ProfileIOHandler() = default;

bool ProfileIOHandler::isValidProfileName(const QString& name)
{
    // The class holds neither "." nor "/", so a name such as "../x" is refused, and the "+"
    // refuses an empty one. The pattern is built once and shared by later calls.
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}\\p{N}_ ]+$"));
    return pattern.match(name).hasMatch();
}

// Compares whole file names and returns the path as spelled on disk: "game" finds "Game.json" and
// gives ".../Game.json". Callers rely on that spelling to overwrite, rename or remove the file
// that is really there. Hidden files are listed too, unlike in loadProfiles.
QString ProfileIOHandler::findProfileFile(const QString& name) const
{
    if (name.isEmpty())
        return {};
    const QString wanted = name + kExtension;
    const QFileInfoList entries = QDir(m_strProfilesFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return entry.filePath();
    }
    return {};
}

// Only joins the parts, so the name must have passed isValidProfileName, and the caller must have
// looked for an existing file under another letter case.
QString ProfileIOHandler::newProfilePath(const QString& name) const
{
    return m_strProfilesFolder + QLatin1Char('/') + name + kExtension;
}

// The description and size limits are not tested here; writeProfileObject tests them on the
// finished object, and its refusal is reported as 2, just like a failed write.
int ProfileIOHandler::writeProfile(const QString& path, const QJsonArray& profileData,
    const QList<HardwareData*>& hardware, const QString& description) const
{
    QJsonObject object;
    object.insert(kProfileData, profileData);
    object.insert(kHardwareData, cardsToJson(hardware));
    object.insert(kAppVersion, m_context.appVersion);
    object.insert(kProfileDescription, description);
    return writeProfileObject(path, object) ? 0 : 2;
}

// The one gate before a profile is written. The description length is counted in UTF-16 units, so
// 10000 pass and 10001 fail, and a character outside the basic plane counts as two. The file size
// is taken from the composed bytes, the same ones that are then written, so escaping and anything
// compose adds are included.
bool ProfileIOHandler::writeProfileObject(const QString& path, const QJsonObject& object) const
{
    if (object.value(kProfileDescription).toString().size() > kMaxDescriptionLength)
        return false;
    const QByteArray bytes = StateFile::compose(object);
    if (bytes.size() > kMaxProfileFileBytes)
        return false;
    return StateFile::writeBytes(path, bytes);
}

int ProfileIOHandler::loadProfiles(QList<ProfileModel*>& out, int& incompatibleCount)
{
    QDir folder(m_strProfilesFolder);
    if (!folder.exists()) {
        QDir().mkpath(m_strProfilesFolder);
        return -1;
    }
    QFileInfoList files;
    // The listing is sorted by modification time, and the filter keeps that order, which gives the
    // newest profile first.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files, QDir::Time)) {
        if (isProfileFileName(entry.fileName()))
            files.append(entry);
    }
    if (files.isEmpty())
        return -1;

    // Once set to 6 the result stays 6, whatever files follow. A file that cannot be read does not
    // change it: a folder with one damaged profile returns 0, and the damage shows only in that
    // entry's read error. incompatibleCount is added to, never reset, so the caller sets its start
    // value.
    int result = 0;
    for (const QFileInfo& file : files) {
        auto* profile = new ProfileModel;
        profile->setStrProfileName(profileNameOf(file.fileName()));
        judgeProfileFile(file.filePath(), *profile);
        if (profile->getBIsProfileProcessorError()) {
            ++incompatibleCount;
            result = 6;
        }
        out.append(profile);
    }
    return result;
}

void ProfileIOHandler::judgeProfile(const QString& c_strName, ProfileModel& profile) const
{
    judgeProfileFile(findProfileFile(c_strName), profile);
}

void ProfileIOHandler::judgeProfileFile(const QString& path, ProfileModel& profile) const
{
    // An empty path is what findProfileFile gives for an unknown name; it skips the read and ends
    // in the read error below.
    const StateFile::Content content = path.isEmpty() ? StateFile::Content {} : readProfile(path);
    const QJsonValue cards = content.object().value(kHardwareData);
    if (!content.ok() || !cards.isArray()) {
        profile.setBIsProfileCompatible(false);
        profile.setBIsProfileReadError(true);
        return;
    }
    const QString expectedProcessor = tr("CPU - ") + m_context.processorName;
    // The first card of type 2 decides and ends the search. Its name must equal the prefix plus
    // the processor name exactly, letter case included. An empty card, as written for a null one,
    // has type 0 here and is passed over. When no card has type 2, neither flag is touched and the
    // profile keeps the state it came with.
    for (const QJsonValue value : cards.toArray()) {
        const QJsonArray card = value.toArray();
        if (!value.isArray() || card.at(0).toInt() != 2)
            continue;
        if (card.at(2).toString() == expectedProcessor)
            profile.setBIsProfileCompatible(true);
        else
            profile.setBIsProfileProcessorError(true);
        return;
    }
}

int ProfileIOHandler::saveProfile(const QString& c_strName, const QList<ModelBaseHandler*>& c_listHandlers,
    const QList<HardwareData*>& c_listHardware, const QString& c_strDescription)
{
    return saveProfileSections(c_strName, tuningSections(c_listHandlers), c_listHardware, c_strDescription);
}

// Each handler fills a fresh configuration, so nothing carries over from one that declined by
// returning other than 0. Handlers are dereferenced without a test and must not be null.
QList<HandlerConfiguration> ProfileIOHandler::tuningSections(const QList<ModelBaseHandler*>& c_listHandlers)
{
    QList<HandlerConfiguration> sections;
    for (ModelBaseHandler* handler : c_listHandlers) {
        HandlerConfiguration configuration;
        if (handler->exportTuningRecords(configuration) == 0)
            sections.append(configuration);
    }
    return sections;
}

int ProfileIOHandler::saveProfileSections(const QString& c_strName,
    const QList<HandlerConfiguration>& c_listSections, const QList<HardwareData*>& c_listHardware,
    const QString& c_strDescription)
{
    // The name becomes a file name: anything outside the allowed characters could leave the folder.
    if (!isValidProfileName(c_strName))
        return 2;
    QJsonArray profileData;
    for (const HandlerConfiguration& configuration : c_listSections)
        appendSection(profileData, configuration);
    if (!QDir().mkpath(m_strProfilesFolder))
        return 2;
    // An existing file is reused under its own spelling: saving "GAME" while "game.json" exists
    // overwrites "game.json" instead of adding a second profile whose name differs only in case.
    QString path = findProfileFile(c_strName);
    if (path.isEmpty())
        path = newProfilePath(c_strName);
    return writeProfile(path, profileData, c_listHardware, c_strDescription);
}

// The path is taken as given: no name check is made, no extension is added and no folder is
// created here.
int ProfileIOHandler::exportProfile(const QString& c_strFilePath, const QString& c_strDescription,
    const QList<HandlerConfiguration>& c_listConfigurations, const QList<HardwareData*>& c_listHardware)
{
    QJsonArray profileData;
    for (const HandlerConfiguration& configuration : c_listConfigurations)
        appendSection(profileData, configuration);
    return writeProfile(c_strFilePath, profileData, c_listHardware, c_strDescription);
}

int ProfileIOHandler::readProfileFile(const QString& c_strFilePath, QString& description,
    QList<HandlerConfiguration>& configurations, QList<HardwareData*>& hardware)
{
    const StateFile::Content content = readProfile(c_strFilePath, StateFile::Links::Follow);
    if (content.status == StateFile::Status::Missing)
        return 1;
    if (!content.ok())
        return -1;
    const QJsonObject object = content.object();
    // The description and the cards are handed out before the sections are judged, so a return of
    // -1 can still have changed them. A missing card array is no error here, whereas
    // readProfileHardwareData returns -1 for it.
    description = object.value(kProfileDescription).toString();
    const QJsonValue cards = object.value(kHardwareData);
    if (cards.isArray())
        appendCards(cards.toArray(), hardware);
    const QJsonValue data = object.value(kProfileData);
    if (!data.isArray())
        return -1;
    // An element that is no object is decoded from an empty object, so the list keeps one entry
    // for each element of the file.
    for (const QJsonValue section : data.toArray())
        configurations.append(HandlerConfigJson::fromJson(section.toObject()));
    return 0;
}

// `object` is written only on success, so callers can return the status at once without looking at
// it.
int ProfileIOHandler::readNamedProfile(const QString& name, QJsonObject& object) const
{
    const QString path = findProfileFile(name);
    if (path.isEmpty())
        return 1;
    const StateFile::Content content = readProfile(path);
    if (!content.ok())
        return -1;
    object = content.object();
    return 0;
}

int ProfileIOHandler::readProfileData(const QString& c_strName,
    const QList<ModelBaseHandler*>& c_listHandlers, QList<HandlerConfiguration>* checked,
    QList<HandlerConfiguration>* stored)
{
    QJsonObject object;
    if (const int status = readNamedProfile(c_strName, object); status != 0)
        return status;
    const QJsonValue data = object.value(kProfileData);
    if (!data.isArray())
        return -1;
    // A saved profile is a file like an imported one and may have been edited by hand: it is judged the
    // same way, and only what the checks let through is taken.
    QList<HandlerConfiguration> sections;
    for (const QJsonValue section : data.toArray())
        sections.append(HandlerConfigJson::fromJson(section.toObject()));
    // Copied before takeSections, which changes the sections in place; afterwards the values as
    // the file gave them would be gone.
    if (stored)
        *stored = sections;
    takeSections(sections, c_listHandlers);
    if (checked)
        *checked = std::move(sections);
    return 0;
}

// All sections are checked before the first is offered, so no handler has taken a value while
// others are still being judged. as_const keeps the loop from detaching the shared list.
void ProfileIOHandler::takeSections(
    QList<HandlerConfiguration>& sections, const QList<ModelBaseHandler*>& handlers)
{
    checkSections(sections, handlers);
    for (const HandlerConfiguration& section : std::as_const(sections))
        offerSection(section, handlers);
}

// Pairs sections with handlers, each handler taking at most one. Suppose the sections have the ids
// 5, 5 and 9, and only the first handler accepts 5 and none accepts 9. The first section is taken
// and its handler leaves `unused`; the second finds no taker, and since 5 is in takenIds it is
// refused as given twice; the third is refused as not offered by this system. The verdicts replace
// the sections in place, so order and count stay the same.
void ProfileIOHandler::checkSections(
    QList<HandlerConfiguration>& sections, const QList<ModelBaseHandler*>& handlers)
{
    QList<ModelBaseHandler*> unused = handlers;
    QList<qint32> takenIds;
    // What the checks so far decided, for a check that judges its section with an earlier one.
    QList<HandlerConfiguration> checked;
    checked.reserve(sections.size());
    for (HandlerConfiguration& section : sections) {
        // Folded before any handler sees the section, and marked only after the verdict, so that
        // the marks land on the section that is kept, whether it was taken or refused.
        const importedvalues::Repeats repeats = importedvalues::Repeats::fold(section);
        bool taken = false;
        for (qsizetype h = 0; h < unused.size(); ++h) {
            // A handler that declines must leave no marks on the section.
            HandlerConfiguration offer = section;
            // `checked` holds only the sections before this one, since the current one is appended
            // at the end of the round. The pointer leads to a local list and is cleared right
            // after the call, so no section leaves this function with a dangling pointer.
            offer.pProfileSections = &checked;
            const int declined = unused.at(h)->checkImportRecords(offer);
            offer.pProfileSections = nullptr;
            if (declined != 0)
                continue;
            section = std::move(offer);
            // Removing by index inside the loop is sound only because the loop ends at once; going
            // on would skip the handler that moves into this place.
            unused.removeAt(h);
            takenIds.append(section.iConfigID);
            taken = true;
            break;
        }
        if (!taken) {
            // Every row the tree shows for it says why: the area was given earlier in the file, or this system
            // has no such area (no graphics, a memory that cannot be tuned, a section of another program).
            const bool repeated = takenIds.contains(section.iConfigID);
            importedvalues::refuseSection(section,
                repeated ? tr("The file gives these values twice; only the first are taken.")
                         : tr("This system does not offer these values."));
        }
        repeats.mark(section);
        checked.append(section);
    }
}

// Does not remember which handler took the section in the check, so the full list is tried again
// in order. Each handler gets its own copy, so one that changes its offer and then declines does
// not affect the next. When none returns 0, the section is dropped without a report.
void ProfileIOHandler::offerSection(
    const HandlerConfiguration& checked, const QList<ModelBaseHandler*>& handlers)
{
    if (!checked.isSupported())
        return;
    const HandlerConfiguration section = importedvalues::importable(checked);
    for (ModelBaseHandler* handler : handlers) {
        HandlerConfiguration offer = section;
        if (handler->importTuningRecords(offer) == 0)
            break;
    }
}

int ProfileIOHandler::readProfileHardwareData(
    const QString& c_strName, QList<HardwareData*>& hardware, QString& description)
{
    QJsonObject object;
    if (const int status = readNamedProfile(c_strName, object); status != 0)
        return status;
    // Set before the card array is tested, so the description is filled in even when -1 is
    // returned for missing cards.
    description = object.value(kProfileDescription).toString();
    const QJsonValue cards = object.value(kHardwareData);
    if (!cards.isArray())
        return -1;
    appendCards(cards.toArray(), hardware);
    return 0;
}

int ProfileIOHandler::duplicateProfile(
    const QString& c_strName, const QString& c_strNewName, const QString& c_strDescription)
{
    if (!isValidProfileName(c_strNewName))
        return -1;
    const QString source = findProfileFile(c_strName);
    // The search for the new name ignores letter case, so "game" cannot be duplicated as "GAME".
    if (source.isEmpty() || !findProfileFile(c_strNewName).isEmpty())
        return -1;
    // The copy is made from the decoded source and written in one step, so a source that fails its
    // checksum or a write that fails leaves no half-made copy behind.
    const StateFile::Content content = readProfile(source);
    if (!content.ok())
        return -1;
    // Only the description is replaced; the sections, cards and stored program version are carried
    // over from the source as they are.
    QJsonObject object = content.object();
    object.insert(kProfileDescription, c_strDescription);
    return writeProfileObject(newProfilePath(c_strNewName), object) ? 0 : -1;
}

int ProfileIOHandler::renameProfile(
    const QString& c_strName, const QString& c_strNewName, const QString& c_strDescription)
{
    const QString source = findProfileFile(c_strName);
    if (source.isEmpty())
        return 1;

    // This comparison respects letter case, so "game" to "Game" is not taken as unchanged and goes
    // on to the case-only path below.
    if (c_strNewName == c_strName) {
        const StateFile::Content content = readProfile(source);
        QJsonObject object = content.object();
        // An unreadable file cannot take the new description: say so rather than report success.
        if (!content.ok())
            return -1;
        // An equal description needs no write, so the file and its modification time, by which
        // loadProfiles sorts, stay as they are.
        if (object.value(kProfileDescription).toString() == c_strDescription)
            return 0;
        object.insert(kProfileDescription, c_strDescription);
        return writeProfileObject(source, object) ? 0 : 2;
    }
    // An empty new name counts as success and changes nothing, the description included.
    if (c_strNewName.isEmpty())
        return 0;
    if (!isValidProfileName(c_strNewName))
        return 2;

    const QString existing = findProfileFile(c_strNewName);
    // Both paths come from findProfileFile, so equal text means the same listed file. Renaming
    // "game" to "Game" finds ".../game.json" both times and is a change of case only; a different
    // file under the new name is a conflict and returns 2.
    const bool caseOnly = !existing.isEmpty() && existing == source;
    if (!existing.isEmpty() && !caseOnly)
        return 2;
    const QString target = newProfilePath(c_strNewName);

    const StateFile::Content content = readProfile(source);
    if (!content.ok()) {
        // A damaged file keeps its bytes; it only moves.
        return QFile::rename(source, target) ? 0 : 2;
    }
    QJsonObject object = content.object();
    object.insert(kProfileDescription, c_strDescription);
    // On a file system that ignores letter case, source and target are one file, so the
    // write-then-remove order used further down would delete the only copy. If the rename fails
    // after the write, the profile keeps its old name but already has the new description.
    if (caseOnly) {
        // Same file under another letter case: rewrite it in place, then change the name.
        if (!writeProfileObject(source, object))
            return 2;
        return QFile::rename(source, target) ? 0 : 2;
    }
    // Write the renamed profile whole before the old file goes, so a failure leaves the old one.
    if (!writeProfileObject(target, object))
        return 2;
    // If the old file cannot be removed, the new one is taken back, so that the profile does not
    // exist under two names; the old file still has its old description.
    if (!QFile::remove(source)) {
        QFile::remove(target);
        return 2;
    }
    return 0;
}

int ProfileIOHandler::deleteProfile(const QString& c_strName)
{
    const QString path = findProfileFile(c_strName);
    if (path.isEmpty())
        return 1;
    return QFile::remove(path) ? 0 : 3;
}

// Returns no status: a file that cannot be removed is passed over and the rest is still tried.
// Remaining entries make rmdir fail, which is how a folder with other content survives.
void ProfileIOHandler::deleteAllProfiles()
{
    const QByteArray folderName = QFile::encodeName(profilesFolderIn(m_context.folder));
    // Opened without following a link, and emptied through that descriptor, so what goes is what lies in
    // this folder even if its name is swapped meanwhile.
    const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        // fdopendir takes over the descriptor it is given and closedir closes it. The duplicate
        // leaves `folder` open for the removals and for its own close.
        if (DIR* listing = ::fdopendir(::dup(folder))) {
            while (const dirent* entry = ::readdir(listing)) {
                const QString name = QFile::decodeName(entry->d_name);
                if (isProfileFileName(name) || plat::isTemporaryName(entry->d_name))
                    removeEntryAt(folder, entry->d_name);
            }
            ::closedir(listing);
        }
        ::close(folder);
        // Only an emptied folder goes; whatever else the user put there stays with it.
        ::rmdir(folderName.constData());
    } else if (struct stat link {}; ::lstat(folderName.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // A Profiles that is a link goes as the link; the folder it leads to is not the program's.
        ::unlink(folderName.constData());
    }
    // Runs whatever became of the Profiles folder, even when there was none.
    removeEntryAt(AT_FDCWD, QFile::encodeName(m_context.pathOf(QStringLiteral("Default.json"))).constData());
}

int ProfileIOHandler::importProfile(const QString& c_strSource, const QString& c_strNewName,
    const QString& c_strDescription, const QList<ModelBaseHandler*>& c_listHandlers,
    const QList<HardwareData*>& c_listHardware)
{
    if (!c_strSource.isEmpty())
        return duplicateProfile(c_strSource, c_strNewName, c_strDescription);
    // saveProfile would overwrite an existing profile, so a taken name has to be refused here
    // first. The name itself is validated in saveProfileSections, which gives 2 for a bad one,
    // while duplicateProfile gives -1.
    if (!findProfileFile(c_strNewName).isEmpty())
        return -1;
    return saveProfile(c_strNewName, c_listHandlers, c_listHardware, c_strDescription);
}

// The handlers are not consulted: the sections come back as the file holds them, unchecked, and
// need checkSections or takeSections before their values are used.
int ProfileIOHandler::readHardwareDataFromFile(const QString& c_strFilePath, const QList<ModelBaseHandler*>&,
    QString& description, QList<HandlerConfiguration>& sections, QList<HardwareData*>& hardware)
{
    return readProfileFile(c_strFilePath, description, sections, hardware);
}
