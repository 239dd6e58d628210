// File systems that an account mounts over names in /dev/shm.
#include "support/accounts_mount.h"

#include "base/text.h"
#include "support/outsider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <vector>

namespace rized::test {

// Covers a path with a file system that belongs to an outside account, inside a mount namespace of
// the test's own. One constructor binds something the account made in /tmp or mounts a FUSE file
// system that leaves requests unanswered. The other mounts a FUSE directory holding one symbolic
// link: startServing() settles the protocol on the calling thread, then serve() answers on its own
// thread until the destructor signals stop_. This function belongs before any mount, since making
// the tree private keeps later mounts from spreading to other namespaces.
void ownMountNamespace()
{
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
}

AccountsMount::AccountsMount(Kind kind, const std::string& path) : path_{path}
{
    // The fatal assertions of GoogleTest need a function that returns void, which a constructor is
    // not. If one fails, the object exists without its mount.
    mount(kind);
}

void AccountsMount::mount(Kind kind)
{
    const std::string& path = path_;
    // What the kernel keeps of it: a silent file system mounted there already must not be asked.
    struct statx facts {};
    ASSERT_EQ(::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_TYPE, &facts), 0)
        << path << ": " << std::strerror(errno);
    if (kind == Kind::Bind) {
        // Numbers the sources, so that several binds in one process do not share one.
        static std::atomic<int> made{0};
        const std::string source = formatText("/tmp/accounts-mount.%d", made++);
        // A bind needs a directory over a directory and a file over a file, so the source takes
        // the kind of what it covers. The account creates it and therefore owns it.
        ASSERT_EQ(asOutsider((S_ISDIR(facts.stx_mode) ? "mkdir " : ": > ") + source), 0) << source;
        ASSERT_EQ(::mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr), 0)
            << path << ": " << std::strerror(errno);
        return;
    }

    // Nothing ever reads the device, so even the kernel's first request to the daemon stays unanswered.
    mountFuse("silent", facts.stx_mode & S_IFMT);
}

void AccountsMount::mountFuse(const char* type, mode_t rootMode)
{
    device_ = Descriptor::open("/dev/fuse", O_RDWR);
    ASSERT_TRUE(device_) << std::strerror(errno);
    // The kernel expects rootmode in octal, 40000 for a directory, and it has to fit the kind of
    // the covered name. Without allow_other, only the outside account could enter the mount.
    const std::string options = formatText("fd=%d,rootmode=%o,user_id=%u,group_id=%u,allow_other", device_.get(),
                                           rootMode, kOutsiderId, kOutsiderId);
    // The kernel takes "fuse.silent" as the type fuse with the subtype silent.
    ASSERT_EQ(::mount(type, path_.c_str(), formatText("fuse.%s", type).c_str(), MS_NOSUID | MS_NODEV, options.c_str()),
              0)
        << path_ << ": " << std::strerror(errno);
}

AccountsMount::AccountsMount(const std::string& path, const std::string& link, const std::string& target)
    : path_{path}, stop_{::eventfd(0, EFD_CLOEXEC)}
{
    mountFuse("answering", S_IFDIR);
    answers_ = startServing();
    // The thread gets its own copies of both strings, because the constructor's arguments may be
    // gone while it still runs.
    if (answers_)
        server_ = std::thread{[this, link, target] { serve(link, target); }};
}

AccountsMount::~AccountsMount()
{
    ::umount2(path_.c_str(), MNT_DETACH | UMOUNT_NOFOLLOW);
    // The mount is detached while the server still answers. A mount without a server has no thread
    // to stop.
    if (server_.joinable()) {
        constexpr uint64_t kStop = 1;
        // An eventfd takes exactly eight bytes. They make stop_ readable, which wakes the poll in
        // serve().
        static_cast<void>(::write(stop_.get(), &kStop, sizeof kStop));
        server_.join();
    }
}

