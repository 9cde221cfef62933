#pragma once

#include "StateFileContext.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The user's interaction preferences ("Preferences.json"): section -> key -> value, held in memory and
// written back whole on every change, or once at the end of a Batch.
class PreferencesIOHandler {
public:
    // While one lives, setValue only sets; the outermost batch writes the file once at its end, when
    // anything was set. A null handler is allowed (nothing happens).
    class Batch {
    public:
        explicit Batch(PreferencesIOHandler* handler);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferencesIOHandler* m_handler;
    };

    // Made and loaded on the first call; never null.
    static PreferencesIOHandler* getInstance();

    // Loads the file of the context's folder at once. A file there that does not read whole (unreadable,
    // too large, no regular file, a link, a failed checksum, no JSON object) is kept aside as
    // "Preferences.json.unreadable" (StateFile::keepAside), and the preferences start empty.
    explicit PreferencesIOHandler(const StateFileContext& context);
    virtual ~PreferencesIOHandler();
    PreferencesIOHandler(const PreferencesIOHandler&) = delete;
    PreferencesIOHandler& operator=(const PreferencesIOHandler&) = delete;

    QString filePath() const;

    // A null variant when the section or the key is missing; a missing section is not created.
    QVariant getValue(const QString& section, const QString& key) const;
    // Stores the value and writes the whole file (inside a Batch: at the batch's end).
    void setValue(const QString& section, const QString& key, const QVariant& value);
    // False when the file could not be written.
    bool save();
    // Deletes the file and forgets every value; the next setValue starts a new file.
    void removeFile();

    // From the file, not the map: -1 missing, or not a file that reads whole and names its processor; 0 the
    // stored processor is this one (ignoring case), 25 it is another.
    int compareProcessorType() const;

    // Window geometry: read into a cache only by readWindowPreference.
    void readWindowPreference();
    qint32 getWindowX() const { return m_iWindowX; }
    qint32 getWindowY() const { return m_iWindowY; }
    qint32 getWindowWidth() const { return m_iWindowWidth; }
    qint32 getWindowHeight() const { return m_iWindowHeight; }
    bool isWindowGeometryEmpty() const;
    // Four setValue calls; the cache is left as it is.
    void writeWindowPreference(int x, int y, int width, int height);

private:
    void load();

    StateFileContext m_context;
    QString m_strFileName;
    QMap<QString, QVariantMap> m_mapPreferences;
    qint32 m_iWindowX = 0;
    qint32 m_iWindowY = 0;
    qint32 m_iWindowHeight = 0;
    qint32 m_iWindowWidth = 0;
    int m_iBatchDepth = 0;
    bool m_bBatchChanged = false;
};
