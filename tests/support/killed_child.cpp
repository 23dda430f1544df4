/*
 * Runs this same test binary again as a child process limited to one gtest filter. An inotify
 * watch on a folder reports modified files, and the child is killed with SIGKILL as soon as killAt
 * accepts a changed file's name. The watch is set up before the spawn, so no write made by the
 * child is missed. The child is killed and reaped on every path after a successful spawn. The
 * result's killedAtEvent tells whether the kill came from a matching event or from the deadline or
 * the child exiting.
 */
#include "tests/support/killed_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "tests/support/ui_pump.h"

// The parent's environment, copied after the extra entries into the child's environment.
extern char** environ;

namespace {

// The pointers point into the strings' own buffers and end with the null that argv and envp need.
// The vector must not be resized or destroyed while they are in use.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Waits for an event on watch whose name killAt accepts, while child runs.
bool WaitForEvent(int watch, pid_t child, const std::function<bool(const std::string&)>& killAt)
{
    // The loop ends at the deadline (20 seconds passed through TestDeadline) or as soon as waitpid
    // with WNOHANG sees the child has exited.
    const auto deadline = std::chrono::steady_clock::now() + TestDeadline(std::chrono::seconds(20));
    while (std::chrono::steady_clock::now() < deadline && waitpid(child, nullptr, WNOHANG) == 0) {
        pollfd ready { watch, POLLIN, 0 };
        // The poll waits up to 100 ms. The descriptor is non-blocking, so read returns -1 when
        // nothing came, and the n > 0 guard skips parsing in that case.
        poll(&ready, 1, 100);
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; n > 0 && at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events without a name are skipped. Each record is a header plus len name bytes,
            // which is why the offset moves by that sum.
            if (event->len && killAt(event->name))
                return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

} // namespace

KilledChild RunChildKilledAt(const std::string& gtestFilter, const std::vector<std::string>& env,
    const std::string& folder, const std::function<bool(const std::string& name)>& killAt)
{
    KilledChild result;
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // If the watch cannot be set up, no child is spawned and the default result is returned.
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_MODIFY) < 0) {
        if (watch >= 0)
            close(watch);
        return result;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args
        = { self, "--gtest_filter=" + gtestFilter, "--gtest_also_run_disabled_tests" };
    std::vector<std::string> all = env;
    for (char** e = environ; *e; ++e)
        all.emplace_back(*e);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(all);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&result.pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        result.killedAtEvent = WaitForEvent(watch, result.pid, killAt);
        // The kill is sent whether the wait ended on an event, a timeout or an exit. waitpid then
        // reaps the child.
        kill(result.pid, SIGKILL);
        waitpid(result.pid, nullptr, 0);
    } else {
        result.pid = -1;
    }
    close(watch);
    return result;
}
