#pragma once
// A test of this binary run in a child process and killed at a moment the
// parent sees in a folder: when a file there whose name the parent picks is
// written.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct KilledChild {
    pid_t pid = -1;
    bool killedAtEvent = false; // false: it ended, or the deadline passed, first
};

// Runs this test binary with gtestFilter (disabled tests included), env
// added to the parent's, its output dropped; kills it when a file of folder
// whose name killAt accepts is written.
KilledChild RunChildKilledAt(const std::string& gtestFilter, const std::vector<std::string>& env,
    const std::string& folder, const std::function<bool(const std::string& name)>& killAt);
