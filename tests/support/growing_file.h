#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

// What the tests of the list and picture files share to follow a file that another program is
// still writing, and the memory its reading takes.

// A file that another program appends to whenever the game reads it, after the size it said at
// the opening: every read waits on a fanotify permission event until the writer has added a
// chunk and answered, so the file grows under each read without any race. Needs root.
class GrowingWhileRead {
public:
    GrowingWhileRead(const QString& path, const QByteArray& chunk, qint64 total)
        : chunk_(chunk), total_(total)
    {
        writer_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        events_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        if (writer_ < 0 || events_ < 0 ||
            ::fanotify_mark(events_, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD,
                            QFile::encodeName(path).constData()) != 0)
            return;
        answering_ = std::thread([this] { answerReads(); });
    }
    ~GrowingWhileRead()
    {
        stop_ = true;
        if (answering_.joinable())
            answering_.join();
        if (events_ >= 0)
            ::close(events_);
        if (writer_ >= 0)
            ::close(writer_);
    }
    bool available() const { return answering_.joinable(); }

private:
    void answerReads()
    {
        alignas(fanotify_event_metadata) char buffer[4096];
        while (!stop_) {
            pollfd ready{.fd = events_, .events = POLLIN, .revents = 0};
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            const ssize_t length = ::read(events_, buffer, sizeof buffer);
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = length; FAN_EVENT_OK(event, left);
                 event = FAN_EVENT_NEXT(event, left)) {
                if (appended_<total_&& ::write(writer_, chunk_.constData(), chunk_.size())> 0)
                    appended_ += chunk_.size();
                const fanotify_response allow{.fd = event->fd, .response = FAN_ALLOW};
                [[maybe_unused]] const ssize_t answered = ::write(events_, &allow, sizeof allow);
                ::close(event->fd);
            }
        }
    }

    QByteArray chunk_;
    qint64 total_ = 0;
    qint64 appended_ = 0;
    int writer_ = -1;
    int events_ = -1;
    std::atomic<bool> stop_ = false;
    std::thread answering_;
};

// The process's peak resident memory in bytes since the last resetPeakMemory(), and its
// resident memory now.
inline qint64 memoryFigure(const char* field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}
inline bool resetPeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