namespace {

constexpr uint64_t kDirectoryNode = FUSE_ROOT_ID;
constexpr uint64_t kLinkNode = 2;

// What the file system says of its two files: both root's, the directory writable by root alone.
fuse_attr attributesOf(uint64_t node, const std::string& target)
{
    fuse_attr attributes{};
    attributes.ino = node;
    attributes.uid = 0;
    attributes.gid = 0;
    attributes.blksize = 4096;
    if (node == kDirectoryNode) {
        attributes.mode = S_IFDIR | 0755;
        attributes.nlink = 2;
    } else {
        attributes.mode = S_IFLNK | 0777;
        attributes.nlink = 1;
        // A symbolic link reports the length of its target as its size.
        attributes.size = target.size();
    }
    return attributes;
}

void answer(int device, uint64_t unique, int error, const void* body = nullptr, size_t size = 0)
{
    // Callers pass a positive errno and the kernel wants it negated, so ENOENT goes out as -2. The
    // length covers the header too, and `unique` ties the reply to its request.
    fuse_out_header header{.len = static_cast<uint32_t>(sizeof header + size), .error = -error, .unique = unique};
    std::array<iovec, 2> parts{iovec{&header, sizeof header}, iovec{const_cast<void*>(body), size}};
    // A reply must reach the device in one write, so header and body go out together. Without a
    // body the header goes alone.
    static_cast<void>(::writev(device, parts.data(), size == 0 ? 1 : 2));
}

template <typename Body>
void answerWith(int device, uint64_t unique, const Body& body)
{
    answer(device, unique, 0, &body, sizeof body);
}

// The directory's entries from `offset` on, as many as fit in `room` bytes.
std::vector<uint8_t> entriesFrom(uint64_t offset, size_t room, const std::string& link)
{
    const std::array<std::pair<std::string, uint64_t>, 3> names{
        {{".", kDirectoryNode}, {"..", kDirectoryNode}, {link, kLinkNode}}};
    std::vector<uint8_t> entries;
    for (uint64_t index = offset; index < names.size(); ++index) {
        const auto& [name, node] = names[index];
        // Entries are padded to a multiple of eight bytes: "." needs 24 + 1 and takes 32. With
        // room for 70, "." and ".." fit in 64 and a third entry waits for the next request.
        const size_t size = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + name.size());
        if (entries.size() + size > room)
            break;
        std::vector<uint8_t> entry(size);
        // `off` is where the next reading resumes: 2 after "..", which has index 1.
        fuse_dirent head{.ino = node,
                         .off = index + 1,
                         .namelen = static_cast<uint32_t>(name.size()),
                         .type = node == kDirectoryNode ? unsigned{DT_DIR} : unsigned{DT_LNK}};
        std::memcpy(entry.data(), &head, FUSE_NAME_OFFSET);
        std::memcpy(entry.data() + FUSE_NAME_OFFSET, name.data(), name.size());
        entries.insert(entries.end(), entry.begin(), entry.end());
    }
    // An empty answer tells the kernel that the directory has ended, as with an offset of 3.
    return entries;
}

} // namespace

// The kernel's first request, the daemon's version, is answered before anything else may ask the file system. It
// comes in the kernel's byte order, which its length shows.
bool AccountsMount::startServing()
{
    // The kernel refuses a read into less than FUSE_MIN_READ_BUFFER bytes.
    std::vector<uint8_t> request(FUSE_MIN_READ_BUFFER + 65536);
    const ssize_t size = ::read(device_.get(), request.data(), request.size());
    fuse_in_header header{};
    // The header and the first three fields, up to max_readahead, which the reply needs.
    constexpr size_t kShortestInit = sizeof header + 3 * sizeof(uint32_t);
    if (size < static_cast<ssize_t>(kShortestInit))
        return false;
    std::memcpy(&header, request.data(), sizeof header);
    if (header.len != static_cast<uint32_t>(size) || header.opcode != FUSE_INIT)
        return false;
    fuse_init_in in{};
    // A shorter request leaves the later fields zero, and a longer one is cut to the fields known
    // here.
    std::memcpy(&in, request.data() + sizeof header, std::min(sizeof in, static_cast<size_t>(size) - sizeof header));
    fuse_init_out out{};
    out.major = FUSE_KERNEL_VERSION;
    // Both sides use the lower minor version: 40 from the kernel and 38 here would settle on 38.
    out.minor = std::min<uint32_t>(in.minor, FUSE_KERNEL_MINOR_VERSION);
    out.max_readahead = in.max_readahead;
    out.max_background = 16;
    out.congestion_threshold = 12;
    out.max_write = 4096;
    out.time_gran = 1;
    answerWith(device_.get(), header.unique, out);
    return true;
}

