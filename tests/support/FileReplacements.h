#pragma once

#include <filesystem>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace tmtest {

// Counts the replacements of a file: every rename onto its name, the last step of an atomic write. The kernel
// queues the event before the rename returns, so once a writer has returned (or its process has ended)
// count() includes its writes without waiting for anything. fd() becomes readable at each new event, for a
// test that waits for a replacement. Renames out of the folder's names are watched too, though not counted:
// the kernel folds an unread event into an identical one just before it, and so each rename onto the file
// follows its own rename from the temporary's name rather than the previous rename onto the file.
class FileReplacements {
public:
    explicit FileReplacements(const std::filesystem::path& file)
        : m_name(file.filename().string())
        , m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd >= 0
            && ::inotify_add_watch(m_fd, file.parent_path().c_str(), IN_MOVED_FROM | IN_MOVED_TO) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileReplacements()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    bool watching() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    int count()
    {
        alignas(inotify_event) char buffer[16 * 1024];
        ssize_t got = 0;
        while (m_fd >= 0 && (got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if ((event->mask & IN_MOVED_TO) && event->len && m_name == event->name)
                    ++m_count;
            }
        }
        return m_count;
    }

private:
    std::string m_name;
    int m_fd = -1;
    int m_count = 0;
};

} // namespace tmtest
