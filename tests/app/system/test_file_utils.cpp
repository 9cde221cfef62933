/*
 * Checks that FileUtils::copyFile either replaces the target whole, contents and permissions, or
 * returns false and leaves the old target as it was. Every test starts from a new temporary
 * installation and counts the entries of its folder, so a leftover temporary file shows up as one
 * too many.
 */
#include "FileUtils.h"
#include "FileSizeLimit.h"
#include "TempInstallation.h"

#include <QTest>

#include <memory>

namespace fs = std::filesystem;

class TestFileUtils : public QObject {
    Q_OBJECT

    std::unique_ptr<tmtest::TempInstallation> m_install;
    fs::path path(const char* name) const { return m_install->dir() / name; }
    // Not recursive: bin/ counts as one entry whatever it holds.
    int entries() const
    {
        return int(std::distance(fs::directory_iterator(m_install->dir()), fs::directory_iterator()));
    }

private slots:
    void init() { m_install = std::make_unique<tmtest::TempInstallation>(); }
    void cleanup() { m_install.reset(); }

    void copiesOverTheTargetWithTheSourcesPermissions()
    {
        // Three blocks of 64 KiB (196608 bytes) and a tail of 3392, so a copy that loses its tail
        // differs.
        const std::string bytes(200000, 'c');
        tmtest::writeFile(path("source.so"), bytes);
        // Mode 0750, unlike the usual mode of a new file, so the permissions must come from the
        // source.
        fs::permissions(
            path("source.so"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        tmtest::writeFile(path("target.so"), "old");
        QVERIFY(FileUtils::copyFile(path("source.so").string(), path("target.so").string()));
        QCOMPARE(tmtest::readFile(path("target.so")), bytes);
        QCOMPARE(fs::status(path("target.so")).permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        QCOMPARE(entries(), 3); // bin/, source, target: no temporary file left
        QVERIFY(FileUtils::copyFile(path("source.so").string(), path("new.so").string()));
        QCOMPARE(tmtest::readFile(path("new.so")), bytes);
    }

    void failuresReportFalseAndKeepTheTarget()
    {
        tmtest::writeFile(path("target.so"), "old");
        QVERIFY(!FileUtils::copyFile(path("missing.so").string(), path("target.so").string()));
        QCOMPARE(tmtest::readFile(path("target.so")), std::string("old"));
        tmtest::writeFile(path("source.so"), "new");
        QVERIFY(!FileUtils::copyFile(path("source.so").string(), path("no-folder/target.so").string()));
        fs::create_directories(path("folder-target"));
        QVERIFY(!FileUtils::copyFile(path("source.so").string(), path("folder-target").string()));
        // Also shows that the failed copy did not create no-folder.
        QCOMPARE(entries(), 4); // bin/, target, source, folder-target
    }

    void aCopyCutShortByAFullDiskKeepsTheTarget()
    {
        tmtest::writeFile(path("target.so"), "old");
        // The tail after the first 64 KiB block is small: the kind of write a buffer would swallow.
        tmtest::writeFile(path("source.so"), std::string(70 * 1024, 'x'));
        {
            // Set only after the 70 KiB source is written, which would itself exceed it. The first
            // 64 KiB fit, but only 2 of the remaining 6 KiB do, so the copy fails in its tail.
            tmtest::FileSizeLimit fullDisk(66 * 1024);
            QVERIFY(!FileUtils::copyFile(path("source.so").string(), path("target.so").string()));
        }
        QCOMPARE(tmtest::readFile(path("target.so")), std::string("old"));
        QCOMPARE(entries(), 3); // bin/, target, source: no temporary file left
    }
};

QTEST_GUILESS_MAIN(TestFileUtils)
#include "test_file_utils.moc"