void AccountsMount::serve(const std::string& link, const std::string& target) const
{
    const int device = device_.get();
    std::vector<uint8_t> request(FUSE_MIN_READ_BUFFER + 65536);
    for (;;) {
        std::array<pollfd, 2> waits{pollfd{device, POLLIN, 0}, pollfd{stop_.get(), POLLIN, 0}};
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR)
            return;
        // Looked at before the device, so waiting requests do not delay the stop.
        if (waits[1].revents != 0)
            return;
        const ssize_t size = ::read(device, request.data(), request.size());
        // ENOENT means that the request was aborted before it could be read, so the next one is
        // awaited.
        if (size < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT))
            continue;
        // The cast keeps the comparison signed, so a failed read, -1, ends the loop here too, as
        // with ENODEV after the unmount.
        if (size < static_cast<ssize_t>(sizeof(fuse_in_header)))
            return;
        fuse_in_header header{};
        std::memcpy(&header, request.data(), sizeof header);
        const uint8_t* const body = request.data() + sizeof header;
        const uint64_t node = header.nodeid;
        switch (header.opcode) {
        case FUSE_GETATTR: {
            // The validity times stay zero, so the kernel does not rely on these attributes later
            // but asks again.
            fuse_attr_out out{};
            out.attr = attributesOf(node, target);
            answerWith(device, header.unique, out);
            break;
        }
        case FUSE_LOOKUP: {
            const std::string name{reinterpret_cast<const char*>(body)};
            if (node != kDirectoryNode || name != link) {
                answer(device, header.unique, ENOENT);
                break;
            }
            fuse_entry_out out{};
            out.nodeid = kLinkNode;
            out.attr = attributesOf(kLinkNode, target);
            answerWith(device, header.unique, out);
            break;
        }
        case FUSE_READLINK:
            // The target goes out without a terminating zero, since the reply's length delimits
            // it.
            answer(device, header.unique, 0, target.data(), target.size());
            break;
        case FUSE_OPENDIR:
            if (node == kDirectoryNode)
                answerWith(device, header.unique, fuse_open_out{});
            else
                answer(device, header.unique, ENOTDIR);
            break;
        case FUSE_READDIR: {
            fuse_read_in in{};
            std::memcpy(&in, body, sizeof in);
            const std::vector<uint8_t> entries = entriesFrom(in.offset, in.size, link);
            answer(device, header.unique, 0, entries.data(), entries.size());
            break;
        }
        case FUSE_RELEASEDIR:
        case FUSE_RELEASE:
        case FUSE_FLUSH:
        case FUSE_ACCESS:
            answer(device, header.unique, 0);
            break;
        case FUSE_GETXATTR:
            // Says that the attribute does not exist, while ENOSYS would make the kernel stop
            // asking for attributes.
            answer(device, header.unique, ENODATA);
            break;
        case FUSE_SETXATTR:
        case FUSE_REMOVEXATTR:
        case FUSE_OPEN:
        case FUSE_CREATE:
        case FUSE_MKDIR:
        case FUSE_MKNOD:
        case FUSE_SYMLINK:
        case FUSE_UNLINK:
        case FUSE_RMDIR:
        case FUSE_RENAME:
        case FUSE_RENAME2:
        case FUSE_SETATTR:
            // The mount does not ask for default_permissions, so the kernel does not enforce the
            // reported modes. This answer is what refuses a change, whoever asks.
            answer(device, header.unique, EACCES);
            break;
        // The protocol has no reply to the two forget requests, and an interrupt may be ignored.
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            break;
        default:
            answer(device, header.unique, ENOSYS);
            break;
        }
    }
}

} // namespace rized::test
