// OwnerName, GroupName: a page of a directory shows the same few owners on
// every row, and each lookup reads a file, so each id is asked about once
// for the life of the process.
#include "platform/owners.h"

#include <errno.h>
#include <grp.h>
#include <pwd.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::unordered_map<uint32_t, std::string>& Owners() {
    static auto* names = new std::unordered_map<uint32_t, std::string>;
    return *names;
}
std::unordered_map<uint32_t, std::string>& Groups() {
    static auto* names = new std::unordered_map<uint32_t, std::string>;
    return *names;
}

// The program is linked statically, where the system's name services cannot
// be loaded: the names come from the local user and group files, scanned
// for the id asked.
std::string Lookup(uint32_t id, bool group) {
    std::string found;
    FILE* f = std::fopen(group ? "/etc/group" : "/etc/passwd", "re");
    if (f) {
        std::vector<char> buf(16384);
        for (;;) {
            int rc;
            if (group) {
                struct group g, *entry = nullptr;
                rc = fgetgrent_r(f, &g, buf.data(), buf.size(), &entry);
                if (rc == 0 && entry && entry->gr_gid == id && entry->gr_name[0]) found = entry->gr_name;
            } else {
                struct passwd p, *entry = nullptr;
                rc = fgetpwent_r(f, &p, buf.data(), buf.size(), &entry);
                if (rc == 0 && entry && entry->pw_uid == id && entry->pw_name[0]) found = entry->pw_name;
            }
            if (!found.empty()) break;
            if (rc == ERANGE && buf.size() < (1u << 20)) {
                buf.resize(buf.size() * 2);
                continue;
            }
            if (rc != 0) break;  // ENOENT at the end of the file
        }
        std::fclose(f);
    }
    return found.empty() ? std::to_string(id) : found;
}

const char* Cached(std::unordered_map<uint32_t, std::string>& names, uint32_t id, bool group) {
    auto it = names.find(id);
    if (it == names.end()) it = names.emplace(id, Lookup(id, group)).first;
    return it->second.c_str();
}

}  // namespace

const char* OwnerName(uint32_t uid) { return Cached(Owners(), uid, false); }
const char* GroupName(uint32_t gid) { return Cached(Groups(), gid, true); }

void ResetOwnerNames() {
    Owners().clear();
    Groups().clear();
}
